#include "files/WorkbookReader.h"

#include "core/RowTexts.h"
#include "tests/common/TestTables.h"
#include "tests/files/FakeOffice.h"
#include "tests/files/TestFiles.h"

#include <gtest/gtest.h>

namespace {

using office::CellAddress;
using office::CellValue;

const std::string kFile = "/tables/points.xls";

// Points from B9/C9 down; a volume given as a string is a text cell, else a number cell.
FakeSheet Points(const std::vector<std::pair<CellValue, CellValue>>& points) {
    FakeSheet sheet;
    sheet.Set("B1", std::string("Градуировочная таблица"));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string row = std::to_string(9 + i);
        sheet.Set("B" + row, points[i].first);
        sheet.Set("C" + row, points[i].second);
    }
    return sheet;
}

struct Loaded {
    FakeOffice office;
    CalibrationTable table;
    WorkbookLoad load;
    RecordingProgress progress;

    const FakeBook& book() const { return office.opened.at(0); }
};

void Load(Loaded& loaded, const FakeSheet& sheet, char separator, bool showFaultyCell = false,
          std::int32_t step = 10) {
    loaded.office.files[kFile] = sheet;
    loaded.load = ReadWorkbook(loaded.office, kFile, {step, {separator, 6}, showFaultyCell},
                               loaded.table, loaded.progress);
}

std::vector<std::string> RowTexts(const CalibrationTable& table) {
    std::vector<std::string> texts;
    for (const TableRow& row : rowtext::Rows(table))
        texts.push_back(row.level + "|" + row.volume + "|" + row.k + "|" + row.percent);
    return texts;
}

} // namespace

// Three points at 0, 25 and 40 mm with 0, 1 and 1.6 m³ at step 10: the final row always
// comes, the percentages are of the last row's volume, which is also the full volume shown.
TEST(WorkbookReader, PointsGiveTheWorkbookProfileRowsAndPublishTheLastRow) {
    for (const char separator : {'.', ','}) {
        Loaded loaded;
        Load(loaded,
             Points({{0.0, 0.0}, {25.0, 1.0}, {40.0, 1.6}, {CellValue(), 9.0}, {50.0, 2.0}}),
             separator);
        ASSERT_TRUE(loaded.load.outcome) << loaded.load.outcome.error().message;
        std::vector<std::string> expected;
        for (const char* row :
             {"0|0.000000|0.000000|0.0", "10|0.400000|0.040000|25.0", "20|0.800000|0.040000|50.0",
              "30|1.200000|0.040000|75.0", "40|1.600000|0.040000|100.0"})
            expected.push_back(WithSeparator(row, separator));
        // The empty B13 ends the table: the point in row 14 is not read.
        EXPECT_EQ(RowTexts(loaded.table), expected);
        ASSERT_TRUE(loaded.load.header);
        EXPECT_EQ(loaded.load.header->heightText, "40");
        EXPECT_EQ(loaded.load.header->fullVolumeText, WithSeparator("1.600000", separator));
        EXPECT_FLOAT_EQ(loaded.table.Header().fullVolume, 1.6f);
        EXPECT_EQ(loaded.table.Header().maxLevel, 40.0f);
        EXPECT_EQ(loaded.table.StepMm(), 10);
        EXPECT_EQ(loaded.table.RowCount(), 5);
        // Number cells are read through their text and never written back.
        EXPECT_TRUE(loaded.book().calls.empty());
        EXPECT_TRUE(loaded.book().closed);
        EXPECT_EQ(loaded.progress.caption, "Идет чтение файла...");
        EXPECT_EQ(loaded.progress.maximum, 100);
        EXPECT_TRUE(loaded.progress.hidden);
    }
}

TEST(WorkbookReader, VolumeTextsWithTheOtherSeparatorAreRepairedAndSaved) {
    Loaded loaded;
    Load(
        loaded,
        Points({{0.0, std::string("0")}, {10.0, std::string("12.5")}, {20.0, std::string("25,5")}}),
        ',');
    ASSERT_TRUE(loaded.load.outcome) << loaded.load.outcome.error().message;
    EXPECT_EQ(rowtext::Row(loaded.table, 1).volume, "12,500000");
    const FakeSheet& saved = loaded.office.files[kFile];
    EXPECT_EQ(saved.Get("C10"), CellValue(12.5));
    EXPECT_EQ(saved.Get("C11"), CellValue(std::string("25,5"))); // the locale's separator
    EXPECT_EQ(saved.Get("C9"), CellValue(std::string("0")));
    EXPECT_EQ(loaded.book().calls, (std::vector<std::string>{"SetNumber C10", "Save"}));
    EXPECT_FALSE(loaded.load.repairNotSaved);
}

