#include "fit/AcceptanceCheck.h"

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
