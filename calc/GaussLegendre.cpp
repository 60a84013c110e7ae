/*
 * Computes the nodes and weights of a quadrature rule when its size is first requested and keeps
 * them, so later integrals only read them.
 */
#include "calc/GaussLegendre.h"

#include <cmath>
#include <numbers>

namespace {

// Nodes are the roots of the Legendre polynomial, found by Newton's method from the usual
// cosine estimates.
template <int N>
GaussLegendreRule<N> MakeRule() {
    GaussLegendreRule<N> rule;
    const double pi = std::numbers::pi;
    for (std::size_t i = 0; i < std::size_t{N}; ++i) {
        // The estimates run from near 1 down to near −1, so the nodes are stored in descending
        // order.
        double x = std::cos(pi * (double(i) + 0.75) / (N + 0.5));
        double derivative = 0;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double p0 = 1, p1 = x;
            for (int n = 2; n <= N; ++n) {
                const double p2 = ((2 * n - 1) * x * p1 - (n - 1) * p0) / n;
                p0 = p1;
                p1 = p2;
            }
            // The recurrence leaves the polynomials of degree N and N − 1 in p1 and p0, which is
            // all the derivative needs.
            derivative = N * (x * p1 - p0) / (x * x - 1);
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

template <int N>
const GaussLegendreRule<N>& GaussLegendreNodes() {
    static const GaussLegendreRule<N> rule = MakeRule<N>();
    return rule;
}

// The template's body is not in the header, so another size needs its own instantiation here to
// link.
template const GaussLegendreRule<32>& GaussLegendreNodes<32>();
template const GaussLegendreRule<64>& GaussLegendreNodes<64>();

double GaussLegendre(const std::function<double(double)>& f, double a, double b) {
    return GaussLegendreOf(f, a, b);
}
