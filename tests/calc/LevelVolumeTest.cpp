#include "calc/LevelVolume.h"

#include "tests/calc/TestTanks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using testtanks::Make;

TEST(LevelVolume, EveryCodeIsEmptyAtLevelZero) {
    for (int code = 0; code <= 18; ++code) {
        const float L1 = code == 5 ? 3000.0f : 600.0f;
        EXPECT_EQ(LevelVolume(Make(code, 1000, 4000, L1), 0), 0.0f) << "code " << code;
    }
}

TEST(LevelVolume, SphereIsHalfFullAtItsCentre) {
    EXPECT_NEAR(LevelVolume(Make(4, 1500, 0, 0), 1500),
                2.0 / 3 * std::numbers::pi * 1500.0 * 1500 * 1500 * 1e-9, 1e-6);
}

TEST(LevelVolume, HemisphericalEndsAreFiniteAndEachAddsHalfASphere) {
    // R = 256 mm and above used to give NaN at the rim of a hemispherical end.
    for (const float R : {200.0f, 256.0f, 1000.0f, 1600.0f}) {
        const Tank tank = Make(2, R, 3000, R);
        const double shell = std::numbers::pi * R * R * 3000 * 1e-9;
        const double halfSphere = 2.0 / 3 * std::numbers::pi * R * R * R * 1e-9;
        for (const float t : {R / 4, R, 1.5f * R}) {
            ASSERT_TRUE(std::isfinite(LevelVolume(tank, t))) << R << " " << t;
            ASSERT_TRUE(std::isfinite(LevelVolume(Make(8, R, 3000, R), t))) << R << " " << t;
        }
        EXPECT_NEAR(LevelVolume(tank, 2 * R), shell + 2 * halfSphere,
                    1e-5 * (shell + 2 * halfSphere))
            << R;
    }
}

TEST(LevelVolume, TwoEndTankIsEmptyAboveItsTop) {
    const Tank tank = Make(3, 1000, 6000, 500, 3);
    EXPECT_GT(LevelVolume(tank, tank.maxLevel), 0.0f);
    EXPECT_EQ(LevelVolume(tank, tank.maxLevel + 1), 0.0f);
}

namespace {

// Closed forms of a level tank with two half-ellipsoid ends, in m³ at level t: the shell's
// circular segment of depth t times L, and both ends together, which hold the section
// pi·R·L1·(1 − z²/R²) at the height z above the axis.
double EllipsoidEndsVolume(double R, double L, double L1, double t) {
    const double segment = R * R * std::acos((R - t) / R) - (R - t) * std::sqrt(2 * R * t - t * t);
    const double u = t - R;
    const double ends =
        std::numbers::pi * R * L1 * ((u + R) - (u * u * u + R * R * R) / (3 * R * R));
    return (L * segment + ends) * 1e-9;
}

} // namespace

// H 6000, L 20000, L1 1500 at a 1 mm step. With its sums rounded to single precision at every
// step the volume of one millimetre, V(t + 1) − V(t), jumped between about 0.13400 and
// 0.13413 m³ around the middle of the tank, where the exact one is smooth. What is left is the
// step h = t / 20000 held in single precision: each end integral then spans up to t·2^-24 mm
// (3.6e-4 mm at the top) more or less than it should, over sections of both ends of at most
// pi·R·L1 = 1.4e7 mm², which is at most 5.1e-6 m³ in a volume and 1.0e-5 m³ in a difference
// (the largest seen is 3.4e-6 m³).
TEST(LevelVolume, EveryMillimetreOfEllipsoidalEndsHoldsTheExactVolume) {
    const double R = 3000, L = 20000, L1 = 1500;
    const Tank tank = Make(3, float(R), float(L), float(L1));
    std::vector<float> levels;
    for (int t = 0; t <= 6000; ++t)
        levels.push_back(float(t));
    std::vector<double> volumes(levels.size());
    const LevelVolumeRule rule(tank);
    rule(levels, volumes);
    for (int t = 0; t < 6000; ++t) {
        const double exact =
            EllipsoidEndsVolume(R, L, L1, t + 1) - EllipsoidEndsVolume(R, L, L1, t);
        ASSERT_NEAR(volumes[std::size_t(t + 1)] - volumes[std::size_t(t)], exact, 1e-5)
            << "from " << t << " mm";
    }
}

// H 20000, L 150000 (47124 m³). In single precision neighbouring volumes there lie 0.0039 m³
// apart, and the top millimetre read 0.031250 m³. The part of the section left empty 1 mm
// below the top is a circular segment of depth 1 mm, R²·acos((R − y)/R) − (R − y)·√(2Ry − y²)
// (about 4/3·√(2R·y³) = 188.56 mm²), along the whole length: 0.028284 m³.
TEST(LevelVolume, TopMillimetreOfALargeCylinderIsItsSegment) {
    const double R = 10000, L = 150000, y = 1;
    const LevelVolumeRule rule(Make(0, float(R), float(L), 0));
    const double segment = R * R * std::acos((R - y) / R) - (R - y) * std::sqrt(2 * R * y - y * y);
    const double top = rule(20000) - rule(19999);
    EXPECT_NEAR(top, segment * L * 1e-9, 1e-9);
    EXPECT_NEAR(top, 0.028284, 5e-7);
}
