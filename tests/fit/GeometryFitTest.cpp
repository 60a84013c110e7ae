#include "fit/GeometryFit.h"

#include "Filling.h"
#include "calc/TankKind.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct KnownTank {
    const char* what;
    int code;
    double H, L, L1, tiltDeg;
    double offset; // gauge zero above the bottom, mm
    int count;
    std::vector<FitParameter> freed; // beyond H, L and L1
    ShapeDetails details{};          // the heads of a custom or vertical tank, held
};

FitSetup SetupFor(const KnownTank& tank) {
    FitSetup setup;
    setup.code = tank.code;
    setup.details = tank.details;
    for (const FitParameter p : tank.freed)
        setup.Free(p);
    return setup;
}

const KnownTank kKnownTanks[] = {
    {"flat ends, level, gauge zero above the bottom",
     0,
     2000,
     6000,
     0,
     0,
     35,
     20,
     {FitParameter::LevelOffset}},
    {"flat ends, tilted",
     0,
     2000,
     8000,
     0,
     1.5,
     12,
     30,
     {FitParameter::Tilt, FitParameter::LevelOffset}},
    {"spherical ends", 2, 2400, 5000, 400, 0, 20, 40, {FitParameter::LevelOffset}},
    {"ellipsoidal ends, tilted", 3, 3000, 9000, 600, 0.8, 0, 40, {FitParameter::Tilt}},
    {"one conical end of 90°", 10, 2200, 4000, 700, 0, 15, 30, {FitParameter::LevelOffset}},
    {"sphere", 4, 3000, 0, 0, 0, 25, 10, {FitParameter::LevelOffset}},
    {"two DIN 28011 heads, tilted", 19, 2400, 6000, 0, 0.8, 0, 40, {FitParameter::Tilt}},
    {"pointed cone ends", 27, 2000, 4000, 900, 0, 15, 30, {FitParameter::LevelOffset}},
    {"one custom torispherical head",
     26,
     2000,
     5000,
     0,
     0,
     20,
     30,
     {FitParameter::LevelOffset},
     {0.9, 0.12, HeadChoice::Flat, HeadChoice::Flat, 0, 0}},
    {"vertical, cone bottom, DIN 28013 top",
     29,
     2000,
     3000,
     0,
     0,
     15,
     40,
     {FitParameter::LevelOffset},
     {0, 0, HeadChoice::Cone, HeadChoice::Din28013, 600, 0}},
};

} // namespace

TEST(GeometryFit, PointsOfAKnownTankGiveItsDimensionsBackWithinTheirUncertainty) {
    for (const KnownTank& tank : kKnownTanks) {
        const auto shape = ShapeOf(tank.code, tank.H, tank.L, tank.L1, tank.tiltDeg, tank.details);
        ASSERT_TRUE(shape) << tank.what;
        const auto points = Measure(*shape, tank.offset, tank.count, 0.0005, 7);
        const auto fit = FitGeometry(points, SetupFor(tank));
        ASSERT_TRUE(fit) << tank.what << ": " << fit.error().message;
        const std::pair<FitParameter, double> truths[] = {{FitParameter::Height, tank.H},
                                                          {FitParameter::ShellLength, tank.L},
                                                          {FitParameter::EndLength, tank.L1},
                                                          {FitParameter::Tilt, tank.tiltDeg},
                                                          {FitParameter::LevelOffset, tank.offset}};
        for (const auto& [parameter, truth] : truths) {
            const FittedValue* value = fit->Find(parameter);
            if (!UsesParameter(tank.code, parameter)) {
                EXPECT_EQ(value, nullptr) << tank.what;
                continue;
            }
            ASSERT_NE(value, nullptr) << tank.what;
            if (value->kind == FittedValue::Kind::Held) {
                EXPECT_EQ(value->value, truth) << tank.what;
                continue;
            }
            ASSERT_EQ(value->kind, FittedValue::Kind::Fitted) << tank.what;
            // Three standard uncertainties cover a fitted value but for one case in 370.
            EXPECT_NEAR(value->value, truth, 3 * value->uncertainty)
                << tank.what << ", parameter " << static_cast<int>(parameter);
            // And the points determine it to a useful figure.
            EXPECT_GT(value->uncertainty, 0) << tank.what;
            const double useful =
                parameter == FitParameter::Tilt ? 0.2 : 0.1 * std::max(truth, 100.0);
            EXPECT_LT(value->uncertainty, useful)
                << tank.what << ", parameter " << static_cast<int>(parameter);
        }
        // The residuals are the noise: 0.05 % of each volume, so about that in RMS.
        ASSERT_EQ(fit->residuals.size(), points.size());
        double largest = 0;
        for (const MeasuredPoint& p : points)
            largest = std::max(largest, p.volume);
        EXPECT_LT(fit->rmsLitres, 0.0015 * largest * 1000) << tank.what;
        EXPECT_NEAR(fit->fullVolume, ExactLevelVolume(*shape, shape->maxLevel),
                    0.005 * fit->fullVolume)
            << tank.what;
    }
}

