#pragma once
// Saving the table on show as a workbook: a new workbook from the template gets one row per
// table row from B9/C9 down (level, volume, as the rows show them), what the program knows of
// the tank in the title block above (C2 the tank's dimensions, C3 its type, C5 the date;
// the organisation in C4 and the verifier in C6 are the user's to fill in), and is written
// under the chosen name in the chosen format. The K and percentage columns are not written.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "files/FileProgress.h"
#include "platform/office/Office.h"

#include <filesystem>

// The first cell written: B9.
inline constexpr office::CellAddress kFirstWorkbookPoint{1, 9};

// What the title block says; an empty text leaves its cell as the template has it.
struct WorkbookTitle {
    std::string height;      // H, mm, as the field shows it
    std::string shellLength; // L, mm
    std::string endLength;   // L1 (or the width W), mm
    bool endIsWidth = false; // the elliptic cylinder's third dimension is its width
    std::string fullVolume;  // V, m³
    std::string heads{};     // the heads a later kind takes with the tank, in words
    std::string typeName;
    std::string date; // "16.12.2026"
};

// "H = 2000 мм, L = 6000 мм, V = 18,850 куб.м": the dimensions given, in the interface
// language, and then the heads where the kind takes them.
std::string WorkbookTankText(const WorkbookTitle& title);

// A template that does not open is refused with the workbook-not-opened text; a failure
// after that (a cell, the save) with the workbook-not-saved text and the office's reason,
// leaving any file of that name as it was. The progress window is hidden again in every case.
Result<> WriteWorkbook(office::Office& office, const std::filesystem::path& templateFile,
                       const std::filesystem::path& file, office::SpreadsheetFormat format,
                       const CalibrationTable& table, const WorkbookTitle& title,
                       FileProgress& progress);
