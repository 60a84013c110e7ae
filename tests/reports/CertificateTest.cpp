// The certificate's filling against a recording document: which bookmarks get which texts in
// which order, the page padding, and what a failure of the office leaves.

#include "reports/Certificate.h"

#include "tests/common/TestTables.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Plays the office document in memory. Insertions, breaks and saves that succeed are appended to
// calls in the order they arrive, so a test can compare order and content at once. A refused
// insertion or save leaves no entry, because the check comes before the push_back. HasBookmark,
// PageCount and Close are not recorded, so a test's expected list holds only the steps that change
// or write the document.
class RecordingDocument final : public office::TextDocument {
public:
    std::vector<std::string> calls;
    // HasBookmark and InsertAtBookmark go by this set, while table and page break calls do not
    // look at it. T_TILT, T_VESSELS and T_NOTES are left out by default, so tests that do not add
    // them also cover a template without them.
    std::set<std::string> bookmarks = {"TAB_INFO", "T_TYPE", "T_DN",  "T_H",   "T_L",
                                       "T_HD",     "T_STEP", "T_VOL", "FIRST", "END"};
    // A document of one page needs three breaks to reach four. Tests that compare the calls entry
    // by entry set 4 instead, so that no break entries come between the table and the save.
    int pages = 1;
    int pagesPerBreak = 1; // 0: a break adds no page
    bool saveFails = false;
    office::TextTable table;

    Result<bool> HasBookmark(const std::string& bookmark) override {
        return bookmarks.contains(bookmark);
    }
    Result<> InsertAtBookmark(const std::string& bookmark, const std::string& text) override {
        if (!bookmarks.contains(bookmark))
            return Refuse("the document has no bookmark " + bookmark);
        calls.push_back(bookmark + "=" + text);
        return {};
    }
    Result<> InsertTableAtBookmark(const std::string& bookmark,
                                   const office::TextTable& inserted) override {
        // Only the place goes into calls; the contents are kept in table, where headings and rows
        // can be checked apart from the order.
        calls.push_back("table at " + bookmark);
        table = inserted;
        return {};
    }
    Result<int> PageCount() override { return pages; }
    Result<> InsertPageBreakAtBookmark(const std::string& bookmark) override {
        calls.push_back("break at " + bookmark);
        // The next PageCount sees the effect of the break, which is what lets the padding finish.
        // With pagesPerBreak 0 the count stands still.
        pages += pagesPerBreak;
        return {};
    }
    Result<> SaveAs(const std::filesystem::path& file, office::DocumentFormat) override {
        if (saveFails)
            return Refuse("disk full");
        calls.push_back("save " + file.string());
        return {};
    }
    Result<> Close() override { return {}; }
};

// Keeps what the writer tells the progress window, so that a test can check it is hidden again
// both after success and after a refusal.
class RecordingProgress final : public FileProgress {
public:
    // Starting at -1 tells "Show was never called" apart from a real maximum of 0.
    int maximum = -1;
    int last = -1;
    bool hidden = false;
    void Show(const std::string&, int max) override { maximum = max; }
    void SetPosition(int position) override { last = position; }
    void Hide() override { hidden = true; }
};

CertificateFields Cylinder() {
    CertificateFields fields;
    fields.shapeText = "горизонтальный";
    fields.bottomText = "плоские";
    fields.height = "2000";
    fields.shellLength = "6000";
    // Left empty on purpose: the bookmark T_HD must still be filled, with a single space.
    fields.headLength = "";
    fields.step = "10";
    fields.fullVolume = "18,850";
    fields.programVersion = "1.0";
    return fields;
}

// Two points give one full step of 10 mm. The percentage column is worked out against percentBase,
// so changing 18.85 or the second volume changes the expected row texts.
CalibrationTable TwoRows() {
    TableHeader header;
    header.percentBase = 18.85;
    return TableOfPoints({{0, 0}, {10, 0.011297}}, header);
}

