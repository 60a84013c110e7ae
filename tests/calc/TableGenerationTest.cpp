/*
 * Turns tank dimensions into calibration tables, one row per level, and checks the row count, the
 * volumes, and the K and percentage texts. A test usually builds a Tank with Prepared, passes it
 * to Generate and reads the result twice: as numbers through Volume and as decimal-comma texts
 * through rowtext. The expected values come from closed formulas, from ExactLevelVolume, from
 * running LevelVolumeRule directly, or from a second table made with other options. Dimensions and
 * levels are in millimetres, volumes in cubic metres, tilt in degrees.
 */
#include "calc/TableGeneration.h"

#include "calc/ExactVolume.h"
#include "calc/LevelVolume.h"
#include "calc/TankInput.h"
#include "core/NumberText.h"
#include "core/RowTexts.h"
#include "tests/calc/TestTanks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Arguments outside the accepted input make the calling test fail with the message of the
// preparation, yet the test runs on with a default Tank. Later failures in the same test may then
// only be consequences of this one.
Tank Prepared(int code, double H, double L, double L1, std::int32_t step, double tilt = 0,
              std::int32_t vessels = 1) {
    const PreparedTank p = PrepareTank(code, {H, L, L1, step, 0, tilt, vessels});
    EXPECT_TRUE(p.tank) << p.tank.error().message;
    return p.tank.value_or(Tank{});
}

// Expects a table to come back, so a run meant to be cancelled has to call GenerateTable itself.
// After a failure the caller gets a default table, not a crash.
CalibrationTable Generate(const Tank& tank, GenerationOptions options = {}) {
    auto table = GenerateTable(tank, options);
    EXPECT_TRUE(table);
    return table.value_or(CalibrationTable());
}

} // namespace

TEST(TableGeneration, FlatCylinderAtTenMillimetres) {
    const CalibrationTable table = Generate(Prepared(0, 2000, 6000, 0, 10));
    // Both ends count: 2000 / 10 = 200 steps give 201 rows. The assertion is fatal because rows up
    // to index 200 are read below.
    ASSERT_EQ(table.RowCount(), 201);
    EXPECT_EQ(table.RowCount(), 201);
    const auto& rows = rowtext::Rows(table);
    EXPECT_EQ(rows[0].level, "0");
    EXPECT_EQ(rows[0].volume, "0,000000");
    EXPECT_EQ(rows[0].k, "0,000000");
    EXPECT_EQ(rows[0].percent, "0,0");
    EXPECT_EQ(rows[100].level, "1000");
    EXPECT_EQ(rows[100].percent, "50,0");
    EXPECT_EQ(rows[200].level, "2000");
    EXPECT_EQ(rows[200].percent, "100,0");
    // A radius of 1000 mm gives pi · 1e6 mm² of cross-section; times 6000 mm and 1e-9 m³ per mm³
    // that is 18,8496 m³, of which half, 9,4248 m³, lies below mid-height.
    EXPECT_NEAR(table.Volume(100), std::numbers::pi * 1e6 * 6000 * 1e-9 / 2, 1e-5);
    EXPECT_EQ(table.Header().step, 10.0f);
    EXPECT_EQ(table.StepMm(), 10);
    EXPECT_EQ(table.Header().maxLevel, 2000.0f);
    EXPECT_TRUE(table.IsPresent());
    EXPECT_EQ(table.StartLevel(), 0);
    EXPECT_NEAR(table.Header().fullVolume, 18.8496, 1e-4);
}

TEST(TableGeneration, LastRowIsTheLastWholeStepBelowTheTop) {
    // 2000 is no multiple of 30: 66 whole steps reach 1980 and a 67th would pass the top, so no
    // row is added for the top itself.
    const CalibrationTable table = Generate(Prepared(0, 2000, 6000, 0, 30));
    ASSERT_EQ(table.RowCount(), 67);
    EXPECT_EQ(rowtext::Rows(table).back().level, "1980");
    // Tilt raises the top: 2000 · cos 5° + 6000 · sin 5° is about 2515,3 mm, and the last multiple
    // of 10 below it is 2510.
    const CalibrationTable tilted = Generate(Prepared(0, 2000, 6000, 0, 10, 5));
    EXPECT_EQ(rowtext::Rows(tilted).back().level, "2510");
}

