/*
 * Measures how far vecmath::Log and vecmath::Asin stray from the standard library, in units in the
 * last place. Draw supplies random arguments from a Range, Ulps turns each pair of results into a
 * distance, and the largest distance in a range is held against the limit. Separate tests take the
 * single points that sampling can miss, and the arguments for which the functions must give NaN.
 */
#include "calc/kernels/VectorMath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// Distance of x from the library's value in units in the last place of the latter.
double Ulps(double x, double reference) {
    // Equality is settled first, so a result of 0 against a reference of 0 counts as no distance,
    // whatever the sign of the zeros.
    if (x == reference)
        return 0;
    const double magnitude = std::fabs(reference);
    // The unit is the gap from |reference| to the next double above it. For a reference of 1 that
    // is 2^-52, so a result of 1 + 2^-52 is one unit away.
    const double ulp =
        std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    return std::fabs(x - reference) / ulp;
}

struct Range {
    double low, high;
    bool logarithmic; // spread evenly over the exponents rather than the values
};

// The logarithmic draw needs a low end above 0, since it takes its logarithm; ranges starting at 0
// must therefore be drawn evenly over the values.
double Draw(std::mt19937_64& random, const Range& r) {
    if (r.logarithmic)
        return std::exp(std::uniform_real_distribution(std::log(r.low), std::log(r.high))(random));
    return std::uniform_real_distribution(r.low, r.high)(random);
}

constexpr int kSamples = 200000;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

// The section areas rely on both functions staying within 2 units in the last place of the
// library, which keeps the integrals within 1e-12 of the point-by-point rule's
// (PointwiseAgreementTest).
TEST(VectorMath, LogIsWithinOneUlpOfTheLibraryOverTheWholeRange) {
    const Range ranges[] = {
        {std::numeric_limits<double>::min(), 1e-300, true},
        {1e-300, 1e300, true},
        {1e300, std::numeric_limits<double>::max(), true},
        {1e-9, 1, true}, // the ratios of the cone's sections
        {0.5, 2, false},
        {0.7, 1.42, false}, // around the reduction's boundaries √½ and √2
        {0.999, 1.001, false},
        {1 - 1e-9, 1 + 1e-9, false},
    };
    // The fixed seed makes the engine repeat its sequence, so a failure comes back on the next
    // run.
    std::mt19937_64 random(20240601);
    for (const Range& r : ranges) {
        double worst = 0;
        // The argument of the worst result goes into the failure message and can be tried alone.
        double at = 0;
        for (int i = 0; i < kSamples; ++i) {
            const double x = Draw(random, r);
            const double ulps = Ulps(vecmath::Log(x), std::log(x));
            if (ulps > worst) {
                worst = ulps;
                at = x;
            }
        }
        EXPECT_LE(worst, 1.0) << "[" << r.low << ", " << r.high << "] worst at " << at;
    }
}

TEST(VectorMath, LogOfExactPowersAndOne) {
    EXPECT_EQ(vecmath::Log(1.0), 0.0);
    // 2^-1022 is the smallest positive normal double and 2^1023 the largest power of two a double
    // holds.
    for (const int k : {-1022, -500, -1, 1, 2, 700, 1023})
        EXPECT_LE(Ulps(vecmath::Log(std::ldexp(1.0, k)), std::log(std::ldexp(1.0, k))), 1.0) << k;
}

TEST(VectorMath, LogGivesNaNOutsideThePositiveNormals) {
    // Half of min() is a subnormal, as is denorm_min(), so both lie below the accepted range
    // although they are positive.
    const double outside[] = {0.0,
                              -0.0,
                              -1.0,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::min() / 2,
                              kInfinity,
                              -kInfinity,
                              kNaN};
    for (const double x : outside)
        EXPECT_TRUE(std::isnan(vecmath::Log(x))) << x;
}

TEST(VectorMath, AsinIsWithinTwoUlpsOfTheLibraryOnZeroToOne) {
    const Range ranges[] = {
        {0, 1, false},    {0, 0.5, false},      {0.5, 1, false}, // the reduced branch
        {0.97, 1, false}, {1 - 1e-6, 1, false}, {1e-300, 1e-3, true},
    };
    std::mt19937_64 random(7);
    for (const Range& r : ranges) {
        double worst = 0;
        double at = 0;
        for (int i = 0; i < kSamples; ++i) {
            const double x = Draw(random, r);
            const double ulps = Ulps(vecmath::Asin(x), std::asin(x));
            if (ulps > worst) {
                worst = ulps;
                at = x;
            }
        }
        EXPECT_LE(worst, 2.0) << "[" << r.low << ", " << r.high << "] worst at " << at;
    }
}

TEST(VectorMath, AsinAtTheEndsAndOutsideZeroToOne) {
    EXPECT_EQ(vecmath::Asin(0.0), 0.0);
    EXPECT_LE(Ulps(vecmath::Asin(0.5), std::asin(0.5)), 2.0);
    EXPECT_EQ(vecmath::Asin(1.0), std::asin(1.0));
    // 1.0000000000000002 is the first double above 1, so the upper limit is tested as tightly as
    // doubles allow.
    for (const double x : {-0.25, -1.0, 1.0000000000000002, 2.0, kInfinity, kNaN})
        EXPECT_TRUE(std::isnan(vecmath::Asin(x))) << x;
}
