// Fitting a tank's geometry to 40 measured points: one type with four unknowns (H, L, L1 and
// the gauge's zero), a tilted tank with five, and every one of the 19 types ranked; and the
// uncertainty of the tilted tank's table worked out from its fit and put on 25 000 rows.
// Run: build/bin/fit_bench
#include "fit/GeometryFit.h"
#include "fit/TableUncertainty.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <stdexcept>

namespace {

// 40 points of a filling with a scatter of about 0.05 % of each volume.
std::vector<MeasuredPoint> Filling(int code, double H, double L, double L1, double tiltDeg,
                                   double offset) {
    const auto shape = ShapeOf(code, H, L, L1, tiltDeg);
    if (!shape)
        throw std::runtime_error("no such tank");
    std::vector<MeasuredPoint> points;
    for (int i = 0; i < 40; ++i) {
        const double t = shape->maxLevel * (0.03 + 0.94 * i / 39);
        points.push_back(
            {t - offset, ExactLevelVolume(*shape, t) * (1 + 0.0005 * std::sin(3.7 * i))});
    }
    return points;
}

void Fit(benchmark::State& state, const std::vector<MeasuredPoint>& points, const FitSetup& setup) {
    for (auto _ : state) {
        auto fit = FitGeometry(points, setup);
        if (!fit)
            throw std::runtime_error(fit.error().message);
        benchmark::DoNotOptimize(fit);
    }
}

void FitFourUnknowns(benchmark::State& state) {
    FitSetup setup;
    setup.code = 2;
    setup.Free(FitParameter::LevelOffset);
    Fit(state, Filling(2, 2400, 5000, 600, 0, 20), setup);
}
BENCHMARK(FitFourUnknowns)->Unit(benchmark::kMillisecond);

void FitTiltedFiveUnknowns(benchmark::State& state) {
    FitSetup setup;
    setup.code = 3;
    setup.Free(FitParameter::Tilt);
    setup.Free(FitParameter::LevelOffset);
    Fit(state, Filling(3, 3000, 9000, 600, 0.8, 15), setup);
}
BENCHMARK(FitTiltedFiveUnknowns)->Unit(benchmark::kMillisecond);

void RankAllTypes(benchmark::State& state) {
    const auto points = Filling(2, 2400, 5000, 600, 0, 20);
    FitSetup setup;
    setup.Free(FitParameter::LevelOffset);
    for (auto _ : state)
        benchmark::DoNotOptimize(RankTankTypes(points, setup));
}
BENCHMARK(RankAllTypes)->Unit(benchmark::kMillisecond);

void TiltedTableUncertainty(benchmark::State& state) {
    FitSetup setup;
    setup.code = 3;
    setup.Free(FitParameter::Tilt);
    setup.Free(FitParameter::LevelOffset);
    const auto fit = FitGeometry(Filling(3, 3000, 9000, 600, 0.8, 15), setup);
    if (!fit)
        throw std::runtime_error(fit.error().message);
    for (auto _ : state) {
        const VolumeUncertainty u = FittedTableUncertainty(*fit, true);
        double largest = 0;
        for (int row = 0; row < 25000; ++row)
            largest = std::max(largest, u(fit->shape.maxLevel * row / 24999));
        benchmark::DoNotOptimize(largest);
    }
}
BENCHMARK(TiltedTableUncertainty)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
