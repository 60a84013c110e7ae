/*
 * Drives a running LibreOffice through the program's spreadsheet and document interface and checks
 * the files it leaves on disk. A workbook comes from a template or an existing file, is filled,
 * saved and closed, and is then opened again so that values are read from the file and not from
 * memory. The fixture's tests share one office; tests that kill an office or wait for a silent one
 * copy the set-up and change its pipe name first, so the shared one goes on running. Other tests
 * need no workbook: cell and format names, settings from the environment, and the sorting of
 * failures into kinds.
 */
#include "platform/office/uno/LibreOffice.h"

#include "platform/office/Office.h"
#include "platform/office/uno/OfficeTrouble.h"
#include "tests/common/OfficeFixture.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

using office::CellAddress;
using office::CellValue;
using office::SpreadsheetFormat;

// The head fills rows 1 to 8 of this sheet, so the tests write their numbers from row 9 on. It is
// shared by many tests and has to stay unchanged on disk.
const std::filesystem::path kTemplate =
    std::filesystem::path(LIVEX_TEST_DATA_DIR) / "workbooks" / "sheet-head.fods";
const std::filesystem::path kDocumentTemplate =
    std::filesystem::path(LIVEX_TEST_DATA_DIR) / "certificates" / "three-pages.fodt";

// Reads the whole file without translating line ends. A file that cannot be opened gives an empty
// string and no error, which the process search below relies on when a process ends while it is
// looked at.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(CellAddressTest, NamesAsTheSheetShowsThem) {
    // Columns count from 0 and rows from 1. The letters have no zero digit, so the carry is the
    // place to watch: 25 is Z, 26 is AA, 51 is AZ and 52 is BA.
    const struct {
        CellAddress cell;
        const char* name;
    } cases[] = {{{0, 1}, "A1"},   {{1, 9}, "B9"},   {{2, 25013}, "C25013"}, {{25, 1}, "Z1"},
                 {{26, 2}, "AA2"}, {{51, 3}, "AZ3"}, {{52, 4}, "BA4"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.cell.Name(), c.name);
}

// Sets an environment variable for one scope.
class ScopedVariable {
public:
    // The old value is copied before anything is set, because a later setenv or unsetenv may
    // invalidate the pointer getenv returned. A null value removes the variable for the scope.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Puts back the value found at construction, or removes the variable if there was none. Guards
    // on the same variable may be nested, since they are destroyed in reverse order and each
    // restores what the one before it had set.
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Kept as a pointer, so the name has to outlive the guard; the tests pass literals.
    const char* name_;
    // Empty when the variable was not set at all, which differs from being set to an empty string.
    std::optional<std::string> old_;
};

TEST(OfficeSetupTest, TheProgramAndTheOfficeFollowTheSettingsAndTheDisplay) {
    officetest::Setup(); // the cache folder of this run
    {
        // Both variables are removed first, so the result does not depend on the desktop or the
        // settings of whoever runs the tests.
        const ScopedVariable display("DISPLAY", nullptr);
        const ScopedVariable variable("LIVEX_SOFFICE", nullptr);
        const auto headless = office::uno::DefaultOfficeSetup("/opt/office/soffice");
        EXPECT_EQ(headless.soffice, "/opt/office/soffice");
        EXPECT_TRUE(headless.headless);

        // A second guard on DISPLAY while the first still lives: at the end of the block this one
        // goes first and leaves the variable unset, then the first restores the user's value.
        const ScopedVariable withDisplay("DISPLAY", ":5");
        const auto shown = office::uno::DefaultOfficeSetup("");
        EXPECT_FALSE(shown.headless);
        // With no path given and no variable set, the folder depends on the machine, so the file
        // name alone is compared.
        EXPECT_EQ(shown.soffice.filename(), "soffice");
        // Never the same office: one of them could not show a document.
        EXPECT_NE(shown.profileDir, headless.profileDir);
        EXPECT_NE(shown.pipeName, headless.pipeName);
        EXPECT_EQ(shown.profileDir.parent_path(), headless.profileDir.parent_path());
    }
    // The variable wins over the path passed in; the block above had to unset it to see that path
    // used.
    const ScopedVariable variable("LIVEX_SOFFICE", "/elsewhere/soffice");
    EXPECT_EQ(office::uno::DefaultOfficeSetup("/opt/office/soffice").soffice, "/elsewhere/soffice");
}

