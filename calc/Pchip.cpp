/*
 * Builds a slope for every knot once, in the constructor, and evaluates the cubic between two
 * knots on demand. At relies on the x values increasing strictly, both for its binary search and
 * for dividing by the interval.
 */
#include "calc/Pchip.h"

#include <algorithm>
#include <cmath>

PchipCurve::PchipCurve(std::vector<double> x, std::vector<double> y)
    : x_(std::move(x)), y_(std::move(y)), slope_(x_.size(), 0.0) {
    const std::size_t n = x_.size();
    if (n < 2)
        return;
    std::vector<double> h(n - 1), delta(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        h[i] = x_[i + 1] - x_[i];
        delta[i] = (y_[i + 1] - y_[i]) / h[i];
    }
    // Inside: the weighted harmonic mean of the two secants, zero at a turn.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        // Skipping leaves the slope at its initial 0 and keeps a zero secant out of the division
        // below.
        if (delta[i - 1] * delta[i] <= 0)
            continue;
        const double w1 = 2 * h[i] + h[i - 1], w2 = h[i] + 2 * h[i - 1];
        // The smaller secant dominates: equal intervals with secants 1 and 3 give 6 / (3 + 1) =
        // 1.5, not 2.
        slope_[i] = (w1 + w2) / (w1 / delta[i - 1] + w2 / delta[i]);
    }
    // Ends: the three-point estimate, kept to the sign and size that cannot overshoot.
    const auto end = [](double h0, double h1, double d0, double d1) {
        if (h1 <= 0)
            return d0;
        // With h0 = h1 = 1 and d0 = 1, d1 = 5 gives -1, which becomes 0, and d1 = -5 gives 4,
        // which is cut to 3.
        double s = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
        if (s * d0 <= 0)
            s = 0;
        else if (d0 * d1 <= 0 && std::fabs(s) > 3 * std::fabs(d0))
            s = 3 * d0;
        return s;
    };
    slope_[0] = n == 2 ? delta[0] : end(h[0], h[1], delta[0], delta[1]);
    // The last end is the first one mirrored, so the nearest interval is passed first.
    slope_[n - 1] = n == 2 ? delta[0] : end(h[n - 2], h[n - 3], delta[n - 2], delta[n - 3]);
}

double PchipCurve::At(double x) const {
    if (x_.empty())
        return 0;
    if (x <= x_.front())
        return y_.front();
    if (x >= x_.back())
        return y_.back();
    // The checks above leave x strictly inside, so both i and i + 1 are valid knots.
    const auto upper = std::upper_bound(x_.begin(), x_.end(), x);
    const auto i = static_cast<std::size_t>(upper - x_.begin()) - 1;
    const double h = x_[i + 1] - x_[i];
    const double t = (x - x_[i]) / h;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * y_[i] + (t3 - 2 * t2 + t) * h * slope_[i] +
           (-2 * t3 + 3 * t2) * y_[i + 1] + (t3 - t2) * h * slope_[i + 1];
}