TEST(TableGeneration, KIsTheVolumePerMillimetreBetweenTheRows) {
    // Sphere of radius 1000 at a 1000 mm step: 0, 2/3·pi and 4/3·pi m³.
    const CalibrationTable table = Generate(Prepared(4, 2000, 0, 0, 1000));
    ASSERT_EQ(table.RowCount(), 3);
    const auto& rows = rowtext::Rows(table);
    EXPECT_EQ(rows[1].volume, "2,094395");
    EXPECT_EQ(rows[2].volume, "4,188790");
    // K of a row looks back to the row before it: 2,094395 m³ gained over 1000 mm is 0,002094 m³
    // per mm. Both halves of the sphere hold the same volume, so both rows show the same K.
    EXPECT_EQ(rows[1].k, "0,002094");
    EXPECT_EQ(rows[2].k, "0,002094");
    EXPECT_EQ(rows[1].percent, "50,0");
}

TEST(TableGeneration, KComesFromTheVolumesNotFromTheirRoundedTexts) {
    // Around the middle the cylinder gains 2·L·R = 0,012 m³ per mm; with two decimals the
    // volumes read 9,42 and 9,44, but K is 0,01, not the 0,02 of the texts.
    GenerationOptions coarse;
    // The one precision setting shortens the volume texts as well as K, which is what makes the
    // two ways of getting K differ here.
    coarse.style.kPrecision = 2;
    const CalibrationTable table = Generate(Prepared(0, 2000, 6000, 0, 1), coarse);
    ASSERT_EQ(rowtext::Row(table, 1000).volume, "9,42");
    ASSERT_EQ(rowtext::Row(table, 1001).volume, "9,44");
    EXPECT_EQ(rowtext::Row(table, 1001).k, "0,01");
}

// The percentages stay because the row volume and the full volume both grow by the number of
// vessels, which cancels in their ratio.
TEST(TableGeneration, VesselsMultiplyEveryVolumeButNotThePercentages) {
    const CalibrationTable one = Generate(Prepared(3, 2000, 5000, 500, 50));
    const CalibrationTable three = Generate(Prepared(3, 2000, 5000, 500, 50, 0, 3));
    ASSERT_EQ(one.RowCount(), three.RowCount());
    EXPECT_EQ(three.Header().vesselCount, 3);
    EXPECT_FLOAT_EQ(three.Header().fullVolume, 3 * one.Header().fullVolume);
    for (int i = 0; i < one.RowCount(); ++i) {
        // Each volume is the product, in double.
        EXPECT_DOUBLE_EQ(three.Volume(i), 3.0 * one.Volume(i)) << i;
        EXPECT_EQ(rowtext::Row(three, i).percent, rowtext::Row(one, i).percent) << i;
    }
}

// The volumes are compared for equality, not within a tolerance, so sharing the rows among threads
// must not alter even the last digit of a result.
TEST(TableGeneration, ThreadsChangeNothing) {
    const Tank tank = Prepared(13, 2000, 5000, 700, 25, 3);
    GenerationOptions single;
    single.threads = 1;
    GenerationOptions several;
    several.threads = 3;
    const CalibrationTable a = Generate(tank, single);
    const CalibrationTable b = Generate(tank, several);
    ASSERT_EQ(a.RowCount(), b.RowCount());
    for (int i = 0; i < a.RowCount(); ++i) {
        EXPECT_EQ(a.Volume(i), b.Volume(i)) << i;
        EXPECT_EQ(rowtext::Row(a, i).k, rowtext::Row(b, i).k) << i;
    }
}

