/*
 * Checks how a calibration table becomes rows of text, and which points and uncertainties the
 * table itself accepts. Each case of the first test is built into a table by TableOf and its rows
 * are compared whole with the expected texts. The other tests work on CalibrationTable directly.
 */
#include "core/RowTexts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// GoogleTest finds this through the namespace of TableRow, so it must stay outside the unnamed
// namespace below. It makes a failed comparison show the four texts.
static void PrintTo(const TableRow& row, std::ostream* out) {
    *out << '{' << row.level << ", " << row.volume << ", " << row.k << ", " << row.percent << '}';
}

namespace {

struct RowsCase {
    const char* what;
    TableTextStyle style;
    std::optional<double> percentBase;
    std::vector<TablePoint> points;
    std::vector<TableRow> rows;
};

CalibrationTable TableOf(const RowsCase& c) {
    TableHeader header;
    header.style = c.style;
    header.percentBase = c.percentBase;
    CalibrationTable table(header);
    for (const TablePoint& p : c.points)
        EXPECT_TRUE(table.Append(p.level, p.volume)) << c.what;
    return table;
}

} // namespace

// Volumes and percent bases below are binary fractions, so every percentage is exact.
TEST(RowTexts, EachColumnComesFromTheNumbersInItsForm) {
    // K is the volume gained since the row before, divided by the rise in level: (0.8 - 0.4) / (20
    // - 10) = 0.04. The first row has none before it and shows zero. The percentage is of the
    // base: 0.4 / 1.6 = 25.0. In the last case K is 1e20 / 2130706430, cut to 15 digits as
    // 46932791205.7786 and then padded to six decimals.
    const RowsCase cases[] = {
        {"K per mm at the step",
         {'.', 6},
         1.6,
         {{0, 0}, {10, 0.4}, {20, 0.8}},
         {{"0", "0.000000", "0.000000", "0.0"},
          {"10", "0.400000", "0.040000", "25.0"},
          {"20", "0.800000", "0.040000", "50.0"}}},
        // 2^-8, 2^-7, 3·2^-8: K from the rounded volume texts would read 0,01 and then 0,00.
        {"K comes from the numbers, not from the rounded texts",
         {',', 2},
         0.25,
         {{0, 0.00390625}, {1, 0.0078125}, {2, 0.01171875}},
         {{"0", "0,00", "0,00", "1,6"},
          {"1", "0,01", "0,00", "3,1"},
          {"2", "0,01", "0,00", "4,7"}}},
        {"a tank of no volume has no percentages",
         {'.', 3},
         0,
         {{0, 0}, {5, 0.5}},
         {{"0", "0.000", "0.000", ""}, {"5", "0.500", "0.100", ""}}},
        {"a table without a percent base has none either",
         {'.', 1},
         {},
         {{7, 2}},
         {{"7", "2.0", "0.0", ""}}},
        {"large levels and volumes keep their digits",
         {',', 6},
         2e20,
         {{-5, 0}, {16777217, 0.5}, {2147483647, 1e20}},
         {{"-5", "0,000000", "0,000000", "0,0"},
          {"16777217", "0,500000", "0,000000", "0,0"},
          {"2147483647", "1E+20", "46932791205,778600", "50,0"}}},
    };
    for (const RowsCase& c : cases)
        EXPECT_EQ(rowtext::Rows(TableOf(c)), c.rows) << c.what;
}

TEST(CalibrationTable, TakesOnlyRisingLevelsUpToItsSize) {
    CalibrationTable table(TableHeader{});
    EXPECT_FALSE(table.IsPresent());
    // An empty table also answers 0, so only IsPresent tells it from a table that starts at level
    // 0.
    EXPECT_EQ(table.StartLevel(), 0);
    ASSERT_TRUE(table.Append(120, 0.5));
    EXPECT_TRUE(table.IsPresent());
    EXPECT_EQ(table.StartLevel(), 120);
    EXPECT_FALSE(table.Append(120, 0.6)) << "a level that does not rise";
    EXPECT_FALSE(table.Append(110, 0.6));
    EXPECT_EQ(table.RowCount(), 1);

    // The ASSERT also ends the loop: after a refused row the count would never reach the limit.
    // Volumes may repeat, since only levels have to rise.
    for (int level = 121; table.RowCount() < CalibrationTable::kMaxPoints; ++level)
        ASSERT_TRUE(table.Append(level, 1.0));
    EXPECT_FALSE(table.Append(1e9, 2.0)) << "a row beyond the table's size";
    EXPECT_EQ(table.RowCount(), CalibrationTable::kMaxPoints);
}

TEST(CalibrationTable, KeepsOneUncertaintyPerRowOrNone) {
    CalibrationTable table(TableHeader{});
    ASSERT_TRUE(table.Append(0, 0));
    ASSERT_TRUE(table.Append(10, 1));
    // One value for two rows is refused and leaves the table without uncertainties, and a complete
    // list is still accepted afterwards.
    EXPECT_FALSE(table.SetUncertainties({0.1}));
    EXPECT_TRUE(table.Uncertainties().empty());
    EXPECT_TRUE(table.SetUncertainties({0.1, 0.2}));
    EXPECT_EQ(table.Uncertainties(), (std::vector<double>{0.1, 0.2}));
}
