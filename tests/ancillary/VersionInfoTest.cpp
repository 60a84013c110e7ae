/*
 * Checks the shortening of dotted versions and the rewriting of compiler dates as day.month.year,
 * first with fixed inputs and then with the values built into the program. Those differ from build
 * to build, so only their form is checked.
 */
#include "ancillary/VersionInfo.h"

#include <gtest/gtest.h>

TEST(VersionInfo, TrailingZeroPiecesAreDropped) {
    const struct {
        const char* fileVersion;
        const char* shown;
    } cases[] = {
        {"1.3.2.0", "1.3.2"},     {"1.3.0.0", "1.3"},     {"1.0.0.0", "1.0"},
        {"1.3.2.10", "1.3.2.10"}, {"2.0.10.0", "2.0.10"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortenFileVersion(c.fileVersion), c.shown) << c.fileVersion;
}

TEST(VersionInfo, TheProgramsOwnVersionIsShortened) {
    const std::string version = GetVersionText();
    EXPECT_FALSE(version.empty());
    EXPECT_FALSE(version.ends_with(".0.0"));
    // Shortening again may still take one piece: 1.0 would become 1, while 1.3.2 stays as it is.
    EXPECT_EQ(ShortenFileVersion(version),
              version.ends_with(".0") ? version.substr(0, version.size() - 2) : version);
}

// Day and year must be numbers, or the input comes back unchanged; the calendar is not consulted.
TEST(VersionInfo, BuildDateFromTheCompilersDate) {
    const struct {
        const char* compileDate;
        const char* shown;
    } cases[] = {
        {"Oct 21 2021", "21.10.2021"},
        {"Nov  5 2021", "05.11.2021"}, // a one-digit day is padded with a space
        {"Jan  1 2000", "01.01.2000"},
        {"Dec 31 1999", "31.12.1999"},
        {"Feb 29 2024", "29.02.2024"},
        {"Xyz 12 2021", "12.01.2021"}, // an unknown month reads as January
        {"Feb 30 2021", "30.02.2021"}, // no such day: the numbers as they are
        {"Feb 29 2023", "29.02.2023"},
        {"Jun 31 21", "31.06.21"},
        {"Mar 10", "Mar 10"},           // no year
        {"Mar ab 2021", "Mar ab 2021"}, // the day is not a number
        {"Mar 10 20x1", "Mar 10 20x1"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildDateText(c.compileDate), c.shown) << c.compileDate;
}

TEST(VersionInfo, TheProgramsBuildStampReadsAsADateAndATime) {
    const BuildStamp stamp = ProgramBuildStamp();
    const std::string date = BuildDateText(stamp.date);
    ASSERT_EQ(date.size(), 10u) << date;
    EXPECT_EQ(date[2], '.');
    EXPECT_EQ(date[5], '.');
    // The length is asserted first because the lines below index into the text.
    ASSERT_EQ(stamp.time.size(), 8u);
    EXPECT_EQ(stamp.time[2], ':');
    EXPECT_EQ(stamp.time[5], ':');
}
