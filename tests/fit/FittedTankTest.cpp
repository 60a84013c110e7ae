/*
 * Turns a fitted geometry into a tank that can be tabulated, and checks the result at each stage.
 * A GeometryFit becomes rounded TankInputs, PrepareTank makes a tank of them, and GenerateTable
 * fills its rows. The first two tests set the fit's values by hand; the last fits a dented tank
 * and runs the whole path. There the points count from the gauge's zero, so the fitted level
 * offset has to go along whenever a table is checked against them.
 */
#include "fit/FittedTank.h"

#include "calc/TableGeneration.h"
#include "fit/AcceptanceCheck.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// A horizontal cylinder dented in its middle third: 40 litres missing at half height, a
// smooth bump the geometry cannot follow. The gauge's zero sits 10 mm above the bottom.
std::vector<MeasuredPoint> DentedTank(const ExactShape& shape) {
    std::vector<MeasuredPoint> points;
    for (int i = 0; i < 40; ++i) {
        // t runs from 2 % to 98 % of the full level, so no point lies at empty or full. With a
        // full level of 2000 the first t is 40 and its reading 30.
        const double t = shape.maxLevel * (0.02 + 0.96 * i / 39);
        // In m³: 0.040 at half height, falling to about 0.015 a tenth of the full level away.
        const double dent = 0.040 * std::exp(-std::pow((t / shape.maxLevel - 0.5) / 0.1, 2));
        points.push_back({t - 10, ExactLevelVolume(shape, t) - dent});
    }
    return points;
}

CalibrationTable TableOf(const GeometryFit& fit, std::function<double(double)> correction) {
    TankInputs inputs = FittedTankInputs(fit);
    // FittedTankInputs leaves the step at 0, so it must be set before PrepareTank.
    inputs.step = 5;
    const PreparedTank prepared = PrepareTank(fit.code, inputs);
    EXPECT_TRUE(prepared.tank) << prepared.tank.error().message;
    GenerationOptions options;
    options.style.decimalSeparator = '.';
    options.volumeCorrection = std::move(correction);
    return *GenerateTable(*prepared.tank, options);
}

bool Rises(const CalibrationTable& table) {
    for (int i = 1; i < table.RowCount(); ++i) {
        // Equal neighbours pass, so a flat stretch still counts as rising.
        if (table.Volume(i) < table.Volume(i - 1) || table.Volume(i) < 0)
            return false;
    }
    return true;
}

} // namespace

// Lengths go to the nearest 0.1 mm, so 5000.25 becomes 5000.3 and 399.96 becomes 400, while the
// tilt keeps its 1.25. The step stays 0 for the caller to choose.
TEST(FittedTank, InputsOfTheFitAreItsRoundedDimensions) {
    GeometryFit fit;
    fit.code = 2;
    fit.values = {{FitParameter::Tilt, 1.25},
                  {FitParameter::Height, 2400.04},
                  {FitParameter::ShellLength, 5000.25},
                  {FitParameter::EndLength, 399.96},
                  {FitParameter::LevelOffset, 20}};
    const TankInputs inputs = FittedTankInputs(fit);
    EXPECT_EQ(inputs.height, 2400);
    EXPECT_EQ(inputs.shellLength, 5000.3);
    EXPECT_EQ(inputs.headLength, 400);
    EXPECT_EQ(inputs.tiltDeg, 1.25);
    EXPECT_EQ(inputs.step, 0);
}

TEST(FittedTank, AFitAtTheTypesLimitStillMakesATankOnceRounded) {
    // A 45° cone reaches its tip at a length of R / tan 22.5°. For H 2000.04 that is 2414.26,
    // which alone would round to 2414.3, but H rounded to 2000 allows only 2414.21.
    const double tan225 = std::tan(22.5 * std::numbers::pi / 180);
    const struct {
        const char* what;
        int code;
        double H, L, L1, tilt;
    } cases[] = {
        // H rounds down and L1 = R up: apart they would make an end deeper than the radius.
        {"hemispherical ends", 2, 1040.94, 4000.0, 520.47, 0},
        {"a 45° cone to its tip", 15, 2000.04, 3000.0, 1000.02 / tan225, 0},
        {"the largest tilt the shell takes", 0, 1999.96, 6000.0, 0,
         std::atan(1999.96 / 6000.0) * 180 / std::numbers::pi * 0.999},
    };
    for (const auto& c : cases) {
        GeometryFit fit;
        fit.code = c.code;
        fit.values = {{FitParameter::Height, c.H}, {FitParameter::ShellLength, c.L}};
        if (c.L1 > 0)
            fit.values.push_back({FitParameter::EndLength, c.L1});
        fit.values.push_back({FitParameter::Tilt, c.tilt});
        const FittedDimensions d = RoundedDimensions(fit);
        EXPECT_NEAR(d.height, c.H, 0.05 + 1e-9) << c.what;
        EXPECT_NEAR(d.endLength, c.L1, 0.25) << c.what;
        // The end may only give way downwards: 520.47 rounded up to 520.5 would exceed the radius
        // of 520.45 that H 1040.9 leaves.
        EXPECT_LE(d.endLength, c.L1) << c.what;
        EXPECT_NEAR(d.tiltDeg, c.tilt, 0.0025) << c.what;
        EXPECT_TRUE(ShapeOf(c.code, d.height, d.shellLength, d.endLength, d.tiltDeg)) << c.what;
        TankInputs inputs = FittedTankInputs(fit);
        inputs.step = 10;
        const PreparedTank prepared = PrepareTank(c.code, inputs);
        EXPECT_TRUE(prepared.tank) << c.what << ": " << prepared.tank.error().message;
    }
}

TEST(FittedTank, TheCorrectedTablePassesThroughTheMeasurementsAndStillRises) {
    const auto shape = ShapeOf(0, 2000, 6000, 0, 0);
    const auto points = DentedTank(*shape);
    FitSetup setup;
    setup.Free(FitParameter::LevelOffset);
    const auto fit = FitGeometry(points, setup);
    ASSERT_TRUE(fit) << fit.error().message;
    const double offset = fit->Value(FitParameter::LevelOffset);
    const Tolerance tight{Tolerance::Kind::Litres, 3};

    const CalibrationTable plain = TableOf(*fit, {});
    // The bare geometry has to miss some points by more than 3 litres, or the corrected table
    // passing would prove nothing.
    EXPECT_GT(CheckTableAgainstPoints(plain, points, tight, offset).failed, 0u);

    const PchipCurve correction = ResidualCorrection(*fit, points);
    // Zero at both ends, the correction leaves the empty and the full volume to the geometry.
    EXPECT_DOUBLE_EQ(correction.At(0), 0);
    EXPECT_DOUBLE_EQ(correction.At(fit->shape.maxLevel), 0);
    const CalibrationTable corrected =
        TableOf(*fit, [&](double level) { return correction.At(level); });
    const TableAcceptance acceptance = CheckTableAgainstPoints(corrected, points, tight, offset);
    EXPECT_EQ(acceptance.failed, 0u);
    EXPECT_TRUE(Rises(corrected));
    EXPECT_EQ(corrected.RowCount(), plain.RowCount());

    // However steep a correction, the table never falls and never goes below zero.
    const CalibrationTable bent =
        TableOf(*fit, [](double level) { return level < 1000 ? -0.5 : -level * 0.01; });
    // Half full, the tank holds about 9.4 m³ and the correction jumps from -0.5 to -10, so simply
    // adding it would give a falling and negative volume.
    EXPECT_TRUE(Rises(bent));
}