// Only the last extension counts, so a.b.xlsx is a workbook and a.xls.txt is not. A bare "xls" has
// no extension, capitals do not match, and .odt is a text document.
TEST(SpreadsheetFormatTest, NamesStandForTheirFormatsAsWrittenInSmallLetters) {
    EXPECT_EQ(office::SpreadsheetFormatOfName("/t/a.xls"), SpreadsheetFormat::Excel97);
    EXPECT_EQ(office::SpreadsheetFormatOfName("a.b.xlsx"), SpreadsheetFormat::Excel2007);
    EXPECT_EQ(office::SpreadsheetFormatOfName("a.ods"), SpreadsheetFormat::OpenDocument);
    for (const char* other : {"a.XLS", "a.txt", "xls", "a.xls.txt", "a.odt"})
        EXPECT_FALSE(office::SpreadsheetFormatOfName(other)) << other;
}

// Gives its tests one office for the whole run, since starting LibreOffice for every test would be
// slow. The reference does not own it, so a test must not end this office or later tests lose it.
class LibreOfficeTest : public ::testing::Test {
protected:
    office::uno::LibreOffice& office_ = officetest::Office();
};

// Numbers written from a template come back from the saved file in every format, the
// template's head is kept and the template itself is not written.
TEST_F(LibreOfficeTest, WorkbookFromTemplateSavedInEachFormatOpensWithTheSameCells) {
    const auto dir = officetest::ScratchDir("formats");
    const std::string templateBefore = Bytes(kTemplate);
    // The time is kept as well as the bytes: a rewrite with the same contents would not show in
    // the bytes.
    const auto templateTime = std::filesystem::last_write_time(kTemplate);
    // The column pair starts at B9. The value 0.1f widened to double is 0.10000000149011612, which
    // needs more than 15 digits and so shows the rounding of the XML formats; 0.0 and 1e-7 cover
    // zero and a small exponent.
    const std::vector<std::vector<double>> rows{
        {0, 0.0}, {10, double(0.1f)}, {20, 12345.678}, {25004, 1e-7}};
    const struct {
        SpreadsheetFormat format;
        const char* name;
    } cases[] = {{SpreadsheetFormat::Excel97, "t.xls"},
                 {SpreadsheetFormat::Excel2007, "t.xlsx"},
                 {SpreadsheetFormat::OpenDocument, "t.ods"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto book = office_.NewWorkbookFromTemplate(kTemplate);
        ASSERT_TRUE(book) << book.error().message;
        ASSERT_TRUE((*book)->SetNumbers({1, 9}, rows));
        ASSERT_TRUE((*book)->SaveAs(dir / c.name, c.format));
        // Closed before the file is opened again, so that the values read below come from what was
        // saved.
        ASSERT_TRUE((*book)->Close());

        auto opened = office_.OpenWorkbook(dir / c.name);
        ASSERT_TRUE(opened) << opened.error().message;
        // Five rows are read where four were written: rows 9 to 12 hold the numbers, and row 13
        // must come back empty.
        const auto values = (*opened)->Values({1, 9}, 5, 2);
        ASSERT_TRUE(values);
        // .xls holds the binary value; the XML formats hold 15 significant digits, which is
        // what a reader takes from a cell's text anyway.
        const double tolerance = c.format == SpreadsheetFormat::Excel97 ? 0.0 : 1e-14;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t column = 0; column < 2; ++column) {
                // The pointer is null if the cell came back as text or empty. The assertion has to
                // stay ahead of the comparison, which dereferences it.
                const double* value = std::get_if<double>(&(*values)[r][column]);
                ASSERT_NE(value, nullptr);
                // The bound is relative to the value: 12345.678 may differ by about 1.2e-10, while
                // 0.0 has a bound of zero and must match exactly. The rounded 0.1f is off by about
                // 1.2e-15 of its value, well inside 1e-14.
                EXPECT_NEAR(*value, rows[r][column], std::abs(rows[r][column]) * tolerance);
            }
        }
        EXPECT_EQ((*values)[4][0], CellValue());
        // Eight rows of three columns from A1, so [0][0] is A1 and [7][2] is C8, the two corners
        // of the head.
        const auto head = (*opened)->Values({0, 1}, 8, 3);
        ASSERT_TRUE(head);
        EXPECT_EQ((*head)[0][0], CellValue(std::string("Шапка")));
        EXPECT_EQ((*head)[7][2], CellValue(std::string("Объем, куб.м")));
    }
    // The format is the one asked for, whatever the name says.
    auto book = office_.NewWorkbookFromTemplate(kTemplate);
    ASSERT_TRUE(book);
    ASSERT_TRUE((*book)->SaveAs(dir / "t.txt", SpreadsheetFormat::Excel97));
    // These bytes open the compound file that holds an Excel 97 workbook. The two newer formats
    // are zip archives and would begin with PK.
    EXPECT_EQ(Bytes(dir / "t.txt").substr(0, 4), std::string("\xD0\xCF\x11\xE0", 4));

    EXPECT_EQ(Bytes(kTemplate), templateBefore);
    EXPECT_EQ(std::filesystem::last_write_time(kTemplate), templateTime);
    // Looks for leftovers after all the saves, the one under the .txt name included.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".livex-partial"), std::string::npos);
}

