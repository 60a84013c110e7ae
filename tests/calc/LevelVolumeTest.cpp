#include "calc/LevelVolume.h"

#include "tests/calc/TestTanks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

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

TEST(LevelVolume, SharedRuleGivesTheBitsOfThePointwiseIntegrals) {
    const Tank tilted = Make(13, 1000, 5000, 700, 4);
    const Tank spherical = Make(8, 1000, 5000, 400);
    const LevelVolumeRule fast(tilted);
    const LevelVolumeRule plain(tilted, SimpsonIntegralPointwise);
    const LevelVolumeRule fastSphere(spherical);
    const LevelVolumeRule plainSphere(spherical, SimpsonIntegralPointwise);
    for (const float t : {1.0f, 200.0f, 349.0f, 900.0f, 1700.0f, 2000.0f}) {
        EXPECT_EQ(fast(t), plain(t)) << t;
        EXPECT_EQ(fastSphere(t), plainSphere(t)) << t;
    }
    EXPECT_EQ(fast(tilted.maxLevel), plain(tilted.maxLevel));
}
