/*
 * Parses pasted or saved text into measured points, and checks both what is accepted and how the
 * rest is refused. Accepted layouts all have to give the same two points; refused ones have to
 * give the right message with the right line number. Text that holds no point is an error of its
 * own, not an empty list.
 */
#include "fit/MeasuredPoints.h"

#include <gtest/gtest.h>

namespace {

// Drops the enabled flag, so that whole lists compare with ==.
std::vector<std::pair<double, double>> Pairs(const std::vector<MeasuredPoint>& points) {
    std::vector<std::pair<double, double>> pairs;
    for (const MeasuredPoint& p : points)
        pairs.emplace_back(p.level, p.volume);
    return pairs;
}

} // namespace

TEST(MeasuredPoints, ReadsTwoColumnsAsTheyComeFromASpreadsheetOrAFile) {
    // These numbers are exact in binary, so parsing must reproduce them to the last bit.
    const std::vector<std::pair<double, double>> expected = {{100, 0.5}, {250.5, 1.25}};
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"tabs, decimal comma", "100\t0,5\n250,5\t1,25\n"},
        {"semicolons, CR LF", "100;0.5\r\n250.5;1.25\r\n"},
        {"spaces, headings and blank lines",
         "Уровень, мм  Объем, куб.м\n\n  100   0.5 \n250,5 1,25"},
        {"a text table file: its header is the tank, not a point", "2000\t18,850\r\n100\t0,5\r\n"
                                                                   "250,5\t1,25\r\n-\r\n"},
    };
    for (const auto& c : cases) {
        const auto points = ParseMeasuredPoints(c.text);
        ASSERT_TRUE(points) << c.what << ": " << points.error().message;
        EXPECT_EQ(Pairs(*points), expected) << c.what;
        EXPECT_TRUE(points->front().enabled);
    }
}

TEST(MeasuredPoints, RefusesNamingTheLine) {
    const struct {
        const char* text;
        rs::Id id;
        // Counted from 1 in the text as given, with a heading or a table's header row included.
        std::int64_t line;
    } cases[] = {
        {"100\t0,5\n200\t1,0\t7\n", rs::Id::PointLineInvalid, 2},
        {"100\t0,5\n200 abc\n", rs::Id::PointLineInvalid, 2},
        // A first row with a number in it is no heading.
        {"level volume\n100 0,5x\n", rs::Id::PointLineInvalid, 2},
        {"100\t-0,5\n", rs::Id::PointVolumeNegative, 1},
        {"2000\t18,85\nnot a row\n-\n", rs::Id::PointLineInvalid, 2},
    };
    for (const auto& c : cases) {
        const auto points = ParseMeasuredPoints(c.text);
        ASSERT_FALSE(points) << c.text;
        EXPECT_EQ(points.error().id, c.id) << c.text;
        EXPECT_EQ(points.error().message, rs::Format(c.id, {c.line})) << c.text;
    }
    // Nothing, blank lines, a heading alone, and a table file with a header but no rows.
    for (const char* empty : {"", "\n\n", "Level Volume\n", "2000\t18,85\n-\n"}) {
        const auto points = ParseMeasuredPoints(empty);
        ASSERT_FALSE(points) << empty;
        EXPECT_EQ(points.error().id, rs::Id::NoMeasuredPoints);
    }
}
