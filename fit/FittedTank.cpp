#include "fit/FittedTank.h"

#include "core/NumberText.h"

#include <map>

TankInputTexts FittedTankTexts(const GeometryFit& fit, char decimalSeparator) {
    TankInputTexts texts;
    // Fixed decimals without the zeros at their end: 2400.0 shows as 2400.
    const auto text = [&](FitParameter p, int decimals) {
        if (!fit.Find(p))
            return std::string();
        return numtext::FormatFixedTrimmed(fit.Value(p), decimals, decimalSeparator);
    };
    texts.height = text(FitParameter::Height, 1);
    texts.shellLength = text(FitParameter::ShellLength, 1);
    texts.headLength = text(FitParameter::EndLength, 1);
    texts.tilt = text(FitParameter::Tilt, 3);
    texts.vesselCount = std::to_string(fit.vesselCount);
    return texts;
}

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
