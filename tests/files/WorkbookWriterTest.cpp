/*
 * Runs WriteWorkbook against a fake office and checks the cells, calls and progress it leaves
 * behind. A test seeds the office with a one-cell template, hands over a table and a title, then
 * reads the saved sheet from office.files under the output path and the call log from
 * office.opened. Each run needs a fresh office, because opened.at(0) must be the book of that run.
 * The tank title is also checked directly, through WorkbookTankText.
 */
#include "files/WorkbookWriter.h"

#include "tests/common/TestTables.h"
#include "tests/files/FakeOffice.h"
#include "tests/files/TestFiles.h"

#include <gtest/gtest.h>

namespace {

using office::CellValue;
using office::SpreadsheetFormat;

const std::string kTemplate = "/program/tables/RU_template.xlt";

// The last volume has more digits than the rows show (KPrecision 6).
CalibrationTable ThreeRows(char separator) {
    TableHeader header;
    header.style = {separator, 6};
    return TableOfPoints({{0, 0}, {10, 0.1}, {20, 12345.6789012345}}, header);
}

// The dimensions are ready-made text: "18,85" keeps its comma in C2 even when the table's
// separator is a point. With endIsWidth set, endLength comes out as "W = 3000 мм". The heads stay
// empty, so nothing follows the volume.
WorkbookTitle Title() {
    WorkbookTitle title;
    title.height = "2000";
    title.endLength = "3000";
    title.endIsWidth = true;
    title.fullVolume = "18,85";
    title.typeName = "Эллиптический цилиндр";
    title.date = "16.12.2026";
    return title;
}

// B8 sits right above the first data row, so a write starting one row too high would overwrite it.
FakeOffice WithTemplate() {
    FakeOffice office;
    office.files[kTemplate].Set("B8", std::string("Уровень, мм"));
    return office;
}

} // namespace

// One row per table row from B9 down, level and volume as the rows show them (no
// single-precision noise after the shown digits), and nothing else: the template's head
// stays, the template itself is not written.
TEST(WorkbookWriter, WritesLevelsAndVolumesAsShownFromB9) {
    // The cells hold numbers, not text, so both separators must give the same values.
    for (const char separator : {'.', ','}) {
        FakeOffice office = WithTemplate();
        RecordingProgress progress;
        const auto written =
            WriteWorkbook(office, kTemplate, "/out/t.xlsx", SpreadsheetFormat::Excel2007,
                          ThreeRows(separator), Title(), progress);
        ASSERT_TRUE(written) << written.error().message;
        const FakeSheet& sheet = office.files.at("/out/t.xlsx");
        // One template cell, three title cells and 3 rows of 2 columns: 1 + 3 + 6 = 10. A stray
        // cell anywhere changes the count.
        EXPECT_EQ(sheet.cells.size(), 10u);
        EXPECT_EQ(sheet.Get("C2"),
                  CellValue(std::string("H = 2000 мм, W = 3000 мм, V = 18,85 куб.м")));
        EXPECT_EQ(sheet.Get("C3"), CellValue(std::string("Эллиптический цилиндр")));
        EXPECT_EQ(sheet.Get("C5"), CellValue(std::string("16.12.2026")));
        EXPECT_EQ(sheet.Get("B8"), CellValue(std::string("Уровень, мм")));
        EXPECT_EQ(sheet.Get("B9"), CellValue(0.0));
        EXPECT_EQ(sheet.Get("B11"), CellValue(20.0));
        // Compared as a double: 0.1 passed through a float would come back as about 0.1000000015
        // and fail.
        EXPECT_EQ(sheet.Get("C10"), CellValue(0.1));
        EXPECT_EQ(sheet.Get("C11"), CellValue(12345.678901));
        EXPECT_EQ(office.files.at(kTemplate).cells.size(), 1u);
        const FakeBook& book = office.opened.at(0);
        // The order counts too: the title cells and the numbers have to be in before SaveAs. The
        // three rows go over in a single SetNumbers.
        EXPECT_EQ(book.calls, (std::vector<std::string>{"SetText C2", "SetText C3", "SetText C5",
                                                        "SetNumbers B9", "SaveAs /out/t.xlsx 1"}));
        EXPECT_TRUE(book.closed);
        EXPECT_EQ(progress.caption, "Идет сохранение в Excel...");
        EXPECT_EQ(progress.maximum, 4);
        EXPECT_TRUE(progress.hidden);
    }
}