TEST(GeometryFit, ResidualsAreMeasuredLessModelAndAWrongPointIsFlagged) {
    const auto shape = ShapeOf(0, 2000, 6000, 0, 0);
    auto points = Measure(*shape, 0, 25, 0.0005, 3);
    points[10].volume += 0.05; // 50 litres too much
    points[20].enabled = false;
    const auto fit = FitGeometry(points, FitSetup{});
    ASSERT_TRUE(fit) << fit.error().message;
    ASSERT_EQ(fit->residuals.size(), 24u); // the switched-off point takes no part
    for (const PointResidual& r : fit->residuals) {
        EXPECT_NE(r.point, 20u);
        const MeasuredPoint& p = points[r.point];
        EXPECT_NEAR(r.litres, (p.volume - r.model) * 1000, 1e-9);
        ASSERT_TRUE(r.percent);
        EXPECT_NEAR(*r.percent, 100 * (p.volume - r.model) / p.volume, 1e-9);
        EXPECT_EQ(r.outlier, r.point == 10) << r.point;
    }
    EXPECT_GT(fit->largestLitres, 40);
}

TEST(GeometryFit, RefusesWhatThePointsCannotDetermine) {
    const auto cylinder = ShapeOf(0, 2000, 6000, 0, 0);
    const auto ends = ShapeOf(2, 2400, 5000, 400, 0);
    const auto elliptic = ShapeOf(5, 2000, 6000, 3000, 0);
    const auto boxShape = ShapeOf(30, 2000, 6000, 3000, 0);
    FitSetup withEnds;
    withEnds.code = 2;
    withEnds.Free(FitParameter::LevelOffset);
    FitSetup ellipse;
    ellipse.code = 5;
    FitSetup customHead;
    customHead.code = 25; // with no radii given
    FitSetup box;
    box.code = 30;
    FitSetup allHeld;
    allHeld.Hold(FitParameter::Height, 2000);
    allHeld.Hold(FitParameter::ShellLength, 6000);

    const struct {
        const char* what;
        std::vector<MeasuredPoint> points;
        FitSetup setup;
        rs::Id id;
        std::vector<rs::FormatArg> args;
    } cases[] = {
        {"four unknowns, four points",
         Measure(*ends, 0, 4, 0, 1),
         withEnds,
         rs::Id::FitTooFewPoints,
         {std::int64_t{4}, std::int64_t{5}, std::int64_t{4}}},
        {"L1 free, the points in a narrow band",
         Measure(*ends, 0, 30, 0.0005, 1, 0.45, 0.55),
         withEnds,
         rs::Id::FitUndetermined,
         {}},
        {"an elliptic section: only L × W shows",
         Measure(*elliptic, 0, 20, 0.0005, 1),
         ellipse,
         rs::Id::FitUndetermined,
         {}},
        {"a box: only its plan shows",
         Measure(*boxShape, 0, 20, 0.0005, 1),
         box,
         rs::Id::FitUndetermined,
         {}},
        {"a custom head without its radii",
         Measure(*cylinder, 0, 20, 0, 1),
         customHead,
         rs::Id::FitNeedsHeads,
         {}},
        {"nothing to fit", Measure(*cylinder, 0, 20, 0, 1), allHeld, rs::Id::FitNothingFree, {}},
        {"forty points of 0 mm, 0 m³",
         std::vector<MeasuredPoint>(40, MeasuredPoint{0, 0}),
         FitSetup{},
         rs::Id::PointsSpanNothing,
         {}},
        {"every point at one level",
         {{500, 1.0}, {500, 2.0}, {500, 3.0}, {500, 4.0}},
         FitSetup{},
         rs::Id::PointsSpanNothing,
         {}},
    };
    for (const auto& c : cases) {
        const auto fit = FitGeometry(c.points, c.setup);
        ASSERT_FALSE(fit) << c.what;
        EXPECT_EQ(fit.error().id, c.id) << c.what << ": " << fit.error().message;
        if (!c.args.empty()) {
            EXPECT_EQ(fit.error().message, rs::Format(c.id, c.args)) << c.what;
        }
    }
}

