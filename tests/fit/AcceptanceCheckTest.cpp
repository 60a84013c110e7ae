#include "fit/AcceptanceCheck.h"

#include "fit/AcceptanceReport.h"
#include "fit/GeometryFit.h"
#include "tests/common/TestTables.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Rows at 100, 110 and 120 mm holding 1, 2 and 3 m³: a straight wall, which linear
// interpolation follows exactly.
CalibrationTable SmallTable() {
    return TableOfPoints({{100, 1.0}, {110, 2.0}, {120, 3.0}});
}

// The true table of a level flat-ended cylinder H 2000, L 6000 at `step` mm, its volumes kept
// to `decimals` as a file keeps them.
CalibrationTable CylinderTable(int step, int decimals) {
    const auto shape = ShapeOf(0, 2000, 6000, 0, 0);
    const double unit = std::pow(10.0, -decimals);
    std::vector<TablePoint> points;
    for (int level = 0; level <= 2000; level += step)
        points.push_back(
            {double(level), std::round(ExactLevelVolume(*shape, level) / unit) * unit});
    return TableOfPoints(points);
}

} // namespace

TEST(Tolerance, ReadsPercentOrLitres) {
    const struct {
        const char* text;
        std::optional<Tolerance> tolerance;
    } cases[] = {
        {"0.3%", Tolerance{Tolerance::Kind::PercentOfVolume, 0.3}},
        {"0,25 %", Tolerance{Tolerance::Kind::PercentOfVolume, 0.25}},
        {"5L", Tolerance{Tolerance::Kind::Litres, 5}},
        {"2,5 л", Tolerance{Tolerance::Kind::Litres, 2.5}},
        {"5", std::nullopt},
        {"-1%", std::nullopt},
        {"%", std::nullopt},
        {"5 m3", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseTolerance(c.text);
        ASSERT_EQ(parsed.has_value(), c.tolerance.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->kind, c.tolerance->kind) << c.text;
            EXPECT_DOUBLE_EQ(parsed->value, c.tolerance->value) << c.text;
        }
    }
}

TEST(AcceptanceCheck, EachPointAgainstTheTableBetweenItsRows) {
    const std::vector<MeasuredPoint> points = {
        {105, 1.5},          // on the table
        {115, 2.512},        // the table's 2.5 m³ is 12 litres short
        {117.5, 3.5, false}, // switched off
        {119, 2.885},        // the table's 2.9 m³ is 15 litres over
        {130, 5.0},          // above the table
        {100, 0.998},        // 2 litres
    };
    const auto percent = CheckTableAgainstPoints(SmallTable(), points, {});
    ASSERT_EQ(percent.points.size(), 5u);
    const bool passed[] = {true, false, false, false, true};
    const std::size_t indices[] = {0, 1, 3, 4, 5};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(percent.points[i].point, indices[i]);
        EXPECT_EQ(percent.points[i].passed, passed[i]) << indices[i];
    }
    EXPECT_NEAR(percent.points[1].deviationLitres, -12, 1e-6);
    EXPECT_NEAR(*percent.points[1].deviationPercent, -1.2 / 2.512, 1e-6);
    EXPECT_NEAR(percent.points[2].deviationLitres, 15, 1e-4);
    EXPECT_NEAR(percent.points[2].toleranceLitres, 0.003 * 2.885 * 1000, 1e-9);
    EXPECT_EQ(percent.points[2].interpolationLitres, 0); // a straight wall
    EXPECT_FALSE(percent.points[3].tableVolume);         // outside the table: failed, no figure
    EXPECT_EQ(percent.failed, 3u);
    EXPECT_FALSE(percent.Passed());

    const auto litres =
        CheckTableAgainstPoints(SmallTable(), points, {Tolerance::Kind::Litres, 15});
    EXPECT_EQ(litres.failed, 1u); // only the point outside the table
    EXPECT_TRUE(CheckTableAgainstPoints(SmallTable(), {points[0], points[5]}, {}).Passed());
    EXPECT_FALSE(CheckTableAgainstPoints(SmallTable(), {}, {}).Passed());
}

