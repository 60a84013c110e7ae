#include "core/RowTexts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

static void PrintTo(const TableRow& row, std::ostream* out) {
    *out << '{' << row.level << ", " << row.volume << ", " << row.k << ", " << row.percent << '}';
}

namespace {

struct Point {
    long double level;
    long double volume;
};

struct NextRowCase {
    const char* what;
    TableTextStyle style;
    long double fullVolume;
    std::vector<Point> points;
    std::vector<TableRow> rows;
};

} // namespace

// Volumes and full volumes below are binary fractions, so every percentage is exact.
TEST(RowTexts, NextRowTakesKFromTheShownTextsAndZeroForTheFirstRow) {
    const NextRowCase cases[] = {
        {"K per mm at the step",
         {'.', 6},
         1.6L,
         {{0, 0}, {10, 0.4L}, {20, 0.8L}},
         {{"0", "0.000000", "0.000000", "0.0"},
          {"10", "0.400000", "0.040000", "25.0"},
          {"20", "0.800000", "0.040000", "50.0"}}},
        // 2^-8, 2^-7, 3·2^-8: K from the numbers would be 0,00 for the second row.
        {"the rounding of the volume texts carries into K",
         {',', 2},
         0.25L,
         {{0, 0.00390625L}, {1, 0.0078125L}, {2, 0.01171875L}},
         {{"0", "0,00", "0,00", "1,6"},
          {"1", "0,01", "0,01", "3,1"},
          {"2", "0,01", "0,00", "4,7"}}},
        {"a tank of no volume has no percentages",
         {'.', 3},
         0,
         {{0, 0}, {5, 0.5L}},
         {{"0", "0.000", "0.000", ""}, {"5", "0.500", "0.100", ""}}},
    };
    for (const NextRowCase& c : cases) {
        CalibrationTable table;
        for (const Point& p : c.points)
            table.AppendRow(rowtext::NextRow(table, p.level, p.volume, c.fullVolume, c.style));
        EXPECT_EQ(table.Rows(), c.rows) << c.what;
    }
}

struct MakeRowCase {
    long double level;
    long double volume;
    long double k;
    long double fullVolume;
    TableRow row;
};

TEST(RowTexts, MakeRowWritesEachColumnInItsForm) {
    const TableTextStyle style{',', 6};
    const MakeRowCase cases[] = {
        {40, 1.5L, 0.0375L, 1.5L, {"40", "1,500000", "0,037500", "100,0"}},
        {-5, 0, 0, 2, {"-5", "0,000000", "0,000000", "0,0"}},
        {16777217, 0.5L, -0.0L, 2, {"16777217", "0,500000", "0,000000", "25,0"}},
        {2147483647, 0.5L, 1e-7L, 0, {"2147483647", "0,500000", "0,000000", ""}},
        {10, 1e20L, 1e19L, 1e20L, {"10", "1E+20", "1E+19", "100,0"}},
    };
    for (const MakeRowCase& c : cases) {
        EXPECT_EQ(rowtext::MakeRow(c.level, c.volume, c.k, c.fullVolume, style), c.row)
            << static_cast<double>(c.level);
    }
}

TEST(RowTexts, KFromShownTextsReadsATextThatIsNoNumberAsZero) {
    const TableRow previous{"x", "", "", ""};
    EXPECT_EQ(rowtext::KFromShownTexts(previous, "1.5", 10, '.'), 0.15L);
    EXPECT_EQ(rowtext::KFromShownTexts({"10", "0,5", "", ""}, "1,5", 20, ','), 0.1L);
}
