#include "calc/CylinderVolume.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {
constexpr double kDegree = std::numbers::pi / 180;
constexpr auto kCircle = CylinderSection::Circular;
constexpr auto kEllipse = CylinderSection::Elliptic;
} // namespace

TEST(CylinderVolume, LevelCylinderHalfFull) {
    double volume = -1;
    ASSERT_EQ(CylinderVolume(2000, 6000, 0, 0, 1000, kCircle, volume), CylinderStatus::Done);
    EXPECT_NEAR(volume, std::numbers::pi * 1000 * 1000 * 6000 * 1e-9 / 2, 1e-12);
}

TEST(CylinderVolume, TiltedCylinderIsHalfFullWhereItsCentreIs) {
    // The axis rises by 5°: its middle lies at 1000·cos 5° + 3000·sin 5° above the bottom.
    // That level and the depth t / cos 5° are single precision, each within 2^-24 of itself
    // (7.5e-5 mm), under a surface of 2000·6000 / cos 5° = 1.2e7 mm²: together at most
    // 1.9e-6 m³.
    const float t = float(1000 * std::cos(5 * kDegree) + 3000 * std::sin(5 * kDegree));
    double volume = -1;
    ASSERT_EQ(CylinderVolume(2000, 6000, 0, 5, t, kCircle, volume), CylinderStatus::Done);
    EXPECT_NEAR(volume, std::numbers::pi * 1000 * 1000 * 6000 * 1e-9 / 2, 2e-6);
}

TEST(CylinderVolume, TiltedCylinderIsEmptyAtZeroAndFullAtItsTop) {
    // The top as a table holds it: the angle and the level in single precision.
    const double a = float(5 * kDegree);
    const double top = 2000 * std::cos(a) + 6000 * std::sin(a);
    double volume = -1;
    ASSERT_EQ(CylinderVolume(2000, 6000, 0, 5, 0, kCircle, volume), CylinderStatus::Done);
    EXPECT_EQ(volume, 0.0);
    ASSERT_EQ(CylinderVolume(2000, 6000, 0, 5, float(top), kCircle, volume), CylinderStatus::Done);
    EXPECT_NEAR(volume, std::numbers::pi * 1000 * 1000 * 6000 * 1e-9, 1e-9);
}

TEST(CylinderVolume, EllipticSectionScalesTheCircleAndTakesNoTilt) {
    double circle = 0, ellipse = 0;
    ASSERT_EQ(CylinderVolume(2000, 6000, 0, 0, 700, kCircle, circle), CylinderStatus::Done);
    ASSERT_EQ(CylinderVolume(2000, 6000, 3000, 0, 700, kEllipse, ellipse), CylinderStatus::Done);
    EXPECT_DOUBLE_EQ(ellipse, 1.5 * circle);
    ASSERT_EQ(CylinderVolume(2000, 6000, 3000, 2, 700, kEllipse, ellipse), CylinderStatus::Done);
    EXPECT_EQ(ellipse, 0.0);
}

struct RefusedCase {
    float H, L, W, tiltDeg;
    CylinderSection section;
    CylinderStatus status;
};

TEST(CylinderVolume, RefusalsLeaveTheOutputAlone) {
    const RefusedCase cases[] = {
        {0, 6000, 0, 0, kCircle, CylinderStatus::DimensionOutOfRange},
        {2000, -1, 0, 0, kCircle, CylinderStatus::DimensionOutOfRange},
        {2000, 6000, 0, -1, kCircle, CylinderStatus::TiltOutOfRange},
        // tan 45° ≥ 2000/2000: the top end would sit at the bottom end's level.
        {2000, 2000, 0, 45, kCircle, CylinderStatus::TiltOutOfRange},
        {2000, 6000, 0, 30, kCircle, CylinderStatus::TiltOutOfRange},
        {2000, 6000, 0, 0, kEllipse, CylinderStatus::DimensionOutOfRange},
    };
    for (const auto& c : cases) {
        double volume = 123.0;
        EXPECT_EQ(CylinderVolume(c.H, c.L, c.W, c.tiltDeg, 500, c.section, volume), c.status)
            << c.H << " " << c.L << " " << c.tiltDeg;
        EXPECT_EQ(volume, 123.0);
    }
}
