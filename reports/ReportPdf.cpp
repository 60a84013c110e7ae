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

Result<> PrintReportToPdf(const ReportInputs& inputs, const QString& fileName,
                          const PrintProgress& progress, const QPageLayout& layout) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kPdfDotsPerInch);
        writer.setPageLayout(layout);
        // The text as it is: it has no placeholders to fill.
        if (!PrintReport(inputs, writer, progress))
            return std::unexpected(Refusal{rs::Text(rs::Id::PrintFailed), rs::Id::PrintFailed});
    }
    if (const auto written =
            ReplaceFileContents(fileName.toStdU16String(), pdf.data().toStdString());
        !written)
        return Refuse(rs::Id::ReportFileNotWritten, {written.error().message});
    return {};
}
