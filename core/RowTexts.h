#pragma once
// The texts of a row of the calibration table as the list view shows them, the same for
// every producer (generation, an opened file, a gauge read): the level in its shortest
// decimal form, the volume and K in fixed notation with KPrecision decimals, the percentage
// in fixed notation with one decimal (empty for a table without percentages), all with the
// table's decimal separator. They are worked out from the row's numbers when shown.

#include "core/CalibrationTable.h"
#include "core/Units.h"

#include <string>
#include <vector>

struct TableRow {
    std::string level;   // mm, shortest decimal form
    std::string volume;  // m³, KPrecision decimals
    std::string k;       // m³/mm, KPrecision decimals
    std::string percent; // one decimal

    bool operator==(const TableRow&) const = default;
};

namespace rowtext {

// One column of row i of `table` in the table's style, for a view that asks cell by cell.
enum class Column { Level, Volume, K, Percent };
std::string Cell(const CalibrationTable& table, int i, Column column);

// Row i of `table` in the table's style.
TableRow Row(const CalibrationTable& table, int i);
// Every row; for the callers that take them all at once (a document, a test).
std::vector<TableRow> Rows(const CalibrationTable& table);

// The same in `shown` units (core/Units.h): level and volume converted and written with their
// unit's decimals, K in the volume unit per level unit with units::KDecimals; a column in mm
// or m³ is exactly the one above.
std::string Cell(const CalibrationTable& table, int i, Column column,
                 const units::TableUnits& shown);
TableRow Row(const CalibrationTable& table, int i, const units::TableUnits& shown);
std::vector<TableRow> Rows(const CalibrationTable& table, const units::TableUnits& shown);

// The volume of row i as the row shows it (KPrecision decimals), read back as a number:
// what a gauge or a workbook is given, so that it holds the table the user sees and a
// truncation to the gauge's units does not turn 0,3 into 0,2999….
long double ShownVolume(const CalibrationTable& table, int i);

} // namespace rowtext
