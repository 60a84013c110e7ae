#pragma once
// Measured points from a workbook: the first two columns of its active sheet, read as the
// text of a pasted range (headings skipped, either decimal separator), down to the first
// empty row after the points. Line numbers in a refusal are the sheet's row numbers.

#include "fit/MeasuredPoints.h"
#include "platform/office/Office.h"

Result<std::vector<MeasuredPoint>> ReadWorkbookPoints(office::Office& office,
                                                      const std::filesystem::path& file);
