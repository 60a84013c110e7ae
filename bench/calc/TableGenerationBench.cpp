// Generation of the largest tables (25005 points at a 1 mm step) on all cores and on one,
// against evaluations with the section areas taken point by point with the library's
// logarithm and arcsine: once with the rule kept for every row (what the vectorised areas
// gain) and once straightforwardly, nothing kept between rows. The point-by-point integrals
// agree with the vectorised ones to about 1e-14 of the size of the areas' terms.
// Run (the machine otherwise idle; the CPU column of a sampled run times the stride is its
// single-core time undisturbed by other load):
//   build/bin/calc_bench
#include "calc/LevelVolume.h"
#include "calc/TableGeneration.h"
#include "calc/TankInput.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

Tank Prepared(int code, double H, double L, double L1, double tilt) {
    const PreparedTank p = PrepareTank(code, {H, L, L1, 1, 0, tilt, 1});
    if (!p.tank)
        throw std::runtime_error(p.tank.error().message);
    return *p.tank;
}

// 25001 rows.
Tank SphericalEnds() {
    return Prepared(2, 25000, 20000, 5000, 0);
}

// 60° truncated cones, tilted by 5.25°: 24998 rows.
Tank TiltedConeEnds() {
    return Prepared(13, 24000, 12000, 3000, 5.25);
}

void Generate(benchmark::State& state, const Tank& tank, int threads) {
    GenerationOptions options;
    options.threads = threads;
    std::optional<CalibrationTable> table;
    for (auto _ : state) {
        table = GenerateTable(tank, options);
        benchmark::DoNotOptimize(table);
    }
    state.counters["rows"] = table ? table->RowCount() : 0;
}

// The later kinds at a 1 mm step, about 25000 rows each, tilted by 1° where the kind takes a
// tilt: their volumes come from closed forms and quadrature per row.
Tank LaterKind(int code) {
    TankInputs in{24830, 10000, 0, 1, 0, 1, 1};
    switch (code) {
    case 25:
        in.details.crownFraction = 0.9;
        in.details.knuckleFraction = 0.12;
        break;
    case 27:
        in.headLength = 5000;
        break;
    case 29:
        // A DIN 28011 bottom (581.3 mm) and a 800 mm half-ellipsoid top: 24999.3 mm.
        in = {3000, 23618, 0, 1, 0, 0, 1};
        in.details.bottom = HeadChoice::Din28011;
        in.details.top = HeadChoice::Ellipse;
        in.details.topHeight = 800;
        break;
    case 30:
        in.headLength = 3000;
        break;
    }
    const PreparedTank p = PrepareTank(code, in);
    if (!p.tank)
        throw std::runtime_error(p.tank.error().message);
    return *p.tank;
}

void BM_LaterKindAllCores(benchmark::State& state) {
    Generate(state, LaterKind(int(state.range(0))), 0);
}

void BM_SphericalEndsAllCores(benchmark::State& state) {
    Generate(state, SphericalEnds(), 0);
}
void BM_TiltedConeEndsAllCores(benchmark::State& state) {
    Generate(state, TiltedConeEnds(), 0);
}
void BM_TiltedConeEndsOneCore(benchmark::State& state) {
    Generate(state, TiltedConeEnds(), 1);
}
void BM_SphericalEndsOneCore(benchmark::State& state) {
    Generate(state, SphericalEnds(), 1);
}

// Every state.range(0)-th row of a table, the straightforward way; the counter
// "fullTableSeconds" scales the time up to the whole table.
void Straightforward(benchmark::State& state, const Tank& tank) {
    const int stride = int(state.range(0));
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (float level = 0; level <= tank.maxLevel; level += tank.step * float(stride), ++rows)
            benchmark::DoNotOptimize(LevelVolumeRule(tank, SimpsonIntegralPointwise)(level));
    }
    state.counters["sampledRows"] = rows;
    state.counters["fullTableSeconds"] =
        benchmark::Counter(double(state.iterations()) / stride,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every state.range(0)-th row with one rule whose integrals take their areas point by point;
// "fullTableSeconds" as above.
void PointwiseAreas(benchmark::State& state, const Tank& tank) {
    const int stride = int(state.range(0));
    const LevelVolumeRule rule(tank, SimpsonIntegralPointwise);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (float level = 0; level <= tank.maxLevel; level += tank.step * float(stride), ++rows)
            benchmark::DoNotOptimize(rule(level));
    }
    state.counters["sampledRows"] = rows;
    state.counters["fullTableSeconds"] =
        benchmark::Counter(double(state.iterations()) / stride,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TiltedConeEndsPointwiseAreas(benchmark::State& state) {
    PointwiseAreas(state, TiltedConeEnds());
}
void BM_SphericalEndsPointwiseAreas(benchmark::State& state) {
    PointwiseAreas(state, SphericalEnds());
}
void BM_TiltedConeEndsStraightforward(benchmark::State& state) {
    Straightforward(state, TiltedConeEnds());
}
void BM_SphericalEndsStraightforward(benchmark::State& state) {
    Straightforward(state, SphericalEnds());
}

} // namespace

// DIN 28011, ASME, custom torispherical and pointed cone ends, the vertical cylinder, the box.
BENCHMARK(BM_LaterKindAllCores)
    ->ArgName("code")
    ->Arg(19)
    ->Arg(23)
    ->Arg(25)
    ->Arg(27)
    ->Arg(29)
    ->Arg(30)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SphericalEndsAllCores)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TiltedConeEndsAllCores)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TiltedConeEndsOneCore)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SphericalEndsOneCore)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TiltedConeEndsPointwiseAreas)
    ->Arg(25)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_SphericalEndsPointwiseAreas)
    ->Arg(25)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_TiltedConeEndsStraightforward)
    ->Arg(25)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_SphericalEndsStraightforward)
    ->Arg(25)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

BENCHMARK_MAIN();