TEST_F(LibreOfficeTest, SaveWritesChangedCellsBackInTheFilesFormat) {
    const auto dir = officetest::ScratchDir("save");
    {
        // The inner block ends this workbook before the file is opened for writing, so the two do
        // not hold it at the same time.
        auto book = office_.NewWorkbookFromTemplate(kTemplate);
        ASSERT_TRUE(book);
        ASSERT_TRUE((*book)->SetNumbers({1, 9}, {{0, 1}}));
        ASSERT_TRUE((*book)->SaveAs(dir / "a.xls", SpreadsheetFormat::Excel97));
    }
    {
        // The mode has to be asked for: opening without it gives a read-only workbook, whose Save
        // is refused.
        auto book = office_.OpenWorkbook(dir / "a.xls", office::OpenMode::ReadWrite);
        ASSERT_TRUE(book);
        // C9 is the second number of the row written above, so the 1 there becomes 12.5.
        ASSERT_TRUE((*book)->SetNumber({2, 9}, 12.5));
        ASSERT_TRUE((*book)->Save());
        ASSERT_TRUE((*book)->Close());
    }
    // Nothing of the save or of the document's lock stays beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    auto again = office_.OpenWorkbook(dir / "a.xls");
    ASSERT_TRUE(again);
    const auto values = (*again)->Values({1, 9}, 1, 2);
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0][1], CellValue(12.5));
    EXPECT_EQ(Bytes(dir / "a.xls").substr(0, 4), std::string("\xD0\xCF\x11\xE0", 4));
}

// Read-only opening needs nothing beside the file, so a file in a folder closed to the user
// opens; such a workbook refuses to be saved and its file stays as it was.
TEST_F(LibreOfficeTest, AWorkbookOpenedReadOnlyNeedsNoLockAndIsNeverSaved) {
    const auto dir = officetest::ScratchDir("read-only");
    {
        auto book = office_.NewWorkbookFromTemplate(kTemplate);
        ASSERT_TRUE(book);
        ASSERT_TRUE((*book)->SetNumbers({1, 9}, {{0, 1}}));
        ASSERT_TRUE((*book)->SaveAs(dir / "a.ods", SpreadsheetFormat::OpenDocument));
    }
    const std::string before = Bytes(dir / "a.ods");
    // Without the write bit no file can be created in the folder by an ordinary user; the exec bit
    // stays, as the file could not be reached without it.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_exec);
    auto book = office_.OpenWorkbook(dir / "a.ods");
    ASSERT_TRUE(book) << book.error().message;
    std::vector<std::string> entries;
    // Listed while the workbook is still open, because a lock file would be gone again after
    // Close.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"a.ods"});
    const auto values = (*book)->Values({1, 9}, 1, 2);
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0][1], CellValue(1.0));
    // Changing the open workbook is allowed; the refusal comes from Save, and the bytes compared
    // at the end show that the change did not reach the file.
    ASSERT_TRUE((*book)->SetNumber({2, 9}, 5));
    const auto saved = (*book)->Save();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, rs::Text(rs::Id::WorkbookOpenedReadOnly));
    ASSERT_TRUE((*book)->Close());
    // The entries of a folder without the write bit could not be removed by its ordinary owner.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(Bytes(dir / "a.ods"), before);
}

