/*
 * Checks how a calibration table becomes pages of numbered text lines: a title page first, then
 * table pages with two columns of rows side by side. The helpers build a table and the inputs that
 * point to it, then look lines up by number, so a test can state the text of a line wherever it
 * stands in the page's list. Most expectations are whole strings, because padding and column
 * positions are part of the layout.
 */
#include "reports/ReportLayout.h"

#include "reports/PrintRow.h"
#include "tests/common/TestTables.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

const std::string kEmptyHalf = "|            |              |          |";
// Puts the sheet number at the right edge of the 80 columns: 55 + 5 for "Лист " + 8 for the page +
// 4 for " из " + 8 for the page count = 80.
const std::string kSheetIndent(55, ' ');

// Characters of a UTF-8 text.
std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the first byte of each is
    // counted: "м³" has four bytes and counts as 2. Using size() would make Cyrillic lines look
    // too wide.
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// A table of `rows` points, `stepMm` apart, whose volume grows by 1 m³ a point.
CalibrationTable Table(int rows, std::int32_t stepMm = 10) {
    // Row i stands at level i × stepMm and holds i m³, so a printed cell tells which row it came
    // from: at 10 mm, row 24 reads 240 and 24.000.
    return TableOfSteps(rows, static_cast<float>(stepMm), [](int i) { return i; });
}

// The inputs keep the address of the table, not a copy, so the table must outlive them. This is
// why the tests hold it in a variable.
ReportInputs Inputs(const CalibrationTable& table) {
    ReportInputs inputs;
    inputs.details = {"ООО Ромашка", "УЗК-400", "1234", false};
    // The order is type, height or diameter, length, head height, volume, shape and shape of the
    // heads. The numbers are ready-made text, so 18,85 keeps its comma on the title page while the
    // rows use a dot.
    inputs.tank = {
        "Цилиндр с плоскими днищами", "2000", "6000", "150", "18,85", "цилиндрическая", "плоские"};
    inputs.table = &table;
    return inputs;
}

// A line's number is not its index: numbers start at -2 on table pages and have gaps where nothing
// is drawn. The pointer leads into the page and is valid only while the page lives.
const ReportLine* Find(const ReportPage& page, int number) {
    for (const ReportLine& line : page.lines)
        if (line.number == number)
            return &line;
    return nullptr;
}

// The text of a line; a line that is not drawn reads as empty.
std::string Text(const ReportPage& page, int number) {
    const ReportLine* line = Find(page, number);
    return line ? line->text : std::string();
}

// Both numbers come in already padded to eight characters, such as "   12   ".
std::string Sheet(const char* page, const char* pages) {
    return kSheetIndent + "Лист " + page + " из " + pages;
}

} // namespace

TEST(ReportLayout, TablePagesHoldTwoColumnsOfLinesLessFiveRows) {
    // A page holds 2 × (L - 5) rows, and a page that is begun counts in full: with L = 60 that is
    // 110 rows, so 110 rows take one page and 111 take two. No rows at all still give one page.
    const struct {
        int rows;
        int linesPerPage;
        int pages;
    } cases[] = {
        {0, 60, 1},       {1, 60, 1},  {109, 60, 1}, {110, 60, 1}, {111, 60, 2},
        {25005, 60, 228}, {24, 6, 12}, {25, 6, 13},  {30, 20, 1},  {31, 20, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TablePageCount(c.rows, c.linesPerPage), c.pages) << c.rows;
        // With 0 rows only the page count is checked; the one-row table built then is not laid
        // out.
        const CalibrationTable table = Table(c.rows > 0 ? c.rows : 1);
        if (c.rows > 0) { // the title page comes first and is not counted
            EXPECT_EQ(LayOutReport(Inputs(table), c.linesPerPage).size(),
                      static_cast<std::size_t>(c.pages) + 1);
        }
    }
}

