/*
 * Decides the text, line number and style of everything in the printed report, without touching a
 * device. The page's line count fixes the rows per column, which fixes the number of table pages,
 * and the title page and table pages are then built from the same inputs. Printing page by page
 * gives the same pages as laying out the whole report at once, provided the same line count is
 * passed to each call. Table pages need a table, while the title page can do without one.
 */
#include "reports/ReportLayout.h"

#include "core/OriginTexts.h"
#include "core/Rs.h"
#include "reports/PrintRow.h"

namespace {

using rs::Id;

const std::string kRule(80, ' ');    // drawn underlined, it rules a line across the page
constexpr int kFirstOriginLine = 45; // below the notice

void Add(ReportPage& page, int number, std::string text, bool bold = false,
         bool underlined = false) {
    page.lines.push_back({number, std::move(text), bold, underlined});
}

} // namespace

int TablePageCount(int rowCount, int linesPerPage) {
    const int perPage = 2 * RowsPerColumn(linesPerPage);
    // Rounds up to whole pages. With 60 lines a page there are 55 rows a column and 110 a page, so
    // 110 rows take one page and 111 take two. No rows give 0 here, which the next line raises to
    // 1.
    const int pages = (rowCount + perPage - 1) / perPage;
    return pages < 1 ? 1 : pages;
}

ReportPage TitlePage(const ReportInputs& inputs, int linesPerPage) {
    const ReportDetails& details = inputs.details;
    const ReportTank& tank = inputs.tank;
    const std::string mm = rs::Text(Id::MillimetreUnit);

    // A loaded table has no tank type: its form is "complex" and its dimensions are unknown.
    const bool unknownTank = tank.typeName == rs::Text(Id::UnknownTankType);
    const std::string shape = unknownTank ? rs::Text(Id::ComplexShape) : tank.shapeText;
    // The unit is joined to the length here, so that an unknown length leaves the line without a
    // stray "mm".
    const std::string shell = unknownTank ? std::string() : tank.shellText + mm;
    const std::string bottoms = unknownTank ? std::string() : tank.bottomText;
    // The kinds whose heads come with the tank have no end length: their heads take its line.
    std::string bottomHeight;
    if (!unknownTank)
        bottomHeight = tank.headsText.empty()
                           ? rs::Format(Id::ReportHeadHeight, {tank.bottomLength})
                           : tank.headsText;

    ReportPage page;
    Add(page, 9, rs::Text(Id::ReportTitle));
    if (details.providedByCustomer) {
        Add(page, 12, rs::Text(Id::ReportSuppliedByCustomer));
    } else {
        Add(page, 11, rs::Text(Id::ReportComputedLine1));
        Add(page, 12, rs::Text(Id::ReportComputedLine2));
        Add(page, 13, rs::Text(Id::ReportComputedLine3));
        Add(page, 14, rs::Text(Id::ReportComputedLine4));
    }
    Add(page, 16, rs::Text(Id::ReportOrganisation) + details.organisation);
    Add(page, 18, rs::Text(Id::ReportGaugeType) + details.gaugeType);
    Add(page, 20, rs::Text(Id::ReportSerialNumbers) + details.serialNumber);
    Add(page, 24, rs::Text(Id::ReportTankHeading));
    Add(page, 28, rs::Text(Id::ReportTankVolume) + tank.volumeText + rs::Text(Id::CubicMetreUnit));
    Add(page, 30, rs::Text(Id::ReportTankShape) + shape);
    Add(page, 32, rs::Text(Id::ReportTankHeight) + tank.heightText + mm);
    Add(page, 34, rs::Text(Id::ReportShellLength) + shell);
    Add(page, 36, rs::Text(Id::ReportHeadShape) + bottoms);
    Add(page, 38, bottomHeight);
    Add(page, 40, kRule, true, true);
    Add(page, 41, rs::Text(Id::ReportNoticeLine1), true);
    Add(page, 42, rs::Text(Id::ReportNoticeLine2), true);
    Add(page, 43, rs::Text(Id::ReportNoticeLine3), true, true);
    // What else made the table, so that the report alone lets anyone make it again.
    if (inputs.table) {
        // The origin lines follow one another from here in the order they are returned, however
        // many there are.
        int line = kFirstOriginLine;
        for (std::string& text :
             TableOriginLines(inputs.table->Header().origin, inputs.decimalSeparator))
            Add(page, line++, std::move(text));
    }
    // Lines count from 0, so this is the last one on the page and moves with the page length,
    // unlike the fixed numbers above.
    Add(page, linesPerPage - 1, rs::Text(Id::ReportSignatureLine));
    return page;
}

ReportPage TablePage(const ReportInputs& inputs, int linesPerPage, int page) {
    const CalibrationTable& table = *inputs.table;
    const int rows = RowsPerColumn(linesPerPage);
    const int pages = TablePageCount(table.RowCount(), linesPerPage);

    ReportPage result;
    // Negative numbers put this line and the next above the top margin, which leaves the lines
    // from 0 on to the table.
    Add(result, -2, rs::Format(Id::ReportPageOf, {PageField(page)}) + PageField(pages));
    Add(result, -1,
        inputs.details.gaugeType + rs::Text(Id::ReportPageSerialNumbers) +
            inputs.details.serialNumber);
    Add(result, 1, kRule, false, true);
    Add(result, 2, rs::Text(Id::ReportColumnTitles));
    Add(result, 3, rs::Text(Id::ReportColumnUnits), false, true);
    for (int k = 0; k < rows; ++k) {
        // Pages count from 1 and rows from 0. With 55 rows a column, page 2 starts its left half
        // at row 110 and its right half at row 165. Rows past the end need no check here, because
        // FormatPrintRow returns an empty half for them.
        const int left = 2 * rows * (page - 1) + k;
        const int right = left + rows;
        Add(result, k + 4,
            FormatPrintRow(left, table, inputs.decimalSeparator) +
                FormatPrintRow(right, table, inputs.decimalSeparator),
            false, true);
    }
    return result;
}

std::vector<ReportPage> LayOutReport(const ReportInputs& inputs, int linesPerPage) {
    const int pages = TablePageCount(inputs.table->RowCount(), linesPerPage);
    std::vector<ReportPage> report;
    report.reserve(static_cast<std::size_t>(pages) + 1);
    report.push_back(TitlePage(inputs, linesPerPage));
    for (int p = 1; p <= pages; ++p)
        report.push_back(TablePage(inputs, linesPerPage, p));
    return report;
}
