#pragma once
// Measured points from a workbook: the filled cells of the first three columns of its active
// sheet, read as the text of a pasted range (headings skipped, either decimal separator), down
// to the first empty row after the points. A row of three filled cells is a row number and a
// point, as the program's own books hold them (B and C from row 9). Line numbers in a refusal
// are the sheet's row numbers.

#include "fit/MeasuredPoints.h"
#include "platform/office/Office.h"

Result<std::vector<MeasuredPoint>> ReadWorkbookPoints(office::Office& office,
                                                      const std::filesystem::path& file);
