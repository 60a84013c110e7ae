#pragma once
// The printed report as lines of fixed-width text: which text stands on which line of which
// page, in which style. The painter only draws these lines.

#include "reports/ReportInputs.h"

#include <string>
#include <vector>

struct ReportLine {
    int number = 0; // line n is drawn at top margin + n × line height; table pages use -2 and -1
    std::string text;
    bool bold = false;
    bool underlined = false;
};

struct ReportPage {
    std::vector<ReportLine> lines; // in drawing order
};

// Rows per column of a table page for L lines per page.
inline int RowsPerColumn(int linesPerPage) {
    return linesPerPage - 5;
}

// Table pages for `rowCount` rows: two columns of R rows a page, at least one page. Pages of
// fewer than six lines (no row a column) are not laid out.
int TablePageCount(int rowCount, int linesPerPage);

// The title page: heading, customer details, tank characteristics, the framed note and the
// signature line at the foot.
ReportPage TitlePage(const ReportInputs& inputs, int linesPerPage);

// Table page `page` (1 … TablePageCount) with its sheet line, gauge line, header and rows.
ReportPage TablePage(const ReportInputs& inputs, int linesPerPage, int page);

// The title page followed by every table page.
std::vector<ReportPage> LayOutReport(const ReportInputs& inputs, int linesPerPage);
