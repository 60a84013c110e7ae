#pragma once
// The fixed-width cells of the report's table pages.

#include "core/CalibrationTable.h"

#include <cstdint>
#include <string>

// The 40-character half line of row `row` of the table: its level, volume and percentage
// between "|", or the empty half for a row beyond the table's last.
std::string FormatPrintRow(int row, const CalibrationTable& table, char decimalSeparator);

// The 8-character page number field of the sheet line ("    1   ", "   12   ").
std::string PageField(int page);
