#pragma once
// Generation of the calibration table of a prepared tank: the level walks from 0 by the
// step up to the top of the tank, and every level gets a row with its volume, the volume
// per millimetre K and the filling percentage.

#include "calc/ParallelVolumes.h"
#include "calc/Tank.h"
#include "core/CalibrationTable.h"

#include <functional>
#include <optional>
#include <vector>

enum class VolumeMethod {
    Specified, // Simpson integrals on single-precision abscissas, summed in double
    Exact,     // closed forms and Gauss–Legendre quadrature
};

struct GenerationOptions {
    TableTextStyle style{}; // how the rows are shown
    VolumeMethod method = VolumeMethod::Specified;
    // m³ added to the volume at a level (a table corrected by measurements); none when empty.
    // The table still never falls, and no volume goes below zero.
    std::function<double(double level)> volumeCorrection;
    // The standard uncertainty of the volume at a level, m³ (from a fit, or from
    // `tolerances`); none when empty.
    std::function<double(double level)> volumeUncertainty;
    DimensionTolerances tolerances{};
    ProgressCallback progress; // rows done; may cancel
    int threads = 0;           // 0: all cores
};

// The levels of the table of `tank`: 0, step, 2·step, … up to its top level, at most
// `limit` of them.
std::vector<float> TableLevels(const Tank& tank, int limit = CalibrationTable::kMaxPoints);

// The table of `tank`; none when the progress callback cancels.
std::optional<CalibrationTable> GenerateTable(const Tank& tank, const GenerationOptions& options);
