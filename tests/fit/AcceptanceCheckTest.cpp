#include "fit/AcceptanceCheck.h"

#include "fit/AcceptanceReport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Rows at 100, 110 and 120 mm holding 1, 2 and 4 m³.
CalibrationTable SmallTable() {
    CalibrationTable table;
    const std::pair<const char*, float> rows[] = {{"100", 1.0f}, {"110", 2.0f}, {"120", 4.0f}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        table.AppendRow({rows[i].first, "", "", ""});
        table.volumes[i] = rows[i].second;
    }
    table.tableRows = 3;
    table.levelSteps = 1;
    return table;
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
        {115, 3.012},        // the table's 3 m³ is 12 litres short
        {117.5, 3.5, false}, // switched off
        {119, 3.785},        // the table's 3.8 m³ is 15 litres over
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
    EXPECT_NEAR(*percent.points[1].deviationPercent, -1.2 / 3.012, 1e-6);
    EXPECT_NEAR(percent.points[2].deviationLitres, 15, 1e-4);
    EXPECT_NEAR(percent.points[2].allowedLitres, 0.003 * 3.785 * 1000, 1e-9);
    EXPECT_FALSE(percent.points[3].tableVolume); // outside the table: failed, no figure
    EXPECT_EQ(percent.failed, 3u);
    EXPECT_FALSE(percent.Passed());

    const auto litres =
        CheckTableAgainstPoints(SmallTable(), points, {Tolerance::Kind::Litres, 15});
    EXPECT_EQ(litres.failed, 1u); // only the point outside the table
    EXPECT_TRUE(CheckTableAgainstPoints(SmallTable(), {points[0], points[5]}, {}).Passed());
    EXPECT_FALSE(CheckTableAgainstPoints(SmallTable(), {}, {}).Passed());
}

TEST(AcceptanceReport, OneLinePerPointAndTheVerdict) {
    const std::vector<MeasuredPoint> points = {{105, 1.5}, {119, 3.785}, {130, 5.0}};
    const TableAcceptance acceptance = CheckTableAgainstPoints(SmallTable(), points, {});
    // A tank line longer than a page is wide goes onto two lines.
    const std::string tank = "Горизонтальный, сферические днища; Высота (H) 2401,3; Длина "
                             "обечайки (L) 2987,9; Длина днища (L1) 806";
    AcceptanceReportInputs inputs{tank, "0,3 %", 12.5, "15.12.2026", ','};
    auto lines = AcceptanceReportLines(inputs, points, acceptance);
    ASSERT_EQ(lines.size(), 8u + 1 + 3 + 2);
    EXPECT_EQ(lines[0], rs::Text(rs::Id::CheckReportTitle));
    EXPECT_EQ(lines[2] + " " + lines[3], tank);
    lines.erase(lines.begin() + 3);
    EXPECT_EQ(lines[3], rs::Format(rs::Id::CheckReportTolerance, {std::string("0,3 %")}));
    EXPECT_EQ(lines[4], rs::Format(rs::Id::CheckReportOffset, {std::string("12,5")}));
    // Columns line up under their titles, whatever the letters: every row as wide as theirs.
    const auto width = [](const std::string& line) {
        return std::ranges::count_if(line, [](char c) { return (c & 0xC0) != 0x80; });
    };
    for (std::size_t i = 8; i <= 10; ++i)
        EXPECT_EQ(width(lines[i]), width(lines[7])) << lines[i];
    for (const std::string& line : lines)
        EXPECT_LE(width(line), 80) << line; // fits an A4 page in the report's font
    EXPECT_NE(lines[8].find(rs::Text(rs::Id::CheckPointPassed)), std::string::npos);
    EXPECT_NE(lines[9].find(rs::Text(rs::Id::CheckPointFailed)), std::string::npos);
    EXPECT_NE(lines[10].find(rs::Text(rs::Id::CheckPointOutside)), std::string::npos);
    EXPECT_NE(lines[9].find("15,00"), std::string::npos) << lines[9];
    EXPECT_EQ(lines.back(),
              rs::Format(rs::Id::CheckSomeFailed, {std::int64_t{2}, std::int64_t{3}}));
    EXPECT_EQ(AcceptanceSummary(CheckTableAgainstPoints(SmallTable(), {points[0]}, {})),
              rs::Format(rs::Id::CheckAllPassed, {std::int64_t{1}}));
}
