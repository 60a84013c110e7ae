#include "calc/kernels/SimpsonAccumulation.h"

#include "calc/kernels/VectorClones.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace simpson {

namespace {

// Steps are summed and then checked in blocks; a step that fails the check is taken
// exactly and the rest of its lane's block summed again.
constexpr int kBlock = 256;

// Steps first to end − 1 of `count` sums, recording the unrounded value of step k in
// unrounded[i][k − first]. Each sum is latency-bound; interleaved they overlap.
template <int count>
[[gnu::always_inline]] inline void SumSteps(const double* const* weighted, int first, int end,
                                            float* sums, double* const* unrounded) {
    for (int k = first; k < end; ++k) {
        for (int i = 0; i < count; ++i) {
            const double v = (double(sums[i]) + weighted[i][2 * k + 2]) + weighted[i][2 * k + 1];
            unrounded[i][k - first] = v;
            sums[i] = float(v);
        }
    }
}

LIVEX_VECTOR_CLONES void SumAllLanes(const double* const* weighted, int first, int end, float* sums,
                                     double* const* unrounded) {
    SumSteps<kLanes>(weighted, first, end, sums, unrounded);
}

LIVEX_VECTOR_CLONES void SumOneLane(const double* weighted, int first, int end, float sum,
                                    double* unrounded) {
    SumSteps<1>(&weighted, first, end, &sum, &unrounded);
}

// Whether the rounding to float of the unrounded step value v could change when the areas
// summed into it move by `error` each. Weighted 2 and 4 they move v by 6·error; the two sums
// and their roundings by 2^-51·|v| at most.
//
// A float f = 1.m·2^e has neighbours 2^(e−23) away, so values within 2^(e−24) of f round
// to f; below a power of two the lower neighbour is only half as far, so such f are always
// untrusted. v may move by tol and keeps f when |v − f| + tol < 2^(e−24). 0, subnormal
// and infinite f, and NaN v, fail that test too.
[[gnu::always_inline]] inline bool Untrusted(double v, double error) {
    constexpr std::uint64_t kExponent = 0x7ff0000000000000ULL;
    constexpr std::uint64_t kMantissa = 0x000fffffffffffffULL;
    const double f = float(v);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(f);
    const double halfGap = std::bit_cast<double>(bits & kExponent) * 0x1p-24;
    const double tol = 6 * error + std::fabs(v) * 0x1p-50;
    return !(std::fabs(v - f) + tol < halfGap) | ((bits & kMantissa) == 0);
}

LIVEX_VECTOR_CLONES bool AnyUntrusted(const double* unrounded, int count, double error) {
    int untrusted = 0;
    for (int i = 0; i < count; ++i)
        untrusted |= Untrusted(unrounded[i], error);
    return untrusted != 0;
}

// The first untrusted step from `first` to `end` − 1, or `end`; unrounded[0] is step first.
int FirstUntrusted(int first, int end, const double* unrounded, double error) {
    if (!AnyUntrusted(unrounded, end - first, error))
        return end;
    int k = first;
    while (k < end && !Untrusted(unrounded[k - first], error))
        ++k;
    return k;
}

} // namespace

void Accumulate(std::array<Lane, kLanes>& lanes, int count, const ExactStep& exact) {
    // Lanes from count up repeat lane 0 and are dropped.
    const double* weighted[kLanes];
    float sums[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        const Lane& lane = lanes[std::size_t(i < count ? i : 0)];
        weighted[i] = lane.weighted;
        sums[i] = lane.sum;
    }
    double unrounded[kLanes][kBlock];
    double* rows[kLanes];
    for (int i = 0; i < kLanes; ++i)
        rows[i] = unrounded[i];
    for (int first = 0; first < kSteps; first += kBlock) {
        const int end = std::min(first + kBlock, kSteps);
        float start[kLanes];
        std::copy(sums, sums + kLanes, start);
        SumAllLanes(weighted, first, end, sums, rows);
        for (int i = 0; i < count; ++i) {
            const Lane& lane = lanes[std::size_t(i)];
            // The recorded steps from k on follow from `sum`, the sum before step k.
            int k = first;
            float sum = start[i];
            for (;;) {
                const int bad = FirstUntrusted(k, end, rows[i] + (k - first), lane.error);
                if (bad == end)
                    break;
                const float before = bad == k ? sum : float(rows[i][bad - 1 - first]);
                sum = exact(i, bad, before);
                k = bad + 1;
                if (k == end)
                    break;
                SumOneLane(lane.weighted, k, end, sum, rows[i] + (k - first));
            }
            sums[i] = k == end ? sum : float(rows[i][end - 1 - first]);
        }
    }
    for (int i = 0; i < count; ++i)
        lanes[std::size_t(i)].sum = sums[i];
}

} // namespace simpson
