#pragma once
// Acceptance of a calibration table against measured points: the table's volume at each
// point's level (linear between rows, as a gauge reads its table) against the volume
// measured there, each deviation passed or failed against an allowance. The allowance is the
// user's tolerance plus what the table itself cannot do better: hold a volume closer than half
// a unit of its last decimal, and follow a curved tank between two rows with a straight line.

#include "core/CalibrationTable.h"
#include "fit/MeasuredPoints.h"

#include <optional>
#include <string_view>
#include <vector>

struct Tolerance {
    enum class Kind { PercentOfVolume, Litres };
    Kind kind = Kind::PercentOfVolume;
    double value = 0.3;
};

// "0.3%" or "0,3 %" (of each point's volume), "5L", "5 l" or "5 л" (litres); nothing for any
// other text or a negative figure.
std::optional<Tolerance> ParseTolerance(std::string_view text);

struct PointCheck {
    std::size_t point = 0;
    std::optional<double> tableVolume;      // m³; none when the level lies outside the table
    double deviationLitres = 0;             // table − measured
    std::optional<double> deviationPercent; // of the measured volume (none at zero)
    double allowedLitres = 0;               // the sum of the three below
    double toleranceLitres = 0;             // the user's tolerance at this point
    double roundingLitres = 0;              // half a unit of the table's last decimal
    double interpolationLitres = 0;         // the most a straight line between the rows can miss
    bool passed = false;
};

struct TableAcceptance {
    std::vector<PointCheck> points; // the enabled points, in their order
    std::size_t failed = 0;
    int volumeDecimals = 0; // the decimals the table's volumes are kept to
    bool Passed() const { return failed == 0 && !points.empty(); }
};

// `levelOffset` (mm) is added to each point's level: a table counts levels from the tank's
// bottom, a gauge from its own zero, which may sit that much above the bottom.
// The decimals the table's volumes are kept to: the fewest that hold the volume of every row
// where the slope changes (a table opened at a finer step than its file's interpolates the
// rows between), as a text table file keeps litres and a computed table KPrecision decimals;
// 7, the most a single-precision volume holds, when there are too few such rows to tell.
int TableVolumeDecimals(const CalibrationTable& table);

TableAcceptance CheckTableAgainstPoints(const CalibrationTable& table,
                                        const std::vector<MeasuredPoint>& points,
                                        const Tolerance& tolerance, double levelOffset = 0);