TEST_F(LibreOfficeTest, SheetsAreListedAndAnyCanBeWorkedOn) {
    auto book = office_.OpenWorkbook(std::filesystem::path(LIVEX_TEST_DATA_DIR) / "workbooks" /
                                     "two-sheets.xlsx");
    ASSERT_TRUE(book) << book.error().message;
    const auto names = (*book)->SheetNames();
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"Первая", "Вторая"}));
    // This file opens on its second sheet, so code that needs a certain sheet must choose it and
    // not count on index 0.
    EXPECT_EQ((*book)->SheetName(), "Вторая");
    const auto second = (*book)->Values({0, 1}, 1, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)[0][1], CellValue(std::string("вторая")));
    // Sheets are numbered from 0. From here on Values reads the chosen sheet, as the different B1
    // shows.
    ASSERT_TRUE((*book)->UseSheet(0));
    EXPECT_EQ((*book)->SheetName(), "Первая");
    const auto first = (*book)->Values({0, 1}, 1, 2);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)[0], (std::vector<CellValue>{1.0, std::string("первая")}));
    // Two sheets give the indexes 0 and 1, so 2 is the first one past the end; both it and a
    // negative index are refused.
    EXPECT_FALSE((*book)->UseSheet(2));
    EXPECT_FALSE((*book)->UseSheet(-1));
}

