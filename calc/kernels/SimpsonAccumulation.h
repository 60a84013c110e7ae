#pragma once
// The single-precision Simpson sum of up to eight integrals at once, on areas that may
// differ slightly from the point-by-point ones, with a guard that keeps every rounding of
// the sum the one the point-by-point areas give.

#include <array>
#include <functional>

namespace simpson {

constexpr int kIntervals = 20000;
constexpr int kSteps = kIntervals / 2 - 1; // the steps k = 0 to 9998
constexpr int kLanes = 8;

struct Lane {
    const double* weighted; // the inner areas 1 to kIntervals − 1 times their weights
    double error;           // how far the unweighted areas may lie from the point-by-point ones
    float sum;              // in: SectionArea(a) + SectionArea(b); out: the sum after the loop
};

// Point-by-point step k of one lane: float(sum + 2·area(2k + 2) + 4·area(2k + 1)).
using ExactStep = std::function<float(int lane, int k, float sum)>;

// For every step k sets each lane's sum to float(sum + weighted[2k + 2] + weighted[2k + 1]).
// Where the unrounded value lies so close to a boundary between two floats that the areas'
// errors could move it across, or is not finite, the step is taken by `exact` instead.
// Lanes from `count` up are left alone.
void Accumulate(std::array<Lane, kLanes>& lanes, int count, const ExactStep& exact);

} // namespace simpson
