#pragma once
// The text table file: a header line with the height text and the full volume, one
// "level TAB volume" line per row, then "-"; CR LF line ends, Windows-1251 text.

#include "CalibrationTable.h"

#include <string>

// Writes the file completely to a temporary file beside `path` and only then puts it in
// place of `path`. Returns an empty string, or what went wrong.
std::string WriteTextTableFile(const std::string& path, const CalibrationTable& table,
                               const std::string& heightText, const std::string& fullVolumeText,
                               char decimalSeparator);
