// The exchange period as the period dialog shows and takes it.

#include "gauge/ExchangePeriod.h"

#include "core/Rs.h"

#include <gtest/gtest.h>

namespace gauge {
namespace {

struct ShownCase {
    std::int64_t milliseconds;
    char separator;
    const char* text;
};

class PeriodShown : public testing::TestWithParam<ShownCase> {};

// The separator is passed in and does not come from the locale. 2250 ms shows as 2.2: the half
// tenth is not rounded up.
TEST_P(PeriodShown, InSecondsWithOneDecimal) {
    EXPECT_EQ(PeriodText(GetParam().milliseconds, GetParam().separator), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Periods, PeriodShown,
                         testing::Values(ShownCase{7000, ',', "7,0"}, ShownCase{7000, '.', "7.0"},
                                         ShownCase{500, ',', "0,5"}, ShownCase{2250, '.', "2.2"},
                                         ShownCase{60000, ',', "60,0"}));

struct EntryCase {
    const char* text;
    char separator;
    std::int64_t milliseconds;
};

class PeriodTaken : public testing::TestWithParam<EntryCase> {};

// The 7000 passed in is the period before the entry, which an accepted text replaces. "1,25" is
// 12.5 tenths, cut to 12, giving 1200 ms.
TEST_P(PeriodTaken, BecomesWholeTenthsOfASecondTruncated) {
    const PeriodEntry entry = EnterPeriod(GetParam().text, 7000, GetParam().separator);
    EXPECT_FALSE(entry.warning.has_value());
    EXPECT_EQ(entry.timeIntervalMs, GetParam().milliseconds);
}

// 2.3 is held as the single just below it, so ten times it truncates to 22 tenths.
INSTANTIATE_TEST_SUITE_P(Entries, PeriodTaken,
                         testing::Values(EntryCase{"0,5", ',', 500}, EntryCase{"0.5", '.', 500},
                                         EntryCase{"2,3", ',', 2200}, EntryCase{"7", ',', 7000},
                                         EntryCase{"1,25", ',', 1200}, EntryCase{"60", ',', 60000},
                                         EntryCase{"12,0", ',', 12000}));

class PeriodRefused : public testing::TestWithParam<const char*> {};

// A refused entry hands back the period it was given. 2300 is used so that a fallback to some
// fixed value would be noticed.
TEST_P(PeriodRefused, WarnsAndKeepsThePeriod) {
    const PeriodEntry entry = EnterPeriod(GetParam(), 2300, ',');
    ASSERT_TRUE(entry.warning.has_value());
    EXPECT_EQ(*entry.warning, "Число задано неверно.");
    EXPECT_EQ(entry.timeIntervalMs, 2300);
}

// "0,4" and "60,1" lie just outside the accepted "0,5" and "60", which fixes both bounds as
// inclusive. "2.3" is refused for its separator alone, as a comma is expected here.
INSTANTIATE_TEST_SUITE_P(Entries, PeriodRefused,
                         testing::Values("", "abc", "2.3", "0,4", "60,1", "-1", "0", "1e9"));

} // namespace
} // namespace gauge
