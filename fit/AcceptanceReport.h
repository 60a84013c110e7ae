#pragma once
// The check of a table against measured points as lines of fixed-width text, for the printer
// or a PDF file: heading, tank, tolerance, offset and date, one line per point with its
// deviation and verdict, and the conclusion.

#include "fit/AcceptanceCheck.h"

#include <string>
#include <vector>

struct AcceptanceReportInputs {
    std::string tank;       // what the table is for, as the main window shows it
    std::string tolerance;  // as the user gave it ("0,3 %", "5 л")
    double levelOffset = 0; // mm added to the points' levels
    std::string date;       // of the check
    char decimalSeparator = ',';
};

std::vector<std::string> AcceptanceReportLines(const AcceptanceReportInputs& inputs,
                                               const std::vector<MeasuredPoint>& points,
                                               const TableAcceptance& acceptance);

// The verdict of a whole check: every point within the tolerance, or how many are not.
std::string AcceptanceSummary(const TableAcceptance& acceptance);
