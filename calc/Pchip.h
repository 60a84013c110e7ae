#pragma once
// A piecewise cubic Hermite curve through points (PCHIP, Fritsch–Carlson slopes): smooth,
// through every point, and never overshooting between two of them, so data that rises (or
// holds still) between points gives a curve that does so too.

#include <vector>

class PchipCurve {
public:
    // Knots with strictly increasing x; fewer than two give a constant curve (0 for none).
    PchipCurve(std::vector<double> x, std::vector<double> y);

    // The curve at x; beyond the first or last knot, that knot's value.
    double At(double x) const;

private:
    std::vector<double> x_, y_, slope_;
};
