#pragma once
// The printed report as a PDF file: for users without a printer ("print to file"), the
// command line and tests.

#include "core/Refusal.h"
#include "reports/ReportPrinter.h"

#include <QPageLayout>
#include <QString>

class QPrinter;

// A4 upright with the margins of the report alone: a PDF page has no unprintable edge.
QPageLayout PdfPageLayout();

// The printer set up to write `fileName` as PDF on A4, with the margins of the report alone.
void SetUpPdfPrinter(QPrinter& printer, const QString& fileName);

// Prints the report of `inputs` (table, tank texts, organisation, gauge type, serial number,
// computed or provided by the customer) into the PDF file `fileName`, on pages of `layout`.
// The pages are made in memory and replace the file only once they are complete, so a
// failure (a full disk, a folder that is missing) leaves a file that was there as it was.
// A failure is refused with the message for the user.
Result<> PrintReportToPdf(const ReportInputs& inputs, const QString& fileName,
                          const PrintProgress& progress = {},
                          const QPageLayout& layout = PdfPageLayout());

// The same for lines of plain text (PrintTextLines).
Result<> PrintTextLinesToPdf(const std::vector<std::string>& lines, const QString& fileName);