// Workbooks and documents are saved by the rules of every whole-file save: a link is written
// through, a file made read-only, a FIFO or a folder is refused and kept, the permissions of
// a replaced file stay; the office's partial, lock and temporary files never land beside the
// target (so a stale lock there blocks nothing, and a name that fills the file-name limit
// saves).
TEST_F(LibreOfficeTest, SavesFollowTheWholeFileRulesAndLeaveNothingBeside) {
    namespace fs = std::filesystem;
    // The same table of targets is run for a workbook and for a text document, so the two ways of
    // saving cannot drift apart. A failure to open the template is returned as the save's own
    // error and shows up in the case that met it.
    const std::function<Result<>(const fs::path&)> savers[] = {
        [&](const fs::path& file) -> Result<> {
            auto book = office_.NewWorkbookFromTemplate(kTemplate);
            if (!book)
                return std::unexpected(book.error());
            return (*book)->SaveAs(file, SpreadsheetFormat::Excel2007);
        },
        [&](const fs::path& file) -> Result<> {
            auto document = office_.NewDocumentFromTemplate(kDocumentTemplate);
            if (!document)
                return std::unexpected(document.error());
            // The text document goes to the same .xlsx names, which works because the format comes
            // from the argument.
            return (*document)->SaveAs(file, office::DocumentFormat::Word2007);
        },
    };
    for (const auto& save : savers) {
        // Both folders have to be empty again for the second saver, since create_symlink throws
        // when the link is already there.
        const auto dir = officetest::ScratchDir("rules");
        const auto elsewhere = officetest::ScratchDir("rules-elsewhere");
        std::ofstream(elsewhere / "real.xlsx") << "old";
        fs::create_symlink(elsewhere / "real.xlsx", dir / "link.xlsx");
        // The link points to a file that does not exist yet; the save has to create it in the
        // other folder and keep the link.
        fs::create_symlink(elsewhere / "made.xlsx", dir / "dangling.xlsx");
        std::ofstream(dir / "kept.xlsx") << "old";
        fs::permissions(dir / "kept.xlsx", fs::perms::owner_read | fs::perms::group_read);
        // Opening a FIFO for writing blocks until somebody reads it, so a save that opened its
        // target before looking at its kind would hang here.
        ASSERT_EQ(::mkfifo((dir / "pipe.xlsx").c_str(), 0600), 0);
        fs::create_directory(dir / "folder.xlsx");
        std::ofstream(dir / "private.xlsx") << "old";
        fs::permissions(dir / "private.xlsx", fs::perms::owner_read | fs::perms::owner_write);
        // Empty lock files, as a save that failed on a full disk left them.
        for (const char* stale : {".~lock.new.xlsx#", ".~lock..new.xlsx.livex-partial#"})
            std::ofstream(dir / stale) << "";
        // 250 bytes, under the usual limit of 255 for a file name. Any addition breaks it: with
        // .livex-partial the name would have 264 bytes, and with the .~lock. and # of a lock file
        // 258.
        const std::string longName = std::string(245, 'n') + ".xlsx";
        std::set<std::string> expected;
        // Taken before the saves, so the old lock files count as expected too: they must neither
        // stop a save nor vanish. Just two names are new, as the other targets are in the folder
        // already.
        for (const auto& entry : fs::directory_iterator(dir))
            expected.insert(entry.path().filename().string());
        expected.insert({"new.xlsx", longName});

        const struct {
            // Points into longName for one case, so that string has to live as long as the table.
            const char* name;
            std::optional<std::string> refusal; // the message, or nothing for a save
        } cases[] = {
            {"new.xlsx", std::nullopt},
            {longName.c_str(), std::nullopt},
            {"link.xlsx", std::nullopt},
            {"dangling.xlsx", std::nullopt},
            {"private.xlsx", std::nullopt},
            {"kept.xlsx",
             (dir / "kept.xlsx").string() + ": " + std::generic_category().message(EACCES)},
            {"pipe.xlsx", rs::Format(rs::Id::NotARegularFile, {(dir / "pipe.xlsx").string()})},
            {"folder.xlsx", rs::Format(rs::Id::NotARegularFile, {(dir / "folder.xlsx").string()})},
        };
        for (const auto& c : cases) {
            // Shortened so that the long name does not flood the trace.
            SCOPED_TRACE(std::string(c.name).substr(0, 20));
            const auto saved = save(dir / c.name);
            if (c.refusal) {
                ASSERT_FALSE(saved);
                EXPECT_EQ(saved.error().message, *c.refusal);
            } else {
                ASSERT_TRUE(saved) << saved.error().message;
                // Resolving the path throws if a link still leads nowhere, so this also proves
                // that the dangling link's file was made. PK begins a zip archive, which both
                // formats are.
                EXPECT_EQ(Bytes(fs::canonical(dir / c.name)).substr(0, 2), "PK");
            }
        }
        EXPECT_TRUE(fs::is_symlink(dir / "link.xlsx"));
        EXPECT_TRUE(fs::is_symlink(dir / "dangling.xlsx"));
        EXPECT_EQ(Bytes(dir / "kept.xlsx"), "old");
        // The mode is compared as well as the contents: a refused save must not have loosened it
        // on the way.
        EXPECT_EQ(fs::status(dir / "kept.xlsx").permissions(),
                  fs::perms::owner_read | fs::perms::group_read);
        EXPECT_EQ(fs::status(dir / "private.xlsx").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(fs::is_fifo(dir / "pipe.xlsx"));
        std::set<std::string> entries;
        for (const auto& entry : fs::directory_iterator(dir))
            entries.insert(entry.path().filename().string());
        EXPECT_EQ(entries, expected);
        EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), {}), 2); // real, made
    }
}

