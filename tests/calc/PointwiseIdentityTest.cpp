// The fast Simpson integrals (vectorised areas, several integrals summed together, guarded
// roundings) against the point-by-point rule with the library's logarithm and arcsine:
// every integral and every volume of whole tables must have the same bits.

#include "calc/LevelVolume.h"
#include "calc/SectionArea.h"
#include "calc/TableGeneration.h"
#include "calc/TankInput.h"
#include "calc/kernels/ConeKernel.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(PointwiseIdentity, BatchesOfIntegralsOverManySizesAndLimits) {
    std::vector<IntegralArgs> integrals;
    for (const float b : {50.0f, 255.0f, 256.0f, 1000.0f, 1500.0f, 12000.0f, 40000.0f}) {
        for (const float fraction : {0.0004f, 0.013f, 0.25f, 0.5f, 0.61803f, 0.9f, 0.9996f, 1.0f}) {
            const float upper = -b + 2 * b * fraction;
            integrals.push_back({-b, upper, b, 1.7320508f * b, SectionKind::Cone});
            integrals.push_back({-b, upper, b, 0.3f * b, SectionKind::Cone});
            integrals.push_back({-b, upper, b, b, SectionKind::Sphere});
            integrals.push_back({-b, upper, b, 0.2f * b, SectionKind::Sphere});
            integrals.push_back({-b, upper, b, 3 * b, SectionKind::Shell});
            integrals.push_back({-b, upper, b, 0.5f * b, SectionKind::Ellipsoid});
        }
        // A tip cut off a cone: from the far edge of its flat face.
        integrals.push_back({-0.7f * b, 0.1f * b, 0.7f * b, 0.4f * b, SectionKind::Cone});
    }
    std::vector<float> fast(integrals.size());
    SimpsonIntegrals(integrals, fast);
    for (std::size_t i = 0; i < integrals.size(); ++i) {
        const IntegralArgs& g = integrals[i];
        const float pointwise = SimpsonIntegralPointwise(g.a, g.b, g.c, g.d, g.kind);
        EXPECT_TRUE(SameBits(fast[i], pointwise))
            << "kind " << int(g.kind) << " from " << g.a << " to " << g.b << " radius " << g.c
            << " length " << g.d << ": " << fast[i] << " vs " << pointwise;
        EXPECT_TRUE(SameBits(SimpsonIntegral(g.a, g.b, g.c, g.d, g.kind), pointwise)) << i;
    }
}

struct TableCase {
    int code;
    const char *H, *L, *L1, *step, *tilt, *vessels;
};

// Thousands of rows of cone and sphere tanks, tilted and level, small and large, each row
// compared with the point-by-point rule; with the AVX-512 cone kernel where the processor
// has it, and with the portable loops.
class WholeTables : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { section::cone::Enable(GetParam()); }
    void TearDown() override { section::cone::Enable(true); }
};

INSTANTIATE_TEST_SUITE_P(PointwiseIdentity, WholeTables, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& instance) {
                             return instance.param ? "ConeKernel" : "PortableLoops";
                         });

TEST_P(WholeTables, HaveThePointwiseVolumes) {
    const TableCase cases[] = {
        {13, "24000", "12000", "3000", "50", "5.25", "1"}, // 60° cones, tilted
        {9, "2000", "5000", "500", "2", "", "1"},          // 90° cones, level
        {1, "3000", "6000", "400", "5", "3", "3"},         // 140° cones, tilted, 3 vessels
        {10, "2000", "5000", "1000", "4", "", "1"},        // one full 90° cone end
        {2, "25000", "20000", "5000", "50", "", "1"},      // spherical ends, level
        {2, "2000", "5000", "1000", "3", "2", "1"},        // hemispheres, tilted
        {8, "3000", "5000", "900", "5", "", "1"},          // one spherical end
        {3, "2000", "6000", "500", "5", "4", "1"},         // half-ellipsoids, tilted
    };
    int rows = 0;
    for (const TableCase& c : cases) {
        const PreparedTank p =
            PrepareTank(c.code, {c.H, c.L, c.L1, c.step, "", c.tilt, c.vessels}, '.');
        ASSERT_TRUE(p.tank) << c.code;
        const Tank& tank = *p.tank;
        CalibrationTable table;
        ASSERT_TRUE(GenerateTable(tank, {}, table));
        const LevelVolumeRule pointwise(tank, SimpsonIntegralPointwise);
        int i = 0;
        for (float level = 0; level <= tank.maxLevel; level += tank.step, ++i) {
            ASSERT_LT(i, table.RowCount());
            const float expected = float(double(tank.vesselCount) * pointwise(level));
            EXPECT_TRUE(SameBits(table.volumes[std::size_t(i)], expected))
                << "code " << c.code << " H " << c.H << " at " << level << ": "
                << table.volumes[std::size_t(i)] << " vs " << expected;
        }
        EXPECT_EQ(i, table.RowCount()) << c.code;
        rows += i;
    }
    EXPECT_GT(rows, 4000);
}