TEST(TableGeneration, HemispheresAndFullConesGiveFiniteTablesCloseToExact) {
    // In the first four tanks L1 equals half of H, the limit where the ends are as deep as the
    // radius. The last one has a radius of 35000 mm.
    const Tank tanks[] = {
        Prepared(2, 2000, 5000, 1000, 20),
        Prepared(8, 3000, 5000, 1500, 20),
        Prepared(9, 2000, 5000, 1000, 20, 2),
        Prepared(10, 2000, 5000, 1000, 20),
        // Cone ends wider than 32768 mm in radius once gave NAN from mid-height up.
        Prepared(9, 70000, 20000, 1500, 100),
    };
    for (const Tank& tank : tanks) {
        const CalibrationTable table = Generate(tank);
        for (int i = 0; i < table.RowCount(); ++i) {
            const float level = tank.step * float(i);
            ASSERT_TRUE(std::isfinite(table.Volume(i))) << tank.code << " at " << level;
            // The tolerance is a fraction of the full tank, not of the volume at this level, so
            // rows near the bottom may be relatively further off.
            EXPECT_NEAR(table.Volume(i), ExactLevelVolume(tank, level), 1e-5 * tank.fullVolume)
                << tank.code << " at " << level;
        }
    }
}

TEST(TableGeneration, ExactMethodAgreesWithTheSimpsonRule) {
    const Tank tank = Prepared(17, 2000, 5000, 300, 100, 2);
    GenerationOptions exact;
    exact.method = VolumeMethod::Exact;
    const CalibrationTable a = Generate(tank);
    const CalibrationTable b = Generate(tank, exact);
    ASSERT_EQ(a.RowCount(), b.RowCount());
    for (int i = 0; i < a.RowCount(); ++i)
        EXPECT_NEAR(a.Volume(i), b.Volume(i), 1e-5 * tank.fullVolume) << i;
}

TEST(TableGeneration, CancelledRunGivesNoTable) {
    GenerationOptions options;
    int calls = 0;
    // The first call already raises the count to 1, and 1 < 1 is false, so the run is told to stop
    // at its first report. Further calls before it ends are allowed.
    options.progress = [&](int) {
        return ++calls < 1;
    };
    EXPECT_FALSE(GenerateTable(Prepared(3, 2000, 5000, 500, 1), options));
    EXPECT_GE(calls, 1);
}

TEST(TableGeneration, ProgressCountsUpToEveryRow) {
    GenerationOptions options;
    // Starting at -1 lets a first report of 0 pass as rising. Repeated counts pass too; only a
    // drop fails, and the last report must equal the row count.
    int last = -1;
    bool rising = true;
    options.progress = [&](int done) {
        rising = rising && done >= last;
        last = done;
        return true;
    };
    const CalibrationTable table = Generate(Prepared(2, 2000, 5000, 400, 10), options);
    EXPECT_TRUE(rising);
    EXPECT_EQ(last, table.RowCount());
}

TEST(TableGeneration, NoPercentagesForATankOfNoVolume) {
    Tank tank = Prepared(0, 2000, 6000, 0, 500);
    // Zeroed after preparation, so only the table generation meets it. A percentage would need a
    // division by this value; the text must stay empty instead of showing a number.
    tank.fullVolume = 0;
    const CalibrationTable table = Generate(tank);
    ASSERT_EQ(table.RowCount(), 5);
    for (const auto& row : rowtext::Rows(table))
        EXPECT_EQ(row.percent, "");
}

namespace {

// Volumes and the volume texts of every row never fall.
void ExpectRising(const CalibrationTable& table, const std::string& what) {
    for (int i = 1; i < table.RowCount(); ++i) {
        ASSERT_GE(table.Volume(i), table.Volume(i - 1)) << what << " row " << i;
        ASSERT_GE(numtext::ParseFloat(rowtext::Row(table, i).volume, ','),
                  numtext::ParseFloat(rowtext::Row(table, i - 1).volume, ','))
            << what << " row " << i;
        ASSERT_NE(rowtext::Row(table, i).k.front(), '-') << what << " row " << i;
    }
}

} // namespace

