/*
 * Reads measured points from spreadsheets through a fake office, so no real office program is
 * needed. Each test fills the cells of a sheet, calls ReadWorkbookPoints and checks the points,
 * the columns found, or the full text of the refusal. Without a choice the reader finds the two
 * columns itself; a PointsSheetChoice names the columns and the sheet. Column numbers count from
 * 0, while rows in messages count from 1 as in the sheet.
 */
#include "fit/WorkbookPoints.h"

#include "tests/files/FakeOffice.h"

#include <gtest/gtest.h>

namespace {

// Messages name the workbook by its absolute path, though the tests pass a relative one.
std::string Full(const std::string& file) {
    return std::filesystem::absolute(file).string();
}

} // namespace

TEST(WorkbookPoints, TheTwoColumnsWithNumbersBelowTheirHeadings) {
    FakeOffice office;
    // A reference into the fake's files: a later Set changes what the next read of this book
    // finds.
    FakeSheet& sheet = office.files["points.xls"];
    sheet.Set("A1", std::string("Уровень, мм"));
    sheet.Set("B1", std::string("Объем, куб.м"));
    sheet.Set("A2", 120.0);
    sheet.Set("B2", 0.5);
    sheet.Set("A3", std::string("250,5")); // a number typed as text with a decimal comma
    sheet.Set("B3", 1.25);
    sheet.Set("A5", 999.0); // after the empty row: not a point
    sheet.Set("B5", 9.0);
    const auto read = ReadWorkbookPoints(office, "points.xls");
    ASSERT_TRUE(read) << read.error().message;
    ASSERT_EQ(read->points.size(), 2u);
    EXPECT_EQ(read->points[1].level, 250.5);
    EXPECT_EQ(read->points[1].volume, 1.25);
    EXPECT_EQ(read->sheet, "Sheet1");
    EXPECT_EQ(std::pair(read->levelColumn, read->volumeColumn), std::pair(0, 1));
    // Reading points must not open the user's workbook for writing.
    EXPECT_EQ(office.opened.back().mode, office::OpenMode::ReadOnly);

    // Text that is no number, in a row that has a level, is refused instead of ending the points.
    // The message nests the fault of row 3 inside one that names the book and the sheet.
    sheet.Set("B3", std::string("много"));
    const auto bad = ReadWorkbookPoints(office, "points.xls");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message,
              rs::Format(rs::Id::WorkbookPointsFault,
                         {Full("points.xls"), "Sheet1",
                          rs::Format(rs::Id::PointLineInvalid, {std::int64_t{3}})}));

    // The program's own book: points in B and C from row 9, its title block above them.
    FakeSheet& own = office.files["table.xls"];
    // Text in the same two columns, with empty rows below it: an empty row ends the points only
    // once they have begun.
    own.Set("B2", std::string("Резервуар:"));
    own.Set("C2", std::string("H = 2000 мм"));
    for (int row = 9; row < 12; ++row) {
        own.Set("B" + std::to_string(row), 10.0 * (row - 9));
        own.Set("C" + std::to_string(row), 0.1 * (row - 9));
    }
    const auto table = ReadWorkbookPoints(office, "table.xls");
    ASSERT_TRUE(table) << table.error().message;
    ASSERT_EQ(table->points.size(), 3u);
    EXPECT_EQ(table->points.back().level, 20);
    EXPECT_EQ(std::pair(table->levelColumn, table->volumeColumn), std::pair(1, 2));

    // A book that cannot be opened has its own error, apart from faults in its cells.
    const auto missing = ReadWorkbookPoints(office, "none.xls");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().id, rs::Id::WorkbookNotOpened);
}