TEST(ReportLayout, ShortTableFillsOnePageWithEmptyHalvesBelowItsLastRow) {
    // 20 lines a page: 15 rows a column; 25 rows leave the last 5 cells of the right column.
    const CalibrationTable table = Table(25);
    const std::vector<ReportPage> report = LayOutReport(Inputs(table), 20);
    ASSERT_EQ(report.size(), 2u);
    const ReportPage& page = report[1];

    EXPECT_EQ(Text(page, -2), Sheet("    1   ", "    1   "));
    EXPECT_EQ(Length(Text(page, -2)), 55u + 5 + 8 + 4 + 8);
    EXPECT_EQ(Text(page, -1), "УЗК-400  ЗАВ.№№ 1234");
    // This line is blank but still drawn, since its underline forms the top rule of the table.
    EXPECT_EQ(Text(page, 1), std::string(80, ' '));
    EXPECT_EQ(Text(page, 2),
              "|  Уровень,  |    Объём,    | Процент, ||  Уровень,  |    Объём,    | Процент, |");
    EXPECT_EQ(Text(page, 3),
              "|     мм     |    куб.м     |    %     ||     мм     |    куб.м     |    %     |");
    EXPECT_EQ(Find(page, 0), nullptr);
    EXPECT_EQ(Find(page, 19), nullptr);

    // Rows 0 … 14 on the left, 15 … 24 on the right, then empty halves to line L − 2.
    EXPECT_EQ(Text(page, 4), FormatPrintRow(0, table, '.') + FormatPrintRow(15, table, '.'));
    EXPECT_EQ(Text(page, 4).substr(0, 14), "|       0    |");
    // Table rows are ASCII, so byte offsets are columns: the right half starts at 40 and its
    // volume cell at 40 + 14 = 54.
    EXPECT_EQ(Text(page, 4).substr(40, 14), "|     150    |");
    EXPECT_EQ(Text(page, 13).substr(40, 14), "|     240    |");
    EXPECT_EQ(Text(page, 13).substr(54, 14), "     24.000   ");
    for (int line = 14; line <= 18; ++line) {
        EXPECT_EQ(Text(page, line).substr(40), kEmptyHalf) << line;
        EXPECT_NE(Text(page, line).substr(0, 40), kEmptyHalf) << line;
    }
    EXPECT_EQ(Text(page, 18).substr(0, 14), "|     140    |");
}

TEST(ReportLayout, TablePageStylesRuleEveryRow) {
    const CalibrationTable table = Table(40);
    const ReportPage page = TablePage(Inputs(table), 20, 1);
    // Five lines stand above the rows, numbered -2, -1, 1, 2 and 3; the 15 rows of a column
    // follow.
    ASSERT_EQ(page.lines.size(), 5u + 15u);
    for (const ReportLine& line : page.lines) {
        EXPECT_FALSE(line.bold) << line.number;
        const bool ruled = line.number == 1 || line.number >= 3;
        EXPECT_EQ(line.underlined, ruled) << line.number;
        if (line.number >= 1) {
            EXPECT_EQ(Length(line.text), 80u) << line.number;
        }
    }
}

TEST(ReportLayout, LaterPagesContinueTheColumnsAndNumberTheSheets) {
    // 20 lines a page: 30 rows a page, 100 rows on 4 pages.
    const CalibrationTable table = Table(100);
    // Two pages of 30 rows come before this one, so its left column starts at row 60 (600 mm), its
    // right one at row 75 (750 mm), and it ends with row 89 (890 mm).
    const ReportPage third = TablePage(Inputs(table), 20, 3);
    EXPECT_EQ(Text(third, -2), Sheet("    3   ", "    4   "));
    EXPECT_EQ(Text(third, 4).substr(0, 14), "|     600    |");
    EXPECT_EQ(Text(third, 4).substr(40, 14), "|     750    |");
    EXPECT_EQ(Text(third, 18).substr(40, 14), "|     890    |");

    // Six lines a page: one row a column, two a page; 24 rows give 12 pages.
    const CalibrationTable longTable = Table(24, 5);
    const std::vector<ReportPage> report = LayOutReport(Inputs(longTable), 6);
    ASSERT_EQ(report.size(), 13u);
    // The title page has index 0, so the index of a table page equals its sheet number.
    EXPECT_EQ(Text(report[9], -2), Sheet("    9   ", "   12   "));
    EXPECT_EQ(Text(report[12], -2), Sheet("   12   ", "   12   "));
    EXPECT_EQ(Text(report[12], 4),
              FormatPrintRow(22, longTable, '.') + FormatPrintRow(23, longTable, '.'));
    EXPECT_EQ(report[12].lines.back().number, 4);
}

