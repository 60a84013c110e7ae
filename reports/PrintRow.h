#pragma once
// The fixed-width cells of the report's table pages.

#include "CalibrationTable.h"

#include <cstdint>
#include <string>

// The 40-character half line of one table row: level, volume and percentage between "|",
// or the empty half for a level above the tank's highest level.
std::string FormatPrintRow(std::int32_t level, const CalibrationTable& table,
                           char decimalSeparator);

// The 8-character page number field of the sheet line ("    1   ", "   12   ").
std::string PageField(int page);
