// livex-cli generate -o and open with workbooks, through the test program's own office
// (livex-cli attaches to it: it inherits the cache folder the office's profile is in).

#include "ancillary/VersionInfo.h"
#include "platform/office/Office.h"
#include "tests/cli/ShellCli.h"
#include "tests/common/OfficeFixture.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <system_error>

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

// A workbook or certificate made read-only is refused and kept, as a text table file would
// be, and the reason is told once.
TEST_F(CliWorkbookTest, AReadOnlyTargetIsRefusedAndKeptWithTheReasonToldOnce) {
    namespace fs = std::filesystem;
    const auto dir = officetest::ScratchDir("read-only");
    const std::string tank = " --type 0 --height 2000 --length 6000 --step 10 -o ";
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read;
    for (const auto& [command, name] :
         {std::pair{"generate", "keep.xlsx"}, std::pair{"certificate", "keep.docx"}}) {
        SCOPED_TRACE(name);
        const auto file = dir / name;
        std::ofstream(file) << "old";
        fs::permissions(file, readOnly);
        const RunResult r = RunCli(command + tank + file.string());
        EXPECT_EQ(r.status, 1);
        const std::string reason = file.string() + ": " + std::generic_category().message(EACCES);
        const auto first = r.err.find(reason);
        ASSERT_NE(first, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(reason, first + 1), std::string::npos) << r.err;
        std::ifstream in(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
        EXPECT_EQ(fs::status(file).permissions(), readOnly);
    }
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

TEST_F(CliWorkbookTest, ACertificateOfAComputedOrAFileTableInEachFormat) {
    const auto dir = officetest::ScratchDir("certificate");
    const std::string tank = "generate --type 0 --height 2000 --length 6000 --step 10";
    ASSERT_EQ(RunCli(tank + " -o " + (dir / "t.txt").string()).status, 0);
    const std::string pdf = (dir / "from-file.pdf").string();
    const RunResult fromFile =
        RunCli("certificate " + (dir / "t.txt").string() + " --step 10 -o " + pdf + " --provided");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const std::string text = (dir / "from-file.txt").string();
    ASSERT_EQ(std::system(("pdftotext " + pdf + " " + text).c_str()), 0);
    std::ifstream in(text);
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(content.find("предоставлена заказчиком оборудования."), std::string::npos);
    EXPECT_NE(content.find("2000"), std::string::npos);
    for (const char* name : {"c.doc", "c.docx"}) {
        const RunResult computed = RunCli("certificate --type 0 --height 2000 --length 6000 "
                                          "--step 10 -o " +
                                          (dir / name).string());
        ASSERT_EQ(computed.status, 0) << computed.err;
        EXPECT_TRUE(officetest::Office().NewDocumentFromTemplate(dir / name)) << name;
    }

    const RunResult wrongName = RunCli("certificate --type 0 --height 2000 --length 6000 "
                                       "--step 10 -o " +
                                       (dir / "c.txt").string());
    EXPECT_EQ(wrongName.status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "c.txt"));
    const RunResult noOffice =
        RunCli("certificate --type 0 --height 2000 --length 6000 --step 10 -o " +
                   (dir / "none.doc").string(),
               "LIVEX_SOFFICE=/nonexistent/soffice");
    EXPECT_EQ(noOffice.status, 1);
    EXPECT_NE(noOffice.err.find("Невозможно открыть Microsoft Office Word."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.doc"));
}

TEST_F(CliWorkbookTest, TheCertificateOfAComputedTableNamesTheProgramsVersion) {
    const auto dir = officetest::ScratchDir("certificate-version");
    const std::string pdf = (dir / "c.pdf").string();
    const RunResult computed =
        RunCli("certificate --type 0 --height 2000 --length 6000 --step 500 -o " + pdf);
    ASSERT_EQ(computed.status, 0) << computed.err;
    const std::string text = (dir / "c.txt").string();
    ASSERT_EQ(std::system(("pdftotext " + pdf + " " + text).c_str()), 0);
    std::ifstream in(text);
    std::string words;
    for (std::string word; in >> word;)
        words += word + " ";
    EXPECT_NE(words.find("\"Ливекс\" версии " + GetVersionText() + ". Без учета вмятин"),
              std::string::npos)
        << words;
}

} // namespace
