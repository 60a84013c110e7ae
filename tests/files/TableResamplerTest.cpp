/*
 * Checks how a source table of level and volume points is turned into rows at an even step.
 * Resample plays the part of a reader: Start takes the first point, AddPoint each further one, and
 * Finish completes the rows, with the first refusal ending the run. Only a completed run is made
 * into a table, whose header supplies the separator, decimals and percent base for the shown
 * texts. The tests cover the interpolation, the last row in both profiles, the refusals and the
 * row limit.
 */
#include "files/TableResampler.h"

#include "core/RowTexts.h"
#include "tests/files/TestFiles.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Point {
    std::int32_t level;
    double volume;
};

struct Resampled {
    CalibrationTable table;       // made of the rows of a completed run
    std::optional<Refusal> error; // the first refusal
    int rowsBeforeError = 0;
};

// Feeds the points as a reader does and stops at the first refusal.
Resampled Resample(const std::vector<Point>& points, std::int32_t step, ResampleProfile profile,
                   double percentBase, char separator = '.') {
    Resampled run;
    TableResampler resampler(separator);
    // The first point is read without a check, so the list must not be empty.
    Result<> outcome = resampler.Start(step, points[0].level, points[0].volume, profile);
    for (std::size_t i = 1; i < points.size() && outcome; ++i)
        outcome = resampler.AddPoint(points[i].level, points[i].volume);
    if (outcome)
        outcome = resampler.Finish();
    if (!outcome) {
        run.error = outcome.error();
        // The rows made before the refusal can still be counted in the resampler; the table stays
        // at its default, which the refusal test relies on.
        run.rowsBeforeError = static_cast<int>(resampler.Rows().size());
        return run;
    }
    TableHeader header;
    header.style = {separator, 6};
    // The percent base goes only into the header, so it affects the shown percentages and not the
    // resampling.
    header.percentBase = percentBase;
    run.table = TableOfRows(header, resampler.Rows());
    return run;
}

TableRow RowAt(const CalibrationTable& table, int i) {
    return rowtext::Row(table, i);
}

std::vector<std::string> Levels(const CalibrationTable& table) {
    std::vector<std::string> levels;
    for (const TableRow& row : rowtext::Rows(table))
        levels.push_back(row.level);
    return levels;
}

// The last level is included only if the steps reach it: 5, 10, 95 gives 5, 15 and so on up to 95.
std::vector<std::string> LevelsFrom(int first, int step, int last) {
    std::vector<std::string> levels;
    for (int level = first; level <= last; level += step)
        levels.push_back(std::to_string(level));
    return levels;
}

// At step 10 the rows at 10 and 20 mm lie in the first stretch and the row at 30 in the second:
// 1.0 + 0.6 × 5 / 15 = 1.2.
const std::vector<Point> kWorkedExample = {{0, 0.0}, {25, 1.0}, {40, 1.6}};

} // namespace

TEST(TableResampler, WorkedExampleGivesItsFiveRowsInBothLocales) {
    const TableRow expected[] = {
        {"0", "0.000000", "0.000000", "0.0"},    {"10", "0.400000", "0.040000", "25.0"},
        {"20", "0.800000", "0.040000", "50.0"},  {"30", "1.200000", "0.040000", "75.0"},
        {"40", "1.600000", "0.040000", "100.0"},
    };
    for (const char separator : {'.', ','}) {
        const Resampled run = Resample(kWorkedExample, 10, ResampleProfile::Text, 1.6, separator);
        // The message is read only when the check fails, which is when the optional holds a
        // refusal.
        ASSERT_FALSE(run.error) << run.error->message;
        ASSERT_EQ(run.table.RowCount(), 5);
        for (int i = 0; i < 5; ++i) {
            const TableRow row = RowAt(run.table, i);
            EXPECT_EQ(row.level, expected[i].level);
            EXPECT_EQ(row.volume, WithSeparator(expected[i].volume, separator));
            EXPECT_EQ(row.k, WithSeparator(expected[i].k, separator));
            EXPECT_EQ(row.percent, WithSeparator(expected[i].percent, separator));
        }
        EXPECT_EQ(run.table.StartLevel(), 0);
        // Interpolated on the points' single-precision values, kept in double.
        EXPECT_NEAR(run.table.Volume(3), 1.2, 1e-7);
        // The last row holds the point's own number. It was not narrowed to single precision, or
        // it would differ from the double 1.6.
        EXPECT_EQ(run.table.Volume(4), 1.6);
    }
}