TEST(WorkbookWriter, LargeTablesGoOverInBlocksOfRows) {
    std::vector<TablePoint> points;
    for (int i = 0; i < CalibrationTable::kMaxPoints; ++i)
        points.push_back({double(i), 1.5});
    const CalibrationTable table = TableOfPoints(points);
    FakeOffice office = WithTemplate();
    FileProgress progress;
    ASSERT_TRUE(WriteWorkbook(office, kTemplate, "/out/t.xls", SpreadsheetFormat::Excel97, table,
                              {}, progress));
    const FakeSheet& sheet = office.files.at("/out/t.xls");
    // Two cells per point plus the template's B8; the empty title adds none.
    EXPECT_EQ(sheet.cells.size(), 2u * CalibrationTable::kMaxPoints + 1);
    // Level i lands in row i + 9, so the last level, 25004, is in row 25013 and the row below
    // stays empty.
    EXPECT_EQ(sheet.Get("B25013"), CellValue(25004.0));
    EXPECT_EQ(sheet.Get("B25014"), CellValue());
    // One call per row would take over 25000; the bound leaves the block size free.
    EXPECT_LT(office.opened.at(0).calls.size(), 20u);
}

TEST(WorkbookWriter, FailuresAreReportedWithTheOfficesReason) {
    const struct {
        const char* name;
        const char* failing;
        std::string templateFile;
        std::string message;
    } cases[] = {
        {"TemplateMissing", "", "/program/tables/XX_template.xlt",
         "Ошибка открытия книги Microsoft Office Excel."},
        {"CellsRefused", "SetNumbers", kTemplate,
         "Книга Microsoft Office Excel не сохранена в файл /out/t.xls. office refused SetNumbers"},
        {"SaveRefused", "SaveAs", kTemplate,
         "Книга Microsoft Office Excel не сохранена в файл /out/t.xls. office refused SaveAs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOffice office = WithTemplate();
        // An empty name refuses no call, so that case fails only because its template is not among
        // the office's files.
        if (*c.failing)
            office.failing.insert(c.failing);
        RecordingProgress progress;
        const auto written =
            WriteWorkbook(office, c.templateFile, "/out/t.xls", SpreadsheetFormat::Excel97,
                          ThreeRows('.'), {}, progress);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().message, c.message);
        EXPECT_FALSE(office.files.contains("/out/t.xls"));
        // A book that was opened must be closed on the failure path as well; with none opened the
        // loop checks nothing.
        for (const FakeBook& book : office.opened)
            EXPECT_TRUE(book.closed);
        // The equality works both ways: progress given a maximum must end hidden, and progress
        // with a negative maximum must not have been hidden.
        EXPECT_EQ(progress.hidden, progress.maximum >= 0);
    }
}

// The title names the dimensions given and, for a kind that takes them, the heads after them.
TEST(WorkbookWriter, TheTankTitleNamesTheDimensionsAndTheHeads) {
    WorkbookTitle title = Title();
    const std::string dimensions = "H = 2000 мм, W = 3000 мм, V = 18,85 куб.м";
    // Without heads the text ends at the volume, with no dangling "; ".
    EXPECT_EQ(WorkbookTankText(title), dimensions);
    title.heads = "днище: коническое, 600 мм; крыша: DIN 28011";
    EXPECT_EQ(WorkbookTankText(title), dimensions + "; " + title.heads);
}
