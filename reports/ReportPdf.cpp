#include "reports/ReportPdf.h"

#include "core/Rs.h"
#include "platform/ReplaceFile.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

namespace {

// The resolution of a high-resolution printer writing PDF: the same pages either way.
constexpr int kPdfDotsPerInch = 1200;

} // namespace

QPageLayout PdfPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void SetUpPdfPrinter(QPrinter& printer, const QString& fileName) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setPageLayout(PdfPageLayout());
}

namespace {

// Pages made in memory replace the file only once they are complete.
Result<> WritePdf(const QString& fileName, const QPageLayout& layout,
                  const std::function<bool(QPdfWriter&)>& paint) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kPdfDotsPerInch);
        writer.setPageLayout(layout);
        // The text as it is: it has no placeholders to fill.
        if (!paint(writer))
            return std::unexpected(Refusal{rs::Text(rs::Id::PrintFailed), rs::Id::PrintFailed});
    }
    if (const auto written =
            ReplaceFileContents(fileName.toStdU16String(), pdf.data().toStdString());
        !written)
        return Refuse(rs::Id::ReportFileNotWritten, {written.error().message});
    return {};
}

} // namespace

Result<> PrintReportToPdf(const ReportInputs& inputs, const QString& fileName,
                          const PrintProgress& progress, const QPageLayout& layout) {
    return WritePdf(fileName, layout,
                    [&](QPdfWriter& writer) { return PrintReport(inputs, writer, progress); });
}

Result<> PrintTextLinesToPdf(const std::vector<std::string>& lines, const QString& fileName) {
    return WritePdf(fileName, PdfPageLayout(),
                    [&](QPdfWriter& writer) { return PrintTextLines(lines, writer); });
}
