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

    const auto missing = ReadWorkbookPoints(office, "none.xls");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().id, rs::Id::WorkbookNotOpened);
}