TEST(CertificateTest, FillsTheBookmarksInOrderThenTheTableThenSaves) {
    RecordingDocument document;
    document.pages = 4;
    RecordingProgress progress;
    ASSERT_TRUE(WriteCertificate(document, Cylinder(), TwoRows(), "c.doc",
                                 office::DocumentFormat::Word97, progress));
    const std::vector<std::string> expected = {
        "TAB_INFO=" + rs::Format(rs::Id::OriginComputed, {std::string("1.0")}),
        "T_TYPE=горизонтальный",
        "T_DN=плоские",
        "T_H=2000",
        "T_L=6000",
        "T_HD= ", // an empty field is one space
        "T_STEP=10",
        "T_VOL=18,850",
        "table at FIRST",
        "save c.doc"};
    // Comparing the whole list also proves that nothing else was inserted and that saving comes
    // last.
    EXPECT_EQ(document.calls, expected);
    EXPECT_EQ(document.table.headings,
              (std::vector<std::string>{"Уровень, мм", "Объем, куб.м", "К, куб.м/мм", "%"}));
    ASSERT_EQ(document.table.rows.size(), 2u);
    // The volume rises by 0.011297 over 10 mm, which is 0.0011297 per mm and is written with six
    // decimals as 0,001130. The share is 100 × 0.011297 / 18.85 = 0.0599, written with one decimal
    // as 0,1.
    EXPECT_EQ(document.table.rows[1],
              (std::vector<std::string>{"10", "0,011297", "0,001130", "0,1"}));
    EXPECT_EQ(progress.maximum, 12);
    EXPECT_TRUE(progress.hidden);
}

TEST(CertificateTest, ATableWithoutATypeLeavesTheTypeBookmarksAndTheCustomerSentenceIsChosen) {
    CertificateFields fields = Cylinder();
    // An unset field differs from an empty one: unset drops its bookmark from the list, while an
    // empty string keeps the bookmark and writes one space.
    fields.shapeText.reset();
    fields.bottomText.reset();
    fields.providedByCustomer = true;
    const auto bookmarks = CertificateBookmarks(fields, {});
    // Six of the eight bookmarks of a typed table remain, and T_TILT, T_VESSELS and T_NOTES make
    // nine. The list names these three without knowing the template, since no document is passed
    // here.
    ASSERT_EQ(bookmarks.size(), 9u);
    EXPECT_EQ(bookmarks[0].bookmark, "TAB_INFO");
    // The customer's sentence wins although programVersion is still set to 1.0.
    EXPECT_EQ(bookmarks[0].text, "предоставлена заказчиком оборудования.");
    EXPECT_EQ(bookmarks[1].bookmark, "T_H");
}

// A template with the bookmarks for the other inputs gets them: the tilt and the vessel count
// of a computed table with its notes, or where a loaded table came from. The template of the
// test above lacks them and still makes its certificate.
TEST(CertificateTest, TheOtherInputsOfTheTableGoWhereTheTemplateHasTheirBookmarks) {
    TableOrigin computed;
    computed.tiltDeg = 0.5;
    computed.vesselCount = 2;
    computed.exactMethod = true;
    computed.correctedByMeasurements = true;
    // Only the computed origin gives a tilt and a vessel count. For a table from a file or a gauge
    // both bookmarks get one space, and the notes say where it came from.
    TableOrigin opened{TableOrigin::Source::TextFile, "tank.txt"};
    TableOrigin read{TableOrigin::Source::Gauge, {}, 7};
    const struct {
        TableOrigin origin;
        std::vector<std::string> calls;
    } cases[] = {
        {computed,
         {"T_TILT=0,5", "T_VESSELS=2",
          "T_NOTES=Метод расчета: точные формулы; Объемы исправлены по результатам измерений"}},
        {opened, {"T_TILT= ", "T_VESSELS= ", "T_NOTES=Таблица загружена из файла tank.txt"}},
        {read, {"T_TILT= ", "T_VESSELS= ", "T_NOTES=Таблица считана из датчика ОРИН, адрес 7"}},
    };
    for (const auto& c : cases) {
        RecordingDocument document;
        document.pages = 4;
        document.bookmarks.insert({"T_TILT", "T_VESSELS", "T_NOTES"});
        CalibrationTable table = TwoRows();
        table.SetOrigin(c.origin);
        CertificateFields fields = Cylinder();
        // The tilt is held as the number 0.5. Setting the separator here keeps the expected 0,5
        // from resting on the field's default.
        fields.decimalSeparator = ',';
        FileProgress quiet;
        ASSERT_TRUE(WriteCertificate(document, fields, table, "c.doc",
                                     office::DocumentFormat::Word97, quiet));
        // Entries 0 to 7 are the eight bookmarks every Cylinder certificate fills, and 8 to 10 are
        // the three added above. The ASSERT_TRUE before it matters: after an early refusal calls
        // could be shorter and this range would run past its end.
        const std::vector<std::string> filled(document.calls.begin() + 8,
                                              document.calls.begin() + 11);
        EXPECT_EQ(filled, c.calls);
    }
}

