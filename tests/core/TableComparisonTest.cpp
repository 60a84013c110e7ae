#include "core/TableComparison.h"

#include "tests/common/TestTables.h"

#include <gtest/gtest.h>

namespace {

TEST(TableComparison, TheLargestDifferenceIsFoundAtTheFirstsLevels) {
    // The first every 5 mm, V = L/1000; the second every 10 mm, the same but 0.004 m³ less
    // at 60 mm: read between its rows at 55 and 65 mm it is 0.002 m³ less.
    const CalibrationTable first = TableOfSteps(21, 5, [](int i) { return 5.0 * i / 1000; });
    const CalibrationTable second =
        TableOfSteps(11, 10, [](int i) { return 10.0 * i / 1000 - (i == 6 ? 0.004 : 0.0); });
    const auto difference = CompareTables(first, second);
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->comparedLevels, 21);
    EXPECT_DOUBLE_EQ(difference->largest, -0.004);
    EXPECT_EQ(difference->level, 60);
    EXPECT_DOUBLE_EQ(difference->percentOfFull, 4.0);
    const auto reverse = CompareTables(second, first);
    EXPECT_DOUBLE_EQ(reverse->largest, 0.004);

    const auto same = CompareTables(first, first);
    EXPECT_EQ(same->largest, 0);
}

TEST(TableComparison, OnlyTheLevelsBothCoverCount) {
    const CalibrationTable low = TableOfPoints({{0, 0}, {100, 1}});
    const CalibrationTable high = TableOfPoints({{50, 0.7}, {100, 1}, {200, 3}});
    const auto difference = CompareTables(low, high);
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->comparedLevels, 1);
    EXPECT_EQ(difference->largest, 0);
    EXPECT_FALSE(CompareTables(low, TableOfPoints({{300, 1}, {400, 2}})));
    EXPECT_FALSE(CompareTables(low, CalibrationTable()));
}

} // namespace
