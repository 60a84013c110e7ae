#include "PrintRow.h"

#include <gtest/gtest.h>

namespace {

// A table of 10 mm steps up to 1000 mm whose full volume is 10 m³.
CalibrationTable Table() {
    CalibrationTable table;
    table.stepMm = 10;
    table.step = 10.0f;
    table.maxLevel = 1000.0f;
    table.fullVolume = 10.0f;
    return table;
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
        std::int32_t level;
        const char* cell;
    } cases[] = {
        {0, "       0    "},   {5, "       5    "},     {40, "      40    "},
        {600, "     600    "}, {10500, "   10500    "}, {123456, "  123456    "},
    };
    CalibrationTable table = Table();
    table.maxLevel = 200000.0f;
    for (const auto& c : cases)
        EXPECT_EQ(Split(FormatPrintRow(c.level, table, '.')).level, c.cell) << c.level;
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
            // Level 30 with a step of 10 mm reads point 3.
            CalibrationTable table = Table();
            table.fullVolume = c.fullVolume;
            table.volumes[3] = c.volume;
            const Cells cells = Split(FormatPrintRow(30, table, separator));
            const bool dot = separator == '.';
            EXPECT_EQ(cells.volume, dot ? c.volumeCell : Swapped(c.volumeCell)) << c.volume;
            EXPECT_EQ(cells.percent, dot ? c.percentCell : Swapped(c.percentCell)) << c.volume;
        }
    }
}

TEST(FormatPrintRow, LevelAboveTheHighestLevelIsAnEmptyHalf) {
    CalibrationTable table = Table();
    table.maxLevel = 995.0f;
    table.volumes[99] = 9.0f;
    EXPECT_EQ(FormatPrintRow(1000, table, '.'), "|            |              |          |");
    EXPECT_EQ(Split(FormatPrintRow(990, table, '.')).volume, "      9.000   ");
    // The top level itself is printed.
    table.maxLevel = 1000.0f;
    table.volumes[100] = 10.0f;
    EXPECT_EQ(Split(FormatPrintRow(1000, table, ',')).percent, "  100,0   ");
}

TEST(FormatPrintRow, PointIsTheLevelDividedByTheWholeMillimetreStep) {
    CalibrationTable table = Table();
    table.stepMm = 7;
    table.step = 7.5f; // a fractional step prints the levels of its whole millimetres
    for (int i = 0; i < 10; ++i)
        table.volumes[static_cast<std::size_t>(i)] = static_cast<float>(i);
    EXPECT_EQ(Split(FormatPrintRow(21, table, '.')).volume, "      3.000   ");
    EXPECT_EQ(Split(FormatPrintRow(27, table, '.')).volume, "      3.000   ");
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
