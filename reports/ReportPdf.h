#pragma once
// The printed report as a PDF file on A4 paper: for users without a printer, the command line
// and tests.

#include "ReportPrinter.h"

#include <QString>

class QPrinter;

// The printer set up to write `fileName` as PDF on A4, with the margins of the report alone.
void SetUpPdfPrinter(QPrinter& printer, const QString& fileName);

// Prints the report of `inputs` (table, tank texts, organisation, gauge type, serial number,
// computed or provided by the customer) into `fileName`. False when the file cannot be written.
bool PrintReportToPdf(const ReportInputs& inputs, const QString& fileName,
                      const PrintProgress& progress = {});
