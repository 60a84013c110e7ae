/*
 * Gives ComputeControlledLevel one of volume, level or percentage and checks the other two, found
 * by linear interpolation between the points of a calibration table. Where the table has no points
 * around the target, a status and empty values are expected instead of a number. The remaining
 * tests cover ClampControlledText, which corrects typed values to the tank's limits, and
 * FlangeHeight.
 */
#include "calc/ControlledLevel.h"

#include "core/NumberText.h"
#include "tests/common/TestTables.h"

#include <gtest/gtest.h>

namespace {

// Levels 0, 10, 20 mm holding 0, 1, 3 m³.
CalibrationTable SmallTable(float firstVolume = 0, float maxLevel = 20) {
    // A first volume above 0 makes a table that starts partly filled, and a top level above 20
    // puts the top of the tank beyond the last point. Percentages are taken of the full volume of
    // 3 m³.
    TableHeader header;
    header.step = 10;
    header.fullVolume = 3;
    header.maxLevel = maxLevel;
    return TableOfPoints({{0, firstVolume}, {10, 1}, {20, 3}}, header);
}

// An absent value becomes "none", so a missing result fails the comparison with readable text
// instead of an empty optional being dereferenced.
std::string Fixed(const std::optional<float>& x, int decimals) {
    return x ? numtext::FormatFixed(*x, decimals, '.') : "none";
}

} // namespace

TEST(ControlledLevel, InterpolatesBetweenThePoints) {
    const CalibrationTable table = SmallTable();
    // 2 m³ lies midway between the points of 1 and 3 m³, hence 15 mm, and is two thirds of the
    // full 3 m³.
    const ControlledLevel byVolume = ComputeControlledLevel(table, ControlledInput::Volume, 2);
    EXPECT_EQ(byVolume.status, ControlledStatus::Done);
    EXPECT_EQ(Fixed(byVolume.level, 0), "15");
    EXPECT_EQ(Fixed(byVolume.percentage, 1), "66.7");
    const ControlledLevel byLevel = ComputeControlledLevel(table, ControlledInput::Level, 5);
    EXPECT_EQ(Fixed(byLevel.volume, 3), "0.500");
    EXPECT_EQ(Fixed(byLevel.percentage, 1), "16.7");
    // Half of 3 m³ is 1.5 m³, a quarter of the way from 1 to 3 m³, so the level is 10 + 10/4 =
    // 12.5 mm.
    const ControlledLevel byShare = ComputeControlledLevel(table, ControlledInput::Percentage, 50);
    EXPECT_EQ(Fixed(byShare.volume, 3), "1.500");
    EXPECT_EQ(Fixed(byShare.level, 1), "12.5");
}

TEST(ControlledLevel, EndsOfTheRangeGiveTheEmptyAndTheFullTank) {
    const CalibrationTable table = SmallTable();
    // Values past either end, such as 150 % or −1 m³, count as the end itself. The results are
    // compared exactly, so no interpolation remainder may show at an empty or full tank.
    const struct {
        ControlledInput input;
        double value;
        float percentage, volume, level;
    } cases[] = {
        {ControlledInput::Percentage, 0, 0, 0, 0}, {ControlledInput::Percentage, 150, 100, 3, 20},
        {ControlledInput::Volume, -1, 0, 0, 0},    {ControlledInput::Volume, 3, 100, 3, 20},
        {ControlledInput::Level, 0, 0, 0, 0},      {ControlledInput::Level, 20, 100, 3, 20},
    };
    for (const auto& c : cases) {
        const ControlledLevel r = ComputeControlledLevel(table, c.input, c.value);
        EXPECT_EQ(r.status, ControlledStatus::Done) << c.value;
        EXPECT_EQ(r.percentage, c.percentage) << c.value;
        EXPECT_EQ(r.volume, c.volume) << c.value;
        EXPECT_EQ(r.level, c.level) << c.value;
    }
}