TEST(GeometryFit, AFitThatDoesNotConvergeSaysSo) {
    const auto shape = ShapeOf(2, 2400, 5000, 400, 0);
    FitSetup setup;
    setup.code = 2;
    setup.maxEvaluations = 2; // far too few for four unknowns
    setup.Free(FitParameter::LevelOffset);
    const auto fit = FitGeometry(Measure(*shape, 20, 30, 0.0005, 1), setup);
    ASSERT_FALSE(fit);
    EXPECT_EQ(fit.error().id, rs::Id::FitNotConverged);
}

TEST(GeometryFit, HeldValuesThatMakeNoTankAreRefused) {
    const auto shape = ShapeOf(2, 2400, 5000, 400, 0);
    FitSetup setup;
    setup.code = 2;
    setup.Hold(FitParameter::Height, 2400);
    setup.Hold(FitParameter::EndLength, 1500); // deeper than the radius
    const auto fit = FitGeometry(Measure(*shape, 0, 20, 0, 1), setup);
    ASSERT_FALSE(fit);
    EXPECT_EQ(fit.error().id, rs::Id::ValuesInvalid);
}

TEST(GeometryFit, TheTanksOwnTypeRanksFirst) {
    // Types whose volume curves differ by more than the noise: a flat cylinder (which ends of no
    // length only copy), long cone ends of 45°, one cone end of 90° cut well short of its tip
    // (a nearly pointed one is copied level for level by pointed cones).
    const KnownTank tanks[] = {
        {"flat ends", 0, 2000, 6000, 0, 0, 20, 40, {}},
        {"two cone ends of 45°", 15, 2000, 3000, 1500, 0, 20, 40, {}},
        {"one cone end of 90°", 10, 2200, 2000, 500, 0, 15, 40, {}},
    };
    for (const KnownTank& tank : tanks) {
        const auto shape = ShapeOf(tank.code, tank.H, tank.L, tank.L1, tank.tiltDeg);
        ASSERT_TRUE(shape) << tank.what;
        const auto points = Measure(*shape, tank.offset, tank.count, 0.0005, 11);
        FitSetup setup;
        setup.Free(FitParameter::LevelOffset);
        const auto ranked = RankTankTypes(points, setup);
        ASSERT_EQ(ranked.size(), tankkind::All().size());
        ASSERT_TRUE(ranked.front().fit) << tank.what;
        EXPECT_EQ(ranked.front().code, tank.code) << tank.what;
        // Refusals come last, each with its reason: an elliptic section shows only L × W.
        bool refusedSeen = false;
        for (const RankedFit& r : ranked) {
            refusedSeen = refusedSeen || !r.fit;
            EXPECT_TRUE(!refusedSeen || !r.fit) << r.code;
            if (r.code == 5) {
                ASSERT_FALSE(r.fit);
                EXPECT_EQ(r.fit.error().id, rs::Id::FitUndetermined);
            }
        }
    }
}

TEST(GeometryFit, AnEndThatStartsOnTheWrongSideIsStillFound) {
    // Gauge readings and volumes of two half-ellipsoidal ends, H 1042, L 4011, L1 507, the
    // gauge's zero 34.6 mm above the bottom: a solver that rests the end on its bound of 1 mm
    // leaves 2.5 L RMS; the right minimum leaves under 1 L.
    const std::vector<MeasuredPoint> points = {
        {28.7, 0.08838065},  {35.5, 0.10314200},  {60.2, 0.16175778},  {100.9, 0.27488162},
        {126.1, 0.35294930}, {131.8, 0.37200277}, {236.1, 0.75321350}, {276.8, 0.92025662},
        {302.2, 1.02901218}, {463.3, 1.74751789}, {647.2, 2.58190707}, {724.4, 2.90322042},
        {760.3, 3.04670515}, {768.3, 3.07832081}, {830.6, 3.30109304}, {865.9, 3.41719823}};
    FitSetup setup;
    setup.code = 6;
    setup.Free(FitParameter::LevelOffset);
    const auto fit = FitGeometry(points, setup);
    ASSERT_TRUE(fit) << fit.error().message;
    EXPECT_LE(fit->rmsLitres, 1.0);
    const FittedValue* end = fit->Find(FitParameter::EndLength);
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(end->kind, FittedValue::Kind::Fitted);
    EXPECT_NEAR(end->value, 507, 2 * end->uncertainty);
    EXPECT_NEAR(fit->Value(FitParameter::Height), 1042,
                2 * fit->Find(FitParameter::Height)->uncertainty);
}