TEST(TableResampler, GridStartsAtTheFirstLevelAndFinalRowFollowsTheProfile) {
    struct Case {
        ResampleProfile profile;
        std::int32_t lastLevel;
        std::vector<std::string> levels;
    };
    // Takes its list by value, so the caller's levels stay unchanged when the last one is
    // appended.
    auto with = [](std::vector<std::string> levels, std::string last) {
        levels.push_back(std::move(last));
        return levels;
    };
    // In the Text profile the last point gets a row where its level is a multiple of the step
    // counted from 0, not from the first level: 100 follows 95, while 105 gets none although it is
    // one full step after 95. The Workbook profile ends with the last point in both cases.
    const Case cases[] = {
        {ResampleProfile::Text, 100, with(LevelsFrom(5, 10, 95), "100")},
        {ResampleProfile::Text, 105, LevelsFrom(5, 10, 95)},
        {ResampleProfile::Workbook, 105, with(LevelsFrom(5, 10, 95), "105")},
        {ResampleProfile::Workbook, 100, with(LevelsFrom(5, 10, 95), "100")},
    };
    for (const Case& c : cases) {
        const Resampled run = Resample({{5, 0.0}, {c.lastLevel, 10.0}}, 10, c.profile, 10.0);
        ASSERT_FALSE(run.error) << run.error->message;
        EXPECT_EQ(Levels(run.table), c.levels) << "last level " << c.lastLevel;
        EXPECT_EQ(run.table.StartLevel(), 5);
        EXPECT_EQ(run.table.RowCount(), static_cast<int>(c.levels.size()));
    }
}

TEST(TableResampler, PointOnTheGridKeepsItsOwnVolume) {
    const Resampled run =
        Resample({{0, 0.0}, {10, 0.3}, {20, 0.9}, {35, 1.2}}, 10, ResampleProfile::Text, 1.2);
    ASSERT_FALSE(run.error);
    // The last point at 35 mm is no multiple of 10, so the Text profile ends at 30.
    ASSERT_EQ(Levels(run.table), LevelsFrom(0, 10, 30));
    EXPECT_EQ(RowAt(run.table, 1).volume, "0.300000");
    // The interpolation takes its points in single precision.
    EXPECT_EQ(run.table.Volume(1), double(0.3f));
    EXPECT_EQ(RowAt(run.table, 2).volume, "0.900000");
    // K of a row is the volume difference to the row before over the level difference.
    EXPECT_EQ(RowAt(run.table, 2).k, "0.060000");
    // The volume at 30 mm is 0.9 + 0.3 × 10 / 15 = 1.1, so K is (1.1 - 0.9) / 10 = 0.02.
    EXPECT_EQ(RowAt(run.table, 3).k, "0.020000");
}

TEST(TableResampler, FinalRowKComesFromTheNumbersInBothProfiles) {
    // The last point holds the single-precision value 6000.00048828125. The row at 2 mm holds
    // two thirds of it, 4000.000325520833…, shown as 4000.000326: K of the last row is
    // 2000.000162760417…, where the shown texts would give 2000.000162 (and narrowed to single
    // precision 2000.000244).
    for (const auto profile : {ResampleProfile::Text, ResampleProfile::Workbook}) {
        const Resampled run = Resample({{0, 0.0}, {3, 6000.00048828125}}, 1, profile, 6000.0);
        ASSERT_FALSE(run.error);
        ASSERT_EQ(run.table.RowCount(), 4);
        EXPECT_EQ(RowAt(run.table, 2).volume, "4000.000326");
        EXPECT_EQ(RowAt(run.table, 3).k, "2000.000163");
    }
}

