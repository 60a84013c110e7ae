// The fast Simpson integrals (areas in vectorised loops or the AVX-512 cone kernel, summed in
// eight partial sums) against the point-by-point rule with the library's logarithm and
// arcsine and a running sum. They differ only by roundings: the vectorised logarithms and
// arcsines lie within a few units in the last place of the library's (VectorMathTest,
// ConeKernelTest), and the order of the sum moves an integral by about 1e-16 of itself.
// 1e-12 of the size of the areas' terms leaves room for both and is far below anything a
// table shows, yet a single wrong weight or abscissa would move an integral by 1e-5 or more.

#include "calc/LevelVolume.h"
#include "calc/SectionArea.h"
#include "calc/TableGeneration.h"
#include "calc/TankInput.h"
#include "calc/kernels/ConeKernel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

constexpr double kAgreement = 1e-12;

// The size of the terms whose sum is the integral. The sphere's two terms are positive, the
// shell and the ellipsoid have one, so there it is the integral itself. Near the edge of its
// circle the cone's area is a small difference of its terms, length·l and the logarithm's
// term, each up to about radius·length, and the logarithm is good to 2^-49 of 1, not of
// itself: there the size is that of the terms over the range.
double TermSize(const IntegralArgs& g, double integral) {
    const double terms =
        g.kind == SectionKind::Cone ? double(g.c) * g.d * std::fabs(double(g.b) - g.a) : 0.0;
    return std::fabs(integral) + terms;
}

// Runs each case with the AVX-512 cone kernel (where the processor has it) and with the
// portable loops.
class WithAndWithoutConeKernel : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { section::cone::Enable(GetParam()); }
    void TearDown() override { section::cone::Enable(true); }
};

INSTANTIATE_TEST_SUITE_P(PointwiseAgreement, WithAndWithoutConeKernel, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& instance) {
                             return instance.param ? "ConeKernel" : "PortableLoops";
                         });

std::vector<IntegralArgs> Integrals() {
    std::vector<IntegralArgs> integrals;
    // The cone kernel covers radii from 1 mm; 255 and 256 mm lie on either side of the
    // hemisphere's margin that single precision cannot hold.
    for (const float b :
         {0.6f, 1.0f, 50.0f, 255.0f, 256.0f, 1000.0f, 1500.0f, 12000.0f, 40000.0f, 1e6f}) {
        for (const float fraction : {0.0004f, 0.013f, 0.25f, 0.5f, 0.61803f, 0.9f, 0.9996f, 1.0f}) {
            const float upper = -b + 2 * b * fraction;
            integrals.push_back({-b, upper, b, 1.7320508f * b, SectionKind::Cone});
            integrals.push_back({-b, upper, b, 0.05f * b, SectionKind::Cone});
            integrals.push_back({-b, upper, b, b, SectionKind::Sphere});
            integrals.push_back({-b, upper, b, 0.2f * b, SectionKind::Sphere});
            integrals.push_back({-b, upper, b, 3 * b, SectionKind::Shell});
            integrals.push_back({-b, upper, b, 0.5f * b, SectionKind::Ellipsoid});
        }
        // A tip cut off a cone, from the far edge of its flat face; a range that runs
        // beyond the circle on both sides.
        integrals.push_back({-0.7f * b, 0.1f * b, 0.7f * b, 0.4f * b, SectionKind::Cone});
        integrals.push_back({-2 * b, 2 * b, b, b, SectionKind::Cone});
    }
    // Short ranges at the edge of the circle, a cone through its axis, hemispheres.
    const IntegralArgs edges[] = {
        {-1000, -400.5f, 1000, 6000, SectionKind::Shell},
        {-1000, 137.25f, 1000, 1154.7f, SectionKind::Cone},
        {-300, 299.9f, 300, 200, SectionKind::Cone},
        {-300, -299.99f, 300, 200, SectionKind::Cone},
        {-12500, 12499, 12500, 4000, SectionKind::Cone},
        {-1000, 12.5f, 1000, 300, SectionKind::Sphere},
        {-300, 250, 300, 300, SectionKind::Sphere},
        {-1000, -999.5f, 1000, 400, SectionKind::Ellipsoid},
    };
    integrals.insert(integrals.end(), std::begin(edges), std::end(edges));
    return integrals;
}

struct TableCase {
    int code;
    double H, L, L1;
    std::int32_t step;
    double tilt;
};

} // namespace

TEST_P(WithAndWithoutConeKernel, IntegralsAgreeWithThePointwiseRule) {
    for (const IntegralArgs& g : Integrals()) {
        const double fast = SimpsonIntegral(g.a, g.b, g.c, g.d, g.kind);
        const double pointwise = SimpsonIntegralPointwise(g.a, g.b, g.c, g.d, g.kind);
        ASSERT_TRUE(std::isfinite(pointwise)) << int(g.kind) << " radius " << g.c;
        ASSERT_GT(pointwise, 0.0) << int(g.kind) << " " << g.a << " " << g.b;
        EXPECT_NEAR(fast, pointwise, kAgreement * TermSize(g, pointwise))
            << "kind " << int(g.kind) << " from " << g.a << " to " << g.b << " radius " << g.c
            << " length " << g.d;
    }
}

// Every row of cone and sphere tanks, tilted and level, small and large: the batch of a
// table's levels through the fast integrals against one level at a time through the
// point-by-point rule.
TEST_P(WithAndWithoutConeKernel, TableVolumesAgreeWithThePointwiseRule) {
    const TableCase cases[] = {
        {13, 24000, 12000, 3000, 50, 5.25}, // 60° cones, tilted
        {9, 2000, 5000, 500, 4, 0},         // 90° cones, level
        {1, 3000, 6000, 400, 10, 3},        // 140° cones, tilted
        {10, 2000, 5000, 1000, 10, 0},      // one full 90° cone end
        {2, 25000, 20000, 5000, 100, 0},    // spherical ends, level
        {2, 2000, 5000, 1000, 10, 2},       // hemispheres, tilted
        {8, 3000, 5000, 900, 10, 0},        // one spherical end
        {3, 2000, 6000, 500, 10, 4},        // half-ellipsoids, tilted
    };
    int rows = 0;
    for (const TableCase& c : cases) {
        const PreparedTank p = PrepareTank(c.code, {c.H, c.L, c.L1, c.step, 0, c.tilt, 1});
        ASSERT_TRUE(p.tank) << c.code;
        const Tank& tank = *p.tank;
        const std::vector<float> levels = TableLevels(tank);
        std::vector<double> fast(levels.size());
        const LevelVolumeRule rule(tank);
        rule(levels, fast);
        const LevelVolumeRule pointwise(tank, SimpsonIntegralPointwise);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            ASSERT_TRUE(std::isfinite(fast[i])) << c.code << " at " << levels[i];
            EXPECT_NEAR(fast[i], pointwise(levels[i]), kAgreement * tank.fullVolume)
                << "code " << c.code << " H " << c.H << " at " << levels[i];
        }
        rows += int(levels.size());
    }
    EXPECT_GT(rows, 2000);
}
