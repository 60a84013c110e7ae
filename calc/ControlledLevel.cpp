/*
 * Turns a percentage, volume or level into the other two by walking the table's points from the
 * start to the first one that reaches the target and interpolating back to the point before it. A
 * percentage becomes a volume first, so both share one search, while a level is searched for
 * directly. Targets at or past either end of the header's range return before any point is read.
 * Clamping typed text is a separate path that checks against the same header limits.
 */
#include "calc/ControlledLevel.h"

#include "core/Interpolate.h"
#include "core/NumberText.h"

namespace {

using Points = std::vector<TablePoint>;

ControlledLevel Full(const CalibrationTable& table) {
    return {ControlledStatus::Done, 100.0f, table.Header().fullVolume, table.Header().maxLevel};
}

ControlledLevel Empty() {
    return {ControlledStatus::Done, 0.0f, 0.0f, 0.0f};
}

// Level of the volume v, from the first point i ≥ 1 whose volume reaches v.
ControlledLevel LevelOfVolume(const Points& points, double v, ControlledLevel result) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        const TablePoint& p = points[i];
        if (p.volume < v)
            continue;
        const TablePoint& before = points[i - 1];
        // Only the first segment can start above v: any later one starts at a point the loop has
        // already passed as smaller than v.
        if (i == 1 && v < before.volume) {
            result.status = ControlledStatus::BelowFirstPoint;
            return result;
        }
        // With 2 m³ at 100 mm and 3 m³ at 110 mm, v = 2.5 gives 105 mm.
        result.level = float(LinearAt(v, before.volume, before.level, p.volume, p.level));
        return result;
    }
    // Also reached with fewer than two points; the percentage and volume stay filled, the level
    // empty.
    result.status = ControlledStatus::AboveLastPoint;
    return result;
}

} // namespace

ControlledLevel ComputeControlledLevel(const CalibrationTable& table, ControlledInput input,
                                       double value) {
    const Points& points = table.Points();
    const double full = table.Header().fullVolume;
    switch (input) {
    case ControlledInput::Percentage: {
        if (value >= 100)
            return Full(table);
        if (value <= 0)
            return Empty();
        // 25 % of a 40 m³ tank gives v = 10.
        const double v = value * 0.01 * full;
        return LevelOfVolume(points, v, {ControlledStatus::Done, float(value), float(v), {}});
    }
    case ControlledInput::Volume: {
        if (value >= full)
            return Full(table);
        if (value <= 0)
            return Empty();
        // Here 0 < value < full, so the division cannot be by zero.
        return LevelOfVolume(points, value,
                             {ControlledStatus::Done, float(value / full * 100), float(value), {}});
    }
    case ControlledInput::Level: {
        if (value >= table.Header().maxLevel)
            return Full(table);
        if (value <= 0)
            return Empty();
        for (std::size_t i = 1; i < points.size(); ++i) {
            const TablePoint& p = points[i];
            if (p.level < value)
                continue;
            const TablePoint& before = points[i - 1];
            const double v = LinearAt(value, before.level, before.volume, p.level, p.volume);
            return {ControlledStatus::Done, float(v / full * 100), float(v), float(value)};
        }
        return {ControlledStatus::AboveLastPoint, {}, {}, float(value)};
    }
    }
    return {};
}

std::optional<std::string> ClampControlledText(const CalibrationTable& table, ControlledInput input,
                                               const std::string& text, char decimalSeparator,
                                               const units::TableUnits& shown) {
    const auto value = numtext::ParseFloat(text, decimalSeparator);
    if (!value)
        return std::nullopt;
    // The limit is held in the units shown, because the typed value is compared with it
    // unconverted.
    long double top = 100;
    int decimals = 1;
    if (input == ControlledInput::Volume) {
        top = units::FromCubicMetres(table.Header().fullVolume, shown.volume);
        decimals = units::Decimals(shown.volume, kControlledCubicMetreDecimals);
    } else if (input == ControlledInput::Level) {
        top = units::FromMillimetres(table.Header().maxLevel, shown.level);
        decimals = units::Decimals(shown.level);
    }
    // The limit itself passes: 100 stays as typed, while 100.5 % becomes 100 with one decimal.
    if (*value > top)
        return numtext::FormatFixed(top, decimals, decimalSeparator);
    if (*value < 0)
        return numtext::FormatFixed(0, decimals, decimalSeparator);
    return std::nullopt;
}

double FlangeHeight(const CalibrationTable& table, double bottomToFlange) {
    const double top = table.Header().maxLevel;
    // With a top level of 2000, 1500 becomes 2000 and 2300 stays.
    return bottomToFlange < top ? top : bottomToFlange;
}