TEST(ReportLayout, RowsUseTheGivenDecimalSeparator) {
    const CalibrationTable table = Table(3);
    ReportInputs inputs = Inputs(table);
    inputs.decimalSeparator = ',';
    const std::string line = Text(TablePage(inputs, 20, 1), 5);
    // The three points hold 0, 1 and 2 m³, so row 1 is at half of the full volume.
    EXPECT_EQ(line.substr(0, 40), "|      10    |      1,000   |   50,0   |");
}

TEST(ReportLayout, TitlePageOfAComputedTable) {
    const CalibrationTable table = Table(10);
    const ReportPage page = TitlePage(Inputs(table), 66);
    const struct {
        int number;
        std::string text;
        bool bold = false;
        bool underlined = false;
    } expected[] = {
        {9, "                             ГРАДУИРОВОЧНАЯ ТАБЛИЦА                             "},
        {11, "       (расчитана  по  геометрическим  размерам  резервуара с помошью           "},
        {12, "      программы \"Ливекс\" без учета вмятин, внутренних конструкций,       "},
        {13, "          технологических углублений, глубины заложения горловины и             "},
        {14, "            др. особенностей, влияющих на вместимость резервуара)               "},
        {16, "ОРГАНИЗАЦИЯ (ЗАКАЗЧИК): ООО Ромашка"},
        {18, "ТИП ДАТЧИКА: УЗК-400"},
        {20, "ЗАВ.№№: 1234"},
        {24, "                            ХАРАКТЕРИСТИКИ РЕЗЕРВУАРА                           "},
        {28, "ОБЪЕМ РЕЗЕРВУАРА: 18,85 куб.м"},
        {30, "ФОРМА РЕЗЕРВУАРА: цилиндрическая"},
        {32, "ВЫСОТА (ДИАМЕТР): 2000 мм"},
        {34, "ДЛИНА ОБЕЧАЙКИ: 6000 мм"},
        {36, "ФОРМА ДНИЩ : плоские"},
        {38, "ВЫСОТА ДНИЩА: 150 мм"},
        {40, std::string(80, ' '), true, true},
        {41, "|     Приведенная градуировочная таблица является справочной и не подлежит     |",
         true},
        {42, "|        применению в сфере государственного регулирования обеспечения         |",
         true},
        {43, "|                       единства средств измерений                             |",
         true, true},
        // What else made the table: a computed one's tilt and vessel count.
        {45, "УГОЛ НАКЛОНА: 0 град"},
        {46, "СООБЩАЮЩИЕСЯ СОСУДЫ: 1 шт"},
        {65, "ИСПОЛНИТЕЛЬ                      ПОДПИСЬ            ДАТА                        "},
    };
    // The loop looks up only the lines it expects, so the count is what shows that no other line
    // is drawn.
    ASSERT_EQ(page.lines.size(), std::size(expected));
    for (const auto& e : expected) {
        const ReportLine* line = Find(page, e.number);
        ASSERT_NE(line, nullptr) << e.number;
        EXPECT_EQ(line->text, e.text) << e.number;
        EXPECT_EQ(line->bold, e.bold) << e.number;
        EXPECT_EQ(line->underlined, e.underlined) << e.number;
    }
}

TEST(ReportLayout, TableProvidedByTheCustomerHasOneLineUnderTheHeading) {
    const CalibrationTable table = Table(10);
    ReportInputs inputs = Inputs(table);
    inputs.details.providedByCustomer = true;
    const ReportPage page = TitlePage(inputs, 66);
    EXPECT_EQ(Text(page, 12),
              "                           (предоставлена заказчиком)                           ");
    for (int number : {10, 11, 13, 14, 15})
        EXPECT_EQ(Find(page, number), nullptr) << number;
    EXPECT_EQ(Text(page, 16), "ОРГАНИЗАЦИЯ (ЗАКАЗЧИК): ООО Ромашка");
}

