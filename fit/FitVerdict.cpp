#include "fit/FitVerdict.h"

#include "core/NumberText.h"
#include "core/Rs.h"

#include <algorithm>
#include <cmath>

namespace {

// One-sided 0.5 % of random signs: a good fit is called lacking once in 200.
constexpr double kRunsZ = -2.58;
// The standard error may exceed the accuracy by chance and by the accuracy's own error: twice
// a stated accuracy is a model that misses, three times one estimated from few points.
constexpr double kSpreadRatioStated = 2.0;
constexpr double kSpreadRatioEstimated = 3.0;

struct Used {
    double level, volume, residual; // mm, m³, m³
};

std::vector<Used> ByLevel(const GeometryFit& fit, const std::vector<MeasuredPoint>& points) {
    std::vector<Used> used;
    for (const PointResidual& r : fit.residuals)
        used.push_back({points[r.point].level, points[r.point].volume, r.litres / 1000});
    std::ranges::stable_sort(used, {}, &Used::level);
    return used;
}

// The spread of one point without any model: the fourth divided difference of every five
// neighbouring points, which no cubic survives, scaled so that noise of σ gives σ. A tank's
// volume is close to a cubic over five points except at a round bottom or top, so the
// median stands for the whole (1.4826 × median |e| is σ for normal noise). Metering errs in
// proportion to the volume, so the median is taken of each size against the middle point's
// volume and brought back to the RMS volume; noise of fixed litres comes out a little larger.
double EstimatedAccuracy(const std::vector<Used>& used) {
    constexpr std::size_t kSpan = 5;
    std::vector<double> sizes;
    for (std::size_t i = 0; i + kSpan <= used.size(); ++i) {
        double combined = 0, squares = 0;
        bool distinct = true;
        for (std::size_t j = i; j < i + kSpan && distinct; ++j) {
            double weight = 1;
            for (std::size_t k = i; k < i + kSpan; ++k) {
                if (k != j)
                    weight *= used[j].level - used[k].level;
            }
            distinct = weight != 0;
            if (distinct) {
                combined += used[j].volume / weight;
                squares += 1 / (weight * weight);
            }
        }
        const double volume = used[i + kSpan / 2].volume;
        if (distinct && volume > 0)
            sizes.push_back(std::fabs(combined) / std::sqrt(squares) / volume);
    }
    if (sizes.empty())
        return 0;
    const auto middle = sizes.begin() + std::ptrdiff_t(sizes.size() / 2);
    std::ranges::nth_element(sizes, middle);
    double squareVolumes = 0;
    for (const Used& u : used)
        squareVolumes += u.volume * u.volume;
    return 1.4826 * *middle * std::sqrt(squareVolumes / double(used.size()));
}

double StatedAccuracy(const std::vector<Used>& used, const Tolerance& accuracy) {
    if (accuracy.kind == Tolerance::Kind::Litres)
        return accuracy.value / 1000;
    double sum = 0;
    for (const Used& u : used)
        sum += std::pow(accuracy.value / 100 * u.volume, 2);
    return used.empty() ? 0 : std::sqrt(sum / double(used.size()));
}

} // namespace

FitVerdict JudgeFit(const GeometryFit& fit, const std::vector<MeasuredPoint>& points,
                    const std::optional<Tolerance>& accuracy) {
    const std::vector<Used> used = ByLevel(fit, points);
    FitVerdict verdict;

    // Wald–Wolfowitz: a residual of exactly zero takes no side.
    double positive = 0, negative = 0;
    int lastSign = 0;
    for (const Used& u : used) {
        const int sign = (u.residual > 0) - (u.residual < 0);
        if (sign == 0)
            continue;
        (sign > 0 ? positive : negative) += 1;
        if (sign != lastSign)
            ++verdict.signRuns;
        lastSign = sign;
    }
    const double n = positive + negative;
    if (positive > 0 && negative > 0) {
        verdict.expectedRuns = 2 * positive * negative / n + 1;
        const double variance =
            2 * positive * negative * (2 * positive * negative - n) / (n * n * (n - 1));
        verdict.tooFewRuns =
            variance > 0 &&
            (double(verdict.signRuns) - verdict.expectedRuns) / std::sqrt(variance) < kRunsZ;
    }

    verdict.accuracyStated = accuracy.has_value();
    const double accuracyM3 = accuracy ? StatedAccuracy(used, *accuracy) : EstimatedAccuracy(used);
    verdict.accuracyLitres = accuracyM3 * 1000;
    if (verdict.accuracyLitres > 0) {
        verdict.spreadRatio = fit.standardErrorLitres / verdict.accuracyLitres;
        verdict.spreadTooLarge =
            verdict.spreadRatio > (accuracy ? kSpreadRatioStated : kSpreadRatioEstimated);
    }
    return verdict;
}

std::string LackOfFitText(const FitVerdict& verdict, char decimalSeparator) {
    if (verdict.Fits())
        return {};
    std::vector<std::string> reasons;
    if (verdict.tooFewRuns)
        reasons.push_back(
            rs::Format(rs::Id::FitLackRuns,
                       {static_cast<std::int64_t>(verdict.signRuns),
                        numtext::FormatFixed(verdict.expectedRuns, 1, decimalSeparator)}));
    if (verdict.spreadTooLarge)
        reasons.push_back(
            rs::Format(rs::Id::FitLackSpread,
                       {numtext::FormatFixed(verdict.spreadRatio, 1, decimalSeparator),
                        numtext::FormatFixed(verdict.accuracyLitres, 2, decimalSeparator)}));
    std::string joined = reasons.front();
    for (std::size_t i = 1; i < reasons.size(); ++i)
        joined += "; " + reasons[i];
    return rs::Format(rs::Id::FitLackOfFit, {joined});
}
