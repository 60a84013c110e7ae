/*
 * Drives saving and opening of calibration workbooks end to end: a table is computed from tank
 * fields, written through the office program, and read back by a second Application. The fixture
 * lays out the program folder that Open() hands to an Application, so a test that wants another
 * ini file has to write it before calling Open(). Create() must come before SaveWorkbook(), since
 * it puts the table on show that gets saved. Results are checked twice where it matters, through
 * the application's row texts and through raw cell values read straight from the file.
 */
#include "application/Application.h"
#include "calc/TableGeneration.h"
#include "core/RowTexts.h"
#include "tests/app/TestProgramDir.h"
#include "tests/common/OfficeFixture.h"

#include <QDate>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using office::CellValue;
using office::SpreadsheetFormat;

const std::filesystem::path kWorkbookData =
    std::filesystem::path(LIVEX_TEST_DATA_DIR) / "workbooks";

// A program folder with the built templates and a cylinder in its catalogue; the office is
// the test program's own.
class ApplicationWorkbookTest : public ::testing::Test {
protected:
    ApplicationWorkbookTest() : dir_("workbooks") {
        // The result is dropped; the call is here for its effect, ahead of any Application a test
        // opens.
        officetest::Office();
        dir_.WriteIni(
            "[General]\r\nLANGUAGE=RU\r\n[Strings]\r\nTXT1=Цилиндр\r\n[Index]\r\nIDX1=0\r\n");
        dir_.AddOfficeTemplates();
    }

    // The separator defaults to a comma, which is why the texts in Fields() and in the expected
    // rows are written as "18,85" and "100,0".
    Application Open(char separator = ',') const {
        return Application({dir_.path(), true, separator, {}, {}, false});
    }

    // Height 2000, shell length 6000 and step 10 in millimetres. The volume text agrees with them:
    // a radius of 1 m over 6 m gives π·1²·6 = 18.85 m³.
    static TankFields Fields() {
        TankFields fields;
        fields.typeIndex = 0;
        fields.typeName = "Цилиндр";
        fields.texts = {"2000", "6000", "", "10", "18,85", "", "1"};
        return fields;
    }

    // Follows the calculation from type selection to an accepted table. An ASSERT in here only
    // leaves this helper, so the calling test goes on and has to notice a missing table itself,
    // for instance by its row count.
    static void Create(Application& app) {
        TankFields fields = Fields();
        // The table is computed from the dimensions alone, while SaveWorkbook() is later given
        // Fields() with the volume text still in it.
        fields.texts.fullVolume.clear();
        app.SelectType(0);
        const auto check = app.CheckTank(fields);
        ASSERT_TRUE(check.tank) << check.tank.error().message;
        auto table = GenerateTable(*check.tank, app.BeginGeneration().options);
        ASSERT_TRUE(table);
        app.AcceptGeneratedTable(std::move(*table));
    }

    TestProgramDir dir_;
};

// Under the default C locale std::stod stops at a comma, so "18,85" would be read as 18 without
// the replacement. A text that holds no number throws and fails the test.
double Number(const std::string& text) {
    std::string point = text;
    std::replace(point.begin(), point.end(), ',', '.');
    return std::stod(point);
}

TEST_F(ApplicationWorkbookTest, ASavedTableOpensAgainWithTheSameRowsInEveryFormat) {
    Application app = Open();
    ASSERT_TRUE(app.officeFound());
    Create(app);
    const std::vector<TableRow> created = rowtext::Rows(app.table());
    // 2000 mm in steps of 10 mm, counting both level 0 and the top: 2000 / 10 + 1 = 201 rows.
    ASSERT_EQ(created.size(), 201u);
    for (const auto& [format, name] : {std::pair{SpreadsheetFormat::Excel97, "t.xls"},
                                       std::pair{SpreadsheetFormat::Excel2007, "t.xlsx"},
                                       std::pair{SpreadsheetFormat::OpenDocument, "t.ods"}}) {
        SCOPED_TRACE(name);
        const auto file = dir_.path() / name;
        FileProgress quiet;
        const auto saved = app.SaveWorkbook(file, format, Fields(), quiet);
        ASSERT_TRUE(saved) << saved.error().message;

        // A fresh Application has no table from the calculation, so the rows compared below can
        // only come from the file.
        Application reopened = Open();
        Application::WorkbookOpening opening = reopened.OpenWorkbook(file, 10, false, quiet);
        // The reference stays good after the table is moved out of opening below, because only
        // that one member is moved.
        const WorkbookLoad& load = opening.load;
        ASSERT_TRUE(load.outcome) << load.outcome.error().message;
        EXPECT_EQ(opening.table.Header().origin.source, TableOrigin::Source::Workbook);
        EXPECT_EQ(opening.table.Header().origin.fileName, name);
        reopened.ShowOpenedTable(std::move(opening.table));
        const auto& rows = rowtext::Rows(reopened.table());
        // Has to stop the test on a mismatch: the loop indexes both lists with the same i.
        ASSERT_EQ(rows.size(), created.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The cells hold the numbers shown: the rows come back as they were. K comes from
            // those rounded volumes, so its last decimal may move by one.
            EXPECT_EQ(rows[i].level, created[i].level) << i;
            EXPECT_EQ(rows[i].volume, created[i].volume) << i;
            EXPECT_EQ(rows[i].percent, created[i].percent) << i;
            // One unit of the sixth decimal, with a little added for the binary error of the
            // subtraction.
            EXPECT_NEAR(Number(rows[i].k), Number(created[i].k), 1.000001e-6) << i;
        }
        EXPECT_EQ(load.header->heightText, "2000");
        EXPECT_EQ(rows.back().percent, "100,0");
        EXPECT_FLOAT_EQ(reopened.table().Header().fullVolume, float(Number(created.back().volume)));
    }
    // The saved workbook carries the template's head.
    auto book = officetest::Office().OpenWorkbook(dir_.path() / "t.xls");
    ASSERT_TRUE(book);
    // Reads eight rows and two columns from cell A1. The result counts from zero, so [7][0] is A8,
    // the heading right above the first table row.
    const auto head = (*book)->Values({1, 1}, 8, 2);
    ASSERT_TRUE(head);
    EXPECT_EQ((*head)[7][0], CellValue(std::string("Уровень, мм")));
    // Its title block says what the program knows; organisation and verifier stay empty.
    EXPECT_EQ((*head)[1][1], CellValue(std::string("H = 2000 мм, L = 6000 мм, V = 18,85 куб.м")));
    EXPECT_EQ((*head)[2][1], CellValue(std::string("Цилиндр")));
    EXPECT_EQ((*head)[3][1], CellValue());
    EXPECT_EQ((*head)[4][1], CellValue(QDate::currentDate().toString("dd.MM.yyyy").toStdString()));
    EXPECT_EQ((*head)[5][1], CellValue());
}

