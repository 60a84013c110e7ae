#pragma once
// Double-precision logarithm and arcsine written without branches or table look-ups, so a
// loop that calls them on every element of an array vectorises. Both follow the classic
// argument reductions with rational approximations and stay within a couple of units in
// the last place of the library's result. Inputs they do not cover give NaN, which callers
// treat as "take the library function instead".

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vecmath {

// Natural logarithm of a positive, normal, finite x; NaN for anything else.
inline double Log(double x) {
    constexpr double kLn2Hi = 6.93147180369123816490e-01; // ln 2 with its last 32 bits zero
    constexpr double kLn2Lo = 1.90821492927058770002e-10; // ln 2 − kLn2Hi
    constexpr double kLg1 = 6.666666666666735130e-01;
    constexpr double kLg2 = 3.999999999940941908e-01;
    constexpr double kLg3 = 2.857142874366239149e-01;
    constexpr double kLg4 = 2.222219843214978396e-01;
    constexpr double kLg5 = 1.818357216161805012e-01;
    constexpr double kLg6 = 1.531383769920937332e-01;
    constexpr double kLg7 = 1.479819860511658591e-01;
    constexpr std::uint64_t kMantissa = 0x000fffffffffffffULL;
    constexpr std::uint64_t kExponentOne = 0x3ff0000000000000ULL;

    // x = 2^k · m with m in [√2/2, √2): the mantissa bits plus the offset of √2 carry into
    // bit 52 exactly when m would be √2 or more, and then m is halved and k grows by one.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t mantissa = bits & kMantissa;
    const std::uint64_t carry = (mantissa + 0x95f6400000000ULL) & 0x0010000000000000ULL;
    const double m = std::bit_cast<double>(mantissa | (carry ^ kExponentOne));
    // k as a double without an integer conversion: 2^52 + (biased exponent) − (2^52 + 1023).
    const std::uint64_t biased = (bits >> 52) + (carry >> 52);
    const double k = std::bit_cast<double>(0x4330000000000000ULL | biased) - 4503599627371519.0;

    // ln m = ln(1 + f) = 2·atanh s with s = f/(2 + f), |s| ≤ 0.1716, by a polynomial in s².
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double even = w * (kLg2 + w * (kLg4 + w * kLg6));
    const double odd = z * (kLg1 + w * (kLg3 + w * (kLg5 + w * kLg7)));
    const double halfSquare = 0.5 * f * f;
    const double result =
        k * kLn2Hi - ((halfSquare - (s * (halfSquare + (even + odd)) + k * kLn2Lo)) - f);
    const bool covered =
        x >= std::numeric_limits<double>::min() && x <= std::numeric_limits<double>::max();
    return covered ? result : std::numeric_limits<double>::quiet_NaN();
}

// Arcsine of x in [0, 1]; NaN for anything else. (The sections only need non-negative
// arguments; arcsine is odd for the rest.)
inline double Asin(double x) {
    constexpr double kHalfPiHi = 1.57079632679489655800e+00;
    constexpr double kHalfPiLo = 6.12323399573676603587e-17; // π/2 − kHalfPiHi
    constexpr double kP0 = 1.66666666666666657415e-01;
    constexpr double kP1 = -3.25565818622400915405e-01;
    constexpr double kP2 = 2.01212532134862925881e-01;
    constexpr double kP3 = -4.00555345006794114027e-02;
    constexpr double kP4 = 7.91534994289814532176e-04;
    constexpr double kP5 = 3.47933107596021167570e-05;
    constexpr double kQ1 = -2.40339491173441421878e+00;
    constexpr double kQ2 = 2.02094576023350569471e+00;
    constexpr double kQ3 = -6.88283971605453293030e-01;
    constexpr double kQ4 = 7.70381505559019352791e-02;

    // Below 1/2: asin x = x + x·R(x²). From 1/2 up: asin x = π/2 − 2·asin √((1 − x)/2),
    // whose argument is below 1/2 again. Both share the rational function R.
    const bool small = x < 0.5;
    const double z = small ? x * x : (1.0 - x) * 0.5;
    const double p = z * (kP0 + z * (kP1 + z * (kP2 + z * (kP3 + z * (kP4 + z * kP5)))));
    const double q = 1.0 + z * (kQ1 + z * (kQ2 + z * (kQ3 + z * kQ4)));
    const double r = p / q;
    const double root = std::sqrt(z);
    const double nearZero = x + x * r;
    const double nearOne = kHalfPiHi - (2.0 * (root + root * r) - kHalfPiLo);
    const double result = small ? nearZero : nearOne;
    return x >= 0.0 ? result : std::numeric_limits<double>::quiet_NaN();
}

} // namespace vecmath
