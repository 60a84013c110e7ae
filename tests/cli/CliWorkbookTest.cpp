// livex-cli generate -o and open with workbooks, through the test program's own office
// (livex-cli attaches to it: it inherits the cache folder the office's profile is in).

#include "platform/office/Office.h"
#include "tests/cli/ShellCli.h"
#include "tests/common/OfficeFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using shellcli::RunCli;
using shellcli::RunResult;

std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        rows.emplace_back();
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            rows.back().push_back(field);
    }
    return rows;
}

class CliWorkbookTest : public ::testing::Test {
protected:
    CliWorkbookTest() { officetest::Office(); }
};

TEST_F(CliWorkbookTest, AGeneratedWorkbookOpensWithTheSameRowsInEveryFormat) {
    const auto dir = officetest::ScratchDir("generated");
    const std::string tank = "generate --type 0 --height 2000 --length 6000 --step 10";
    const RunResult printed = RunCli(tank);
    ASSERT_EQ(printed.status, 0) << printed.err;
    const auto expected = Rows(printed.out);
    ASSERT_EQ(expected.size(), 201u);
    for (const char* name : {"t.xls", "t.xlsx", "t.ods"}) {
        SCOPED_TRACE(name);
        const std::string file = (dir / name).string();
        const RunResult saved = RunCli(tank + " -o " + file);
        ASSERT_EQ(saved.status, 0) << saved.err;
        const RunResult opened = RunCli("open " + file + " --step 10");
        ASSERT_EQ(opened.status, 0) << opened.err;
        const auto rows = Rows(opened.out);
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 5u);
            EXPECT_EQ(rows[i][1], expected[i][1]);
            EXPECT_NEAR(std::stod(rows[i][2]), std::stod(expected[i][2]), 2e-6);
        }
        EXPECT_EQ(rows.back()[4], "100.0");
    }
    // A name with another extension stays a text table file.
    ASSERT_EQ(RunCli(tank + " -o " + (dir / "t.txt").string()).status, 0);
    std::ifstream text(dir / "t.txt");
    std::string header;
    std::getline(text, header);
    EXPECT_EQ(header, "2000\t18.850\r");
}

TEST_F(CliWorkbookTest, AFaultyWorkbookGivesTheMessageWithTheCellAndExitsNonZero) {
    const auto dir = officetest::ScratchDir("faulty");
    {
        auto book = officetest::Office().OpenWorkbook(std::filesystem::path(LIVEX_TEST_DATA_DIR) /
                                                      "workbooks" / "text-volumes-bad-row.fods");
        ASSERT_TRUE(book);
        ASSERT_TRUE((*book)->SaveAs(dir / "bad.xls", office::SpreadsheetFormat::Excel97));
    }
    const RunResult r = RunCli("open " + (dir / "bad.xls").string() + " --step 10");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("Строка №12. Загрузка файла отменена. Ошибка в ячейке C12."),
              std::string::npos)
        << r.err;
}

TEST_F(CliWorkbookTest, WithoutTheOfficeWorkbooksAreRefused) {
    const auto dir = officetest::ScratchDir("missing");
    const std::string file = (dir / "t.xls").string();
    const RunResult saved =
        RunCli("generate --type 0 --height 2000 --length 6000 --step 10 -o " + file,
               "LIVEX_SOFFICE=/nonexistent/soffice");
    EXPECT_EQ(saved.status, 1);
    EXPECT_NE(saved.err.find("Невозможно открыть Microsoft Office Excel."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
    const RunResult opened =
        RunCli("open " + file + " --step 10", "LIVEX_SOFFICE=/nonexistent/soffice");
    EXPECT_EQ(opened.status, 1);
    EXPECT_NE(opened.err.find("Невозможно открыть Microsoft Office Excel."), std::string::npos);
}

} // namespace
