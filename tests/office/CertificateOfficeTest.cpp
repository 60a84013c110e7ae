// The certificate through a real LibreOffice: the built templates filled and saved, then the
// saved document opened again and read as text (exported to PDF, read with pdftotext).

#include "application/CertificateExport.h"
#include "core/NumberText.h"
#include "reports/Certificate.h"
#include "tests/common/OfficeFixture.h"
#include "tests/common/TestTables.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

const std::filesystem::path kTemplates = std::filesystem::path(LIVEX_BIN_DIR) / "tables";
const std::filesystem::path kFixtures = std::filesystem::path(LIVEX_TEST_DATA_DIR) / "certificates";

// Rows as generation writes them, one per millimetre.
CalibrationTable TableOf(int rows) {
    // The percent base equals the volume of the last row. With six decimals the step of 0.00123456
    // m³ is written as 0.001235, the figure the row check below looks for.
    TableHeader header;
    header.style = {'.', 6};
    header.percentBase = (rows - 1) * 0.00123456;
    std::vector<TablePoint> points;
    for (int level = 0; level < rows; ++level)
        points.push_back({double(level), level * 0.00123456});
    return TableOfPoints(points, header);
}

// The values are given by position, so they must follow the order of the members of
// CertificateFields. The 2001 row test expects them again in the document's text.
CertificateFields Cylinder() {
    return {
        "Горизонтальный цилиндр", "плоские", "2000", "6000", "", "1", "18.850", false, "1.0", '.'};
}

