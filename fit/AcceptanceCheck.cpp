#include "fit/AcceptanceCheck.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::optional<double> Figure(std::string_view text) {
    const auto value = numtext::ParseAnySeparator(text);
    if (!value || !std::isfinite(*value) || *value < 0)
        return std::nullopt;
    return double(*value);
}

// The table's volume at a level, linear between the rows around it.
std::optional<double> TableVolumeAt(const CalibrationTable& table, double level) {
    const int rows = std::min(table.RowCount(), static_cast<int>(table.volumes.size()));
    if (rows == 0 || level < table.RowLevel(0) || level > table.RowLevel(rows - 1))
        return std::nullopt;
    int low = 0, high = rows - 1;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (table.RowLevel(middle) <= level ? low : high) = middle;
    }
    const double x0 = table.RowLevel(low), x1 = table.RowLevel(high);
    const double y0 = table.volumes[std::size_t(low)], y1 = table.volumes[std::size_t(high)];
    if (x1 == x0)
        return y0;
    return y0 + (level - x0) * (y1 - y0) / (x1 - x0);
}

} // namespace

std::optional<Tolerance> ParseTolerance(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.ends_with('%')) {
        const auto value = Figure(text.substr(0, text.size() - 1));
        return value ? std::optional(Tolerance{Tolerance::Kind::PercentOfVolume, *value})
                     : std::nullopt;
    }
    for (const std::string_view unit : {"L", "l", "л", "Л"}) {
        if (text.ends_with(unit)) {
            const auto value = Figure(text.substr(0, text.size() - unit.size()));
            return value ? std::optional(Tolerance{Tolerance::Kind::Litres, *value}) : std::nullopt;
        }
    }
    return std::nullopt;
}

TableAcceptance CheckTableAgainstPoints(const CalibrationTable& table,
                                        const std::vector<MeasuredPoint>& points,
                                        const Tolerance& tolerance, double levelOffset) {
    TableAcceptance acceptance;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const MeasuredPoint& point = points[i];
        if (!point.enabled)
            continue;
        PointCheck check;
        check.point = i;
        check.allowedLitres = tolerance.kind == Tolerance::Kind::Litres
                                  ? tolerance.value
                                  : tolerance.value / 100 * point.volume * 1000;
        check.tableVolume = TableVolumeAt(table, point.level + levelOffset);
        if (check.tableVolume) {
            check.deviationLitres = (*check.tableVolume - point.volume) * 1000;
            if (point.volume > 0)
                check.deviationPercent = 100 * (*check.tableVolume - point.volume) / point.volume;
            // A hair of rounding is no failure: the table keeps single-precision volumes.
            check.passed = std::fabs(check.deviationLitres) <= check.allowedLitres + 1e-6;
        }
        if (!check.passed)
            ++acceptance.failed;
        acceptance.points.push_back(check);
    }
    return acceptance;
}