TEST(GeometryFit, ValuesThePointsCannotTellApartAreNotStatedAsKnown) {
    // A level tank with the tilt and the gauge's zero both free: near no tilt the points
    // can hardly tell one from the other. Whatever the draw, no value may be stated much
    // closer than the points allow.
    const auto shape = ShapeOf(0, 2000, 6000, 0, 0);
    int values = 0, within2 = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        FitSetup setup;
        setup.Free(FitParameter::Tilt);
        setup.Free(FitParameter::LevelOffset);
        const auto fit = FitGeometry(Measure(*shape, 3.2, 30, 0.0005, seed), setup);
        ASSERT_TRUE(fit) << seed << ": " << fit.error().message;
        const double truth[kFitParameterCount] = {2000, 6000, 0, 0, 3.2, 0};
        for (const FittedValue& v : fit->values) {
            if (v.kind == FittedValue::Kind::NotDetermined) {
                EXPECT_EQ(v.uncertainty, 0) << seed;
            }
            if (v.uncertainty == 0)
                continue;
            const double z =
                std::fabs(v.value - truth[static_cast<std::size_t>(v.parameter)]) / v.uncertainty;
            EXPECT_LT(z, 4) << "seed " << seed << ", parameter " << static_cast<int>(v.parameter);
            ++values;
            within2 += z <= 2;
        }
    }
    // The tilt counts about its square near none: far from the linear model the uncertainties
    // come from, so the two-σ share falls short of 95 % here, but no value strays far.
    EXPECT_GE(within2, 0.75 * values) << within2 << " of " << values;
}

TEST(GeometryFit, AGrossErrorIsLeftOutAndNamed) {
    // 60 litres too much at one point of a filling with 0.05 % scatter: the fit leaves it
    // out, shows it as an outlier and finds the tank as if it were not there.
    const auto shape = ShapeOf(2, 2400, 5000, 400, 0);
    auto points = Measure(*shape, 20, 30, 0.0005, 5);
    points[12].volume += 0.060;
    FitSetup setup;
    setup.code = 2;
    setup.Free(FitParameter::LevelOffset);
    const auto fit = FitGeometry(points, setup);
    ASSERT_TRUE(fit) << fit.error().message;
    ASSERT_EQ(fit->residuals.size(), points.size());
    for (const PointResidual& r : fit->residuals)
        EXPECT_EQ(r.outlier, r.point == 12) << r.point;
    EXPECT_NEAR(fit->residuals[12].litres, 60, 10);
    // The same fit as with the point switched off.
    auto without = points;
    without[12].enabled = false;
    const auto clean = FitGeometry(without, setup);
    ASSERT_TRUE(clean) << clean.error().message;
    EXPECT_DOUBLE_EQ(fit->Value(FitParameter::Height), clean->Value(FitParameter::Height));
    EXPECT_DOUBLE_EQ(fit->standardErrorLitres, clean->standardErrorLitres);
    const std::pair<FitParameter, double> truths[] = {{FitParameter::Height, 2400},
                                                      {FitParameter::LevelOffset, 20}};
    for (const auto& [parameter, truth] : truths) {
        const FittedValue* value = fit->Find(parameter);
        ASSERT_EQ(value->kind, FittedValue::Kind::Fitted);
        EXPECT_NEAR(value->value, truth, 3 * value->uncertainty);
    }

    // Points that cannot determine the tank in any case: the refusal names the point that
    // stands out from its neighbours.
    auto band = Measure(*shape, 0, 30, 0.0005, 1, 0.45, 0.55);
    band[15].volume *= 1.02;
    const auto refused = FitGeometry(band, setup);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().id, rs::Id::FitSuspectPoint) << refused.error().message;
    EXPECT_NE(refused.error().message.find(" 16 "), std::string::npos) << refused.error().message;
}