// The -layout option keeps the cells of a table row on one line, which the row count depends on.
// The text file is written next to the PDF under the same stem.
std::string PdfText(const std::filesystem::path& pdf) {
    const auto text = pdf.parent_path() / (pdf.stem().string() + ".txt");
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(text);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The saved document as the office reads it again: its pages and its text.
struct ReadBack {
    int pages = 0;
    std::string text;
};
// Opens the saved file, exports it and reads the export. The "-read" suffix keeps that export
// apart from a PDF the test itself saved: c.doc gives c-read.pdf. If the file does not open, the
// failure is recorded and zero pages with no text come back.
ReadBack ReadSaved(const std::filesystem::path& file) {
    auto document = officetest::Office().NewDocumentFromTemplate(file);
    EXPECT_TRUE(document) << document.error().message;
    if (!document)
        return {};
    const auto pdf = file.parent_path() / (file.stem().string() + "-read.pdf");
    EXPECT_TRUE((*document)->SaveAs(pdf, office::DocumentFormat::Pdf));
    const auto pages = (*document)->PageCount();
    return {pages ? *pages : 0, PdfText(pdf)};
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(CertificateOfficeTest, A2001RowCertificateHoldsEveryTextEveryRowAndWholeSheets) {
    const auto dir = officetest::ScratchDir("certificate-2001");
    auto document = officetest::Office().NewDocumentFromTemplate(kTemplates / "RU_template.dot");
    ASSERT_TRUE(document) << document.error().message;
    FileProgress quiet;
    const auto written = WriteCertificate(**document, Cylinder(), TableOf(2001), dir / "c.doc",
                                          office::DocumentFormat::Word97, quiet);
    ASSERT_TRUE(written) << written.error().message;
    // The document is closed before its file is opened again, so the checks below rest on what was
    // saved and not on the open document.
    ASSERT_TRUE((*document)->Close());

    const ReadBack saved = ReadSaved(dir / "c.doc");
    EXPECT_GT(saved.pages, 40);
    // A sheet holds four pages, so the total must be a multiple of 4: 41 pages of content would
    // have to end as 44.
    EXPECT_EQ(saved.pages % 4, 0);
    // pdftotext ends each page with a form feed, so their number must match the page count the
    // office reports.
    EXPECT_EQ(Count(saved.text, "\f"), saved.pages);
    for (const char* line :
         {"Тип резервуара: Горизонтальный цилиндр", "Днища: плоские", "H, мм: 2000", "L, мм: 6000",
          "Шаг градуировки, мм: 1", "Полный объем, куб.м: 18.850", "Угол наклона, град: 0",
          "Сообщающиеся сосуды, шт: 1",
          "Градуировочная таблица рассчитана по геометрическим размерам"})
        EXPECT_NE(saved.text.find(line), std::string::npos) << line;
    // Every row once, in order, and the headings on every page the table runs onto.
    std::istringstream lines(saved.text);
    // Counts the rows found and is also the next level expected, as levels run from 0 by 1 mm. A
    // lost, repeated or misplaced row breaks the comparison of levels.
    int rows = 0;
    // A table row is a line of exactly four cells whose third cell is the expected K. Other lines,
    // such as headings and the tank's data, are skipped. K is the difference from the row before,
    // 0.00123456, rounded to 0.001235.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream cells(line);
        std::string level, volume, k, percent, more;
        if (!(cells >> level >> volume >> k >> percent) || (cells >> more))
            continue;
        // The first row has no row below it: its K is 0.
        if (k != (rows == 0 ? "0.000000" : "0.001235"))
            continue;
        EXPECT_EQ(level, std::to_string(rows));
        // The point and six digits make 7 characters: "0.001235" has 8, with the point at index 1.
        EXPECT_EQ(volume.size() - volume.find('.'), 7u) << line; // six decimals
        ++rows;
    }
    EXPECT_EQ(rows, 2001);
    // Up to four pages may come without the column heading, which leaves room for pages that hold
    // no table rows.
    EXPECT_GE(Count(saved.text, "Уровень, мм"), saved.pages - 4);
}

TEST(CertificateOfficeTest, ACustomerTableWithoutATypeKeepsTheTemplatesTypeLinesAsTheyAre) {
    const auto dir = officetest::ScratchDir("certificate-customer");
    auto document = officetest::Office().NewDocumentFromTemplate(kTemplates / "RU_template.dot");
    ASSERT_TRUE(document) << document.error().message;
    // Starts from the full cylinder and removes the type, the bottoms and the shell length, so
    // each missing value has its own line to check below.
    CertificateFields fields = Cylinder();
    fields.shapeText.reset();
    fields.bottomText.reset();
    fields.shellLength.clear();
    fields.providedByCustomer = true;
    FileProgress quiet;
    ASSERT_TRUE(WriteCertificate(**document, fields, TableOf(3), dir / "c.pdf",
                                 office::DocumentFormat::Pdf, quiet));
    // This certificate is saved as PDF directly, so its text is read without opening it in the
    // office again.
    const std::string text = PdfText(dir / "c.pdf");
    EXPECT_NE(text.find("Градуировочная таблица предоставлена заказчиком оборудования."),
              std::string::npos);
    // The line break right after the colon shows that nothing was written behind the label.
    EXPECT_NE(text.find("Тип резервуара:\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Днища:\n"), std::string::npos);
    EXPECT_NE(text.find("Длина обечайки L, мм:\n"), std::string::npos); // one space, trimmed
}

// Three pages need one more to fill the sheet, while four must stay four and not gain another
// sheet. The count is checked in the open document and again in the saved file, since saving to
// another format could change the page breaks.
TEST(CertificateOfficeTest, TemplatesOfThreeAndFourPagesBothEndWithFour) {
    for (const char* fixture : {"three-pages.fodt", "four-pages.fodt"}) {
        auto document = officetest::Office().NewDocumentFromTemplate(kFixtures / fixture);
        ASSERT_TRUE(document) << document.error().message;
        FileProgress quiet;
        const auto dir = officetest::ScratchDir(fixture);
        ASSERT_TRUE(WriteCertificate(**document, Cylinder(), TableOf(3), dir / "c.docx",
                                     office::DocumentFormat::Word2007, quiet));
        EXPECT_EQ((*document)->PageCount(), 4) << fixture;
        EXPECT_EQ(ReadSaved(dir / "c.docx").pages, 4) << fixture;
    }
}

TEST(CertificateOfficeTest, AMissingBookmarkIsRefusedWithItsNameAndTheOldFileStays) {
    const auto dir = officetest::ScratchDir("certificate-no-bookmark");
    const auto file = dir / "c.doc";
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before the export is tried.
    std::ofstream(file) << "old";
    // A workbook template is no certificate template: it is refused as not a text document;
    // a text document without the bookmarks is refused at the first one.
    EXPECT_FALSE(officetest::Office().NewDocumentFromTemplate(
        std::filesystem::path(LIVEX_TEST_DATA_DIR) / "workbooks" / "sheet-head.fods"));
    auto document = officetest::Office().NewDocumentFromTemplate(kFixtures / "no-bookmarks.fodt");
    ASSERT_TRUE(document) << document.error().message;
    FileProgress quiet;
    const auto written = WriteCertificate(**document, Cylinder(), TableOf(3), file,
                                          office::DocumentFormat::Word97, quiet);
    ASSERT_FALSE(written);
    // The reason has to name the bookmark, so that whoever edits the template knows what to
    // restore.
    EXPECT_EQ(written.error().reason, "the document has no bookmark TAB_INFO");
    std::ifstream in(file);
    std::string content;
    in >> content;
    // The refused export must not have touched the target: a file created or emptied before the
    // bookmarks were checked would no longer hold "old".
    EXPECT_EQ(content, "old");
}

TEST(CertificateOfficeTest, BeginRefusesAMissingOfficeAndAMissingTemplate) {
    officetest::Office(); // running already: the refused export does not end it
    // Only the program path is changed and the template is a good one, so the first refusal can
    // only come from the office.
    office::uno::OfficeSetup noOffice = officetest::Setup();
    noOffice.soffice = "/nonexistent/soffice";
    const auto unreached = CertificateExport::Begin(noOffice, kTemplates / "RU_template.dot");
    ASSERT_FALSE(unreached);
    EXPECT_EQ(unreached.error().message, "Невозможно открыть Microsoft Office Word.");

    // Here the office is reachable and the template is missing. The message must differ from the
    // one above, so that the user can tell the two causes apart.
    const auto unopened = CertificateExport::Begin(officetest::Setup(), kTemplates / "XX.dot");
    ASSERT_FALSE(unopened);
    EXPECT_EQ(unopened.error().message, "Ошибка открытия документа Microsoft Office Word.");
}

} // namespace
