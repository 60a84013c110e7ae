#include "fit/AcceptanceCheck.h"

#include "core/Interpolate.h"
#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace {

std::optional<double> Figure(std::string_view text) {
    const auto value = numtext::ParseAnySeparator(text);
    if (!value || !std::isfinite(*value) || *value < 0)
        return std::nullopt;
    return double(*value);
}

constexpr int kMostVolumeDecimals = 7; // a file's points pass through single precision: no more

struct TableReading {
    double volume = 0;        // m³, linear between the rows around the level
    double interpolation = 0; // m³, the most that line can miss the tank's curve
};

// The table as the points a gauge interpolates between. A table opened at a finer step than
// its file's holds rows on straight lines between the file's own rows: those rows, the knots
// where the slope changes, are what the table knows, and its rounding and interpolation are
// judged on them.
class TableCurve {
public:
    explicit TableCurve(const CalibrationTable& table) {
        for (const TablePoint& point : table.Points()) {
            levels_.push_back(point.level);
            volumes_.push_back(point.volume);
        }
        std::vector<std::size_t> bends;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            if (i == 0 || i + 1 == levels_.size() || Bends(i))
                bends.push_back(i);
        }
        // Rows laid between a file's rows mostly do not bend, and hold a decimal more than the
        // file (a tenth of a litre between rows of litres); the rows of a table of its own
        // hold a file's litres, or bend at most rows.
        constexpr int kLitreDecimals = 3;
        knots_.resize(levels_.size());
        std::iota(knots_.begin(), knots_.end(), std::size_t{0});
        if (VolumeDecimals() > kLitreDecimals && 2 * bends.size() < levels_.size())
            knots_ = std::move(bends);
        // The knots' volumes as their decimal texts held them, not the nearest single-precision
        // numbers: a table of litres reads 0.032, not 0.03200000152.
        decimals_ = VolumeDecimals();
        if (decimals_ < kMostVolumeDecimals) {
            const double unit = std::pow(10.0, -decimals_);
            for (const std::size_t k : knots_)
                volumes_[k] = std::round(volumes_[k] / unit) * unit;
        }
    }

    int Decimals() const { return decimals_; }

    // The fewest decimals that hold every knot's volume; the most when there are too few
    // knots to tell (a few may hold round volumes by chance, ten cannot).
    int VolumeDecimals() const {
        constexpr std::size_t kKnotsToJudge = 10;
        if (knots_.size() < kKnotsToJudge)
            return kMostVolumeDecimals;
        for (int decimals = 0; decimals < kMostVolumeDecimals; ++decimals) {
            const double unit = std::pow(10.0, -decimals);
            const bool holds = std::ranges::all_of(knots_, [&](std::size_t k) {
                // A single-precision volume is within a few parts in 10⁸ of its decimal text.
                const double v = volumes_[k];
                return std::fabs(v - std::round(v / unit) * unit) <= 2.5e-7 * std::max(v, unit);
            });
            if (holds)
                return decimals;
        }
        return kMostVolumeDecimals;
    }

    // The chord between the rows around the level. Between knots x0 and x1 the chord misses a
    // curve by at most (x − x0)(x1 − x)/2 · |V″|, the curvature taken as the larger at the two
    // knots. At a round tank's bottom and top the curvature has no bound; there the curve,
    // bent one way, lies between the chord and the next pair of knots' chord extended, and
    // their gap bounds the miss.
    std::optional<TableReading> Read(double level) const {
        if (levels_.empty() || level < levels_.front() || level > levels_.back())
            return std::nullopt;
        // The rows between two knots lie on their chord.
        const auto [k0, k1] =
            Around(level, knots_.size(), [&](std::size_t i) { return levels_[knots_[i]]; });
        const double chord = Line(knots_[k0], knots_[k1], level);
        TableReading reading{chord, 0};
        const double x0 = levels_[knots_[k0]], x1 = levels_[knots_[k1]];
        if (level <= x0 || level >= x1)
            return reading; // on a knot
        double miss = (level - x0) * (x1 - level) / 2 *
                      std::max(std::fabs(Curvature(k0)), std::fabs(Curvature(k1)));
        if (k0 == 0 && k1 + 1 < knots_.size())
            miss = std::max(miss, std::fabs(chord - Line(knots_[k1], knots_[k1 + 1], level)));
        if (k1 + 1 == knots_.size() && k0 > 0)
            miss = std::max(miss, std::fabs(chord - Line(knots_[k0 - 1], knots_[k0], level)));
        reading.interpolation = miss;
        return reading;
    }

private:
    // Whether the slope changes at row i by more than single-precision volumes can blur.
    bool Bends(std::size_t i) const {
        const double x0 = levels_[i - 1], x1 = levels_[i], x2 = levels_[i + 1];
        if (!(x0 < x1 && x1 < x2))
            return true;
        const double v0 = volumes_[i - 1], v1 = volumes_[i], v2 = volumes_[i + 1];
        const double off = v1 - (v0 + (x1 - x0) * (v2 - v0) / (x2 - x0));
        return std::fabs(off) > 5e-7 * std::max({std::fabs(v0), std::fabs(v1), std::fabs(v2)});
    }

    // The two entries of an ascending sequence around `level`: equal when it falls on one.
    template <typename At>
    static std::pair<std::size_t, std::size_t> Around(double level, std::size_t size, At at) {
        std::size_t low = 0, high = size - 1;
        while (high - low > 1) {
            const std::size_t middle = (low + high) / 2;
            (at(middle) <= level ? low : high) = middle;
        }
        if (at(low) == level)
            high = low;
        else if (at(high) == level)
            low = high;
        return {low, high};
    }

    double Line(std::size_t a, std::size_t b, double level) const {
        return LinearAt(level, levels_[a], volumes_[a], levels_[b], volumes_[b]);
    }

    // The second derivative of the volume by level at knot k, from the knots beside it; 0 at
    // the ends.
    double Curvature(std::size_t k) const {
        if (k < 1 || k + 1 >= knots_.size())
            return 0;
        const std::size_t a = knots_[k - 1], b = knots_[k], c = knots_[k + 1];
        const double x0 = levels_[a], x1 = levels_[b], x2 = levels_[c];
        const double v0 = volumes_[a], v1 = volumes_[b], v2 = volumes_[c];
        return 2 * ((v2 - v1) / (x2 - x1) - (v1 - v0) / (x1 - x0)) / (x2 - x0);
    }

    std::vector<double> levels_, volumes_; // every row
    std::vector<std::size_t> knots_;       // rows where the slope changes, and both ends
    int decimals_ = kMostVolumeDecimals;
};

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
    return TableCurve(table).Decimals();
}

TableAcceptance CheckTableAgainstPoints(const CalibrationTable& table,
                                        const std::vector<MeasuredPoint>& points,
                                        const Tolerance& tolerance, double levelOffset) {
    const TableCurve curve(table);
    TableAcceptance acceptance;
    acceptance.volumeDecimals = curve.Decimals();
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
        if (const auto reading = curve.Read(point.level + levelOffset)) {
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
