/*
 * Paints the report, or plain lines of text, onto a paged device. Both entry points first start
 * the painter, set the font and measure the page, since the number of lines that fit decides how
 * the content is split. Each page is then built as numbered lines and drawn by one shared routine
 * that turns line numbers into device positions.
 */
#include "reports/ReportPrinter.h"

#include "reports/ReportLayout.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <optional>

namespace {

constexpr int kMinLinesPerPage = 6; // a table page needs at least one row a column

struct PageGeometry {
    int left = 0;       // 3/4 inch
    int top = 0;        // 3/4 inch
    int lineHeight = 0; // text height of the font on the device
    int linesPerPage = 0;
};

// The report font must already be set on the painter, because the line height is read from its
// metrics on this device.
PageGeometry Measure(const QPagedPaintDevice& device, const QPainter& painter) {
    PageGeometry geometry;
    geometry.top = device.logicalDpiY() * 3 / 4;
    geometry.left = device.logicalDpiX() * 3 / 4;
    geometry.lineHeight = painter.fontMetrics().height();
    // Both margins come off the height first: 13200 dots with margins of 900 and lines of 190 give
    // 60 lines.
    geometry.linesPerPage = (device.height() - 2 * geometry.top) / geometry.lineHeight;
    return geometry;
}

void PaintPage(QPainter& painter, const PageGeometry& geometry, const ReportPage& page) {
    QFont font = painter.font();
    for (const ReportLine& line : page.lines) {
        // Both flags are set for each line, so the style of one line doesn't carry over to the
        // next, or to the next page.
        font.setBold(line.bold);
        font.setUnderline(line.underlined);
        painter.setFont(font);
        const int top = geometry.top + line.number * geometry.lineHeight;
        // drawText places the baseline, so the ascent is added to bring the top of the text to the
        // line's top.
        painter.drawText(QPoint(geometry.left, top + painter.fontMetrics().ascent()),
                         QString::fromStdString(line.text));
    }
}

// Starts painting on the device in the report's font and measures its page; nothing (and the
// painter ended) when painting cannot start or a page holds too few lines.
std::optional<PageGeometry> BeginPages(QPainter& painter, QPagedPaintDevice& device) {
    if (!painter.begin(&device))
        return std::nullopt;
    painter.setFont(ReportFont());
    painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
    const PageGeometry geometry = Measure(device, painter);
    if (geometry.linesPerPage < kMinLinesPerPage) {
        // The painter belongs to the caller, so it is ended here to release the device before the
        // refusal.
        painter.end();
        return std::nullopt;
    }
    return geometry;
}

} // namespace

QFont ReportFont() {
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // QFontInfo tells which font the system really matched, not the one asked for.
    if (QFontInfo(font).fixedPitch())
        return font;
    font.setFamily(QStringLiteral("Liberation Mono"));
    if (QFontInfo(font).fixedPitch())
        return font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(10);
    return fixed;
}

bool PrintReport(const ReportInputs& inputs, QPagedPaintDevice& device,
                 const PrintProgress& progress) {
    QPainter painter;
    const auto begun = BeginPages(painter, device);
    if (!begun)
        return false;
    const PageGeometry& geometry = *begun;

    const int pages = TablePageCount(inputs.table->RowCount(), geometry.linesPerPage);
    PaintPage(painter, geometry, TitlePage(inputs, geometry.linesPerPage));
    for (int p = 1; p <= pages; ++p) {
        // Called before the sheet is painted, so p counts the title page and the table pages
        // already done. Three table pages report 1, 2 and 3 of 4, then 4 of 4 after the loop.
        if (progress)
            progress(p, pages + 1);
        device.newPage();
        PaintPage(painter, geometry, TablePage(inputs, geometry.linesPerPage, p));
    }
    if (progress)
        progress(pages + 1, pages + 1);
    return painter.end();
}

bool PrintTextLines(const std::vector<std::string>& lines, QPagedPaintDevice& device) {
    QPainter painter;
    const auto begun = BeginPages(painter, device);
    if (!begun)
        return false;
    const PageGeometry& geometry = *begun;
    const auto perPage = static_cast<std::size_t>(geometry.linesPerPage);
    // The second condition lets an empty list through once, giving one blank page.
    for (std::size_t first = 0; first < lines.size() || first == 0; first += perPage) {
        if (first > 0)
            device.newPage();
        ReportPage page;
        for (std::size_t i = first; i < std::min(lines.size(), first + perPage); ++i)
            page.lines.push_back({static_cast<int>(i - first), lines[i]});
        PaintPage(painter, geometry, page);
    }
    return painter.end();
}
