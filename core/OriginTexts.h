#pragma once
// What a document says about how its table was made, beyond the tank's dimensions: the tilt
// and the vessel count of a computed table, its method when not the usual one, a correction by
// measurements, and where a table from a file or a gauge came from. Anyone holding the
// document can make the table again from it.

#include "core/CalibrationTable.h"

#include <optional>
#include <string>
#include <vector>

// The tilt in degrees and the vessel count of a computed table as numbers; nothing for a
// table from a file or a gauge.
std::optional<std::string> OriginTiltText(const TableOrigin& origin, char decimalSeparator);
std::optional<std::string> OriginVesselsText(const TableOrigin& origin);

// The sentences beside the numbers: the method when not the usual one, the correction by
// measurements, the table's expanded uncertainty with what it was worked out from, or the
// file or gauge the table came from.
std::vector<std::string> TableOriginNotes(const TableOrigin& origin, char decimalSeparator);

// All of it as lines of a report: the tilt and the vessel count labelled, then the notes.
std::vector<std::string> TableOriginLines(const TableOrigin& origin, char decimalSeparator);
