// fit-coverage [TANKS] [--rank] [--verbose]: fits TANKS (default 200) random known tanks measured
// with noise, each with its own type, and reports how often the truth lies within one and two
// stated standard uncertainties, over all fits and over the fits with a value at a bound; with
// --rank also how often the tank's own type ranks first among all types. The draws are the
// same on every run. --verbose names each refused tank and the reason. It also reports how
// often the true volume lies within the fitted table's expanded uncertainty band (k = 2) at 40
// levels of each tank.
#include "calc/TankKind.h"
#include "fit/GeometryFit.h"
#include "fit/TableUncertainty.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <random>

namespace {

// Counts how often an error, given in units of its stated uncertainty, stays within one and two of
// them. The counts are cumulative: z of 0.5, 1.5 and 3 gives within1 = 1, within2 = 2 and worst =
// 3. For normally distributed errors with honest uncertainties the shares should come near 68 %
// and 95 %.
struct Tally {
    int values = 0, within1 = 0, within2 = 0;
    double worst = 0;
    void Add(double z) {
        ++values;
        within1 += z <= 1;
        within2 += z <= 2;
        worst = std::max(worst, z);
    }
    // An empty tally prints zero shares instead of dividing by zero.
    void Print(const char* what) const {
        std::printf("%-28s %5d values  within 1σ %5.1f %%  within 2σ %5.1f %%  worst %.1f σ\n",
                    what, values, values ? 100.0 * within1 / values : 0.0,
                    values ? 100.0 * within2 / values : 0.0, worst);
    }
};

// The values a simulated tank was drawn with, against which the fitted ones are judged.
struct Truth {
    int code = 0;
    double H = 0, L = 0, L1 = 0, tilt = 0, offset = 0;
    double Of(FitParameter p) const {
        switch (p) {
        case FitParameter::Height:
            return H;
        case FitParameter::ShellLength:
            return L;
        case FitParameter::EndLength:
            return L1;
        case FitParameter::Tilt:
            return tilt;
        case FitParameter::LevelOffset:
            return offset;
        // No dead volume is added to the simulated points, so its true value is the 0 returned
        // below.
        case FitParameter::DeadVolume:
            break;
        }
        return 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    int tanks = 200;
    bool rank = false, verbose = false;
    // Whatever is not one of the two flags is read as the number of tanks; the last such argument
    // wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rank") == 0)
            rank = true;
        else if (std::strcmp(argv[i], "--verbose") == 0)
            verbose = true;
        else
            tanks = std::atoi(argv[i]);
    }
    // All draws come from this one engine in a fixed order, so one more or one fewer draw changes
    // every tank after it. The standard fixes the engine's output but not that of the
    // distributions, so another standard library may draw other tanks.
    std::mt19937 random(20261216);
    const auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    Tally all, bounded;
    int fits = 0, refused = 0, withBound = 0, notDetermined = 0, ownFirst = 0, ranked = 0;
    int levels = 0, inBand = 0, levelsAtBound = 0, inBandAtBound = 0;
    int levelsVague = 0, inBandVague = 0; // fits with a value not determined
    for (int n = 0; n < tanks; ++n) {
        Truth truth;
        do // an elliptic section shows only L × W: no fit can tell them apart
            truth.code =
                std::uniform_int_distribution<int>(tankkind::kFirst, tankkind::kLast)(random);
        while (tankkind::ThirdIsWidth(truth.code));
        truth.H = uniform(1000, 3200);
        truth.L = uniform(2, 5) * truth.H;
        const double R = truth.H / 2;
        const TankKind& kind = *tankkind::Find(truth.code);
        // The longest end the radius allows. A cone closes to a point at R / tan(half its apex
        // angle), and dividing by 360 instead of 180 does the halving: R = 1000 and 60° give 1000
        // / tan 30° = 1732. The draw below stays at 0.9 of the limit or less.
        const double endLimit =
            kind.ends == EndShape::Spherical ? R
            : kind.HasConeEnds() ? R / std::tan(double(kind.coneAngleDeg) * std::numbers::pi / 360)
                                 : R;
        truth.L1 = uniform(0.2, 0.9) * endLimit;
        // The second draw is made only for types that take a tilt.
        const bool tilts = kind.takesTilt && uniform(0, 1) < 0.5;
        truth.tilt = tilts ? uniform(0, 1) : 0;
        truth.offset = uniform(-10, 40);
        // Relative standard deviation of each volume, 0.02 % to 0.1 %.
        const double noise = uniform(0.0002, 0.001);
        const int count = std::uniform_int_distribution<int>(20, 40)(random);
        const auto shape = ShapeOf(truth.code, truth.H, truth.L, truth.L1, truth.tilt);
        if (!shape)
            continue;
        std::normal_distribution<double> normal(0, 1);
        std::vector<MeasuredPoint> points;
        for (int i = 0; i < count; ++i) {
            // True levels evenly spaced from 3 % to 97 % of the greatest level; count is at least
            // 20, so the divisor is never zero. The recorded level is the true one less the
            // offset, which the fit has to recover.
            const double t = shape->maxLevel * (0.03 + 0.94 * i / (count - 1));
            points.push_back(
                {t - truth.offset, ExactLevelVolume(*shape, t) * (1 + noise * normal(random))});
        }
        FitSetup setup;
        setup.code = truth.code;
        setup.Free(FitParameter::LevelOffset);
        if (tilts)
            setup.Free(FitParameter::Tilt);
        const auto fit = FitGeometry(points, setup);
        // Ranking comes before the check for a refused fit, so refused tanks count in it too. It
        // draws nothing from the engine, so the tanks are the same with and without --rank.
        if (rank) {
            FitSetup any = setup;
            any.Free(FitParameter::Tilt);
            const auto order = RankTankTypes(points, any);
            ++ranked;
            ownFirst += order.front().fit && order.front().code == truth.code;
        }
        if (!fit) {
            if (verbose)
                std::printf("tank %d: code %d H %.0f L %.0f L1 %.0f tilt %.3f offset %.1f noise "
                            "%.2f %%, %d points: %s\n",
                            n, truth.code, truth.H, truth.L, truth.L1, truth.tilt, truth.offset,
                            noise * 100, count, fit.error().message.c_str());
            ++refused;
            continue;
        }
        ++fits;
        bool atBound = false;
        for (const FittedValue& v : fit->values)
            atBound = atBound || v.kind == FittedValue::Kind::AtLimit;
        withBound += atBound;
        bool vague = false;
        for (const FittedValue& v : fit->values)
            vague = vague || v.kind == FittedValue::Kind::NotDetermined;
        const VolumeUncertainty band = FittedTableUncertainty(*fit, false);
        // Indexed by the parameter's enumerator; a parameter the fit doesn't list stays 0.
        std::array<double, kFitParameterCount> fitted{};
        for (const FittedValue& v : fit->values)
            fitted[static_cast<std::size_t>(v.parameter)] = v.value;
        for (int i = 1; i <= 40; ++i) {
            // Dividing by 41 keeps the levels strictly between empty and full.
            const double level = shape->maxLevel * i / 41;
            const double error =
                TankVolumeAt(truth.code, 1, fitted, level) - ExactLevelVolume(*shape, level);
            // The band gives one standard uncertainty, hence the factor 2.
            const bool inside = std::fabs(error) <= 2 * band(level);
            ++levels;
            inBand += inside;
            // The flags add 0 or 1 per level, so a fit in either group brings all its 40 levels. A
            // fit may be in both groups.
            levelsAtBound += atBound;
            inBandAtBound += atBound && inside;
            levelsVague += vague;
            inBandVague += vague && inside;
        }
        for (const FittedValue& v : fit->values) {
            switch (v.kind) {
            case FittedValue::Kind::Held:
                // Each continue here moves on to the next fitted value.
                continue;
            case FittedValue::Kind::Fitted:
            case FittedValue::Kind::AtLimit:
                // A zero uncertainty would make z infinite or undefined, so such a value is left
                // out of the tallies.
                if (v.uncertainty > 0) {
                    const double z = std::fabs(v.value - truth.Of(v.parameter)) / v.uncertainty;
                    all.Add(z);
                    // Every tallied value of such a fit goes in, not just the one at the bound.
                    if (atBound)
                        bounded.Add(z);
                }
                continue;
            default:
                ++notDetermined;
            }
        }
    }
    // Tanks skipped for want of a shape are in the first number but neither fitted nor refused.
    std::printf("%d tanks: %d fitted, %d refused, %d with a value at a bound, %d values not "
                "determined\n",
                tanks, fits, refused, withBound, notDetermined);
    all.Print("all fits");
    bounded.Print("fits with a value at a bound");
    // The divisors are at least 1, so an empty group prints 0.0 %.
    std::printf("true volume within the table's k = 2 band: %.1f %% of %d levels; "
                "with a value at a bound %.1f %% of %d\n",
                100.0 * inBand / std::max(levels, 1), levels,
                100.0 * inBandAtBound / std::max(levelsAtBound, 1), levelsAtBound);
    // The others are all fits outside the undetermined group, including those with a value at a
    // bound.
    std::printf("  with a value not determined %.1f %% of %d levels; the others %.1f %% of %d\n",
                100.0 * inBandVague / std::max(levelsVague, 1), levelsVague,
                100.0 * (inBand - inBandVague) / std::max(levels - levelsVague, 1),
                levels - levelsVague);
    if (rank)
        std::printf("own type ranks first: %d of %d (%.1f %%)\n", ownFirst, ranked,
                    100.0 * ownFirst / ranked);
    return 0;
}
