#pragma once
// Opening a workbook: the points are read from B9/C9 (or the row asked for) down to the first
// empty B cell of the sheet that was active when the file was saved, and resampled at the
// step the user chose (workbook profile), filling the calibration table. Volume cells holding
// a number written as text with a foreign decimal separator are repaired in the workbook,
// which is saved with them, also when the load fails later; the workbook is opened for
// writing only then (a file the user may not write is opened read-only all the same, and the
// repairs are then not saved). A load that does not repair leaves the file untouched and
// lists those cells.
//
// Every message about a cell names the file, the sheet and the cell, says what is wrong
// with it and where the table is expected. Levels must be whole millimetres (a fraction is
// refused, as in a text file); an error cell ends nothing silently but is refused. Numbers
// in B and C above the first row are refused unless the caller accepts them: the table may
// start higher than it is read from.
//
// After a failure there is no table and `faultyCell` names the cell where the fault was
// met; the workbook is then left open in the office with that cell selected for the user to
// correct, where the office can show it and the caller asked for it, and closed otherwise.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "core/RowTexts.h"
#include "core/Units.h"
#include "files/FileProgress.h"
#include "files/TextTableReader.h"
#include "platform/office/Office.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct WorkbookLoad {
    // After a complete load: the last row's level and volume for the height and full-volume
    // fields.
    std::optional<TextTableHeader> header;
    Result<> outcome;
    std::optional<office::CellAddress> faultyCell;
    // The load succeeded but the repaired cells could not be written back to the file.
    std::optional<Refusal> repairNotSaved;
    // The sheet read.
    std::string sheet;
    // Cells that hold a number as text with the other separator, read as that number but
    // left as they are because the caller asked for no repair.
    std::vector<office::CellAddress> cellsNotRepaired;
    // Refused because B and C hold numbers above the first row read (the row they are on).
    std::optional<int> numbersAboveRow;
};

struct WorkbookReading {
    std::int32_t step = 1;       // from the step dialog; below 1 is refused as too many points
    TableTextStyle style;        // separator and decimals of the rows
    bool showFaultyCell = false; // leave a faulty workbook open and shown
    bool repair = true;          // write repaired volume cells back into the file
    int firstRow = 9;            // the row of the first point
    bool numbersAboveAccepted = false; // read from firstRow whatever stands above it
    // The units of the cells' levels and volumes, converted to mm and m³ as they are read;
    // every level must come to whole mm.
    units::TableUnits units{};
};

WorkbookLoad ReadWorkbook(office::Office& office, const std::filesystem::path& file,
                          const WorkbookReading& reading, CalibrationTable& table,
                          FileProgress& progress);
