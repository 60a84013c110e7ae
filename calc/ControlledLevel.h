#pragma once
// The controlled-level calculator: one of percentage of the full volume, volume or level
// of a controlled filling, converted into the other two through the calibration table on
// show, and the distance from the gauge's flange down to that level.

#include "core/CalibrationTable.h"
#include "core/Units.h"

#include <optional>
#include <string>

enum class ControlledInput { Percentage, Volume, Level };

enum class ControlledStatus {
    Done,
    // The target lies at or below the first point of the table (a table whose first volume
    // is not zero): there is no point before it to interpolate from.
    BelowFirstPoint,
    // No point of the table reaches the target (a level between the last point and the
    // top of the tank, or a share above the last point's in a loaded table).
    AboveLastPoint,
};

// Results in single precision; a quantity that cannot be computed is left empty.
struct ControlledLevel {
    ControlledStatus status = ControlledStatus::Done;
    std::optional<float> percentage;
    std::optional<float> volume; // m³
    std::optional<float> level;  // mm
};

// Converts `value` of the given input through the table (linear between its points).
// Values at or beyond either end are taken to the empty or the full tank.
ControlledLevel ComputeControlledLevel(const CalibrationTable& table, ControlledInput input,
                                       double value);

// The text an input field takes while it is typed into: a value above the full tank
// becomes the full tank's (100 % with 1 decimal, the full volume with 3, the top level with
// none), a value below 0 becomes 0 with as many decimals. Nothing when the text stays.
// In `shown` units the volume and the level are in those units, with their decimals (the
// volume in m³ keeps 3).
std::optional<std::string> ClampControlledText(const CalibrationTable& table, ControlledInput input,
                                               const std::string& text, char decimalSeparator,
                                               const units::TableUnits& shown = {});

// The panel's volume in m³ has 3 decimals, whatever KPrecision is.
constexpr int kControlledCubicMetreDecimals = 3;

// The flange lies at the tank's top level or above: a smaller distance from the bottom is
// raised to the top level.
double FlangeHeight(const CalibrationTable& table, double bottomToFlange);