// Small tilts are the hard cases, since 1 / tan(tilt) is about 57 at 1° and 573 at 0,1°. The 1 mm
// step keeps the true gain between rows small, so a rounding error shows as a fall.
TEST(TableGeneration, TiltedTablesNeverFall) {
    // The single-precision roundings of the tilted cylinder, magnified by 1 / tan(tilt), once
    // made these fall: 56,833508 m³ at 3303 mm, 56,833496 m³ at 3304 mm.
    const struct {
        int code;
        double H, L, L1, tilt;
    } tanks[] = {
        {3, 3200, 6000, 800, 1},
        {0, 6000, 24000, 0, 0.5},
        {0, 2000, 6000, 0, 0.1},
        {17, 3000, 12000, 400, 0.3},
    };
    for (const auto& t : tanks) {
        for (const VolumeMethod method : {VolumeMethod::Specified, VolumeMethod::Exact}) {
            GenerationOptions options;
            options.method = method;
            const CalibrationTable table =
                Generate(Prepared(t.code, t.H, t.L, t.L1, 1, t.tilt), options);
            ExpectRising(table, std::to_string(t.code) + " at " + std::to_string(t.tilt));
        }
    }
    // In double the rule's volumes rise by themselves; those two lie within 1e-7 m³ of the
    // exact ones, 56,833501 and 56,833505 m³, well inside the 4.7e-6 m³ between them.
    const Tank tank = Prepared(3, 3200, 6000, 800, 1, 1);
    const std::vector<float> levels = TableLevels(tank);
    std::vector<double> volumes(levels.size());
    const LevelVolumeRule rule(tank);
    rule(levels, volumes);
    for (std::size_t i = 1; i < levels.size(); ++i)
        ASSERT_GT(volumes[i], volumes[i - 1]) << "at " << levels[i];
    // With a 1 mm step from zero the index is also the level in millimetres.
    for (const std::size_t i : {3303u, 3304u})
        EXPECT_NEAR(volumes[i], ExactLevelVolume(tank, levels[i]), 1e-7) << levels[i];
}

// Compares each table with the direct output of the rule for every tank code in the range, all
// without tilt.
TEST(TableGeneration, LevelTablesAreTheRulesVolumesUnchanged) {
    // Level tanks already rise: the guard against falling volumes leaves every bit.
    for (int code = tankkind::kFirst; code <= kLastWithMethod; ++code) {
        const Tank tank = Prepared(code, 2000, 6000, 300, 5);
        const CalibrationTable table = Generate(tank);
        const std::vector<float> levels = TableLevels(tank);
        std::vector<double> volumes(levels.size());
        const LevelVolumeRule rule(tank);
        rule(levels, volumes);
        ASSERT_EQ(table.RowCount(), int(levels.size())) << code;
        for (std::size_t i = 0; i < levels.size(); ++i)
            ASSERT_EQ(table.Volume(int(i)), volumes[i]) << code << " at " << levels[i];
        ExpectRising(table, std::to_string(code));
    }
}

// Nine decimals expose any detour through float: near 9,42 neighbouring floats lie about 9,5e-7
// apart, so the text would go wrong from about the seventh decimal.
TEST(TableGeneration, ExactMethodKeepsItsDigitsUpToTheTexts) {
    // Half of a 2000 × 6000 cylinder: pi · 3 m³ = 9,42477796077 m³.
    GenerationOptions options;
    options.method = VolumeMethod::Exact;
    options.style.kPrecision = 9;
    const CalibrationTable table = Generate(Prepared(0, 2000, 6000, 0, 10), options);
    EXPECT_EQ(rowtext::Row(table, 100).volume, "9,424777961");
    EXPECT_EQ(rowtext::Row(table, 200).volume, "18,849555922");
    EXPECT_NEAR(table.Volume(100), 3 * std::numbers::pi, 1e-12);
    // The Simpson rule keeps its digits as well; its level cylinder is a closed form: pi · 3 m³.
    GenerationOptions specified;
    specified.style.kPrecision = 9;
    EXPECT_EQ(rowtext::Row(Generate(Prepared(0, 2000, 6000, 0, 10), specified), 100).volume,
              "9,424777961");
}

TEST(TableGeneration, LevelsRunFromZeroByTheStepUpToTheTop) {
    Tank tank = Prepared(0, 2000, 6000, 0, 10);
    EXPECT_EQ(TableLevels(tank).size(), 201u);
    // The quotient by the 1 mm step is just over 25004. It must be cut to whole steps, giving
    // levels 0 to 25004, with no extra level for the remaining 0,002 mm.
    tank.maxLevel = 25004.002f; // a hair above the last whole step
    tank.step = 1;
    EXPECT_EQ(TableLevels(tank).size(), 25005u);
    EXPECT_EQ(TableLevels(tank).back(), 25004.0f);
    // The second argument caps the number of levels: 10 come back instead of 25005.
    EXPECT_EQ(TableLevels(tank, 10).size(), 10u);
}
