#pragma once
// Workbooks for livex-cli: a file whose name ends in .xls, .xlsx or .ods is written and read
// through the office suite, as the main window does; any other name is a text table file.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "core/RowTexts.h"
#include "files/WorkbookReader.h"
#include "fit/MeasuredPoints.h"
#include "platform/office/Office.h"

#include <optional>
#include <string>

// From the template of the language in table.ini beside the program.
Result<> SaveWorkbookFile(const std::string& file, office::SpreadsheetFormat format,
                          const CalibrationTable& table, char decimalSeparator);

// A faulty workbook is closed again and the message names the cell.
WorkbookLoad OpenWorkbookFile(const std::string& file, std::int32_t step, TableTextStyle style,
                              CalibrationTable& table);

// Measured points from a workbook (.xls, .xlsx, .ods), else from a text file.
Result<std::vector<MeasuredPoint>> LoadPointsFile(const std::string& file);

// Prints a refusal of the office with the reason behind it, and returns kExitFailure.
int ExitOfficeRefused(const Refusal& refusal);
