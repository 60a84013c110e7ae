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

// Splits CLI output into rows at '\n' and into cells at '\t'. An empty cell between two tabs is
// kept, but one after a trailing tab is not, because std::getline finds nothing left to read
// there: "a\tb\t" gives two cells. A blank line gives a row with no cells, so a row's size has to
// be known before it is indexed.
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
    // The call is made for its effect and the result is dropped. GoogleTest constructs the fixture
    // anew before each test body, so the office is up before the first RunCli, even in tests that
    // never call Office() themselves.
    CliWorkbookTest() { officetest::Office(); }
};

// The rows printed without -o are the reference. Each format is then written by one CLI run and
// read back by another, so a fault in either direction shows up as a difference from the printed
// table.
TEST_F(CliWorkbookTest, AGeneratedWorkbookOpensWithTheSameRowsInEveryFormat) {
    const auto dir = officetest::ScratchDir("generated");
    const std::string tank = "generate --type 0 --height 2000 --length 6000 --step 10";
    const RunResult printed = RunCli(tank);
    ASSERT_EQ(printed.status, 0) << printed.err;
    const auto expected = Rows(printed.out);
    // Levels run from 0 to 2000 in steps of 10 with both ends included: 2000 / 10 + 1 = 201.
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
            // A fatal check, because the cells are indexed right below and a short row would be
            // read out of bounds.
            ASSERT_EQ(rows[i].size(), 5u);
            // Levels are compared as text, so "10" coming back as "10.0" would fail. Volumes are
            // compared as numbers, with room for a difference in the sixth decimal after the round
            // trip through the workbook.
            EXPECT_EQ(rows[i][1], expected[i][1]);
            EXPECT_NEAR(std::stod(rows[i][2]), std::stod(expected[i][2]), 2e-6);
        }
        // The last row is the full tank, so its fill percentage must be exactly 100.0.
        EXPECT_EQ(rows.back()[4], "100.0");
    }
    // A name with another extension stays a text table file.
    ASSERT_EQ(RunCli(tank + " -o " + (dir / "t.txt").string()).status, 0);
    std::ifstream text(dir / "t.txt");
    std::string header;
    std::getline(text, header);
    // The height, then the full volume in cubic metres: π · 1² · 6 = 18.8496, kept to three
    // decimals as 18.850. std::getline removes the '\n' but leaves the '\r', which shows that the
    // text table has CRLF line ends.
    EXPECT_EQ(header, "2000\t18.850\r");
}

TEST_F(CliWorkbookTest, AFaultyWorkbookGivesTheMessageWithTheCellAndExitsNonZero) {
    const auto dir = officetest::ScratchDir("faulty");
    {
        // The faulty table is kept as flat XML and turned into a real .xls here by the test's own
        // office. The inner block lets go of the book before the CLI opens the saved file.
        auto book = officetest::Office().OpenWorkbook(std::filesystem::path(LIVEX_TEST_DATA_DIR) /
                                                      "workbooks" / "text-volumes-bad-row.fods");
        ASSERT_TRUE(book);
        ASSERT_TRUE((*book)->SaveAs(dir / "bad.xls", office::SpreadsheetFormat::Excel97));
    }
    const RunResult r = RunCli("open " + (dir / "bad.xls").string() + " --step 10");
    EXPECT_EQ(r.status, 1);
    // The rows before the faulty cell must not be printed either: a script reading stdout gets no
    // partial table.
    EXPECT_TRUE(r.out.empty());
    // The workbook, its sheet, the cell and the cause, then where the table is expected; the
    // office's reason is not repeated.
    EXPECT_TRUE(r.err.starts_with("Книга " + (dir / "bad.xls").string() + ", лист «")) << r.err;
    // With the table starting in row 9, C12 is the volume of its fourth row. The sheet's name
    // before it is left unchecked.
    EXPECT_NE(r.err.find("», ячейка C12: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Таблица ожидается на листе «"), std::string::npos) << r.err;
}