TEST(TableResampler, EveryPointThatFallsOrCannotBeHeldIsRefused) {
    struct Case {
        std::vector<Point> points;
        rs::Id id;
        const char* shownLevel;
        const char* shownVolume;
    };
    // Finite as a double but far above the largest float, about 3.4e38.
    const double huge = 1e308;
    const double infinite = std::numeric_limits<double>::infinity();
    // A negative value is reported as such even where the point also falls: -5 after 10 is
    // TableValueNegative, not SourceTableNotRising. In the third and fourth cases the first point
    // is at fault, and the message must name it and not the second. Volumes are shortened in the
    // message, as 0.12345 to 0.123.
    const Case cases[] = {
        {{{0, 0.0}, {10, 1.0}, {-5, 2.0}}, rs::Id::TableValueNegative, "-5", "2"},
        {{{0, 0.0}, {10, 1.0}, {20, -0.25}}, rs::Id::TableValueNegative, "20", "-0.25"},
        {{{-10, 0.0}, {10, 1.0}}, rs::Id::TableValueNegative, "-10", "0"},
        {{{0, -0.5}, {10, 1.0}}, rs::Id::TableValueNegative, "0", "-0.5"},
        {{{0, 0.0}, {10, 1.0}, {10, 2.0}}, rs::Id::SourceTableNotRising, "10", "2"},
        {{{0, 0.0}, {10, 1.0}, {5, 2.0}}, rs::Id::SourceTableNotRising, "5", "2"},
        {{{0, 0.0}, {10, 1.0}, {20, 0.5}}, rs::Id::SourceTableNotRising, "20", "0.5"},
        {{{0, 0.0}, {10, 1.0}, {20, 0.12345}}, rs::Id::SourceTableNotRising, "20", "0.123"},
        // The second point is checked against the first like every other.
        {{{0, 0.0}, {10, -5.0}, {20, 0.2}}, rs::Id::TableValueNegative, "10", "-5"},
        {{{0, 1.0}, {10, 0.5}, {20, 2.0}}, rs::Id::SourceTableNotRising, "10", "0.5"},
        {{{100, 1.0}, {50, 0.5}, {200, 2.0}}, rs::Id::SourceTableNotRising, "50", "0.5"},
        {{{100, 1.0}, {100, 2.0}}, rs::Id::SourceTableNotRising, "100", "2"},
        // Single-precision volumes cannot hold these.
        {{{0, 0.0}, {10, huge}}, rs::Id::TableVolumeNotHoldable, "10", "1E+308"},
        {{{0, 0.0}, {10, infinite}}, rs::Id::TableVolumeNotHoldable, "10", "INF"},
    };
    for (const char separator : {'.', ','}) {
        for (const Case& c : cases) {
            // Both profiles must refuse the same points with the same message.
            for (const auto profile : {ResampleProfile::Text, ResampleProfile::Workbook}) {
                const Resampled run = Resample(c.points, 10, profile, 2.0, separator);
                ASSERT_TRUE(run.error) << c.shownLevel;
                EXPECT_EQ(run.error->id, c.id) << c.shownLevel << " " << c.shownVolume;
                EXPECT_EQ(
                    run.error->message,
                    rs::Format(c.id, {c.shownLevel, WithSeparator(c.shownVolume, separator)}));
                EXPECT_FALSE(run.table.IsPresent()) << "a table only of a completed run";
            }
        }
    }
}

TEST(TableResampler, EqualVolumesPass) {
    // Only a falling volume is refused. An equal one passes, whereas an equal level does not.
    const Resampled run =
        Resample({{0, 0.0}, {10, 1.0}, {20, 1.0}}, 10, ResampleProfile::Text, 1.0);
    EXPECT_FALSE(run.error) << run.error->message;
    EXPECT_EQ(Levels(run.table), LevelsFrom(0, 10, 20));
}

TEST(TableResampler, WorkbookRowsKeepTheCellsNumbers) {
    // At the points' own levels the rows hold the numbers as given, and K their differences.
    const Resampled run = Resample({{0, 0.0}, {1, 0.011311}, {2, 0.031917}, {3, 0.058523}}, 1,
                                   ResampleProfile::Workbook, 0.0);
    ASSERT_FALSE(run.error);
    ASSERT_EQ(run.table.RowCount(), 4);
    const char* volumes[] = {"0.000000", "0.011311", "0.031917", "0.058523"};
    // Each K is the plain difference of neighbouring volumes, since the step is 1 mm: 0.031917 -
    // 0.011311 = 0.020606.
    const char* ks[] = {"0.000000", "0.011311", "0.020606", "0.026606"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(RowAt(run.table, static_cast<int>(i)).volume, volumes[i]);
        EXPECT_EQ(RowAt(run.table, static_cast<int>(i)).k, ks[i]);
    }
}

TEST(TableResampler, TextProfileAcceptsRow25005AndRefusesRow25006) {
    struct Case {
        std::int32_t step;
        std::int32_t lastLevel;
        bool accepted;
    };
    // A table holds at most 25005 rows, with indexes 0 to 25004. At step 10 the level 250040 is
    // 25004 steps from 0 and takes the last index. A step of 0 gets the same refusal as too many
    // points.
    const Case cases[] = {
        {1, 25004, true},   // grid rows 0..25003, final row index 25004
        {10, 250040, true}, // the same at step 10
        {1, 25005, false},  // the final row would get index 25005
        {1, 25010, false},  // a grid row would get index 25005
        {0, 10, false},     // a step of 0 would need rows without end
    };
    for (const Case& c : cases) {
        const Resampled run =
            Resample({{0, 0.0}, {c.lastLevel, 25.0}}, c.step, ResampleProfile::Text, 25.0);
        EXPECT_LE(run.table.RowCount(), 25005);
        if (c.accepted) {
            ASSERT_FALSE(run.error) << c.lastLevel;
            EXPECT_EQ(run.table.RowCount(), 25005);
            EXPECT_EQ(run.table.Level(25004), c.lastLevel);
        } else {
            ASSERT_TRUE(run.error) << c.lastLevel;
            EXPECT_EQ(run.error->id, rs::Id::FileTooManyPoints);
            // The message gives the limit itself, not the number of rows the file would have
            // needed.
            EXPECT_EQ(run.error->message,
                      rs::Format(rs::Id::FileTooManyPoints, {std::int64_t{25005}}));
        }
    }
}