// Level, volume and mass (or an index before the points): which two columns are the point is
// not guessed; named columns read any layout.
TEST(WorkbookPoints, NumbersInMoreColumnsAreRefusedUnlessTheColumnsAreNamed) {
    FakeOffice office;
    FakeSheet& sheet = office.files["mass.xlsx"];
    sheet.Set("A1", std::string("Level"));
    sheet.Set("B1", std::string("Volume"));
    sheet.Set("C1", std::string("Mass"));
    // Rows 2 to 5 give four points, the first with level 200 and volume 2.
    for (int row = 2; row < 6; ++row) {
        sheet.Set("A" + std::to_string(row), 100.0 * row);
        sheet.Set("B" + std::to_string(row), 1.0 * row);
        sheet.Set("C" + std::to_string(row), 850.0 * row);
    }
    const auto refused = ReadWorkbookPoints(office, "mass.xlsx");
    ASSERT_FALSE(refused);
    // The message lists every column that could be meant, so the user can name two of them.
    EXPECT_EQ(refused.error().message,
              rs::Format(rs::Id::PointColumnsAmbiguous, {Full("mass.xlsx"), "Sheet1", "A, B, C"}));

    PointsSheetChoice choice;
    choice.levelColumn = 0;
    choice.volumeColumn = 1;
    const auto named = ReadWorkbookPoints(office, "mass.xlsx", choice);
    ASSERT_TRUE(named) << named.error().message;
    ASSERT_EQ(named->points.size(), 4u);
    EXPECT_EQ(named->points[0].level, 200);
    EXPECT_EQ(named->points[0].volume, 2.0);

    // A sheet that is not there is refused with the sheets there are.
    choice.sheet = "Замеры";
    // The columns are still named and valid, so only the sheet can be the reason for the refusal.
    const auto noSheet = ReadWorkbookPoints(office, "mass.xlsx", choice);
    ASSERT_FALSE(noSheet);
    EXPECT_EQ(noSheet.error().message,
              rs::Format(rs::Id::SheetNotFound, {Full("mass.xlsx"), "Замеры", "«Sheet1»"}));
}

// Every point is read, however many, down to the first empty row; an error cell among them is
// refused with its cell instead of ending the points.
TEST(WorkbookPoints, AllRowsAreReadAndAnErrorCellIsRefused) {
    FakeOffice office;
    FakeSheet& sheet = office.files["long.ods"];
    const int count = 30000;
    // Numbers start in row 1: a heading is not required.
    for (int row = 1; row <= count; ++row) {
        sheet.Set("A" + std::to_string(row), double(row));
        sheet.Set("B" + std::to_string(row), row * 0.001);
    }
    const auto all = ReadWorkbookPoints(office, "long.ods");
    ASSERT_TRUE(all) << all.error().message;
    EXPECT_EQ(all->points.size(), std::size_t(count));
    EXPECT_EQ(all->points.back().level, count);

    // Both cells of row 21 lose their numbers. Taken for an empty row, it would silently cut the
    // list to 20 points; instead the first faulty cell, A21, is reported.
    sheet.Set("A21", office::CellError{"#DIV/0!"});
    sheet.Set("B21", office::CellError{"#DIV/0!"});
    const auto error = ReadWorkbookPoints(office, "long.ods");
    ASSERT_FALSE(error);
    EXPECT_EQ(error.error().message, rs::Format(rs::Id::WorkbookCellFault,
                                                {Full("long.ods"), "Sheet1", "A21",
                                                 rs::Format(rs::Id::CellHoldsError, {"#DIV/0!"})}));
}

// Letters may be in either case with a space after the comma, and the order is kept: "AA,Z" puts
// the level in column 26 and the volume in 25. Anything but two different column names gives no
// pair.
TEST(WorkbookPoints, ColumnPairsAndNames) {
    const std::pair<const char*, std::optional<std::pair<int, int>>> cases[] = {
        {"B,C", std::pair(1, 2)}, {"a, b", std::pair(0, 1)}, {"AA,Z", std::pair(26, 25)},
        {"B", std::nullopt},      {"B,B", std::nullopt},     {"B,C,D", std::nullopt},
        {"1,2", std::nullopt},    {",C", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseColumnPair(text), expected) << text;
    EXPECT_EQ(ColumnName(0), "A");
    EXPECT_EQ(ColumnName(25), "Z");
    // Z is followed by AA, the same numbering ParseColumnPair uses.
    EXPECT_EQ(ColumnName(26), "AA");
}
