#pragma once
// Opening a workbook: the points are read from B9/C9 down to the first empty B cell and
// resampled at the step the user chose (workbook profile), filling the calibration table.
// Volume cells holding a number written as text with a foreign decimal separator are
// repaired in the workbook, which is saved with them, also when the load fails later. Only a
// reading that repairs opens the workbook for writing; a file the office cannot open so (its
// folder closed to the user) is read all the same, and its repairs are told as not saved.
//
// After a failure the table has no rows and `faultyCell` names the cell where the fault was
// met; the workbook is then left open in the office with that cell selected for the user to
// correct, where the office can show it and the caller asked for it, and closed otherwise
// (the message then names the cell).

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "core/RowTexts.h"
#include "files/FileProgress.h"
#include "files/TextTableReader.h"
#include "platform/office/Office.h"

#include <cstdint>
#include <filesystem>
#include <optional>

struct WorkbookLoad {
    // After a complete load: the last row's level and volume for DimEdit1 and DimEdit5.
    std::optional<TextTableHeader> header;
    Result<> outcome;
    std::optional<office::CellAddress> faultyCell;
    // The load succeeded but the repaired cells could not be written back to the file.
    std::optional<Refusal> repairNotSaved;
};

struct WorkbookReading {
    std::int32_t step = 1;       // from the step dialog; below 1 is refused as too many points
    TableTextStyle style;        // separator and decimals of the rows
    bool showFaultyCell = false; // leave a faulty workbook open and shown
    bool repair = true;          // write repaired volume cells back into the file
};

WorkbookLoad ReadWorkbook(office::Office& office, const std::filesystem::path& file,
                          const WorkbookReading& reading, CalibrationTable& table,
                          FileProgress& progress);
