#include "calc/CylinderVolume.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {
constexpr double kDegree = std::numbers::pi / 180;
} // namespace

TEST(CylinderVolume, LevelCylinderHalfFull) {
    float volume = -1;
    ASSERT_EQ(CylinderVolume(2000, 6000, 0, 0, 1000, 1, volume), CylinderStatus::Done);
    EXPECT_FLOAT_EQ(volume, float(std::numbers::pi * 1000 * 1000 * 6000 * 1e-9 / 2));
}

TEST(CylinderVolume, TiltedCylinderIsHalfFullWhereItsCentreIs) {
    // The axis rises by 5°: its middle lies at 1000·cos 5° + 3000·sin 5° above the bottom.
    const float t = float(1000 * std::cos(5 * kDegree) + 3000 * std::sin(5 * kDegree));
    float volume = -1;
    ASSERT_EQ(CylinderVolume(2000, 6000, 0, 5, t, 1, volume), CylinderStatus::Done);
    EXPECT_NEAR(volume, std::numbers::pi * 1000 * 1000 * 6000 * 1e-9 / 2, 1e-5);
}

TEST(CylinderVolume, TiltedCylinderIsEmptyAtZeroAndFullAtItsTop) {
    // The top as a table holds it: the angle and the level in single precision.
    const double a = float(5 * kDegree);
    const double top = 2000 * std::cos(a) + 6000 * std::sin(a);
    float volume = -1;
    ASSERT_EQ(CylinderVolume(2000, 6000, 0, 5, 0, 1, volume), CylinderStatus::Done);
    EXPECT_EQ(volume, 0.0f);
    ASSERT_EQ(CylinderVolume(2000, 6000, 0, 5, float(top), 1, volume), CylinderStatus::Done);
    EXPECT_NEAR(volume, std::numbers::pi * 1000 * 1000 * 6000 * 1e-9, 1e-5);
}

TEST(CylinderVolume, EllipticSectionScalesTheCircleAndTakesNoTilt) {
    float circle = 0, ellipse = 0;
    ASSERT_EQ(CylinderVolume(2000, 6000, 0, 0, 700, 1, circle), CylinderStatus::Done);
    ASSERT_EQ(CylinderVolume(2000, 6000, 3000, 0, 700, 5, ellipse), CylinderStatus::Done);
    EXPECT_FLOAT_EQ(ellipse, 1.5f * circle);
    ASSERT_EQ(CylinderVolume(2000, 6000, 3000, 2, 700, 5, ellipse), CylinderStatus::Done);
    EXPECT_EQ(ellipse, 0.0f);
}

struct RefusedCase {
    float H, L, W, tiltDeg;
    int kind;
    CylinderStatus status;
};

TEST(CylinderVolume, RefusalsLeaveTheOutputAlone) {
    const RefusedCase cases[] = {
        {0, 6000, 0, 0, 1, CylinderStatus::DimensionOutOfRange},
        {2000, -1, 0, 0, 1, CylinderStatus::DimensionOutOfRange},
        {2000, 6000, 0, -1, 1, CylinderStatus::TiltOutOfRange},
        // tan 45° ≥ 2000/2000: the top end would sit at the bottom end's level.
        {2000, 2000, 0, 45, 1, CylinderStatus::TiltOutOfRange},
        {2000, 6000, 0, 30, 1, CylinderStatus::TiltOutOfRange},
        {2000, 6000, 0, 0, 5, CylinderStatus::DimensionOutOfRange},
    };
    for (const auto& c : cases) {
        float volume = 123.0f;
        EXPECT_EQ(CylinderVolume(c.H, c.L, c.W, c.tiltDeg, 500, c.kind, volume), c.status)
            << c.H << " " << c.L << " " << c.tiltDeg;
        EXPECT_EQ(volume, 123.0f);
    }
}
