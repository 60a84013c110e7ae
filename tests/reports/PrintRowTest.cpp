#include "reports/PrintRow.h"

#include "tests/common/TestTables.h"

#include <gtest/gtest.h>

namespace {

// A table of `points` at a step of 10 mm whose full volume is `fullVolume`.
CalibrationTable Table(const std::vector<TablePoint>& points, float fullVolume = 10.0f,
                       float maxLevel = 1000.0f) {
    TableHeader header;
    header.step = 10.0f;
    header.maxLevel = maxLevel;
    header.fullVolume = fullVolume;
    header.percentBase = fullVolume;
    return TableOfPoints(points, header);
}

std::string Swapped(std::string text) {
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

// The cells of a half line: level, volume and percentage, each with its padding.
struct Cells {
    std::string level, volume, percent;
};

Cells Split(const std::string& half) {
    EXPECT_EQ(half.size(), 40u) << half;
    EXPECT_EQ(half[0], '|');
    EXPECT_EQ(half[13], '|');
    EXPECT_EQ(half[28], '|');
    EXPECT_EQ(half[39], '|');
    return {half.substr(1, 12), half.substr(14, 14), half.substr(29, 10)};
}

} // namespace

TEST(FormatPrintRow, LevelIsRightAlignedInEightThenFourSpaces) {
    const struct {
        const char* level;
        const char* cell;
    } cases[] = {
        {"0", "       0    "},   {"5", "       5    "},     {"40", "      40    "},
        {"600", "     600    "}, {"10500", "   10500    "}, {"123456", "  123456    "},
    };
    for (const auto& c : cases) {
        const CalibrationTable table = Table({{std::stod(c.level), 0}});
        EXPECT_EQ(Split(FormatPrintRow(0, table, '.')).level, c.cell) << c.level;
    }
}

TEST(FormatPrintRow, VolumeAndPercentTakeTheSpacesOfTheirRoundedTextInBothSeparators) {
    const struct {
        float volume;
        float fullVolume;
        const char* volumeCell;
        const char* percentCell;
    } cases[] = {
        {0.0f, 10.0f, "      0.000   ", "    0.0   "},
        {0.0004f, 10.0f, "      0.000   ", "    0.0   "},
        {0.5f, 10.0f, "      0.500   ", "    5.0   "},
        {0.995f, 10.0f, "      0.995   ", "   10.0   "}, // 9.95 % rounds up to 10.0
        {5.5f, 10.0f, "      5.500   ", "   55.0   "},
        {9.9996f, 10.0f, "     10.000   ", "  100.0   "}, // both round up to a power of ten
        {99.9996f, 200.0f, "    100.000   ", "   50.0   "},
        {1000.0f, 2000.0f, "   1000.000   ", "   50.0   "},
        {12345.678f, 50000.0f, "  12345.678   ", "   24.7   "},
        {99999.9f, 100000.0f, "  99999.898   ", "  100.0   "}, // single precision
    };
    for (const char separator : {'.', ','}) {
        for (const auto& c : cases) {
            const CalibrationTable table =
                Table({{0, 0}, {10, 0}, {20, 0}, {30, c.volume}}, c.fullVolume);
            const Cells cells = Split(FormatPrintRow(3, table, separator));
            const bool dot = separator == '.';
            EXPECT_EQ(cells.volume, dot ? c.volumeCell : Swapped(c.volumeCell)) << c.volume;
            EXPECT_EQ(cells.percent, dot ? c.percentCell : Swapped(c.percentCell)) << c.volume;
        }
    }
}

TEST(FormatPrintRow, RowBeyondTheLastIsAnEmptyHalf) {
    // The top of the tank (995 mm) lies between the last row (990 mm) and the next step:
    // the cells of 1000 mm are empty, not an old or a zero volume.
    std::vector<TablePoint> points;
    for (int level = 0; level <= 990; level += 10)
        points.push_back({double(level), level == 990 ? 9.0 : 0.0});
    const CalibrationTable table = Table(points, 10.0f, 995.0f);
    EXPECT_EQ(FormatPrintRow(100, table, '.'), "|            |              |          |");
    EXPECT_EQ(FormatPrintRow(-1, table, '.'), "|            |              |          |");
    const Cells last = Split(FormatPrintRow(99, table, '.'));
    EXPECT_EQ(last.level, "     990    ");
    EXPECT_EQ(last.volume, "      9.000   ");
}

TEST(FormatPrintRow, LevelIsTheRowsOwnInATableThatStartsAboveZero) {
    // Opened from a file whose points start at 5 mm, at a step of 10 mm, with a last row
    // at 100 mm off the grid.
    const CalibrationTable table = Table({{5, 1}, {15, 2}, {25, 3}, {35, 4}, {100, 5}});
    const struct {
        int row;
        const char* level;
        const char* volume;
    } cases[] = {{0, "       5    ", "      1.000   "},
                 {2, "      25    ", "      3.000   "},
                 {4, "     100    ", "      5.000   "}};
    for (const auto& c : cases) {
        const Cells cells = Split(FormatPrintRow(c.row, table, '.'));
        EXPECT_EQ(cells.level, c.level) << c.row;
        EXPECT_EQ(cells.volume, c.volume) << c.row;
    }
}

TEST(PageField, IsEightCharactersWithTheNumberAfterFourOrThreeSpaces) {
    const struct {
        int page;
        const char* field;
    } cases[] = {
        {1, "    1   "},  {9, "    9   "},   {10, "   10   "},
        {99, "   99   "}, {100, "   100  "}, {999, "   999  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageField(c.page), c.field) << c.page;
}
