#pragma once
// Gauss–Legendre quadrature: 64 points for the exact method's integrals, fewer where an
// integrand is smooth enough that they already give every digit.

#include <array>
#include <functional>

template <int N>
struct GaussLegendreRule {
    static constexpr int kPoints = N;
    std::array<double, N> nodes{};
    std::array<double, N> weights{};
};

// The rules made: 32 and 64 points.
template <int N>
const GaussLegendreRule<N>& GaussLegendreNodes();

// Integral of f over [a, b] with N points; the template spares a call through std::function
// per node.
template <int N = 64, class F>
double GaussLegendreOf(const F& f, double a, double b) {
    const GaussLegendreRule<N>& rule = GaussLegendreNodes<N>();
    const double half = (b - a) / 2;
    const double middle = (a + b) / 2;
    double sum = 0;
    for (std::size_t i = 0; i < std::size_t{N}; ++i)
        sum += rule.weights[i] * f(middle + half * rule.nodes[i]);
    return sum * half;
}

// Integral of f over [a, b] with 64 points.
double GaussLegendre(const std::function<double(double)>& f, double a, double b);
