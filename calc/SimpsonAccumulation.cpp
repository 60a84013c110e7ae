#include "SimpsonAccumulation.h"

#include <cstdint>

namespace simpson {

namespace {

using Doubles = double __attribute__((vector_size(4 * sizeof(double))));
using Floats = float __attribute__((vector_size(4 * sizeof(float))));
using Words = std::int64_t __attribute__((vector_size(4 * sizeof(std::int64_t))));

constexpr std::int64_t kSignBit = std::int64_t(1) << 63;
constexpr std::int64_t kExponentBits = 0x7ff0000000000000LL;
constexpr std::int64_t kMantissaBits = 0x000fffffffffffffLL;

// Steps of the lanes in `untrusted` (one bit per lane) taken point by point.
[[gnu::noinline, gnu::cold]] void Redo(int untrusted, int k, const float* sums, float* next,
                                       const ExactStep& exact) {
    for (int i = 0; i < kLanes; ++i)
        if (untrusted & (1 << i))
            next[i] = exact(i, k, sums[i]);
}

} // namespace

__attribute__((target_clones("avx2", "default"))) void
Accumulate(std::array<Lane, kLanes>& lanes, int count, const ExactStep& exact) {
    // Lanes beyond count repeat lane 0; their flags are masked off.
    const double* area[kLanes];
    const double* err[kLanes];
    Floats sums;
    Words active;
    for (int i = 0; i < kLanes; ++i) {
        const Lane& lane = lanes[std::size_t(i < count ? i : 0)];
        area[i] = lane.area;
        err[i] = lane.err;
        sums[i] = lane.sum;
        active[i] = i < count ? -1 : 0;
    }
    for (int k = 0; k <= 9998; ++k) {
        const int even = 2 * k + 2;
        const int odd = 2 * k + 1;
        const Doubles a2 = {area[0][even], area[1][even], area[2][even], area[3][even]};
        const Doubles a1 = {area[0][odd], area[1][odd], area[2][odd], area[3][odd]};
        const Doubles e2 = {err[0][even], err[1][even], err[2][even], err[3][even]};
        const Doubles e1 = {err[0][odd], err[1][odd], err[2][odd], err[3][odd]};
        const Doubles v = (__builtin_convertvector(sums, Doubles) + 2 * a2) + 4 * a1;
        Floats next = __builtin_convertvector(v, Floats);
        const Doubles absV = Doubles(Words(v) & ~kSignBit);
        // The two sums and their roundings can move v by 2^-51·|v| at most.
        const Doubles tol = 2 * e2 + 4 * e1 + absV * 0x1p-50;
        // A float f = 1.m·2^e has neighbours 2^(e−23) away, so values within 2^(e−24) of f
        // round to f; below a power of two the lower neighbour is only half as far, so such
        // f are always redone. v may move by tol and keeps f when |v − f| + tol < 2^(e−24).
        // 0, subnormal and infinite f, and NaN v, fail that test too.
        const Doubles f = __builtin_convertvector(next, Doubles);
        const Words bits = Words(f);
        const Doubles halfGap = Doubles(bits & kExponentBits) * 0x1p-24;
        const Doubles distance = Doubles(Words(v - f) & ~kSignBit) + tol;
        const Words untrusted =
            (((distance < halfGap) == 0) | ((bits & kMantissaBits) == 0)) & active;
        if (untrusted[0] | untrusted[1] | untrusted[2] | untrusted[3]) [[unlikely]] {
            float before[kLanes], after[kLanes];
            int which = 0;
            for (int i = 0; i < kLanes; ++i) {
                before[i] = sums[i];
                after[i] = next[i];
                which |= untrusted[i] ? 1 << i : 0;
            }
            Redo(which, k, before, after, exact);
            next = Floats{after[0], after[1], after[2], after[3]};
        }
        sums = next;
    }
    for (int i = 0; i < count; ++i)
        lanes[std::size_t(i)].sum = sums[i];
}

} // namespace simpson