// A failed write is told once in the interface language, by what the folder shows where the
// office's own words are only an error class; the office's words go to the log.
TEST(OfficeTroubleTest, FailuresAreToldByWhatHappened) {
    using office::uno::Classify;
    using office::uno::FolderState;
    using office::uno::Trouble;
    // The office reports an Access error for a full disk as well as for a closed folder, as the
    // cases below show, so the words cannot decide alone and the state of the folder has to.
    const std::string access = "SfxBaseModel::impl_store <file:///t/a.xlsx> failed: "
                               "0x507(Error Area:Io Class:Access Code:7)";
    const std::string general = "SfxBaseModel::impl_store failed: 0xc10(Error Area:Io "
                                "Class:General Code:16)";
    // The first value says whether the folder can be written to, the second how many bytes are
    // free: 1 GiB here, and 1000 bytes for a disk that counts as full.
    const FolderState open{true, 1u << 30};
    const FolderState full{true, 1000};
    const FolderState closed{false, 1u << 30};
    // Where the words are empty and the folder is open, the error number alone decides. A lost
    // connection is recognised even over a closed folder, so it goes before the folder's state. A
    // general error in an open folder with room has no better name than Other.
    const struct {
        std::string words;
        int error;
        FolderState folder;
        Trouble trouble;
    } cases[] = {
        {access, 0, full, Trouble::NoSpace},
        {general, 0, full, Trouble::NoSpace},
        {access, 0, closed, Trouble::NoPermission},
        {"", ENOSPC, open, Trouble::NoSpace},
        {"", EACCES, open, Trouble::NoPermission},
        {"", EROFS, open, Trouble::NoPermission},
        {"0x...(Error Area:Io Class:Locking Code:21)", 0, open, Trouble::InUse},
        {"Binary URP bridge disposed during call", 0, open, Trouble::NotAnswering},
        {"com.sun.star.lang.DisposedException", 0, closed, Trouble::NotAnswering},
        {general, 0, open, Trouble::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Classify(c.words, c.error, c.folder), c.trouble) << c.words << " " << c.error;

    // A folder that is not there: the system's reason is the log's, the message says it once.
    const auto dir = officetest::ScratchDir("trouble");
    // The words are empty and the folder is missing, so the error number is the one thing that
    // tells what happened.
    const auto refused = office::uno::WriteRefusal(dir / "missing", "", ENOENT);
    EXPECT_EQ(refused.error().message, rs::Text(rs::Id::OfficeWriteFailed));
    EXPECT_EQ(refused.error().reason, std::generic_category().message(ENOENT));
}

TEST_F(LibreOfficeTest, RowsBeyondTheSheetReadAsEmpty) {
    auto book = office_.OpenWorkbook(kTemplate);
    ASSERT_TRUE(book);
    // A sheet ends at row 1048576, so of the 20 rows asked for seven exist and 13 lie beyond. The
    // result must still have 20 rows, and index 19 stands for row 1048589.
    const auto values = (*book)->Values({1, 1048570}, 20, 2);
    ASSERT_TRUE(values) << values.error().message;
    ASSERT_EQ(values->size(), 20u);
    EXPECT_EQ((*values)[19][1], CellValue());
}

TEST_F(LibreOfficeTest, FilesItCannotUseAreRefusedWithTheReason) {
    const auto dir = officetest::ScratchDir("refused");
    std::ofstream(dir / "letter.txt") << "not a table\n";
    const auto missing = office_.OpenWorkbook(dir / "missing.xls");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("missing.xls"), std::string::npos);
    // This file exists and can be read, so the message has to name its kind as the reason and not
    // its absence.
    const auto text = office_.OpenWorkbook(dir / "letter.txt");
    ASSERT_FALSE(text);
    EXPECT_NE(text.error().message.find("not a spreadsheet"), std::string::npos);

    auto book = office_.NewWorkbookFromTemplate(kTemplate);
    ASSERT_TRUE(book);
    // A folder that cannot exist: its parent is a file.
    const auto saved = (*book)->SaveAs(dir / "letter.txt" / "t.xls", SpreadsheetFormat::Excel97);
    EXPECT_FALSE(saved);
    // The file that stands where a folder was needed must not be touched by the failed save.
    EXPECT_EQ(Bytes(dir / "letter.txt"), "not a table\n");
}

TEST_F(LibreOfficeTest, ASecondReachAttachesToTheRunningOffice) {
    ASSERT_TRUE(office_.StartedHere());
    // The clock starts after the fixture has the office running, so the time measured is that of
    // attaching.
    const auto started = std::chrono::steady_clock::now();
    // The same set-up leads to the same pipe, and the running office answers there. StartedHere is
    // then false, which tells this handle apart from the one that started the process.
    auto again = office::uno::ReachOffice(officetest::Setup());
    ASSERT_TRUE(again) << again.error().message;
    EXPECT_FALSE((*again)->StartedHere());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// The processes whose command line names `text` (an office's private profile).
std::vector<pid_t> ProcessesNaming(const std::string& text) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // /proc also holds entries that are not processes; those with only digits are process ids,
        // and stoi below relies on that.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // The arguments are separated by zero bytes, so the text has to lie within one of them. A
        // process that has ended reads as empty, even while its parent has not yet collected it,
        // and so no longer counts.
        if (Bytes(entry.path() / "cmdline").find(text) != std::string::npos)
            found.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return found;
}

