/*
 * Turns a finished fit into what a table is built from. The dimensions are rounded in whole units
 * of their last decimal, checked against the tank type through ShapeOf and nudged inward where
 * rounding left the type, then copied into the tank inputs. Separately, the residuals are averaged
 * per level and tied to zero at the tank's ends to give a correction curve.
 */
#include "fit/FittedTank.h"

#include "core/NumberText.h"

#include <cmath>
#include <map>

namespace {

constexpr int kLengthDecimals = 1;
constexpr int kTiltDecimals = 3;

// A value as a whole number of units of its last decimal.
long long Units(double value, int decimals) {
    return std::llround(value * std::pow(10.0, decimals));
}

double OfUnits(long long units, int decimals) {
    return double(units) / std::pow(10.0, decimals);
}

} // namespace

FittedDimensions RoundedDimensions(const GeometryFit& fit) {
    const auto units = [&](FitParameter p, int decimals) {
        return fit.Find(p) ? Units(fit.Value(p), decimals) : 0;
    };
    const long long H = units(FitParameter::Height, kLengthDecimals);
    const long long L = units(FitParameter::ShellLength, kLengthDecimals);
    long long L1 = units(FitParameter::EndLength, kLengthDecimals);
    long long tilt = units(FitParameter::Tilt, kTiltDecimals);
    // Captures by reference, so each call tests the current L1 and tilt.
    const auto isTank = [&] {
        return ShapeOf(fit.code, OfUnits(H, kLengthDecimals), OfUnits(L, kLengthDecimals),
                       OfUnits(L1, kLengthDecimals), OfUnits(tilt, kTiltDecimals),
                       fit.shape.details)
            .has_value();
    };
    // Rounding H and L1 apart moves each by at most half a unit: a few units inward suffice.
    const long long tiltGiven = tilt;
    // With no tilt, a failed check cannot come from the tilt limit and shorten the end needlessly.
    // For spherical ends, H 2000.12 and L1 1000.06 round to 2000.1 and 1000.1, past the radius
    // 1000.05; one step gives 1000.0.
    tilt = 0;
    for (int i = 0; i < 4 && L1 > 0 && !isTank(); ++i)
        --L1;
    tilt = tiltGiven;
    for (int i = 0; i < 4 && tilt > 0 && !isTank(); ++i)
        --tilt;
    return {OfUnits(H, kLengthDecimals), OfUnits(L, kLengthDecimals), OfUnits(L1, kLengthDecimals),
            OfUnits(tilt, kTiltDecimals)};
}

TankInputs FittedTankInputs(const GeometryFit& fit) {
    const FittedDimensions d = RoundedDimensions(fit);
    TankInputs inputs;
    inputs.height = d.height;
    inputs.shellLength = d.shellLength;
    inputs.headLength = d.endLength;
    inputs.tiltDeg = d.tiltDeg;
    inputs.vesselCount = fit.vesselCount;
    inputs.details = fit.shape.details;
    return inputs;
}

// The points must be the list the fit was made from, since residuals refer to them by index.
PchipCurve ResidualCorrection(const GeometryFit& fit, const std::vector<MeasuredPoint>& points) {
    const double offset = fit.Value(FitParameter::LevelOffset);
    const double top = fit.shape.maxLevel;
    std::map<double, std::pair<double, int>> byLevel; // level → sum of residuals, count
    for (const PointResidual& r : fit.residuals) {
        const double level = points[r.point].level + offset;
        if (r.outlier || level < 0 || level > top)
            continue;
        auto& [sum, count] = byLevel[level];
        sum += r.litres / 1000;
        ++count;
    }
    std::vector<double> x, y;
    // A point exactly at level 0 keeps its own residual. With no usable points, this zero also
    // makes x.back() below valid.
    if (byLevel.empty() || byLevel.begin()->first > 0) {
        x.push_back(0);
        y.push_back(0);
    }
    for (const auto& [level, sum] : byLevel) {
        x.push_back(level);
        y.push_back(sum.first / sum.second);
    }
    if (x.back() < top) {
        x.push_back(top);
        y.push_back(0);
    }
    return PchipCurve(std::move(x), std::move(y));
}
