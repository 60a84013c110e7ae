// The AVX-512 cone kernel: its logarithm of the ratio against a long-double reference, and
// Simpson integrals of cones of every size with the kernel and with the portable loops
// against the point-by-point rule.

#include "calc/kernels/ConeKernel.h"

#include "calc/SectionArea.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Switches the kernel on or off for one scope.
class KernelSetting {
public:
    explicit KernelSetting(bool on) { section::cone::Enable(on); }
    ~KernelSetting() { section::cone::Enable(true); }
};

// Worst error of the kernel's ln(n/d) in units of 2^-49 + 2^-51·|ln(n/d)|, the bound the
// section areas' error bound relies on (see SectionFill.cpp).
double WorstError(const std::vector<double>& n, const std::vector<double>& d) {
    std::vector<double> logs(n.size());
    section::cone::LogRatios(n.data(), d.data(), int(n.size()), logs.data());
    double worst = 0;
    for (std::size_t i = 0; i < n.size(); ++i) {
        const long double exact = std::log(static_cast<long double>(n[i]) / d[i]);
        const long double error = std::fabs(logs[i] - exact);
        const long double bound = 0x1p-49L + 0x1p-51L * std::fabs(exact);
        worst = std::max(worst, double(error / bound));
    }
    return worst;
}

} // namespace

TEST(ConeKernel, LogOfTheRatioOfTheSectionsIsWithinItsBound) {
    if (!section::cone::Available())
        GTEST_SKIP() << "no AVX-512 here";
    std::mt19937_64 random(42);
    for (const float b : {1.0f, 3.0f, 255.0f, 1000.0f, 12000.0f, 40000.0f, 1e6f}) {
        std::vector<double> n, d;
        std::uniform_real_distribution<float> width(0.0f, b);
        for (int i = 0; i < 100000; ++i) {
            const float l = i == 0 ? 0.0f : i == 1 ? float(b - 0.001) : width(random);
            n.push_back(double(b) - l);
            d.push_back(double(b) + l);
        }
        EXPECT_LE(WorstError(n, d), 1.0) << "radius " << b;
    }
}

TEST(ConeKernel, LogIsWithinItsBoundOverWideQuotients) {
    if (!section::cone::Available())
        GTEST_SKIP() << "no AVX-512 here";
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-60, 60);
    std::uniform_real_distribution<double> mantissa(1, 2);
    std::vector<double> n, d;
    for (int i = 0; i < 200000; ++i) {
        n.push_back(std::ldexp(mantissa(random), int(exponent(random))));
        d.push_back(mantissa(random));
    }
    // Exact powers of two and quotients next to 1.
    for (int k = -60; k <= 60; ++k) {
        n.push_back(std::ldexp(1.0, k));
        d.push_back(1.0);
        n.push_back(std::nextafter(1.0, 2.0) * (k + 100));
        d.push_back(k + 100.0);
    }
    EXPECT_LE(WorstError(n, d), 1.0);
}

// Cone integrals over the edges of the kernel's range (radius 1 mm; below it the portable
// loops take over), through the axis where the half-width is kept off the radius, and over
// short and long ranges, with the kernel and without.
TEST(ConeKernel, IntegralsHaveThePointwiseBitsWithAndWithoutTheKernel) {
    std::vector<IntegralArgs> integrals;
    for (const float b : {0.6f, 1.0f, 1.5f, 7.0f, 300.0f, 12000.0f, 25000.0f, 1e6f}) {
        for (const float fraction : {0.0001f, 0.1f, 0.5f, 0.77f, 1.0f}) {
            const float upper = -b + 2 * b * fraction;
            integrals.push_back({-b, upper, b, 1.7320508f * b, SectionKind::Cone});
            integrals.push_back({-b, upper, b, 0.05f * b, SectionKind::Cone});
        }
        integrals.push_back({-0.3f * b, 0.9f * b, b, 2 * b, SectionKind::Cone});
        integrals.push_back({-2 * b, 2 * b, b, b, SectionKind::Cone}); // beyond the circle
    }
    for (const bool kernel : {true, false}) {
        const KernelSetting setting(kernel);
        std::vector<float> fast(integrals.size());
        SimpsonIntegrals(integrals, fast);
        for (std::size_t i = 0; i < integrals.size(); ++i) {
            const IntegralArgs& g = integrals[i];
            const float pointwise = SimpsonIntegralPointwise(g.a, g.b, g.c, g.d, g.kind);
            EXPECT_TRUE(SameBits(fast[i], pointwise))
                << (kernel ? "kernel" : "portable") << ": from " << g.a << " to " << g.b
                << " radius " << g.c << " length " << g.d << ": " << fast[i] << " vs " << pointwise;
        }
    }
}
