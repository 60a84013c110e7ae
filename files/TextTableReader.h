#pragma once
// Opening a text table file: reads the header and the points and resamples them at the
// step the user chose (text profile), filling the calibration table.
//
// The window asks for the step, prepares the loaded-table mode, calls ReadTextTable, shows
// `header` in the height, full-volume and step fields whenever it is set (also after a
// failure), and shows the refusal of `outcome` in a message box. After a failure there is
// no table.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "core/Units.h"
#include "files/FileProgress.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct TextTableHeader {
    std::string heightText;     // for the height field, with the locale's decimal separator
    std::string fullVolumeText; // for the full-volume field, likewise
};

struct TextTableLoad {
    // Set once the header has been read; a failure on a later line keeps it.
    std::optional<TextTableHeader> header;
    Result<> outcome;
};

// `step` is the whole number from the step dialog; a step below 1 is refused with the
// too-many-points text, as it would need an unbounded number of rows.
// `fileUnits`: the units the file's numbers are in (a lab's table in cm and L), converted to mm
// and m³ as they are read; every level must come to whole mm. The header texts are then those
// of the converted numbers.
TextTableLoad ReadTextTable(const std::filesystem::path& file, std::int32_t step,
                            TableTextStyle style, CalibrationTable& table, FileProgress& progress,
                            const units::TableUnits& fileUnits = {});
