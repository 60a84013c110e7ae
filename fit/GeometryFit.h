#pragma once
// Fitting a tank's geometry to measured points. The model is the exact volume of the chosen
// tank type at the gauge's level plus an offset between the gauge's zero and the bottom,
// less a dead volume the metering did not count:
//     V(h) = vessels · Vexact(H, L, L1, tilt; h + offset) − dead volume.
// The unknowns are estimated by nonlinear least squares (Levenberg–Marquardt); any of them can
// be held at a known value. A fit reports every value with its standard uncertainty, the
// residual of every point, and refuses what the points cannot determine.

#include "calc/ExactVolume.h"
#include "core/Refusal.h"
#include "fit/MeasuredPoints.h"

#include <array>
#include <optional>
#include <vector>

enum class FitParameter { Height, ShellLength, EndLength, Tilt, LevelOffset, DeadVolume };
inline constexpr std::size_t kFitParameterCount = 6;

// Units: H, L, L1 (W for code 5) and the offset in mm, the tilt in degrees, the dead volume
// in m³. The offset is the level of the gauge's zero above the bottom.
struct FitSetup {
    int code = 0;
    int vesselCount = 1;
    // A parameter with a value is held at it; one without is fitted. The shape's tilt, offset
    // and dead volume are held at zero unless freed.
    std::array<std::optional<double>, kFitParameterCount> held{
        std::nullopt, std::nullopt, std::nullopt, 0.0, 0.0, 0.0};
    // The solver's budget of model evaluations for one start; a fit that needs more has not
    // converged.
    int maxEvaluations = 400;
    // The heads of a custom torispherical or a vertical tank, held as given.
    ShapeDetails details{};
    void Hold(FitParameter p, double value) { held[static_cast<std::size_t>(p)] = value; }
    void Free(FitParameter p) { held[static_cast<std::size_t>(p)].reset(); }
    const std::optional<double>& Held(FitParameter p) const {
        return held[static_cast<std::size_t>(p)];
    }
};

// Whether a tank type has the parameter at all (a sphere has no shell, flat ends no end
// length, only the tilting types a tilt).
bool UsesParameter(int code, FitParameter p);

struct FittedValue {
    // AtLimit: resting on a bound of the type (an end of no length, no tilt); NotDetermined:
    // fitted, but the points leave it without a usable uncertainty.
    enum class Kind { Held, Fitted, AtLimit, NotDetermined };
    FitParameter parameter;
    double value = 0;
    // Standard uncertainty of a fitted value, and of a value at a limit with the limit
    // released (how far beyond it the points would allow it); 0 otherwise.
    double uncertainty = 0;
    Kind kind = Kind::Fitted;
};

struct PointResidual {
    std::size_t point = 0;         // index among the points given
    double model = 0;              // m³ at the point's level by the fitted geometry
    double litres = 0;             // measured − model, litres
    std::optional<double> percent; // the same in % of the measured volume (none at zero)
    bool outlier = false;          // more than three standard errors off
};

// The linearised spread of the fitted values, for what follows from them: the free values,
// the step each one's column of the model's slopes was taken over (0: a derivative; a value
// on or near a bound: the secant to it), and their covariance in that order, row by row.
// Unlike the values' own uncertainties, it takes each point's residual (made up for its
// leverage) rather than their common spread, so that it stays right where the scatter grows
// with the volume, as a metered filling's does.
struct FitCovariance {
    std::vector<FitParameter> parameters;
    std::vector<double> steps;
    std::vector<double> matrix;
};

struct GeometryFit {
    int code = 0;
    int vesselCount = 1;
    std::vector<FittedValue> values;      // the parameters the type uses, in enum order
    std::vector<PointResidual> residuals; // the enabled points, in their order
    double rmsLitres = 0;
    double largestLitres = 0;       // the residual of largest size, with its sign
    double standardErrorLitres = 0; // √(Σr² / (points − unknowns)): the spread of one point
    ExactShape shape;               // the fitted geometry
    double fullVolume = 0;          // m³, all vessels
    FitCovariance covariance;

    double Value(FitParameter p) const;
    const FittedValue* Find(FitParameter p) const;
};

Result<GeometryFit> FitGeometry(const std::vector<MeasuredPoint>& points, const FitSetup& setup);

// The same fit for every tank type, the best first: the smallest Bayesian information
// criterion, which weighs the residuals against the number of unknowns (types fitting equally
// well keep the order of their codes). Types whose fit was refused follow with their reason.
// Held values apply to the types that have them.
struct RankedFit {
    int code;
    Result<GeometryFit> fit;
};
std::vector<RankedFit> RankTankTypes(const std::vector<MeasuredPoint>& points,
                                     const FitSetup& setup);

// The shape of a type with these dimensions; nothing when they describe no tank of it (an
// end deeper than the radius, a cone wider than the shell, a tilt the shell cannot take).
std::optional<ExactShape> ShapeOf(int code, double height, double shellLength, double endLength,
                                  double tiltDeg, const ShapeDetails& details = {});

// The volume, m³ of all vessels, at level t above the bottom of the tank of a type with these
// values (in the order of FitParameter), each brought inside the type's bounds first. The
// offset and the dead volume take no part: this is the volume a table of the tank holds.
double TankVolumeAt(int code, int vesselCount, const std::array<double, kFitParameterCount>& values,
                    double level, const ShapeDetails& details = {});
