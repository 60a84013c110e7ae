#pragma once
// Two calibration tables of one tank side by side (two revisions of its table): how far the
// second lies from the first, read at the first's levels within the levels both cover, the
// second taken straight between its rows.

#include "core/CalibrationTable.h"

#include <optional>

struct TableDifference {
    int comparedLevels = 0;   // the first's rows within the second's levels
    double largest = 0;       // m³, the second's volume less the first's, largest in size
    double level = 0;         // mm, where it lies
    double percentOfFull = 0; // of the first's full volume (its largest volume)
};

// None when the tables share no level.
std::optional<TableDifference> CompareTables(const CalibrationTable& first,
                                             const CalibrationTable& second);