// Every failure leaves no rows, names the file, the sheet, the cell where it was met and the
// cause, says where the table is expected, and keeps the repairs made before it.
TEST(WorkbookReader, FailuresNameTheirSheetCellAndCause) {
    const std::string full = std::filesystem::absolute(kFile).string();
    const auto fault = [&](const char* cell, const std::string& cause) {
        return rs::Format(rs::Id::WorkbookCellFault, {full, "Sheet1", cell, cause}) + " " +
               rs::Format(rs::Id::WorkbookTableExpected, {"Sheet1", std::int64_t{9}});
    };
    const auto notANumber = [](const char* text) {
        return rs::Format(rs::Id::NotANumber, {text});
    };
    const std::string empty = rs::Text(rs::Id::CellEmpty);
    const CellValue divisionByZero = office::CellError{"#DIV/0!"};
    const struct {
        const char* name;
        std::vector<std::pair<CellValue, CellValue>> points;
        const char* cell;
        std::string cause;
        bool saved;
    } cases[] = {
        {"VolumeNotANumber",
         {{0.0, 0.0}, {10.0, 1.0}, {20.0, std::string("x")}},
         "C11",
         notANumber("x"),
         false},
        {"EmptyVolume", {{0.0, 0.0}, {10.0, CellValue()}}, "C10", empty, false},
        {"LevelNotANumber", {{0.0, 0.0}, {std::string("1O"), 1.0}}, "B10", notANumber("1O"), false},
        {"LevelOnlyASpace",
         {{0.0, 0.0}, {10.0, 1.0}, {std::string(" "), 2.0}},
         "B11",
         notANumber(" "),
         false},
        {"FirstLevelEmpty", {{CellValue(), 0.0}, {10.0, 1.0}}, "B9", empty, false},
        {"FirstVolumeBad", {{0.0, std::string("?")}, {10.0, 1.0}}, "C9", notANumber("?"), false},
        {"OnePoint", {{0.0, 0.0}}, "B10", rs::Text(rs::Id::SourceTableTooShort).substr(1), false},
        {"LevelFalls",
         {{0.0, 0.0}, {10.0, 1.0}, {5.0, 2.0}},
         "B11",
         rs::Format(rs::Id::SourceTableNotRising, {"5", "2"}).substr(1),
         false},
        {"VolumeFalls",
         {{0.0, 0.0}, {10.0, 1.0}, {20.0, 0.5}},
         "C11",
         rs::Format(rs::Id::SourceTableNotRising, {"20", "0.5"}).substr(1),
         false},
        {"LevelNotWhole",
         {{0.0, 0.0}, {10.4, 1.0}},
         "B10",
         rs::Format(rs::Id::LevelNotWhole, {"10.4"}),
         false},
        {"LevelError",
         {{0.0, 0.0}, {10.0, 1.0}, {divisionByZero, 2.0}, {30.0, 3.0}},
         "B11",
         rs::Format(rs::Id::CellHoldsError, {"#DIV/0!"}),
         false},
        {"VolumeError",
         {{0.0, 0.0}, {10.0, divisionByZero}},
         "C10",
         rs::Format(rs::Id::CellHoldsError, {"#DIV/0!"}),
         false},
        {"NegativeFirstVolume",
         {{0.0, -1.0}, {10.0, 1.0}},
         "C9",
         rs::Format(rs::Id::TableValueNegative, {"0", "-1"}),
         false},
        {"HugeVolume",
         {{0.0, 0.0}, {10.0, 1e308}},
         "C10",
         rs::Format(rs::Id::TableVolumeNotHoldable, {"10", "1E+308"}),
         false},
        {"RepairThenFailure",
         {{0.0, 0.0}, {10.0, std::string("1,5")}, {20.0, std::string("")}},
         "C11",
         empty,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded;
        Load(loaded, Points(c.points), '.', /*showFaultyCell=*/true);
        ASSERT_FALSE(loaded.load.outcome);
        EXPECT_EQ(loaded.load.outcome.error().message, fault(c.cell, c.cause));
        EXPECT_NE(loaded.load.outcome.error().message.front(), ' ');
        ASSERT_TRUE(loaded.load.faultyCell);
        EXPECT_EQ(loaded.load.faultyCell->Name(), c.cell);
        EXPECT_EQ(loaded.table.RowCount(), 0);
        EXPECT_FALSE(loaded.load.header);
        EXPECT_TRUE(loaded.progress.hidden);
        EXPECT_EQ(loaded.book().calls.size() == 2 && loaded.book().calls[1] == "Save", c.saved);
        if (c.saved) {
            EXPECT_EQ(loaded.office.files[kFile].Get("C10"), CellValue(1.5));
        }
        // The caller asked to show the workbook and the office can: it stays open with the
        // cell selected.
        EXPECT_TRUE(loaded.book().shown);
        EXPECT_TRUE(loaded.book().released);
        EXPECT_FALSE(loaded.book().closed);
        EXPECT_EQ(loaded.book().selected->Name(), c.cell);
    }
}

// Without a window to show it in (no display, or the command line), the workbook is closed;
// the message names the cell all the same.
TEST(WorkbookReader, AFaultyWorkbookThatCannotBeShownIsClosed) {
    for (const bool canShow : {false, true}) {
        Loaded loaded;
        loaded.office.canShow = canShow;
        Load(loaded, Points({{0.0, 0.0}, {10.0, std::string("x")}}), '.',
             /*showFaultyCell=*/!canShow);
        ASSERT_FALSE(loaded.load.outcome);
        EXPECT_NE(loaded.load.outcome.error().message.find("C10"), std::string::npos);
        EXPECT_TRUE(loaded.book().closed);
        EXPECT_FALSE(loaded.book().shown);
    }
}

// Numbers in B and C above row 9 (a table written from row 2, say) refuse the load unless the
// caller accepts them or reads from another row; a heading above is no such number.
TEST(WorkbookReader, NumbersAboveTheFirstRowAreNotSkippedSilently) {
    FakeSheet sheet = Points({{700.0, 7.0}, {800.0, 8.0}});
    sheet.Set("B1", std::string("level"));
    sheet.Set("C1", std::string("volume"));
    for (int row = 2; row <= 8; ++row) {
        sheet.Set("B" + std::to_string(row), 100.0 * (row - 2));
        sheet.Set("C" + std::to_string(row), 1.0 * (row - 2));
    }
    Loaded refused;
    Load(refused, sheet, '.');
    ASSERT_FALSE(refused.load.outcome);
    EXPECT_EQ(refused.load.numbersAboveRow, 2);
    EXPECT_EQ(refused.load.outcome.error().id, rs::Id::NumbersAboveTable);
    EXPECT_EQ(refused.table.RowCount(), 0);

    const auto read = [&](WorkbookReading reading) {
        Loaded loaded;
        loaded.office.files[kFile] = sheet;
        loaded.load = ReadWorkbook(loaded.office, kFile, reading, loaded.table, loaded.progress);
        return std::pair{loaded.load.outcome.has_value(), loaded.table.RowCount()};
    };
    WorkbookReading fromNine{100, {'.', 6}};
    fromNine.numbersAboveAccepted = true;
    EXPECT_EQ(read(fromNine), std::pair(true, 2));
    WorkbookReading fromTwo{100, {'.', 6}};
    fromTwo.firstRow = 2;
    fromTwo.numbersAboveAccepted = true;
    EXPECT_EQ(read(fromTwo), std::pair(true, 9)); // 0..800 mm
}

// A load that does not repair opens the file read-only and leaves it as it was, reading the
// texts as numbers all the same and naming their cells.
TEST(WorkbookReader, ALoadWithoutRepairLeavesTheFileAndListsTheCells) {
    Loaded loaded;
    const FakeSheet sheet =
        Points({{0.0, 0.0}, {10.0, std::string("1,5")}, {20.0, std::string("2,5")}});
    loaded.office.files[kFile] = sheet;
    WorkbookReading reading{10, {'.', 6}};
    reading.repair = false;
    loaded.load = ReadWorkbook(loaded.office, kFile, reading, loaded.table, loaded.progress);
    ASSERT_TRUE(loaded.load.outcome) << loaded.load.outcome.error().message;
    EXPECT_EQ(rowtext::Row(loaded.table, 2).volume, "2.500000");
    EXPECT_EQ(loaded.load.cellsNotRepaired, (std::vector<CellAddress>{{2, 10}, {2, 11}}));
    EXPECT_EQ(loaded.book().mode, office::OpenMode::ReadOnly);
    EXPECT_EQ(loaded.book().calls, std::vector<std::string>{});
    EXPECT_EQ(loaded.office.files[kFile].Get("C10"), CellValue(std::string("1,5")));
}

TEST(WorkbookReader, AWorkbookThatDoesNotOpenIsRefusedWithTheOfficesReason) {
    FakeOffice office;
    CalibrationTable table = TableOfPoints({{0, 0}});
    FileProgress progress;
    const WorkbookLoad load =
        ReadWorkbook(office, "/nowhere.xls", {10, {'.', 6}, true}, table, progress);
    ASSERT_FALSE(load.outcome);
    EXPECT_EQ(load.outcome.error().message, "Ошибка открытия книги Microsoft Office Excel.");
    EXPECT_EQ(load.outcome.error().reason, "cannot open /nowhere.xls");
    EXPECT_EQ(table.RowCount(), 0);
}

// A repaired workbook that cannot be written back still gives its table; the user is told the
// file keeps the texts.
TEST(WorkbookReader, RepairsThatCannotBeSavedAreReportedWithoutLosingTheTable) {
    Loaded loaded;
    loaded.office.failing.insert("Save");
    Load(loaded, Points({{0.0, 0.0}, {10.0, std::string("1,5")}}), '.');
    ASSERT_TRUE(loaded.load.outcome);
    EXPECT_EQ(loaded.table.RowCount(), 2);
    ASSERT_TRUE(loaded.load.repairNotSaved);
    EXPECT_NE(loaded.load.repairNotSaved->message.find("office refused Save"), std::string::npos);
}

// The workbook is opened for writing only to write repairs back. Where it does not open so
// (a folder closed to the user), it is still read and the repairs are told as not saved; a
// reading that does not repair leaves the file alone and tells nothing.
TEST(WorkbookReader, OpensForWritingOnlyToWriteRepairsBack) {
    using office::OpenMode;
    const struct {
        bool repair;
        bool opensForWriting;
        OpenMode mode;
        std::vector<std::string> calls;
        bool told;
    } cases[] = {
        {true, true, OpenMode::ReadWrite, {"SetNumber C10", "Save"}, false},
        {true, false, OpenMode::ReadOnly, {}, true},
        {false, true, OpenMode::ReadOnly, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.repair << c.opensForWriting);
        Loaded loaded;
        if (!c.opensForWriting)
            loaded.office.failing.insert("OpenReadWrite");
        loaded.office.files[kFile] = Points({{0.0, 0.0}, {10.0, std::string("1,5")}});
        WorkbookReading reading{10, {'.', 6}};
        reading.repair = c.repair;
        loaded.load = ReadWorkbook(loaded.office, kFile, reading, loaded.table, loaded.progress);
        ASSERT_TRUE(loaded.load.outcome) << loaded.load.outcome.error().message;
        EXPECT_EQ(rowtext::Row(loaded.table, 1).volume, "1.500000");
        ASSERT_EQ(loaded.office.opened.size(), 1u);
        EXPECT_EQ(loaded.book().mode, c.mode);
        EXPECT_EQ(loaded.book().calls, c.calls);
        EXPECT_EQ(loaded.office.files[kFile].Get("C10"),
                  c.calls.empty() ? CellValue(std::string("1,5")) : CellValue(1.5));
        ASSERT_EQ(loaded.load.repairNotSaved.has_value(), c.told);
        if (c.told) {
            EXPECT_EQ(loaded.load.repairNotSaved->message,
                      rs::Format(rs::Id::RepairedCellsNotSaved,
                                 {kFile, rs::Text(rs::Id::WorkbookOpenedReadOnly)}));
        }
    }
}

// The cells come from the office in blocks of rows: a long workbook reads across them, and
// the row limit of the workbook profile holds: grid rows up to index 25003 and the final row
// at 25004; one point more (its grid row would be 25004) is refused at its volume cell.
TEST(WorkbookReader, LongWorkbooksReadAcrossBlocksUpToTheRowLimit) {
    const auto points = [](int count) {
        std::vector<std::pair<CellValue, CellValue>> rows;
        for (int level = 0; level < count; ++level)
            rows.push_back({double(level), level * 0.001});
        return rows;
    };
    Loaded largest;
    Load(largest, Points(points(CalibrationTable::kMaxPoints)), '.', false, 1);
    ASSERT_TRUE(largest.load.outcome) << largest.load.outcome.error().message;
    ASSERT_EQ(largest.table.RowCount(), CalibrationTable::kMaxPoints);
    EXPECT_EQ(rowtext::Rows(largest.table).back().level, "25004");
    EXPECT_EQ(rowtext::Rows(largest.table).back().volume, "25.004000");
    EXPECT_EQ(rowtext::Row(largest.table, 8191).level, "8191");
    EXPECT_EQ(rowtext::Row(largest.table, 8192).volume, "8.192000");

    Loaded tooMany;
    Load(tooMany, Points(points(CalibrationTable::kMaxPoints + 1)), '.', false, 1);
    ASSERT_FALSE(tooMany.load.outcome);
    EXPECT_NE(tooMany.load.outcome.error().message.find(
                  rs::Format(rs::Id::FileTooManyPoints, {std::int64_t{25005}})),
              std::string::npos);
    EXPECT_EQ(tooMany.load.faultyCell->Name(), "C25014"); // the point at 25005 mm
    EXPECT_EQ(tooMany.table.RowCount(), 0);
}
