#pragma once
// Gauss–Legendre quadrature with 64 points.

#include <array>
#include <functional>

struct GaussLegendreRule {
    static constexpr int kPoints = 64;
    std::array<double, kPoints> nodes{};
    std::array<double, kPoints> weights{};
};

const GaussLegendreRule& GaussLegendreNodes();

// Integral of f over [a, b]; the template spares a call through std::function per node.
template <class F>
double GaussLegendreOf(const F& f, double a, double b) {
    const GaussLegendreRule& rule = GaussLegendreNodes();
    const double half = (b - a) / 2;
    const double middle = (a + b) / 2;
    double sum = 0;
    for (int i = 0; i < GaussLegendreRule::kPoints; ++i)
        sum += rule.weights[i] * f(middle + half * rule.nodes[i]);
    return sum * half;
}

double GaussLegendre(const std::function<double(double)>& f, double a, double b);