// A workbook or certificate made read-only is refused and kept, as a text table file would
// be, and the reason is told once.
TEST_F(CliWorkbookTest, AReadOnlyTargetIsRefusedAndKeptWithTheReasonToldOnce) {
    namespace fs = std::filesystem;
    const auto dir = officetest::ScratchDir("read-only");
    const std::string tank = " --type 0 --height 2000 --length 6000 --step 10 -o ";
    // Mode 0440. Read access has to stay, since the test reads the file back below to see that its
    // content survived.
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read;
    for (const auto& [command, name] :
         {std::pair{"generate", "keep.xlsx"}, std::pair{"certificate", "keep.docx"}}) {
        SCOPED_TRACE(name);
        const auto file = dir / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file. "old" is therefore on disk before the write permission is taken away.
        std::ofstream(file) << "old";
        fs::permissions(file, readOnly);
        const RunResult r = RunCli(command + tank + file.string());
        EXPECT_EQ(r.status, 1);
        // The reason is built from the system's own text for EACCES, not from a literal, so the
        // test follows whatever wording the platform uses.
        const std::string reason = file.string() + ": " + std::generic_category().message(EACCES);
        const auto first = r.err.find(reason);
        ASSERT_NE(first, std::string::npos) << r.err;
        // Searching again from one character past the first hit finds a second copy if there is
        // one; npos means the reason was told once.
        EXPECT_EQ(r.err.find(reason, first + 1), std::string::npos) << r.err;
        std::ifstream in(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
        // Compares the whole permission set, so replacing the file with a new one of default mode
        // would fail even if the content were the same.
        EXPECT_EQ(fs::status(file).permissions(), readOnly);
    }
}

TEST_F(CliWorkbookTest, WithoutTheOfficeWorkbooksAreRefused) {
    const auto dir = officetest::ScratchDir("missing");
    const std::string file = (dir / "t.xls").string();
    // The second argument sets an environment variable for this run of the CLI. It names an office
    // program that does not exist, and the command must fail although the fixture's office is
    // running.
    const RunResult saved =
        RunCli("generate --type 0 --height 2000 --length 6000 --step 10 -o " + file,
               "LIVEX_SOFFICE=/nonexistent/soffice");
    EXPECT_EQ(saved.status, 1);
    EXPECT_NE(saved.err.find("Невозможно открыть Microsoft Office Excel."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The export above left no file, so this path does not exist. The missing office must still be
    // the reason given, not the missing workbook.
    const RunResult opened =
        RunCli("open " + file + " --step 10", "LIVEX_SOFFICE=/nonexistent/soffice");
    EXPECT_EQ(opened.status, 1);
    EXPECT_NE(opened.err.find("Невозможно открыть Microsoft Office Excel."), std::string::npos);
}

TEST_F(CliWorkbookTest, ACertificateOfAComputedOrAFileTableInEachFormat) {
    const auto dir = officetest::ScratchDir("certificate");
    const std::string tank = "generate --type 0 --height 2000 --length 6000 --step 10";
    // The text table written here is the input of the first certificate below, so this step has to
    // succeed before the rest means anything.
    ASSERT_EQ(RunCli(tank + " -o " + (dir / "t.txt").string()).status, 0);
    const std::string pdf = (dir / "from-file.pdf").string();
    const RunResult fromFile =
        RunCli("certificate " + (dir / "t.txt").string() + " --step 10 -o " + pdf + " --provided");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const std::string text = (dir / "from-file.txt").string();
    // Needs pdftotext on the PATH. The PDF is turned into text so that the certificate's wording
    // can be searched for.
    ASSERT_EQ(std::system(("pdftotext " + pdf + " " + text).c_str()), 0);
    std::ifstream in(text);
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    // The phrase that --provided asks for. It is looked for in the raw text, so it has to stand on
    // one line of the page.
    EXPECT_NE(content.find("предоставлена заказчиком оборудования."), std::string::npos);
    EXPECT_NE(content.find("2000"), std::string::npos);
    for (const char* name : {"c.doc", "c.docx"}) {
        const RunResult computed = RunCli("certificate --type 0 --height 2000 --length 6000 "
                                          "--step 10 -o " +
                                          (dir / name).string());
        ASSERT_EQ(computed.status, 0) << computed.err;
        // Loading the result in the office shows that it is a readable document, which its mere
        // existence would not.
        EXPECT_TRUE(officetest::Office().NewDocumentFromTemplate(dir / name)) << name;
    }

    const RunResult wrongName = RunCli("certificate --type 0 --height 2000 --length 6000 "
                                       "--step 10 -o " +
                                       (dir / "c.txt").string());
    // Status 2 stands for a wrong command line, here an extension that is no certificate format.
    // Status 1, as for the missing office below, stands for a command that was understood but
    // failed.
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
    // Reading word by word and joining with single spaces undoes the line breaks of the page. The
    // sentence below is then found wherever it wraps.
    for (std::string word; in >> word;)
        words += word + " ";
    // The version comes from GetVersionText(), so the expected text changes along with the version
    // and needs no edit here.
    EXPECT_NE(words.find("\"Ливекс\" версии " + GetVersionText() + ". Без учета вмятин"),
              std::string::npos)
        << words;
}

} // namespace

namespace {

const std::filesystem::path kForeign = std::filesystem::path(LIVEX_TEST_DATA_DIR) / "workbooks";

// The value of a "NAME\tVALUE\t…" line of fit's output.
std::string FitValue(const std::string& out, const std::string& name) {
    // The first matching line wins. A name that is not there gives an empty string, on which the
    // callers' std::stod throws std::invalid_argument, so a missing value fails the test and is
    // not read as zero.
    for (const auto& row : Rows(out)) {
        if (row.size() >= 2 && row[0] == name)
            return row[1];
    }
    return {};
}

// A workbook the office makes from CSV lines, as a user's import would (formulas evaluated).
std::filesystem::path WorkbookFromCsv(const std::filesystem::path& dir, const std::string& name,
                                      const std::string& csv) {
    const auto source = dir / (name + ".csv");
    std::ofstream(source) << csv;
    const std::string command = "soffice -env:UserInstallation=file://" +
                                (dir / "csv-profile").string() +
                                " --headless --convert-to xlsx --outdir " + dir.string() + " " +
                                source.string() + " >/dev/null 2>&1";
    // A failure is recorded but does not stop the test, and the path is returned even if no
    // workbook was made.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dir / (name + ".xlsx");
}

} // namespace

// Another library's workbook: the measured sheet first with level, volume and mass, an older
// tank's sheet active. fit reads the first sheet, names it, refuses to guess between three
// columns, and reads the columns or the sheet it is told.
TEST_F(CliWorkbookTest, FitReadsTheFirstSheetAndNeverGuessesBetweenColumns) {
    const std::string points = (kForeign / "openpyxl-points.xlsx").string();
    const RunResult guessed = RunCli("fit " + points + " --type 0");
    EXPECT_EQ(guessed.status, 1);
    EXPECT_NE(guessed.err.find("лист «Замеры»: числа стоят в столбцах A, B, C"), std::string::npos)
        << guessed.err;

    const RunResult named = RunCli("fit " + points + " --type 0 --columns A,B");
    ASSERT_EQ(named.status, 0) << named.err;
    // The first line of output tells which sheet and columns were read, so that a user can see
    // what the fit rests on.
    EXPECT_TRUE(named.out.starts_with("sheet\tЗамеры\tcolumns\tA,B\n")) << named.out;
    EXPECT_NEAR(std::stod(FitValue(named.out, "H")), 2000, 1);
    EXPECT_NEAR(std::stod(FitValue(named.out, "L")), 6000, 3);

    // The quotes are for the shell, as the sheet's name contains a space. No --columns is needed
    // on this sheet.
    const RunResult older = RunCli("fit " + points + " --type 0 --sheet 'Старый резервуар'");
    ASSERT_EQ(older.status, 0) << older.err;
    EXPECT_NEAR(std::stod(FitValue(older.out, "H")), 1500, 1);

    const RunResult missing = RunCli("fit " + points + " --type 0 --sheet Нет");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Листы книги: «Замеры», «Старый резервуар»"), std::string::npos)
        << missing.err;
}

// pandas' layout (index in A, headings in row 1, the table in B and C from row 2): open says
// the table may start above row 9 instead of dropping its first rows, and reads it from the
// row given.
TEST_F(CliWorkbookTest, ATableAboveRowNineIsRefusedUnlessItsRowIsGiven) {
    const std::string table = (kForeign / "openpyxl-pandas.xlsx").string();
    const RunResult refused = RunCli("open " + table + " --step 100");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_NE(refused.err.find("выше строки 9 стоят числа (строка 2)"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("--from-row"), std::string::npos);

    const RunResult fromTwo = RunCli("open " + table + " --step 100 --from-row 2");
    ASSERT_EQ(fromTwo.status, 0) << fromTwo.err;
    const auto rows = Rows(fromTwo.out);
    // Levels 0 to 2000 in steps of 100 give 21 rows. A table that had lost its first rows would be
    // shorter and would not begin at 0.
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows.front()[1], "0");
    EXPECT_EQ(rows.back()[1], "2000");
    EXPECT_EQ(rows.back()[4], "100.0");
}

// Workbooks the office made from CSV: an error in the level column and a fractional level are
// refused at their cells; volumes typed with the other separator are read, and the file is
// rewritten only with --repair.
TEST_F(CliWorkbookTest, ErrorCellsAndFractionalLevelsAreRefusedAndRepairsAskedFor) {
    const auto dir = officetest::ScratchDir("from-csv");
    // Puts the title in row 1, leaves rows 2 to 7 empty and sets the headings in row 8, so the
    // first data line lands in row 9. The leading comma leaves column A empty: levels go to B and
    // volumes to C. The third data line is thus row 11, which is where B11 in the messages comes
    // from.
    const std::string head = ",Градуировочная таблица\n\n\n\n\n\n\n,Уровень,Объем\n";
    const auto error = WorkbookFromCsv(dir, "error", head + ",0,0\n,100,1\n,=1/0,2\n,300,3\n");
    const RunResult errorRun = RunCli("open " + error.string() + " --step 100");
    EXPECT_EQ(errorRun.status, 1);
    EXPECT_NE(errorRun.err.find("ячейка B11: в ячейке ошибка «#DIV/0!»"), std::string::npos)
        << errorRun.err;

    const auto fraction = WorkbookFromCsv(dir, "fraction", head + ",0,0\n,100,1\n,200.4,2\n");
    const RunResult fractionRun = RunCli("open " + fraction.string() + " --step 100");
    EXPECT_EQ(fractionRun.status, 1);
    EXPECT_NE(fractionRun.err.find("ячейка B11: уровень 200.4 — не целое число"), std::string::npos)
        << fractionRun.err;

    // The quotes keep the comma inside the field, so "1,5" arrives as one cell in C10 and "2,5" as
    // one in C11.
    const auto texts = WorkbookFromCsv(dir, "texts", head + ",0,0\n,100,\"1,5\"\n,200,\"2,5\"\n");
    // Taken before the plain open, to show further down that reading the volumes did not rewrite
    // the workbook.
    const auto written = std::filesystem::last_write_time(texts);
    const RunResult readOnly = RunCli("open " + texts.string() + " --step 100");
    ASSERT_EQ(readOnly.status, 0) << readOnly.err;
    EXPECT_EQ(Rows(readOnly.out).at(1).at(2), "1.500000");
    EXPECT_NE(readOnly.err.find("separator in C10 C11"), std::string::npos) << readOnly.err;
    EXPECT_EQ(std::filesystem::last_write_time(texts), written);

    const RunResult repaired = RunCli("open " + texts.string() + " --step 100 --repair");
    ASSERT_EQ(repaired.status, 0) << repaired.err;
    EXPECT_TRUE(repaired.err.empty()) << repaired.err;
    // Opening once more without --repair has nothing to report, so the repair did reach the file
    // and was not just applied in memory.
    EXPECT_EQ(RunCli("open " + texts.string() + " --step 100").err, "");
}

// registry export --workbooks --certificates: the revision in force of each tank as a workbook
// that opens with the registry's rows, and as a certificate; the withdrawn one has neither.
TEST_F(CliWorkbookTest, ARegistryExportWritesTheTableInForceAsAWorkbookAndACertificate) {
    const auto dir = officetest::ScratchDir("registry-export");
    const std::string registry = "LIVEX_REGISTRY=" + (dir / "registry.sqlite").string();
    // Runs one registry step and returns its result. It uses EXPECT because the ASSERT macros need
    // a function returning void, so after a failed step the later ones still run.
    const auto ok = [&](const std::string& arguments) {
        const RunResult result = RunCli(arguments, registry);
        EXPECT_EQ(result.status, 0) << arguments << "\n" << result.err;
        return result;
    };
    ok("registry add-site S1");
    ok("registry add-tank S1 T1 --type 0 --height 2000 --length 6000 --step 10");
    ok("registry add-tank S1 T2 --type 0 --height 2000 --length 6500 --step 10");
    const std::string other = (dir / "other.txt").string();
    ok("generate --type 0 --height 2000 --length 6400 --step 10 -o " + other);
    ok("registry save S1 T2 " + other + " --step 10");
    // T2 now has revision 1 of length 6500 and a withdrawn revision 2 of length 6400. Revision 1
    // is therefore the one in force, and the one whose rows the exported workbook must hold.
    ok("registry withdraw S1 T2 --revision 2");
    const std::string folder = (dir / "out").string();
    ok("registry export S1 " + folder + " --workbooks --certificates");
    for (const char* tank : {"T1", "T2"}) {
        SCOPED_TRACE(tank);
        // File names are made of a running number, the tank and the revision, so both tanks are
        // expected at r001.
        const std::string stem =
            folder + (tank == std::string("T1") ? "/001_T1_r001" : "/002_T2_r001");
        EXPECT_GT(std::filesystem::file_size(stem + ".doc"), 0u);
        EXPECT_TRUE(std::filesystem::exists(stem + ".txt"));
        const auto shown = Rows(ok(std::string("registry show S1 ") + tank).out);
        const RunResult opened = RunCli("open " + stem + ".xlsx --step 10");
        ASSERT_EQ(opened.status, 0) << opened.err;
        const auto rows = Rows(opened.out);
        ASSERT_EQ(rows.size(), shown.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i][1], shown[i][1]);
            EXPECT_NEAR(std::stod(rows[i][2]), std::stod(shown[i][2]), 2e-6);
        }
    }
    // The withdrawn revision is still exported as a text table; it just gets no workbook and no
    // certificate.
    EXPECT_TRUE(std::filesystem::exists(folder + "/002_T2_r002.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/002_T2_r002.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/002_T2_r002.doc"));
}
