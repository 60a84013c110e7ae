#include "calc/GaussLegendre.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int kPoints = GaussLegendreRule::kPoints;

// Nodes are the roots of the Legendre polynomial, found by Newton's method from the usual
// cosine estimates.
GaussLegendreRule MakeRule() {
    GaussLegendreRule rule;
    const double pi = std::numbers::pi;
    for (int i = 0; i < kPoints; ++i) {
        double x = std::cos(pi * (i + 0.75) / (kPoints + 0.5));
        double derivative = 0;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double p0 = 1, p1 = x;
            for (int n = 2; n <= kPoints; ++n) {
                const double p2 = ((2 * n - 1) * x * p1 - (n - 1) * p0) / n;
                p0 = p1;
                p1 = p2;
            }
            derivative = kPoints * (x * p1 - p0) / (x * x - 1);
            const double dx = p1 / derivative;
            x -= dx;
            if (std::fabs(dx) < 1e-16)
                break;
        }
        rule.nodes[i] = x;
        rule.weights[i] = 2 / ((1 - x * x) * derivative * derivative);
    }
    return rule;
}

} // namespace

const GaussLegendreRule& GaussLegendreNodes() {
    static const GaussLegendreRule rule = MakeRule();
    return rule;
}

double GaussLegendre(const std::function<double(double)>& f, double a, double b) {
    return GaussLegendreOf(f, a, b);
}
