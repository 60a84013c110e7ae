// The AVX-512 cone kernel's logarithm of the ratio against a long-double reference. (Its
// integrals, with and without the kernel, are checked against the point-by-point rule in
// PointwiseAgreementTest.)

#include "calc/kernels/ConeKernel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Worst error of the kernel's ln(n/d) in units of 2^-49 + 2^-51·|ln(n/d)|: a few units in
// the last place, which keeps the cone's areas within about 1e-15 of their terms.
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
