#include "fit/FitVerdict.h"

#include "Filling.h"

#include <gtest/gtest.h>

TEST(FitVerdict, AModelThatLacksTheTanksShapeIsToldFromOneThatFits) {
    // A tank tilted 0.74° fitted as a level one: the residuals run in long waves and spread
    // far beyond the points' noise.
    const auto tilted = ShapeOf(0, 1741, 6000, 0, 0.74);
    ASSERT_TRUE(tilted);
    FitSetup level;
    int lacking = 0;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const auto points = Measure(*tilted, 0, 36, 0.0002, seed);
        const auto fit = FitGeometry(points, level);
        ASSERT_TRUE(fit) << fit.error().message;
        const FitVerdict verdict = JudgeFit(*fit, points);
        EXPECT_FALSE(verdict.Fits()) << seed;
        EXPECT_TRUE(verdict.tooFewRuns) << seed << ": " << verdict.signRuns << " runs";
        EXPECT_GT(verdict.spreadRatio, 2) << seed;
        lacking += !verdict.Fits();

        // With the tilt freed the same points fit.
        FitSetup tilt;
        tilt.Free(FitParameter::Tilt);
        const auto right = FitGeometry(points, tilt);
        ASSERT_TRUE(right) << right.error().message;
        const FitVerdict good = JudgeFit(*right, points);
        EXPECT_TRUE(good.Fits()) << seed << ": " << good.signRuns << " runs of "
                                 << good.expectedRuns << ", spread ×" << good.spreadRatio;
        // The estimate of the points' accuracy, rough as it is, comes within a factor of two of
        // the noise put in.
        double rms = 0;
        for (const MeasuredPoint& p : points)
            rms += std::pow(0.0002 * p.volume * 1000, 2);
        rms = std::sqrt(rms / double(points.size()));
        EXPECT_GT(good.accuracyLitres, rms / 2) << seed;
        EXPECT_LT(good.accuracyLitres, rms * 2) << seed;
    }
    EXPECT_EQ(lacking, 5);
}

TEST(FitVerdict, AStatedAccuracyRulesTheSpread) {
    const auto shape = ShapeOf(0, 2000, 6000, 0, 0);
    const auto points = Measure(*shape, 0, 30, 0.001, 4);
    const auto fit = FitGeometry(points, FitSetup{});
    ASSERT_TRUE(fit) << fit.error().message;
    // Noise of 0.1 % against a stated 0.01 %: far beyond; against 0.1 %: as stated.
    const FitVerdict strict =
        JudgeFit(*fit, points, Tolerance{Tolerance::Kind::PercentOfVolume, 0.01});
    EXPECT_TRUE(strict.accuracyStated);
    EXPECT_TRUE(strict.spreadTooLarge);
    const FitVerdict fair =
        JudgeFit(*fit, points, Tolerance{Tolerance::Kind::PercentOfVolume, 0.1});
    EXPECT_FALSE(fair.spreadTooLarge) << fair.spreadRatio;
    const FitVerdict litres = JudgeFit(*fit, points, Tolerance{Tolerance::Kind::Litres, 2.5});
    EXPECT_DOUBLE_EQ(litres.accuracyLitres, 2.5);
}