TEST(TableResampler, WorkbookProfileKeepsTheLastIndexForTheFinalRow) {
    const Resampled accepted =
        Resample({{0, 0.0}, {25004, 25.0}}, 1, ResampleProfile::Workbook, 0.0);
    ASSERT_FALSE(accepted.error);
    EXPECT_EQ(accepted.table.RowCount(), 25005);
    EXPECT_EQ(accepted.table.Level(25003), 25003);
    EXPECT_EQ(accepted.table.Level(25004), 25004);

    const Resampled refused =
        Resample({{0, 0.0}, {25005, 25.0}}, 1, ResampleProfile::Workbook, 0.0);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->id, rs::Id::FileTooManyPoints);
    // Rows 0 to 25003 were made. The grid row at 25004 mm was refused, because it would have taken
    // the index kept for the final row at 25005.
    EXPECT_EQ(refused.rowsBeforeError, 25004);
}

TEST(TableResampler, ZeroFullVolumeLeavesThePercentagesEmpty) {
    // The percent base is 0 here, so no percentage can be calculated and the column stays empty
    // instead of showing a number.
    const Resampled run = Resample(kWorkedExample, 10, ResampleProfile::Text, 0.0);
    ASSERT_FALSE(run.error);
    ASSERT_EQ(run.table.RowCount(), 5);
    for (const TableRow& row : rowtext::Rows(run.table))
        EXPECT_EQ(row.percent, "") << row.level;
}

TEST(TableResampler, StartReplacesTheRowsOfAnEarlierRun) {
    TableResampler resampler('.');
    // The longer run comes first: it makes ten rows and the second only five, so rows left over
    // from the first would show up in the levels.
    for (const std::int32_t last : {90, 40}) {
        ASSERT_TRUE(resampler.Start(10, 0, 0.0, ResampleProfile::Text));
        ASSERT_TRUE(resampler.AddPoint(last, 1.0));
        ASSERT_TRUE(resampler.Finish());
    }
    EXPECT_EQ(Levels(TableOfRows({}, resampler.Rows())), LevelsFrom(0, 10, 40));
}

TEST(TableResampler, AHugeVolumeInTheMessageKeepsItsExponent) {
    // Both volumes fit in single precision, so the last point is refused for falling from 1e30 to
    // 1e20 and not for its size.
    const Resampled run =
        Resample({{0, 0.0}, {10, 1e30}, {20, 1e20}}, 10, ResampleProfile::Text, 2.0, '.');
    ASSERT_TRUE(run.error);
    EXPECT_EQ(run.error->message, rs::Format(rs::Id::SourceTableNotRising, {"20", "1E+20"}));
}

TEST(TableResampler, LevelsThatSinglePrecisionCannotTellApartAreRefused) {
    // 16777216 and 16777217 mm are one and the same float: no row between them can be
    // interpolated (it would be NaN).
    for (const std::vector<Point>& points :
         {std::vector<Point>{{16777216, 0.0}, {16777217, 1.0}},
          std::vector<Point>{{0, 0.0}, {16777216, 1.0}, {16777217, 2.0}}}) {
        // The step is 2 to the power 20, so 16777216 mm is only 16 steps from 0 and the row limit
        // cannot be what refuses the points. The two lists put the indistinguishable pair first at
        // the start of the table and then after an earlier point.
        const Resampled run = Resample(points, 1048576, ResampleProfile::Text, 2.0, '.');
        ASSERT_TRUE(run.error);
        EXPECT_EQ(run.error->id, rs::Id::SourceTableNotRising);
        // The refused point is the last of either list, with volume 1 in the short one and 2 in
        // the long one.
        EXPECT_EQ(run.error->message, rs::Format(rs::Id::SourceTableNotRising,
                                                 {"16777217", points.size() == 2 ? "1" : "2"}));
    }
}