TEST(CertificateTest, TheSentenceOfAComputedTableNamesTheProgramsVersion) {
    const std::string lead = "рассчитана по геометрическим размерам резервуара с помощью "
                             "программы \"Ливекс\" версии ";
    const std::string rest = ". Без учета вмятин, внутренних конструкций, технологических "
                             "углублений, глубины заложения горловины и других особенностей, "
                             "влияющих на вместимость резервуара.";
    // Versions of two and three parts, with one and two digits, show that the text is put in
    // unchanged between the fixed lead and rest.
    for (const std::string version : {"1.0", "1.0.1", "12.3.45"}) {
        CertificateFields fields = Cylinder();
        fields.programVersion = version;
        RecordingDocument document;
        FileProgress quiet;
        ASSERT_TRUE(WriteCertificate(document, fields, TwoRows(), "c.doc",
                                     office::DocumentFormat::Word97, quiet));
        EXPECT_EQ(document.calls.front(), "TAB_INFO=" + lead + version + rest) << version;
    }
}

TEST(CertificateTest, PageBreaksAtEndUntilTheCountIsAMultipleOfFour) {
    const struct {
        int pages;
        // The breaks needed are (4 - pages % 4) % 4: 5 pages give 4 - 1 = 3 and end at 8, while 8
        // pages give 0 and stay as they are.
        int breaks;
    } cases[] = {{1, 3}, {3, 1}, {4, 0}, {5, 3}, {8, 0}};
    for (const auto& c : cases) {
        RecordingDocument document;
        document.pages = c.pages;
        FileProgress quiet;
        ASSERT_TRUE(WriteCertificate(document, Cylinder(), TwoRows(), "c.doc",
                                     office::DocumentFormat::Word97, quiet));
        EXPECT_EQ(std::count(document.calls.begin(), document.calls.end(), "break at END"),
                  c.breaks)
            << c.pages << " pages";
        EXPECT_EQ(document.pages % 4, 0);
    }
}

TEST(CertificateTest, FailuresAreRefusedWithTheReasonAndNothingIsSaved) {
    {
        // A break that adds no page would loop for ever.
        RecordingDocument document;
        // Two pages would need two breaks. The single recorded break further down shows that the
        // count is checked again after the first one and the writing stops there.
        document.pages = 2;
        document.pagesPerBreak = 0;
        RecordingProgress progress;
        const auto written = WriteCertificate(document, Cylinder(), TwoRows(), "c.doc",
                                              office::DocumentFormat::Word97, progress);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().id, rs::Id::CertificateNotSaved);
        EXPECT_NE(written.error().message.find("adds no page"), std::string::npos);
        EXPECT_EQ(std::count(document.calls.begin(), document.calls.end(), "break at END"), 1);
        // The progress window must go away on a refusal too, or it would stay on the screen.
        EXPECT_TRUE(progress.hidden);
    }
    {
        RecordingDocument document;
        // Unlike T_TILT, this bookmark is required: when it is missing the certificate is refused,
        // not written without it.
        document.bookmarks.erase("T_STEP");
        FileProgress quiet;
        const auto written = WriteCertificate(document, Cylinder(), TwoRows(), "c.doc",
                                              office::DocumentFormat::Word97, quiet);
        ASSERT_FALSE(written);
        EXPECT_EQ(
            written.error().message,
            rs::Format(rs::Id::CertificateNotSaved,
                       {std::string("c.doc"), std::string("the document has no bookmark T_STEP")}));
        // T_HD comes just before T_STEP, so its being the last entry shows that no table, break or
        // save followed the refusal.
        EXPECT_EQ(document.calls.back(), "T_HD= ");
    }
    {
        RecordingDocument document;
        document.saveFails = true;
        FileProgress quiet;
        const auto written = WriteCertificate(document, Cylinder(), TwoRows(), "c.doc",
                                              office::DocumentFormat::Word97, quiet);
        ASSERT_FALSE(written);
        // The reason is the document's own text, unchanged. The message, as the case above shows,
        // wraps such a reason together with the file name.
        EXPECT_EQ(written.error().reason, "disk full");
    }
}

} // namespace
