#pragma once
// Saving the table on show as a text table file: the header line (height text, TAB, full
// volume), one "level TAB volume" line per row, the terminator "-"; CR LF, Windows-1251.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "files/FileProgress.h"

#include <filesystem>
#include <string_view>

// `heightText` (the height field's) is written as it is; `fullVolumeText` and the rows' volume
// cells are read with `decimalSeparator` and written with 3 decimals. Refuses with the reason
// when a text is not a number or the file cannot be written; an existing file is then left as
// it was.
Result<> WriteTextTable(const std::filesystem::path& file, std::string_view heightText,
                        std::string_view fullVolumeText, const CalibrationTable& table,
                        char decimalSeparator, FileProgress& progress);
