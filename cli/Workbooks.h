#pragma once
// Workbooks for livex-cli: a file whose name ends in .xls, .xlsx or .ods is written and read
// through the office suite, as the main window does; any other name is a text table file.

#include "cli/Options.h"
#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "core/RowTexts.h"
#include "files/WorkbookReader.h"
#include "files/WorkbookWriter.h"
#include "fit/MeasuredPoints.h"
#include "fit/WorkbookPoints.h"
#include "platform/office/Office.h"

#include <optional>
#include <ostream>
#include <string>

// From the template of the language in table.ini beside the program.
Result<> SaveWorkbookFile(const std::string& file, office::SpreadsheetFormat format,
                          const CalibrationTable& table, const WorkbookTitle& title);

// A faulty workbook is closed again and the message names the cell.
WorkbookLoad OpenWorkbookFile(const std::string& file, const WorkbookReading& reading,
                              CalibrationTable& table);

// Measured points from a workbook (.xls, .xlsx, .ods: its sheet and columns as chosen, the
// sheet read named in the result), else from a text file (no sheet).
Result<WorkbookPoints> LoadPointsFile(const std::string& file, const PointsSheetChoice& choice);

// The options --sheet NAME and --columns B,C of a points workbook; nothing (after reporting
// the usage error) when one is wrong.
std::optional<PointsSheetChoice> PointsChoiceOf(const std::string& command, const Options& options);

// "sheet NAME columns B,C" for the output of a command that read points from a workbook.
void PrintPointsSource(const WorkbookPoints& read, std::ostream& out);

// Prints a refusal of the office with the reason behind it, and returns kExitFailure.
int ExitOfficeRefused(const Refusal& refusal);
