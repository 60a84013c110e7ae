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

constexpr int kMostVolumeDecimals = 7; // a single-precision volume holds no more

int RowCountOf(const CalibrationTable& table) {
    return std::min(table.RowCount(), static_cast<int>(table.volumes.size()));
}

double RowVolume(const CalibrationTable& table, int i) {
    return table.volumes[std::size_t(i)];
}

// The second derivative of the volume by level at row i, from the rows beside it; 0 at the
// ends of the table.
double Curvature(const CalibrationTable& table, int i) {
    if (i < 1 || i + 1 >= RowCountOf(table))
        return 0;
    const double x0 = table.RowLevel(i - 1), x1 = table.RowLevel(i), x2 = table.RowLevel(i + 1);
    if (!(x0 < x1 && x1 < x2))
        return 0;
    const double v0 = RowVolume(table, i - 1), v1 = RowVolume(table, i),
                 v2 = RowVolume(table, i + 1);
    return 2 * ((v2 - v1) / (x2 - x1) - (v1 - v0) / (x1 - x0)) / (x2 - x0);
}

struct TableReading {
    double volume = 0;        // m³, linear between the rows around the level
    double interpolation = 0; // m³, the most that line can miss the tank's curve
};

// The table's volume at a level: the chord between the rows around it. Between rows x0 and
// x1 the chord misses a curve by at most (x − x0)(x1 − x)/2 · |V″|, the curvature taken as
// the larger at the two rows. At a round tank's bottom and top the curvature has no bound;
// there the curve, bent one way, lies between the chord and the next pair of rows' chord
// extended, and their gap bounds the miss.
std::optional<TableReading> ReadTable(const CalibrationTable& table, double level) {
    const int rows = RowCountOf(table);
    if (rows == 0 || level < table.RowLevel(0) || level > table.RowLevel(rows - 1))
        return std::nullopt;
    int low = 0, high = rows - 1;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (table.RowLevel(middle) <= level ? low : high) = middle;
    }
    const auto line = [&](int a, int b) {
        const double xa = table.RowLevel(a), xb = table.RowLevel(b);
        const double ya = RowVolume(table, a), yb = RowVolume(table, b);
        return xb == xa ? ya : ya + (level - xa) * (yb - ya) / (xb - xa);
    };
    const double x0 = table.RowLevel(low), x1 = table.RowLevel(high);
    if (x1 == x0 || level == x0)
        return TableReading{RowVolume(table, low), 0};
    if (level == x1)
        return TableReading{RowVolume(table, high), 0};
    const double chord = line(low, high);
    const double curvature =
        std::max(std::fabs(Curvature(table, low)), std::fabs(Curvature(table, high)));
    double interpolation = (level - x0) * (x1 - level) / 2 * curvature;
    if (low == 0 && high + 1 < rows)
        interpolation = std::max(interpolation, std::fabs(chord - line(high, high + 1)));
    if (high == rows - 1 && low > 0)
        interpolation = std::max(interpolation, std::fabs(chord - line(low - 1, low)));
    return TableReading{chord, interpolation};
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

int TableVolumeDecimals(const CalibrationTable& table) {
    // A few rows may hold round volumes by chance; ten cannot.
    constexpr int kRowsToJudge = 10;
    const int rows = RowCountOf(table);
    if (rows < kRowsToJudge)
        return kMostVolumeDecimals;
    for (int decimals = 0; decimals < kMostVolumeDecimals; ++decimals) {
        const double unit = std::pow(10.0, -decimals);
        bool holds = true;
        for (int i = 0; i < rows && holds; ++i) {
            const double v = RowVolume(table, i);
            // A single-precision volume is within a few parts in 10⁸ of its decimal text.
            holds = std::fabs(v - std::round(v / unit) * unit) <= 2.5e-7 * std::max(v, unit);
        }
        if (holds)
            return decimals;
    }
    return kMostVolumeDecimals;
}

TableAcceptance CheckTableAgainstPoints(const CalibrationTable& table,
                                        const std::vector<MeasuredPoint>& points,
                                        const Tolerance& tolerance, double levelOffset) {
    TableAcceptance acceptance;
    acceptance.volumeDecimals = TableVolumeDecimals(table);
    const double roundingLitres = 0.5 * std::pow(10.0, -acceptance.volumeDecimals) * 1000;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const MeasuredPoint& point = points[i];
        if (!point.enabled)
            continue;
        PointCheck check;
        check.point = i;
        check.toleranceLitres = tolerance.kind == Tolerance::Kind::Litres
                                    ? tolerance.value
                                    : tolerance.value / 100 * point.volume * 1000;
        check.roundingLitres = roundingLitres;
        if (const auto reading = ReadTable(table, point.level + levelOffset)) {
            check.tableVolume = reading->volume;
            check.interpolationLitres = reading->interpolation * 1000;
            check.deviationLitres = (reading->volume - point.volume) * 1000;
            if (point.volume > 0)
                check.deviationPercent = 100 * (reading->volume - point.volume) / point.volume;
        }
        check.allowedLitres =
            check.toleranceLitres + check.roundingLitres + check.interpolationLitres;
        // A hair of rounding in the sum is no failure.
        check.passed =
            check.tableVolume && std::fabs(check.deviationLitres) <= check.allowedLitres + 1e-9;
        if (!check.passed)
            ++acceptance.failed;
        acceptance.points.push_back(check);
    }
    return acceptance;
}
