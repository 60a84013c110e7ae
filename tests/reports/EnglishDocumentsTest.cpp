// The English documents as the shipped language file and templates make them: one notation for
// cubic metres, the words the window uses, whole sentences, and the report's fixed widths.

#include "ancillary/LanguageFiles.h"
#include "core/Rs.h"
#include "reports/Certificate.h"
#include "reports/ReportLayout.h"
#include "tests/common/TestTables.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string_view>

namespace {

// The path comes from a build macro and not from the working directory, so the tests can be
// started from anywhere.
const std::filesystem::path kTemplates =
    std::filesystem::path(LIVEX_SOURCE_DIR) / "tools/templates";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so a caller that looks for absent words must first check that the text is
// not empty.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Characters of a UTF-8 text.
std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    // In UTF-8 every byte after the first of a character has the form 10xxxxxx, so counting the
    // other bytes counts characters. "m³" is three bytes and gives 2.
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Every text of this test program in English, as the program shows them with LANGUAGE=EN.
class EnglishDocuments : public testing::Test {
protected:
    // The texts are shared by the whole test program, so the destructor puts them back. Without
    // that, tests run later that expect the Russian texts would meet English ones.
    EnglishDocuments() { ApplyResourceStringsOf(LIVEX_SOURCE_DATA_DIR, "EN"); }
    ~EnglishDocuments() override { rs::ResetTexts(); }

    static CalibrationTable Table() {
        return TableOfSteps(3, 10, [](int i) { return i; });
    }

    // The result keeps a pointer to the table, so the caller's table must outlive it. The tests
    // hold theirs in a local variable for that reason.
    static ReportInputs Inputs(const CalibrationTable& table) {
        ReportInputs inputs;
        inputs.details = {"Tank Farm Ltd", "UZK-400", "1234", false};
        inputs.tank = {
            "Horizontal, flat ends", "2000", "6000", "150", "18.85", "horizontal", "flat"};
        inputs.table = &table;
        return inputs;
    }
};

} // namespace

TEST_F(EnglishDocuments, TheReportWritesCubicMetresAsMCubedAndKeepsItsWidths) {
    const CalibrationTable table = Table();
    const ReportPage title = TitlePage(Inputs(table), 66);
    const ReportPage page = TablePage(Inputs(table), 20, 1);
    for (const ReportPage* report : {&title, &page}) {
        for (const ReportLine& line : report->lines) {
            EXPECT_EQ(line.text.find("cu.m"), std::string::npos) << line.text;
            // The title page's banners, frame and signature line and every line of the table
            // run across the whole page.
            const bool ruled =
                report == &page ? line.number >= 1
                                : (line.number >= 9 && line.number <= 14) || line.number == 24 ||
                                      (line.number >= 40 && line.number <= 43) || line.number == 65;
            if (ruled) {
                // Characters are counted, not bytes. The heading line of the table has two "³" and
                // so takes 82 bytes for its 80 characters.
                EXPECT_EQ(Length(line.text), 80u) << line.number << ": " << line.text;
            }
        }
    }
    // A number the page does not have gives an empty string, so a missing line fails the
    // comparison.
    const auto line = [](const ReportPage& report, int number) {
        for (const ReportLine& l : report.lines)
            if (l.number == number)
                return l.text;
        return std::string();
    };
    EXPECT_EQ(line(title, 28), "TANK VOLUME: 18.85 m³");
    // Each half is 40 characters: columns of 12, 14 and 10 between four bars. A translated heading
    // has to be padded to these widths.
    EXPECT_EQ(line(page, 3),
              "|     mm     |      m³      |    %     ||     mm     |      m³      |    %     |");
}

TEST_F(EnglishDocuments, TheCertificatesSentencesAreWholeAndItsColumnsSayMCubed) {
    // The template leads in with "The calibration table", and the origin carries the verb.
    const std::string lead = "The calibration table";
    // The lead must stand directly before a space and the TAB_INFO bookmark, because the sentences
    // below are joined in just that way. A change to the template's wording needs the same change
    // in lead.
    EXPECT_NE(ReadAll(kTemplates / "EN_template.fodt")
                  .find(">" + lead + "<text:s/><text:bookmark text:name=\"TAB_INFO\"/>"),
              std::string::npos);
    const struct {
        bool providedByCustomer;
        std::string sentence;
    } cases[] = {
        {true, "The calibration table was provided by the customer of the equipment."},
        {false, "The calibration table was calculated from the tank's geometric dimensions with "
                "the \"Livex\" program, version 1.0, without regard to dents, internal "
                "structures, technological recesses, the depth of the manhole and other features "
                "that affect the tank's capacity."},
    };
    for (const auto& c : cases) {
        CertificateFields fields;
        fields.providedByCustomer = c.providedByCustomer;
        fields.programVersion = "1.0";
        const auto bookmarks = CertificateBookmarks(fields, {});
        ASSERT_FALSE(bookmarks.empty());
        EXPECT_EQ(bookmarks[0].bookmark, "TAB_INFO");
        // Joining both parts catches a verb that is missing or doubled, which neither part shows
        // alone.
        EXPECT_EQ(lead + " " + bookmarks[0].text, c.sentence);
    }
    EXPECT_EQ(CertificateTable(Table()).headings,
              (std::vector<std::string>{"Level, mm", "Volume, m³", "K, m³/mm", "%"}));
}

// Needs no fixture, since it reads the files themselves and not the texts in use.
TEST(EnglishTexts, OneNotationForCubicMetresAndTheWindowsWordForTheEnds) {
    const std::filesystem::path language =
        std::filesystem::path(LIVEX_SOURCE_DATA_DIR) / "localization/EN/EN_table.lng";
    // These are plain substrings, matched with case. The space before "m3" limits the search to a
    // unit standing after a space.
    const struct {
        std::filesystem::path file;
        std::vector<std::string> absent;
    } cases[] = {
        {language, {"cu.m", "cu. m", " m3", "Bottom length", "Bottoms"}},
        {kTemplates / "EN_template.fodt", {"cu.m", " m3", "Bottom length", "Bottoms"}},
        {kTemplates / "EN_template.fods", {"cu.m", " m3"}},
    };
    for (const auto& c : cases) {
        const std::string text = ReadAll(c.file);
        // An unreadable file would otherwise pass, as no word is found in an empty text.
        ASSERT_FALSE(text.empty()) << c.file;
        for (const std::string& word : c.absent)
            EXPECT_EQ(text.find(word), std::string::npos) << c.file << ": " << word;
    }
    const std::string certificate = ReadAll(kTemplates / "EN_template.fodt");
    // The angle brackets tie each label to the whole text of its element, so a longer label that
    // merely contains these words does not count.
    for (const char* label : {">Ends:<", ">End length L1, mm:<", ">Full volume, m³:<"})
        EXPECT_NE(certificate.find(label), std::string::npos) << label;
}
