#include "calc/SectionArea.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {}

TEST(SectionArea, ConeOnItsAxisStaysFiniteAndOutsideTheCircleIsZero) {
    const double onAxis = SectionArea(0.0f, 1000.0f, 1000.0f, SectionKind::Cone);
    EXPECT_TRUE(std::isfinite(onAxis));
    // The exact section on the axis is the triangle c·b; the 0.001 mm guard is invisible.
    EXPECT_NEAR(onAxis, 1000.0 * 1000.0, 1.0);
    EXPECT_EQ(SectionArea(1000.5f, 1000.0f, 1000.0f, SectionKind::Cone), 0.0);
    EXPECT_EQ(SectionArea(-1001.0f, 1000.0f, 1000.0f, SectionKind::Cone), 0.0);
    // Where single precision cannot hold b − 0.001 (b from 32768 mm up) the guard still keeps
    // the half-width inside b: the triangle c·b, not the logarithm of 0.
    for (const float b : {32767.0f, 32768.0f, 40000.0f, 1e6f}) {
        const double area = SectionArea(0.0f, b, 1000.0f, SectionKind::Cone);
        ASSERT_TRUE(std::isfinite(area)) << b;
        EXPECT_NEAR(area, 1000.0 * b, 1e-5 * 1000.0 * b) << b;
    }
}

TEST(SectionArea, ShellAndEllipsoidMatchTheirClosedForms) {
    EXPECT_DOUBLE_EQ(SectionArea(600.0f, 1000.0f, 5000.0f, SectionKind::Shell), 2 * 5000.0 * 800.0);
    EXPECT_NEAR(SectionArea(500.0f, 1000.0f, 400.0f, SectionKind::Ellipsoid),
                0.75 * std::numbers::pi * 1000.0 * 400.0, 1e-6);
    EXPECT_EQ(SectionArea(0.0f, 1000.0f, 400.0f, SectionKind{3}), 0.0);
}

TEST(SectionArea, HemisphericalEndIsFiniteUpToTheRimForAnyRadius) {
    // From R = 256 mm single precision cannot hold the 0.00001 mm margin of the sphere.
    for (const float R : {100.0f, 255.0f, 256.0f, 1000.0f, 1500.0f, 40000.0f}) {
        for (const float z : {-R, -R / 2, 0.0f, R / 3, R}) {
            const double area = SectionArea(z, R, R, SectionKind::Sphere);
            ASSERT_TRUE(std::isfinite(area)) << "R " << R << " z " << z;
            // Half a disc of radius √(R² − z²), up to the tiny margin's rectangle.
            const double halfDisc = std::numbers::pi * (double(R) * R - double(z) * z) / 2;
            EXPECT_NEAR(area, halfDisc, 1e-5 * std::numbers::pi * R * R) << "R " << R << " z " << z;
        }
    }
}

TEST(SimpsonIntegral, ZeroWidthIsZero) {
    for (const auto kind :
         {SectionKind::Shell, SectionKind::Cone, SectionKind::Sphere, SectionKind::Ellipsoid})
        EXPECT_EQ(SimpsonIntegral(-1000.0f, -1000.0f, 1000.0f, 500.0f, kind), 0.0) << int(kind);
}

TEST(SimpsonIntegral, KindWithoutAreaIsZero) {
    EXPECT_EQ(SimpsonIntegral(-1000, 500, 1000, 500, SectionKind{3}), 0.0);
    EXPECT_EQ(SimpsonIntegralPointwise(-1000, 500, 1000, 500, SectionKind{3}), 0.0);
}

// The vectorised evaluation against the point-by-point rule: PointwiseAgreementTest.

TEST(SimpsonIntegral, WholeSectionsGiveTheKnownSolids) {
    const double R = 1000, L = 6000, Hc = 1500, L1 = 600;
    // The shell's section 2·L·√(R² − z²) has square-root edges, over which Simpson's rule
    // converges only as h^1.5: the cylinder comes out 1.5e-7 short.
    const double cylinder = std::numbers::pi * R * R * L;
    EXPECT_NEAR(SimpsonIntegral(-R, R, R, L, SectionKind::Shell), cylinder, 2e-7 * cylinder);
    // The cone's section vanishes more smoothly at the edges (6e-10 off); the ellipsoid's is
    // a parabola, on which the rule is exact but for the roundings of its abscissas (2e-10).
    const double cone = std::numbers::pi * R * R * Hc / 3;
    EXPECT_NEAR(SimpsonIntegral(-R, R, R, Hc, SectionKind::Cone), cone, 1e-8 * cone);
    // Half the ellipsoid of semi-axes R, R, L1 is one half-ellipsoid end.
    const double end = 2.0 / 3 * std::numbers::pi * R * R * L1;
    EXPECT_NEAR(0.5 * SimpsonIntegral(-R, R, R, L1, SectionKind::Ellipsoid), end, 1e-8 * end);
}
