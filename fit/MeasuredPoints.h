#pragma once
// Measured points of a tank: the level a gauge read (mm) and the volume in the tank at that
// level (m³), from a filling calibration or dip measurements. Read from text as it comes from
// a spreadsheet or a file: two columns, either decimal separator.

#include "core/Refusal.h"

#include <filesystem>
#include <string_view>
#include <vector>

struct MeasuredPoint {
    double level = 0;    // mm, as the gauge reads it
    double volume = 0;   // m³
    bool enabled = true; // a point switched off takes no part in a fit or a check
};

// One point per line: level and volume, separated by a tab, a semicolon or spaces, each with
// a decimal comma or point. Lines before the first point that hold a word are headings and
// skipped, as are empty lines; a text table file of this program (its height/volume header and the
// closing "-") gives its rows. Refuses with the line number of the first line that is not a
// point, or when there is no point at all.
Result<std::vector<MeasuredPoint>> ParseMeasuredPoints(std::string_view text);

// The same from a text file (UTF-8, UTF-16 with its mark, or Windows-1251, as table files are);
// a file that cannot be read is refused with its name.
Result<std::vector<MeasuredPoint>> ReadMeasuredPoints(const std::filesystem::path& file);
