#include "calc/ExactVolume.h"

#include "calc/LevelVolume.h"
#include "tests/calc/TestTanks.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

using testtanks::Capacity;
using testtanks::Make;

namespace {

struct Shape {
    const char* name;
    Tank tank;
};

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes = {
        {"flat", Make(0, 1000, 6000, 0)},
        {"flat tilted", Make(0, 1000, 6000, 0, 5)},
        {"spherical ends", Make(2, 1000, 5000, 400)},
        {"hemispherical ends", Make(2, 1200, 5000, 1200)},
        {"spherical ends tilted", Make(2, 1000, 5000, 400, 3)},
        {"ellipsoidal ends", Make(3, 1000, 5000, 500)},
        {"ellipsoidal ends tilted", Make(3, 1000, 5000, 500, 6)},
        {"sphere", Make(4, 1500, 0, 0)},
        {"elliptic section", Make(5, 1000, 5000, 3000)},
        {"one ellipsoidal end", Make(6, 1000, 5000, 500)},
        {"one spherical end", Make(8, 1000, 5000, 300)},
        {"one hemispherical end", Make(8, 900, 5000, 900)},
        // A full cone typed naturally: apex 90°, L1 = R (tan 45° is not exactly 1).
        {"full cone ends 90", Make(9, 1000, 5000, 1000)},
        {"full cone end 90", Make(10, 1000, 5000, 1000)},
        {"full cone end 60", Make(14, 1000, 5000, float(1000 / std::tan(std::numbers::pi / 6)))},
    };
    for (int code : {1, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
        shapes.push_back({"truncated cone", Make(code, 1000, 5000, 300)});
    for (int code : {1, 9, 11, 13, 15, 17})
        shapes.push_back({"truncated cones tilted", Make(code, 1000, 5000, 300, 4)});
    return shapes;
}

// How far the volumes of the Simpson rule may lie from the exact ones, relative to the full
// volume. Simpson's rule converges only as h^1.5 over a section with a square-root edge: the
// shell integrated whole by codes 6 and 8 comes out 1.5e-7 of the full volume short, the
// ends of other codes less. A tilted tank takes its depth t / cos(tilt) in single precision,
// within 2^-24 of itself: up to 1e-7 of the full volume. The largest difference seen over
// the cases below is 1.5e-7. (With the sums rounded to single precision it was 6e-6.)
constexpr double kSimpsonTolerance = 2.5e-7;
// Level tanks without shaped ends are closed forms in double on both sides.
constexpr double kClosedFormTolerance = 1e-14;

std::string Describe(const Shape& s) {
    return std::string(s.name) + " (code " + std::to_string(s.tank.code) + ")";
}

} // namespace

TEST(ExactVolume, FullTanksHoldTheirClosedFormCapacity) {
    for (const auto& shape : Shapes()) {
        const double capacity = Capacity(shape.tank);
        EXPECT_NEAR(ExactLevelVolume(shape.tank, shape.tank.maxLevel), capacity, 1e-9 * capacity)
            << Describe(shape);
        // The Simpson rule carries its own error (see the next tests).
        EXPECT_NEAR(LevelVolume(shape.tank, shape.tank.maxLevel), capacity,
                    kSimpsonTolerance * capacity)
            << Describe(shape);
    }
}

TEST(ExactVolume, EndsAreHalfFullAtTheAxis) {
    const double R = 1000, L1 = 400, u = std::tan(70 * std::numbers::pi / 180);
    EXPECT_NEAR(ExactSphericalEndVolume(R, L1, R),
                std::numbers::pi * L1 * (3 * R * R + L1 * L1) / 12 * 1e-9, 1e-12);
    EXPECT_NEAR(ExactEllipsoidalEndVolume(R, L1, R), std::numbers::pi * R * R * L1 / 3 * 1e-9,
                1e-12);
    const double r = R - u * 300;
    EXPECT_NEAR(ExactConeEndVolume(R, u, 300, R),
                std::numbers::pi * 300 * (R * R + r * r + R * r) / 6 * 1e-9, 1e-11);
}

TEST(ExactVolume, TiltedCylinderAgreesWithTheLevelOneAtItsCentre) {
    const double a = 5 * std::numbers::pi / 180;
    const double centre = 1000 * std::cos(a) + 3000 * std::sin(a);
    EXPECT_NEAR(ExactCylinderVolume(1000, 6000, a, centre),
                ExactCylinderVolume(1000, 6000, 0, 1000), 1e-12);
    // A third of the way up, by the segment formula R²·acos((R − y)/R) − (R − y)·√(2Ry − y²).
    const double y = 2000.0 / 3;
    const double segment =
        1e6 * std::acos((1000 - y) / 1000) - (1000 - y) * std::sqrt(2000 * y - y * y);
    EXPECT_NEAR(ExactCylinderVolume(1000, 6000, 0, y), segment * 6000 * 1e-9, 1e-12);
}

struct SizeCase {
    float R;
    float tiltDeg; // used only by the codes that take a tilt
};

// Every code, small and large, level and tilted, at 200 levels and on both sides of the
// levels where the tilted tank's zones meet (the upper end's lowest point, the lower end's
// highest point).
TEST(ExactVolume, SimpsonRuleAgreesAtEveryLevelOfEveryCode) {
    const SizeCase sizes[] = {{300, 0}, {1000, 0}, {6000, 0}, {300, 4}, {1000, 0.5f}, {6000, 2}};
    for (const TankKind& kind : tankkind::All()) {
        if (!kind.TakesMethod())
            continue;
        for (const SizeCase& size : sizes) {
            if (size.tiltDeg != 0 && !kind.takesTilt)
                continue;
            const float R = size.R;
            // Cone ends of 0.3·R fit every apex angle, the widest (140°) up to 0.36·R.
            const float third = kind.third == ThirdDimension::Width       ? 3 * R
                                : kind.third == ThirdDimension::EndLength ? 0.3f * R
                                                                          : 0.0f;
            const Tank tank = Make(kind.code, R, 5 * R, third, size.tiltDeg);
            const double capacity = Capacity(tank);
            const bool closedForm = kind.ends == EndShape::Flat && size.tiltDeg == 0;
            const double tolerance =
                (closedForm ? kClosedFormTolerance : kSimpsonTolerance) * capacity;
            std::vector<float> levels;
            for (int i = 0; i <= 200; ++i)
                levels.push_back(tank.maxLevel * float(i) / 200);
            const double tilt = tank.tilt;
            for (const double edge : {tank.shellLength * std::sin(tilt), 2 * R * std::cos(tilt)}) {
                for (const double offset : {-1.0, 0.0, 1.0})
                    levels.push_back(float(std::clamp(edge + offset, 0.0, double(tank.maxLevel))));
            }
            const LevelVolumeRule rule(tank);
            for (const float t : levels) {
                const double simpson = rule(t);
                ASSERT_TRUE(std::isfinite(simpson)) << "code " << kind.code << " at " << t;
                EXPECT_NEAR(simpson, ExactLevelVolume(tank, t), tolerance)
                    << "code " << kind.code << " R " << R << " tilt " << size.tiltDeg << " at "
                    << t;
            }
        }
    }
}

// The special shapes of the list above: hemispheres, full cones, one end, tilted cones.
TEST(ExactVolume, SimpsonRuleStaysCloseToTheExactVolumeAtEveryLevel) {
    for (const auto& shape : Shapes()) {
        const Tank& tank = shape.tank;
        const LevelVolumeRule rule(tank);
        const double capacity = Capacity(tank);
        double worst = 0;
        for (int i = 1; i <= 40; ++i) {
            const float t = tank.maxLevel * float(i) / 40;
            const double simpson = rule(t);
            ASSERT_TRUE(std::isfinite(simpson)) << Describe(shape) << " at " << t;
            worst = std::max(worst, std::fabs(simpson - ExactLevelVolume(tank, t)) / capacity);
        }
        EXPECT_LT(worst, kSimpsonTolerance) << Describe(shape);
    }
}
