#include "calc/kernels/ConeKernel.h"

#include <atomic>
#include <cmath>

#if defined(__GNUC__) && defined(__x86_64__)
#define LIVEX_CONE_KERNEL 1
#include <immintrin.h>
// GCC's AVX-512 intrinsics start their results from a deliberately undefined register,
// which its uninitialised-value warnings report wherever they are inlined.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#else
#define LIVEX_CONE_KERNEL 0
#endif

namespace section::cone {

namespace {

std::atomic<bool> enabled{true};

} // namespace

void Enable(bool on) {
    enabled = on;
}

#if LIVEX_CONE_KERNEL

namespace {

#define LIVEX_AVX512 __attribute__((target("avx512f")))

// x = 2^k·m with m in [1, 2). The top four bits of m's fraction pick a centre 1/c_i in the
// middle of the sixteenth of [1, 2) it lies in; r = m·c_i − 1 is then below 2^-5 in
// magnitude, and ln x = k·ln 2 − ln c_i + ln(1 + r).
struct Table {
    alignas(64) double inverse[16]; // c_i
    alignas(64) double log[16];     // −ln c_i
    Table() {
        for (int i = 0; i < 16; ++i) {
            inverse[i] = 1.0 / (1.0 + (i + 0.5) / 16);
            log[i] = double(-std::log(static_cast<long double>(inverse[i])));
        }
    }
};

const Table table;

// ln(n/d): r0 = 1/d to within 2^-14 and e = 1 − d·r0 (one rounding, fused), so
// n/d = n·r0/(1 − e) and ln(n/d) = ln(n·r0) + e + e²/2 + e³/3 (e⁴/4 < 2^-58 left out).
// ln(1 + r) = r + r²·P(r) with P of degree 5 fitted to the least largest error on
// |r| ≤ 1/33 (2^-50.1).
LIVEX_AVX512 inline __m512d LogRatio(__m512d n, __m512d d) {
    constexpr double kLn2Hi = 6.93147180369123816490e-01; // ln 2 with its last 32 bits zero
    constexpr double kLn2Lo = 1.90821492927058770002e-10; // ln 2 − kLn2Hi
    constexpr double kP0 = -0.5000000000176443;
    constexpr double kP1 = 0.33333333336569154;
    constexpr double kP2 = -0.24999988291171227;
    constexpr double kP3 = 0.19999984490591613;
    constexpr double kP4 = -0.16688706293768463;
    constexpr double kP5 = 0.14308969156504342;
    const __m512d one = _mm512_set1_pd(1.0);
    const __m512d r0 = _mm512_rcp14_pd(d);
    const __m512d x = _mm512_mul_pd(n, r0);
    const __m512d e = _mm512_fnmadd_pd(d, r0, one);

    const __m512d k = _mm512_getexp_pd(x);
    const __m512d m = _mm512_getmant_pd(x, _MM_MANT_NORM_1_2, _MM_MANT_SIGN_zero);
    const __m512i index = _mm512_srli_epi64(_mm512_castpd_si512(m), 48);
    const __m512d c = _mm512_permutex2var_pd(_mm512_load_pd(table.inverse), index,
                                             _mm512_load_pd(table.inverse + 8));
    const __m512d logC =
        _mm512_permutex2var_pd(_mm512_load_pd(table.log), index, _mm512_load_pd(table.log + 8));
    const __m512d r = _mm512_fmsub_pd(m, c, one);

    __m512d p = _mm512_set1_pd(kP5);
    p = _mm512_fmadd_pd(p, r, _mm512_set1_pd(kP4));
    p = _mm512_fmadd_pd(p, r, _mm512_set1_pd(kP3));
    p = _mm512_fmadd_pd(p, r, _mm512_set1_pd(kP2));
    p = _mm512_fmadd_pd(p, r, _mm512_set1_pd(kP1));
    p = _mm512_fmadd_pd(p, r, _mm512_set1_pd(kP0));
    const __m512d r2 = _mm512_mul_pd(r, r);

    // e + e²·(1/2 + e/3)
    const __m512d eTail = _mm512_fmadd_pd(e, _mm512_set1_pd(1.0 / 3), _mm512_set1_pd(0.5));
    const __m512d correction = _mm512_fmadd_pd(_mm512_mul_pd(e, e), eTail, e);

    const __m512d high = _mm512_fmadd_pd(k, _mm512_set1_pd(kLn2Hi), logC); // k·ln2Hi exact
    __m512d low = _mm512_fmadd_pd(k, _mm512_set1_pd(kLn2Lo), correction);
    low = _mm512_add_pd(low, _mm512_fmadd_pd(r2, p, r));
    return _mm512_add_pd(high, low);
}

LIVEX_AVX512 double Sum(const Cone& cone, float a, float h, int last) {
    const __m512d zero = _mm512_setzero_pd();
    const __m512d b = _mm512_set1_pd(cone.b);
    const __m512d bb = _mm512_set1_pd(cone.bb);
    const __m512d inner = _mm512_set1_pd(double(cone.inner));
    // The Simpson weights times c and times c/2b: j runs from 1 in steps of 8, so every
    // vector starts at an odd point.
    const __m512d weights = _mm512_setr_pd(4, 2, 4, 2, 4, 2, 4, 2);
    const __m512d weightedC = _mm512_mul_pd(weights, _mm512_set1_pd(cone.c));
    const __m512d weightedSlope =
        _mm512_mul_pd(weights, _mm512_set1_pd(cone.c * (1.0 / cone.twoB)));
    const __m512d start = _mm512_set1_pd(double(a));
    const __m512d step = _mm512_set1_pd(double(h));
    const __m512d eight = _mm512_set1_pd(8);
    __m512d points = _mm512_setr_pd(1, 2, 3, 4, 5, 6, 7, 8);
    // Eight partial sums, one per lane, each over every eighth point.
    __m512d sum = zero;
    for (int j = 1; j <= last; j += 8) {
        const int count = last + 1 - j < 8 ? last + 1 - j : 8;
        const __mmask8 wanted = __mmask8((1u << count) - 1);
        const __m512d z =
            _mm512_cvtps_pd(_mm512_cvtpd_ps(_mm512_add_pd(start, _mm512_mul_pd(step, points))));
        const __m512d zz = _mm512_mul_pd(z, z);
        const __m512d diff = _mm512_sub_pd(bb, zz);
        const __mmask8 inside = _mm512_cmp_pd_mask(diff, zero, _CMP_GE_OQ);
        const __m512d root = _mm512_sqrt_pd(_mm512_max_pd(diff, zero));
        __m512d l = _mm512_cvtps_pd(_mm512_cvtpd_ps(root));
        const __mmask8 onAxis = _mm512_cmp_pd_mask(l, b, _CMP_GE_OQ); // b − l ≤ 0
        l = _mm512_mask_blend_pd(onAxis, l, inner);
        const __m512d logRatio = LogRatio(_mm512_sub_pd(b, l), _mm512_add_pd(b, l));
        const __m512d term = _mm512_mul_pd(_mm512_mul_pd(zz, weightedSlope), logRatio);
        const __m512d w = _mm512_maskz_fmadd_pd(__mmask8(inside & wanted), weightedC, l, term);
        sum = _mm512_add_pd(sum, w);
        points = _mm512_add_pd(points, eight);
    }
    return _mm512_reduce_add_pd(sum);
}

LIVEX_AVX512 void Logs(const double* n, const double* d, int count, double* out) {
    for (int i = 0; i < count; i += 8) {
        const __mmask8 mask = __mmask8((1u << (count - i < 8 ? count - i : 8)) - 1);
        const __m512d one = _mm512_set1_pd(1.0);
        _mm512_mask_storeu_pd(out + i, mask,
                              LogRatio(_mm512_mask_loadu_pd(one, mask, n + i),
                                       _mm512_mask_loadu_pd(one, mask, d + i)));
    }
}

} // namespace

bool Available() {
    static const bool available = __builtin_cpu_supports("avx512f");
    return available;
}

bool Covers(const Cone& cone, float a, float h) {
    // A radius from 1 mm keeps b − l and b + l positive and their quotient far inside the
    // logarithm's range; finite ends keep NaN out of the abscissas.
    return enabled && Available() && cone.b >= 1 && cone.b <= 0x1p30 && std::isfinite(cone.c) &&
           std::isfinite(a) && std::isfinite(h);
}

double WeightedSum(const Cone& cone, float a, float h, int last) {
    return Sum(cone, a, h, last);
}

void LogRatios(const double* n, const double* d, int count, double* out) {
    Logs(n, d, count, out);
}

#else

bool Available() {
    return false;
}

bool Covers(const Cone&, float, float) {
    return false;
}

double WeightedSum(const Cone&, float, float, int) {
    return 0.0;
}

void LogRatios(const double*, const double*, int, double*) {}

#endif

} // namespace section::cone