// Volumes written as texts with a decimal point open under a locale with the decimal comma;
// the workbook then holds numbers, also when a later row makes the load fail.
TEST_F(ApplicationWorkbookTest, TextVolumesWithTheOtherSeparatorAreRepairedInTheFile) {
    for (const auto& [fixture, loads] :
         {std::pair{"text-volumes.fods", true}, std::pair{"text-volumes-bad-row.fods", false}}) {
        SCOPED_TRACE(fixture);
        const auto file = dir_.path() / fixture;
        // Opening repairs the workbook in place, so the test works on a copy and the fixture keeps
        // its text volumes for the next run.
        std::filesystem::copy_file(kWorkbookData / fixture, file,
                                   std::filesystem::copy_options::overwrite_existing);
        Application app = Open(',');
        FileProgress quiet;
        const Application::WorkbookOpening opening = app.OpenWorkbook(file, 10, true, quiet);
        const WorkbookLoad& load = opening.load;
        EXPECT_EQ(load.outcome.has_value(), loads);
        // Holds for both fixtures: the repair reaches the file even when the load is then refused.
        EXPECT_FALSE(load.repairNotSaved);
        if (loads) {
            ASSERT_EQ(opening.table.RowCount(), 4);
            EXPECT_EQ(rowtext::Row(opening.table, 1).volume, "12,500000");
        } else {
            // A refused load hands back an empty table, not the rows read before the bad one.
            EXPECT_EQ(opening.table.RowCount(), 0);
            // Headless: the workbook was closed; the message names its sheet and cell.
            EXPECT_NE(
                load.outcome.error().message.find(", лист «" + load.sheet + "», ячейка C12: "),
                std::string::npos)
                << load.outcome.error().message;
        }
        // Read again from disk, so a value found here was really saved and not just corrected in
        // memory.
        auto book = officetest::Office().OpenWorkbook(file);
        ASSERT_TRUE(book);
        // The corner is given as column, then row: three cells down from B9, the first row under
        // the heading in row 8.
        const auto volumes = (*book)->Values({2, 9}, 3, 1);
        ASSERT_TRUE(volumes);
        EXPECT_EQ((*volumes)[0][0], CellValue(std::string("0"))); // no separator: kept
        // CellValue(12.5) is a number and differs from the text "12.5", so this fails if the cell
        // was left as text.
        EXPECT_EQ((*volumes)[1][0], CellValue(12.5));
        EXPECT_EQ((*volumes)[2][0], CellValue(25.5));
    }
}

TEST_F(ApplicationWorkbookTest, WithoutTheOfficeWorkbooksAreRefusedWithTheMessage) {
    // Replaces the ini file written by the fixture's constructor, and therefore comes before
    // Open().
    dir_.WriteIni("[General]\r\nLANGUAGE=RU\r\nOFFICE_PROGRAM=/nonexistent/soffice\r\n"
                  "[Strings]\r\nTXT1=Цилиндр\r\n[Index]\r\nIDX1=0\r\n");
    Application app = Open();
    EXPECT_FALSE(app.officeFound());
    // Calculation does not need the office; only the workbook calls below are refused.
    Create(app);
    FileProgress quiet;
    const auto saved =
        app.SaveWorkbook(dir_.path() / "t.xls", SpreadsheetFormat::Excel97, Fields(), quiet);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, "Невозможно открыть Microsoft Office Excel.");
    // The message is the fixed text for the user, while the reason carries the path that was
    // tried.
    EXPECT_NE(saved.error().reason.find("/nonexistent/soffice"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "t.xls"));

    // The load is taken out by value because the opening it belongs to is gone at the end of the
    // statement.
    const WorkbookLoad load =
        app.OpenWorkbook(kWorkbookData / "text-volumes.fods", 10, true, quiet).load;
    ASSERT_FALSE(load.outcome);
    EXPECT_EQ(load.outcome.error().message, "Невозможно открыть Microsoft Office Excel.");
    EXPECT_EQ(app.table().RowCount(), 201); // the table on show stays
}

} // namespace
