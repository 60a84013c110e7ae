#include "fit/WorkbookPoints.h"

#include "tests/files/FakeOffice.h"

#include <gtest/gtest.h>

TEST(WorkbookPoints, TheFirstTwoColumnsBelowTheirHeadings) {
    FakeOffice office;
    FakeSheet& sheet = office.files["points.xls"];
    sheet.Set("A1", std::string("Уровень, мм"));
    sheet.Set("B1", std::string("Объем, куб.м"));
    sheet.Set("A2", 120.0);
    sheet.Set("B2", 0.5);
    sheet.Set("A3", std::string("250,5")); // a number typed as text with a decimal comma
    sheet.Set("B3", 1.25);
    sheet.Set("A5", 999.0); // after the empty row: not a point
    sheet.Set("B5", 9.0);
    const auto points = ReadWorkbookPoints(office, "points.xls");
    ASSERT_TRUE(points) << points.error().message;
    ASSERT_EQ(points->size(), 2u);
    EXPECT_EQ((*points)[1].level, 250.5);
    EXPECT_EQ((*points)[1].volume, 1.25);

    sheet.Set("B3", std::string("много"));
    const auto bad = ReadWorkbookPoints(office, "points.xls");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, rs::Format(rs::Id::PointLineInvalid, {std::int64_t{3}}));

    // The program's own book: numbered points in B and C from row 9, the tank above them.
    FakeSheet& own = office.files["table.xls"];
    own.Set("B3", std::string("Высота"));
    own.Set("C3", 2000.0);
    for (int row = 9; row < 12; ++row) {
        own.Set("A" + std::to_string(row), double(row - 9));
        own.Set("B" + std::to_string(row), 10.0 * (row - 9));
        own.Set("C" + std::to_string(row), 0.1 * (row - 9));
    }
    const auto table = ReadWorkbookPoints(office, "table.xls");
    ASSERT_TRUE(table) << table.error().message;
    ASSERT_EQ(table->size(), 3u);
    EXPECT_EQ(table->back().level, 20);

    const auto missing = ReadWorkbookPoints(office, "none.xls");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().id, rs::Id::WorkbookNotOpened);
}