TEST(ReportLayout, UnknownTankTypeReadsComplexShapeAndBareLabels) {
    const CalibrationTable table = Table(10);
    ReportInputs inputs = Inputs(table);
    // Shape, length and heads are filled in but must not be printed for this type: the shape reads
    // "сложная" and the other labels stay bare.
    inputs.tank = {"Неизвестно", "", "6000", "150", "", "цилиндрическая", "плоские"};
    const ReportPage page = TitlePage(inputs, 66);
    EXPECT_EQ(Text(page, 28), "ОБЪЕМ РЕЗЕРВУАРА:  куб.м");
    EXPECT_EQ(Text(page, 30), "ФОРМА РЕЗЕРВУАРА: сложная");
    EXPECT_EQ(Text(page, 32), "ВЫСОТА (ДИАМЕТР):  мм");
    EXPECT_EQ(Text(page, 34), "ДЛИНА ОБЕЧАЙКИ: ");
    EXPECT_EQ(Text(page, 36), "ФОРМА ДНИЩ : ");
    // Text() gives an empty string both for a line that is not drawn and for one without text, so
    // either passes here.
    EXPECT_EQ(Text(page, 38), "");
}

TEST(ReportLayout, HeadsTakenWithTheTankStandInTheHeadHeightsLine) {
    const CalibrationTable table = Table(10);
    ReportInputs inputs = Inputs(table);
    inputs.tank.headsText = "днище: коническое, 600 мм; крыша: DIN 28011";
    const ReportPage page = TitlePage(inputs, 66);
    EXPECT_EQ(Text(page, 36), "ФОРМА ДНИЩ : плоские");
    EXPECT_EQ(Text(page, 38), "днище: коническое, 600 мм; крыша: DIN 28011");
}

// Every input that made the table is named below the notice: anyone holding the report can
// make the table again.
TEST(ReportLayout, TheTitlePageNamesTheOtherInputsOfTheTable) {
    CalibrationTable table = Table(10);
    TableOrigin origin;
    origin.tiltDeg = 1.25;
    origin.vesselCount = 2;
    origin.correctedByMeasurements = true;
    table.SetOrigin(origin);
    ReportInputs inputs = Inputs(table);
    inputs.decimalSeparator = ',';
    ReportPage page = TitlePage(inputs, 66);
    EXPECT_EQ(Text(page, 45), "УГОЛ НАКЛОНА: 1,25 град");
    EXPECT_EQ(Text(page, 46), "СООБЩАЮЩИЕСЯ СОСУДЫ: 2 шт");
    EXPECT_EQ(Text(page, 47), "Объемы исправлены по результатам измерений");

    // The uncertainty to two digits, rounded up (the report says "at most"), and what it was
    // worked out from.
    origin.expandedUncertainty = {0.01234, 0.0241};
    origin.tolerances = {2, 0.1};
    // The inputs point to this same table, so the next TitlePage sees the new origin without
    // building them again.
    table.SetOrigin(origin);
    page = TitlePage(inputs, 66);
    // Nearest rounding would give 0,012 and 0,024, which are below the real values and would make
    // "не более" untrue.
    EXPECT_EQ(Text(page, 48), "Расширенная неопределенность объема (k = 2) не более 0,013 м³, "
                              "0,025 % полного объема");
    EXPECT_EQ(Text(page, 49), "Неопределенность по допускам размеров: длины ±2 мм, наклон ±0,1°");
    // Both values have two digits already and must stay as they are; a tiny binary error must not
    // push 0.012 up to 0.013.
    origin.expandedUncertainty = {0.012, 1.5};
    origin.tolerances = {};
    table.SetOrigin(origin);
    page = TitlePage(inputs, 66);
    EXPECT_EQ(Text(page, 48), "Расширенная неопределенность объема (k = 2) не более 0,012 м³, "
                              "1,5 % полного объема");
    EXPECT_EQ(Text(page, 49), "");

    table.SetOrigin({TableOrigin::Source::Workbook, "tank.xls"});
    page = TitlePage(inputs, 66);
    EXPECT_EQ(Text(page, 45), "Таблица загружена из файла tank.xls");
    EXPECT_EQ(Text(page, 46), "");
}

TEST(ReportLayout, SignatureStandsOnTheLastLineOfThePage) {
    const CalibrationTable table = Table(10);
    for (int linesPerPage : {50, 66, 80}) {
        const ReportPage page = TitlePage(Inputs(table), linesPerPage);
        EXPECT_EQ(page.lines.back().number, linesPerPage - 1);
        // The 22 bytes are 11 Cyrillic letters of two bytes each.
        EXPECT_EQ(page.lines.back().text.substr(0, 22), "ИСПОЛНИТЕЛЬ");
    }
}
