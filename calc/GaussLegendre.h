#pragma once
// Gauss–Legendre quadrature with 64 points.

#include <functional>

// Integral of f over [a, b].
double GaussLegendre(const std::function<double(double)>& f, double a, double b);
