#include "files/WorkbookReader.h"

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
    for (const TableRow& row : table.Rows())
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
        EXPECT_FLOAT_EQ(loaded.table.fullVolume, 1.6f);
        EXPECT_EQ(loaded.table.maxLevel, 40.0f);
        EXPECT_EQ(loaded.table.stepMm, 10);
        EXPECT_EQ(loaded.table.tableRows, 5);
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
    EXPECT_EQ(loaded.table.Rows()[1].volume, "12,500000");
    const FakeSheet& saved = loaded.office.files[kFile];
    EXPECT_EQ(saved.Get("C10"), CellValue(12.5));
    EXPECT_EQ(saved.Get("C11"), CellValue(std::string("25,5"))); // the locale's separator
    EXPECT_EQ(saved.Get("C9"), CellValue(std::string("0")));
    EXPECT_EQ(loaded.book().calls, (std::vector<std::string>{"SetNumber C10", "Save"}));
    EXPECT_FALSE(loaded.load.repairNotSaved);
}

// Every failure leaves no rows, names its row and the cell where it was met, and keeps the
// repairs made before it.
TEST(WorkbookReader, FailuresNameTheirRowAndCell) {
    const std::string full = std::filesystem::absolute(kFile).string();
    const auto rowError = [&](int row) {
        return " Обнаружена ошибка при загрузке таблицы из файла " + full + ". Строка №" +
               std::to_string(row) + ". Загрузка файла отменена.";
    };
    const struct {
        const char* name;
        std::vector<std::pair<CellValue, CellValue>> points;
        std::string message;
        const char* cell;
        bool saved;
    } cases[] = {
        {"VolumeNotANumber",
         {{0.0, 0.0}, {10.0, 1.0}, {20.0, std::string("x")}},
         rowError(11),
         "C11",
         false},
        {"EmptyVolume", {{0.0, 0.0}, {10.0, CellValue()}}, rowError(10), "C10", false},
        {"LevelNotANumber",
         {{0.0, 0.0}, {std::string("1O"), 1.0}},
         rowError(10) + " \"1O\" не является числом.",
         "B10",
         false},
        {"LevelOnlyASpace",
         {{0.0, 0.0}, {10.0, 1.0}, {std::string(" "), 2.0}},
         rowError(11) + " \" \" не является числом.",
         "B11",
         false},
        {"FirstLevelEmpty",
         {{CellValue(), 0.0}, {10.0, 1.0}},
         rowError(9) + " \"\" не является числом.",
         "B9",
         false},
        {"FirstVolumeBad", {{0.0, std::string("?")}, {10.0, 1.0}}, rowError(9), "C9", false},
        {"OnePoint",
         {{0.0, 0.0}},
         " В градуировочной таблице должно быть описано не менее 2-х точек.",
         "B10",
         false},
        {"NotRising",
         {{0.0, 0.0}, {10.0, 1.0}, {5.0, 2.0}},
         " Ошибка в исходной градуировочной таблице (h = 5, V = 2). Значение уровня должно "
         "увеличиваться, объём не должен уменьшаться.",
         "C11",
         false},
        {"RepairThenFailure",
         {{0.0, 0.0}, {10.0, std::string("1,5")}, {20.0, std::string("")}},
         rowError(11),
         "C11",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded;
        Load(loaded, Points(c.points), '.', /*showFaultyCell=*/true);
        ASSERT_FALSE(loaded.load.outcome);
        EXPECT_EQ(loaded.load.outcome.error().message, c.message);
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

// Without a window to show it in (no display, or the command line), the workbook is closed
// and the message names the cell instead.
TEST(WorkbookReader, AFaultyWorkbookThatCannotBeShownIsClosedAndTheCellNamed) {
    for (const bool canShow : {false, true}) {
        Loaded loaded;
        loaded.office.canShow = canShow;
        Load(loaded, Points({{0.0, 0.0}, {10.0, std::string("x")}}), '.',
             /*showFaultyCell=*/!canShow);
        ASSERT_FALSE(loaded.load.outcome);
        EXPECT_TRUE(loaded.load.outcome.error().message.ends_with(
            "Загрузка файла отменена. Ошибка в ячейке C10."));
        EXPECT_TRUE(loaded.book().closed);
        EXPECT_FALSE(loaded.book().shown);
    }
}

TEST(WorkbookReader, AWorkbookThatDoesNotOpenIsRefusedWithTheOfficesReason) {
    FakeOffice office;
    CalibrationTable table;
    table.AppendRow({"0", "0", "0", "0"});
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
        EXPECT_EQ(loaded.table.Rows()[1].volume, "1.500000");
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
    EXPECT_EQ(largest.table.Rows().back().level, "25004");
    EXPECT_EQ(largest.table.Rows().back().volume, "25.004000");
    EXPECT_EQ(largest.table.Rows()[8191].level, "8191");
    EXPECT_EQ(largest.table.Rows()[8192].volume, "8.192000");

    Loaded tooMany;
    Load(tooMany, Points(points(CalibrationTable::kMaxPoints + 1)), '.', false, 1);
    ASSERT_FALSE(tooMany.load.outcome);
    EXPECT_EQ(tooMany.load.outcome.error().id, rs::Id::FileTooManyPoints);
    EXPECT_EQ(tooMany.load.faultyCell->Name(), "C25014"); // the point at 25005 mm
    EXPECT_EQ(tooMany.table.RowCount(), 0);
}
