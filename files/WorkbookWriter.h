#pragma once
// Saving the table on show as a workbook: a new workbook from the template gets one row per
// table row from B9/C9 down (level, volume, as the rows show them) and is written under
// the chosen name in the chosen format. Nothing else of the template is touched; the K and
// percentage columns are not written.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "files/FileProgress.h"
#include "platform/office/Office.h"

#include <filesystem>

// The first cell written: B9.
inline constexpr office::CellAddress kFirstWorkbookPoint{1, 9};

// A template that does not open is refused with the workbook-not-opened text; a failure
// after that (a cell, the save) with the workbook-not-saved text and the office's reason,
// leaving any file of that name as it was. The progress window is hidden again in every case.
Result<> WriteWorkbook(office::Office& office, const std::filesystem::path& templateFile,
                       const std::filesystem::path& file, office::SpreadsheetFormat format,
                       const CalibrationTable& table, char decimalSeparator,
                       FileProgress& progress);
