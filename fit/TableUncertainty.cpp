#include "fit/TableUncertainty.h"

#include "calc/Pchip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Values = std::array<double, kFitParameterCount>;

// Levels the uncertainty is worked out at, from the bottom to the top.
constexpr int kIntervals = 256;

std::size_t Index(FitParameter p) {
    return static_cast<std::size_t>(p);
}

// The change of the tank's volume at `level` per unit of p: a central difference, or the
// secant over `step` (the fit's own column for a value near a bound).
double Slope(int code, const ShapeDetails& details, int vessels, const Values& v, FitParameter p,
             double step, double level) {
    const auto volume = [&](double shift) {
        Values moved = v;
        moved[Index(p)] += shift;
        return TankVolumeAt(code, vessels, moved, level, details);
    };
    if (step != 0)
        return (volume(step) - volume(0)) / step;
    const double h =
        p == FitParameter::Tilt ? 1e-5 : 1e-6 * std::max(v[Index(FitParameter::Height)], 1.0);
    return (volume(h) - volume(-h)) / (2 * h);
}

// The curve of a standard uncertainty worked out at kIntervals + 1 levels up to the top.
VolumeUncertainty Sampled(double maxLevel, const std::function<double(double)>& at) {
    std::vector<double> levels, sigmas;
    for (int i = 0; i <= kIntervals; ++i) {
        levels.push_back(maxLevel * i / kIntervals);
        sigmas.push_back(at(levels.back()));
    }
    if (!(maxLevel > 0))
        levels.resize(1), sigmas.resize(1);
    return [curve = PchipCurve(std::move(levels), std::move(sigmas))](double level) {
        return std::max(curve.At(level), 0.0);
    };
}

Values ValuesOf(const GeometryFit& fit) {
    Values v{};
    for (const FittedValue& value : fit.values)
        v[Index(value.parameter)] = value.value;
    return v;
}

} // namespace

VolumeUncertainty FittedTableUncertainty(const GeometryFit& fit, bool corrected) {
    const Values v = ValuesOf(fit);
    const FitCovariance& c = fit.covariance;
    const double pointSpread = corrected ? fit.standardErrorLitres / 1000 : 0;
    return Sampled(fit.shape.maxLevel, [&](double level) {
        std::vector<double> slopes(c.parameters.size(), 0.0);
        for (std::size_t i = 0; i < slopes.size(); ++i) {
            const FitParameter p = c.parameters[i];
            // The table is the tank's volume at its own level: the offset and the dead volume
            // count through their correlation with the dimensions alone.
            if (p != FitParameter::LevelOffset && p != FitParameter::DeadVolume)
                slopes[i] =
                    Slope(fit.code, fit.shape.details, fit.vesselCount, v, p, c.steps[i], level);
        }
        double variance = pointSpread * pointSpread;
        for (std::size_t i = 0; i < slopes.size(); ++i) {
            for (std::size_t j = 0; j < slopes.size(); ++j)
                variance += slopes[i] * c.matrix[i * slopes.size() + j] * slopes[j];
        }
        return std::sqrt(std::max(variance, 0.0));
    });
}

VolumeUncertainty ToleranceTableUncertainty(const ExactShape& shape, int vesselCount,
                                            const DimensionTolerances& tolerances) {
    Values v{};
    v[Index(FitParameter::Height)] = 2 * shape.radius;
    v[Index(FitParameter::ShellLength)] = shape.shellLength;
    v[Index(FitParameter::EndLength)] = shape.headLength;
    v[Index(FitParameter::Tilt)] = shape.tilt * 180 / std::numbers::pi;
    const FitParameter lengths[] = {FitParameter::Height, FitParameter::ShellLength,
                                    FitParameter::EndLength};
    return Sampled(shape.maxLevel, [&](double level) {
        double variance = 0;
        // The farther of the volumes at both ends of the interval: a tolerance is not small
        // beside the curvature near a bound (a level tank counts its tilt about squared).
        const auto add = [&](FitParameter p, double tolerance) {
            if (tolerance > 0 && UsesParameter(shape.code, p)) {
                const double reach =
                    std::max(std::fabs(Slope(shape.code, shape.details, vesselCount, v, p,
                                             tolerance, level)),
                             std::fabs(Slope(shape.code, shape.details, vesselCount, v, p,
                                             -tolerance, level)));
                const double u = reach * tolerance / std::sqrt(3.0);
                variance += u * u;
            }
        };
        for (const FitParameter p : lengths)
            add(p, tolerances.lengthMm);
        add(FitParameter::Tilt, tolerances.tiltDeg);
        return std::sqrt(variance);
    });
}

TableOrigin::Uncertainty LargestExpanded(const VolumeUncertainty& uncertainty, double maxLevel,
                                         double fullVolume) {
    double largest = 0;
    for (double level = 0; level < maxLevel + 1; level += 1)
        largest = std::max(largest, uncertainty(std::min(level, maxLevel)));
    return {2 * largest, fullVolume > 0 ? 200 * largest / fullVolume : 0};
}