TEST(AcceptanceReport, OneLinePerPointAndTheVerdict) {
    const std::vector<MeasuredPoint> points = {{105, 1.5}, {119, 2.885}, {130, 5.0}};
    const TableAcceptance acceptance = CheckTableAgainstPoints(SmallTable(), points, {});
    // A tank line longer than a page is wide goes onto two lines.
    const std::string tank = "Горизонтальный, сферические днища; Высота (H) 2401,3; Длина "
                             "обечайки (L) 2987,9; Длина днища (L1) 806";
    AcceptanceReportInputs inputs{tank, "0,3 %", 12.5, "15.12.2026", ','};
    auto lines = AcceptanceReportLines(inputs, points, acceptance);
    const auto width = [](const std::string& line) {
        return std::ranges::count_if(line, [](char c) { return (c & 0xC0) != 0x80; });
    };
    for (const std::string& line : lines)
        EXPECT_LE(width(line), 80) << line; // fits an A4 page in the report's font
    EXPECT_EQ(lines[0], rs::Text(rs::Id::CheckReportTitle));
    EXPECT_EQ(lines[2] + " " + lines[3], tank);
    lines.erase(lines.begin() + 3);
    EXPECT_EQ(lines[3], rs::Format(rs::Id::CheckReportTolerance, {std::string("0,3 %")}));
    // What the table adds to the tolerance follows, over as many lines as it takes.
    const std::string allowance =
        rs::Format(rs::Id::CheckReportAllowance, {std::string("0,00005"), std::string("0,000")});
    std::string joined = lines[4];
    while (joined.size() < allowance.size()) {
        joined += " " + lines[5];
        lines.erase(lines.begin() + 5);
    }
    EXPECT_EQ(joined, allowance);
    lines.erase(lines.begin() + 4);
    ASSERT_EQ(lines.size(), 8u + 3 + 2);
    EXPECT_EQ(lines[4], rs::Format(rs::Id::CheckReportOffset, {std::string("12,5")}));
    // Columns line up under their titles, whatever the letters: every row as wide as theirs.
    for (std::size_t i = 8; i <= 10; ++i)
        EXPECT_EQ(width(lines[i]), width(lines[7])) << lines[i];
    EXPECT_NE(lines[8].find(rs::Text(rs::Id::CheckPointPassed)), std::string::npos);
    EXPECT_NE(lines[9].find(rs::Text(rs::Id::CheckPointFailed)), std::string::npos);
    EXPECT_NE(lines[10].find(rs::Text(rs::Id::CheckPointOutside)), std::string::npos);
    EXPECT_NE(lines[9].find("15,00"), std::string::npos) << lines[9];
    EXPECT_EQ(lines.back(),
              rs::Format(rs::Id::CheckSomeFailed, {std::int64_t{2}, std::int64_t{3}}));
    EXPECT_EQ(AcceptanceSummary(CheckTableAgainstPoints(SmallTable(), {points[0]}, {})),
              rs::Format(rs::Id::CheckAllPassed, {std::int64_t{1}}));
}

TEST(AcceptanceCheck, TheAllowanceHoldsWhatTheTableItselfCannotDoBetter) {
    // Exact volumes of the cylinder: 0.3 % of 32 litres is less than the litre the table
    // rounds to.
    const std::vector<MeasuredPoint> exact = {
        {20, 0.03190383}, {30, 0.05852250}, {45, 0.10726805}, {60, 0.16477227}, {100, 0.35235544}};
    const CalibrationTable litres = CylinderTable(1, 3);
    EXPECT_EQ(TableVolumeDecimals(litres), 3);
    const TableAcceptance atRows = CheckTableAgainstPoints(litres, exact, {});
    EXPECT_EQ(atRows.failed, 0u);
    for (const PointCheck& c : atRows.points) {
        EXPECT_DOUBLE_EQ(c.roundingLitres, 0.5);
        EXPECT_EQ(c.interpolationLitres, 0); // every point sits on a row
        EXPECT_DOUBLE_EQ(c.allowedLitres, c.toleranceLitres + 0.5);
    }
    // A table a litre and a half off still fails.
    std::vector<TablePoint> offRow = litres.Points();
    offRow[30].volume += 0.0015;
    const CalibrationTable wrong = TableOfPoints(offRow);
    EXPECT_EQ(CheckTableAgainstPoints(wrong, exact, {}).failed, 1u);

    // Between rows 50 mm apart a straight line misses the curved bottom by litres; the
    // allowance covers that miss and stays within a few times it.
    const auto shape = ShapeOf(0, 2000, 6000, 0, 0);
    const CalibrationTable coarse = CylinderTable(50, 6);
    EXPECT_EQ(TableVolumeDecimals(coarse), 6);
    for (const double level : {25.0, 140.0, 980.0, 1990.0}) {
        const MeasuredPoint point{level, ExactLevelVolume(*shape, level)};
        const TableAcceptance between =
            CheckTableAgainstPoints(coarse, {point}, {Tolerance::Kind::Litres, 0});
        const PointCheck& c = between.points.front();
        EXPECT_TRUE(c.passed) << level;
        const double miss = std::fabs(c.deviationLitres);
        EXPECT_GE(c.interpolationLitres + c.roundingLitres, miss) << level;
        EXPECT_LE(c.interpolationLitres, 6 * miss + 0.01) << level;
    }

    // The table of a file of rows 10 mm apart opened at a 1 mm step: the rows between lie on
    // straight lines and hold a decimal more. The file's rows are still what is judged.
    const CalibrationTable file = CylinderTable(10, 3);
    std::vector<TablePoint> between10;
    for (int level = 0; level <= 2000; ++level) {
        const int row = level / 10;
        const double share = (level % 10) / 10.0;
        const double next = level < 2000 ? file.Volume(row + 1) : file.Volume(row);
        between10.push_back({double(level), file.Volume(row) + share * (next - file.Volume(row))});
    }
    const CalibrationTable opened = TableOfPoints(between10);
    EXPECT_EQ(TableVolumeDecimals(opened), 3);
    const MeasuredPoint between{145, ExactLevelVolume(*shape, 145)};
    const Tolerance none{Tolerance::Kind::Litres, 0};
    const PointCheck viaRows = CheckTableAgainstPoints(opened, {between}, none).points.front();
    const PointCheck viaFile = CheckTableAgainstPoints(file, {between}, none).points.front();
    EXPECT_GT(viaFile.interpolationLitres, 0);
    EXPECT_NEAR(viaRows.interpolationLitres, viaFile.interpolationLitres, 1e-3);
    EXPECT_DOUBLE_EQ(viaRows.roundingLitres, 0.5);
}