// An office killed under the program: the save says the office is not answering and leaves
// nothing beside the target.
TEST(OfficeEndedTest, ASaveWithTheOfficeGoneSaysSoAndLeavesNothing) {
    officetest::Office(); // the UNO runtime of this process is up
    auto setup = officetest::Setup();
    // Appends to the last part of the path and does not go one folder down, so the new profile
    // lies beside the shared one. With its own pipe as well, this office is a separate process and
    // can be killed without harm to the other tests.
    setup.profileDir += "-ended";
    setup.pipeName += "-ended";
    auto office = office::uno::ReachOffice(setup);
    ASSERT_TRUE(office) << office.error().message;
    auto book = (*office)->NewWorkbookFromTemplate(kTemplate);
    ASSERT_TRUE(book);
    // Found by the profile because the program started may run the office as a further process;
    // all of them have to go.
    const auto processes = ProcessesNaming(setup.profileDir.string());
    ASSERT_FALSE(processes.empty());
    for (const pid_t pid : processes)
        ::kill(pid, SIGKILL);
    // The signal is only sent at once, the end comes later. Saving before that could still meet a
    // live office.
    while (!ProcessesNaming(setup.profileDir.string()).empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    const auto dir = officetest::ScratchDir("ended");
    const auto saved = (*book)->SaveAs(dir / "t.xlsx", SpreadsheetFormat::Excel2007);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, rs::Text(rs::Id::OfficeNotAnswering));
    // The message is for the user; the reason carries the details meant for the log and must not
    // be lost.
    EXPECT_FALSE(saved.error().reason.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 0);
}

TEST(OfficeMissingTest, IsRefusedAtOnceWithTheReason) {
    auto setup = officetest::Setup();
    setup.soffice = "/nonexistent/soffice";
    EXPECT_FALSE(office::uno::FindOffice(setup));
    const auto reached = office::uno::ReachOffice(setup);
    ASSERT_FALSE(reached);
    // The message has to name the path that was tried, as that is what the user can correct.
    EXPECT_NE(reached.error().message.find("/nonexistent/soffice"), std::string::npos);
}

TEST(OfficeMissingTest, AnOfficeThatNeverAnswersIsGivenUpAfterTheBound) {
    officetest::Office(); // the UNO runtime of this process is up
    const auto dir = officetest::ScratchDir("silent");
    // Empty files are enough here for FindOffice, asserted below, to take the folder for an
    // office, so the test gets as far as starting the program.
    for (const char* file : {"fundamentalrc", "types.rdb"})
        std::ofstream(dir / file) << "";
    // As the office's start script does, the program runs a process that runs the office.
    std::ofstream(dir / "soffice") << "#!/bin/sh\nsleep 20 &\necho $$ $! > \"$0.pid\"\nwait\n";
    std::filesystem::permissions(dir / "soffice", std::filesystem::perms::owner_all);
    auto setup = officetest::Setup();
    setup.soffice = dir / "soffice";
    // On the shared pipe name the running office would answer and the script would not be needed.
    setup.pipeName += "-silent";
    setup.startWait = std::chrono::milliseconds(1500);
    ASSERT_TRUE(office::uno::FindOffice(setup));

    const auto started = std::chrono::steady_clock::now();
    const auto reached = office::uno::ReachOffice(setup);
    ASSERT_FALSE(reached);
    EXPECT_NE(reached.error().message.find("did not answer"), std::string::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // The office started and given up on does not stay behind, nor what it started.
    pid_t pids[2] = {0, 0};
    std::ifstream(dir / "soffice.pid") >> pids[0] >> pids[1];
    for (const pid_t pid : pids) {
        ASSERT_GT(pid, 0);
        // Signal 0 delivers nothing and only asks whether the process exists. One that has ended
        // but was not collected still exists for this call, so the started program must be waited
        // for as well as killed.
        EXPECT_NE(::kill(pid, 0), 0) << pid;
        EXPECT_EQ(errno, ESRCH);
    }
}

} // namespace
