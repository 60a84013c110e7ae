#pragma once
// Acceptance of a calibration table against measured points: the table's volume at each
// point's level (linear between rows, as a gauge reads its table) against the volume
// measured there, each deviation passed or failed against a tolerance.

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
    double allowedLitres = 0;
    bool passed = false;
};

struct TableAcceptance {
    std::vector<PointCheck> points; // the enabled points, in their order
    std::size_t failed = 0;
    bool Passed() const { return failed == 0 && !points.empty(); }
};

// `levelOffset` (mm) is added to each point's level: a table counts levels from the tank's
// bottom, a gauge from its own zero, which may sit that much above the bottom.
TableAcceptance CheckTableAgainstPoints(const CalibrationTable& table,
                                        const std::vector<MeasuredPoint>& points,
                                        const Tolerance& tolerance, double levelOffset = 0);
