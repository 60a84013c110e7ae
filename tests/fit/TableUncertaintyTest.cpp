/*
 * Tests stated volume uncertainties against errors that can be computed because the true tank is
 * known. A VolumeUncertainty is called with a level and returns one standard uncertainty in m³.
 * For fitted tables the errors come from repeated simulated fillings, for toleranced dimensions
 * from randomly drawn tanks. The seeds are fixed, so a failure can be repeated.
 */
#include "fit/TableUncertainty.h"

#include "Filling.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// The true tank behind a simulated filling. An offset other than 0 needs LevelOffset among the
// freed parameters, as in the first case, for the fit to follow the shifted readings.
struct Case {
    const char* what;
    int code;
    double H, L, L1, tiltDeg, offset;
    std::vector<FitParameter> freed; // beyond H, L and L1
};

} // namespace

TEST(TableUncertainty, TheTrueTableLiesWithinTheExpandedBandAtAboutNineteenLevelsInTwenty) {
    // Repeated fillings of known tanks with 0.05 % scatter; at 40 levels of each fitted
    // table, the true volume against the fitted one ± 2u. The tilted case fits a tilt near
    // its bound, where the model is far from linear.
    const Case cases[] = {
        {"spherical ends, gauge zero above the bottom",
         2,
         2400,
         5000,
         400,
         0,
         20,
         {FitParameter::LevelOffset}},
        {"ellipsoidal ends, slightly tilted", 3, 3000, 9000, 600, 0.2, 0, {FitParameter::Tilt}},
        {"flat ends", 0, 2000, 6000, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        const auto truth = ShapeOf(c.code, c.H, c.L, c.L1, c.tiltDeg);
        ASSERT_TRUE(truth) << c.what;
        int levels = 0, inside = 0;
        // Forty fillings at forty levels give 1600 comparisons for each tank.
        for (unsigned seed = 1; seed <= 40; ++seed) {
            FitSetup setup;
            setup.code = c.code;
            for (const FitParameter p : c.freed)
                setup.Free(p);
            const auto fit = FitGeometry(Measure(*truth, c.offset, 30, 0.0005, seed), setup);
            ASSERT_TRUE(fit) << c.what << ", seed " << seed << ": " << fit.error().message;
            const VolumeUncertainty u = FittedTableUncertainty(*fit, false);
            // Indexed by FitParameter, as TankVolumeAt takes them; a parameter the fit does not
            // list stays 0.
            std::array<double, kFitParameterCount> fitted{};
            for (const FittedValue& v : fit->values)
                fitted[static_cast<std::size_t>(v.parameter)] = v.value;
            for (int i = 1; i <= 40; ++i) {
                // Dividing by 41 keeps the levels clear of empty and full.
                const double level = truth->maxLevel * i / 41;
                // Both volumes are taken at the same level above the bottom, so this is the error
                // of the table itself, not of a gauge reading.
                const double error =
                    TankVolumeAt(c.code, 1, fitted, level) - ExactLevelVolume(*truth, level);
                ASSERT_GT(u(level), 0) << c.what << " at " << level;
                ++levels;
                inside += std::fabs(error) <= 2 * u(level);
            }
        }
        const double share = double(inside) / levels;
        // A normal error lies within 2u about 95 % of the time. The share is bounded on both
        // sides, because an uncertainty stated far too large would pass a lower bound alone.
        EXPECT_GT(share, 0.90) << c.what;
        EXPECT_LT(share, 0.995) << c.what << ": a band this wide says less than the points do";
    }
}

// The two parts are independent and add as squares: 0.003 and 0.004 m³ would give 0.005. The
// standard error is in litres, hence the division by 1000.
TEST(TableUncertainty, ACorrectedTableAddsThePointsSpread) {
    const auto truth = ShapeOf(2, 2400, 5000, 400, 0);
    const auto fit = FitGeometry(Measure(*truth, 0, 30, 0.0005, 3), FitSetup{.code = 2});
    ASSERT_TRUE(fit);
    const double level = truth->maxLevel / 2;
    const double geometry = FittedTableUncertainty(*fit, false)(level);
    const double corrected = FittedTableUncertainty(*fit, true)(level);
    const double point = fit->standardErrorLitres / 1000;
    EXPECT_NEAR(corrected * corrected, geometry * geometry + point * point, 1e-12);
}

TEST(TableUncertainty, ToleratedDimensionsGiveTheSpreadOfTanksDrawnWithinThem) {
    // Tanks with every dimension drawn evenly within its tolerance: their volumes spread at
    // each level as the propagated uncertainty says.
    struct Tolerated {
        const char* what;
        int code;
        double H, L, L1, tiltDeg;
        DimensionTolerances tolerances;
    };
    const Tolerated cases[] = {
        {"elliptic ends, ±2 mm", 3, 2000, 6000, 500, 0, {2, 0}},
        {"flat ends tilted 1°, ±2 mm and ±0.1°", 0, 2000, 6000, 0, 1, {2, 0.1}},
        {"sphere, ±5 mm", 4, 3000, 0, 0, 0, {5, 0}},
    };
    for (const Tolerated& c : cases) {
        const auto shape = ShapeOf(c.code, c.H, c.L, c.L1, c.tiltDeg);
        ASSERT_TRUE(shape) << c.what;
        // An even spread of ±a has a standard deviation of a / √3, so ±5 mm counts as about 2.9
        // mm.
        const VolumeUncertainty u = ToleranceTableUncertainty(*shape, 2, c.tolerances);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> within(-1, 1);
        for (const double fraction : {0.1, 0.5, 0.9}) {
            const double level = shape->maxLevel * fraction;
            double sum = 0, squares = 0;
            constexpr int kDraws = 4000;
            for (int i = 0; i < kDraws; ++i) {
                // A tolerance of 0 leaves its dimension at the nominal value in every draw.
                const std::array<double, kFitParameterCount> drawn{
                    c.H + c.tolerances.lengthMm * within(random),
                    c.L + c.tolerances.lengthMm * within(random),
                    c.L1 + c.tolerances.lengthMm * within(random),
                    c.tiltDeg + c.tolerances.tiltDeg * within(random),
                    0,
                    0};
                const double v = TankVolumeAt(c.code, 2, drawn, level);
                sum += v;
                squares += v * v;
            }
            const double mean = sum / kDraws;
            // The standard deviation as the root of the mean square less the squared mean.
            const double spread = std::sqrt(squares / kDraws - mean * mean);
            // With 4000 draws the spread itself is uncertain by only about 1 %, so most of the 10
            // % is room for the propagation's approximation.
            EXPECT_NEAR(u(level), spread, 0.1 * spread) << c.what << " at " << fraction;
        }
    }
}
