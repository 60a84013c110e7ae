#pragma once
// The rows of a revision as the registry stores them: every level and volume as an IEEE
// double, little-endian, one pair after another, so that a table comes back to the last bit;
// the uncertainties, when the table has them, the same way. A checksum of the rows proves
// them unchanged when they are read back.

#include "core/CalibrationTable.h"

#include <optional>
#include <string>

namespace registry {

std::string PackRows(const CalibrationTable& table);
std::string PackUncertainties(const CalibrationTable& table); // empty without them
// The table of `header` with the packed rows and uncertainties; none when they are not
// whole pairs, not rising, or the uncertainties are not one per row.
std::optional<CalibrationTable> UnpackRows(const TableHeader& header, const std::string& rows,
                                           const std::string& uncertainties);
// SHA-256 of the packed rows and uncertainties, lower-case hexadecimal.
std::string RowsChecksum(const std::string& rows, const std::string& uncertainties);

} // namespace registry