TEST(ControlledLevel, TargetsOutsideThePointsAreFlaggedNotGuessed) {
    // The top lies at 25 mm, the last point at 20 mm.
    const ControlledLevel aboveLast =
        ComputeControlledLevel(SmallTable(0, 25), ControlledInput::Level, 22);
    // 22 mm is still inside the tank but past the last point, so there is nothing to interpolate
    // towards.
    EXPECT_EQ(aboveLast.status, ControlledStatus::AboveLastPoint);
    EXPECT_FALSE(aboveLast.volume);
    EXPECT_FALSE(aboveLast.percentage);
    // A loaded table whose first point already holds 0,5 m³.
    const ControlledLevel belowFirst =
        ComputeControlledLevel(SmallTable(0.5f), ControlledInput::Volume, 0.2);
    EXPECT_EQ(belowFirst.status, ControlledStatus::BelowFirstPoint);
    EXPECT_FALSE(belowFirst.level);
    // The percentage needs only the full volume, 0.2 of 3 m³, so it is still given when the level
    // cannot be.
    EXPECT_EQ(Fixed(belowFirst.percentage, 1), "6.7");
}

TEST(ControlledLevel, TypedValuesAreClampedToTheTank) {
    const CalibrationTable table = SmallTable();
    // No value in becomes means the typed text stays as it is, which also holds for an empty text
    // and a lone separator. A corrected text carries the decimals of its field: one for
    // percentage, three for volume, none for level.
    const struct {
        ControlledInput input;
        const char* typed;
        std::optional<std::string> becomes;
    } cases[] = {
        {ControlledInput::Percentage, "150", "100,0"},
        {ControlledInput::Percentage, "-1", "0,0"},
        {ControlledInput::Percentage, "99,9", std::nullopt},
        {ControlledInput::Volume, "3,5", "3,000"},
        {ControlledInput::Volume, "2", std::nullopt},
        {ControlledInput::Level, "21", "20"},
        {ControlledInput::Level, "", std::nullopt},
        {ControlledInput::Level, ",", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampControlledText(table, c.input, c.typed, ','), c.becomes) << c.typed;
}

TEST(ControlledLevel, FlangeLiesAtTheTopOrAbove) {
    const CalibrationTable table = SmallTable();
    // A flange typed below the top is raised to it; a higher one is kept.
    EXPECT_EQ(FlangeHeight(table, 5), 20.0);
    EXPECT_EQ(FlangeHeight(table, 20), 20.0);
    EXPECT_EQ(FlangeHeight(table, 40), 40.0);
}

TEST(ControlledLevel, LevelsAreTheRowsOwnInATableThatStartsAboveZero) {
    // Opened from a file whose points start at 5 mm, at a step of 10 mm: rows at 5, 15, 25
    // holding 0, 1, 3 m³, with the last row off the grid at 30 mm holding 4 m³.
    TableHeader header;
    header.step = 10;
    header.fullVolume = 4;
    header.maxLevel = 30;
    const CalibrationTable table = TableOfPoints({{5, 0}, {15, 1}, {25, 3}, {30, 4}}, header);
    // 2 m³ lies midway between the rows at 15 and 25 mm. Taking the row number times the step
    // would give 15, because row 1 would be placed at 10 mm.
    EXPECT_EQ(Fixed(ComputeControlledLevel(table, ControlledInput::Volume, 2).level, 0), "20");
    // The last interval is only 5 mm long, so its midpoint is 27.5 mm; using the step of 10 would
    // give 30.
    EXPECT_EQ(Fixed(ComputeControlledLevel(table, ControlledInput::Volume, 3.5).level, 1), "27.5");
    EXPECT_EQ(Fixed(ComputeControlledLevel(table, ControlledInput::Level, 10).volume, 3), "0.500");
    EXPECT_EQ(Fixed(ComputeControlledLevel(table, ControlledInput::Percentage, 25).level, 0), "15");
}
