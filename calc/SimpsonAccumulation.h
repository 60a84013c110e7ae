#pragma once
// The single-precision Simpson sum of up to four integrals at once, on areas that may differ
// slightly from the point-by-point ones, with a guard that keeps every rounding of the sum
// the one the point-by-point areas give.

#include <array>
#include <functional>

namespace simpson {

constexpr int kIntervals = 20000;
constexpr int kPoints = kIntervals + 1;
constexpr int kLanes = 4;

struct Lane {
    const double* area; // kPoints areas, only the inner ones (1 to 19999) are read
    const double* err;  // bounds on their distance from the point-by-point areas
    float sum;          // in: SectionArea(a) + SectionArea(b); out: the sum after the loop
};

// Point-by-point step k of one lane: float(sum + 2·area(2k + 2) + 4·area(2k + 1)).
using ExactStep = std::function<float(int lane, int k, float sum)>;

// For k = 0 to 9998 sets each lane's sum to float(sum + 2·area[2k + 2] + 4·area[2k + 1]).
// Where the unrounded value lies so close to a boundary between two floats that the areas'
// error bounds could move it across, or is not finite, the step is taken by `exact`
// instead. Lanes from `count` up are left alone.
void Accumulate(std::array<Lane, kLanes>& lanes, int count, const ExactStep& exact);

} // namespace simpson
