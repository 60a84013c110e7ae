#include "fit/GeometryFit.h"

#include "calc/ShapeVolume.h"
#include "calc/TankKind.h"
#include "core/NumberText.h"

#include <Eigen/Dense>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <thread>
#include <unsupported/Eigen/LevenbergMarquardt>

namespace {

constexpr double kMinDimension = 1.0; // mm: no dimension of a real tank is smaller
// A tilt this close to what the shell can take still leaves its top above its bottom end.
constexpr double kTiltMargin = 0.999;
// An outlier lies this many standard errors off the fitted curve.
constexpr double kOutlierSpread = 3.0;

using Values = std::array<double, kFitParameterCount>;

std::size_t Index(FitParameter p) {
    return static_cast<std::size_t>(p);
}

constexpr std::array<FitParameter, kFitParameterCount> kAll{
    FitParameter::Height, FitParameter::ShellLength, FitParameter::EndLength,
    FitParameter::Tilt,   FitParameter::LevelOffset, FitParameter::DeadVolume};

// The kind of a code the fit was asked for; the public entries refuse unknown codes first.
const TankKind& KindOf(int code) {
    return *tankkind::Find(code);
}

// The longest end a type can have at radius R: a spherical segment reaches the sphere's
// centre plane, a cone its tip.
double EndLimit(int code, double R) {
    const TankKind& kind = KindOf(code);
    if (kind.ends == EndShape::Spherical)
        return R;
    if (kind.HasConeEnds())
        return R / std::tan(double(kind.coneAngleDeg) * std::numbers::pi / 360);
    return std::numeric_limits<double>::infinity();
}

double TiltLimitDeg(double R, double L) {
    return L > 0 ? std::atan(2 * R / L) * 180 / std::numbers::pi * kTiltMargin : 0;
}

// The nearest values that describe a tank of the type: the fit's steps may leave the
// feasible region, where the model continues flat along its border.
// The smallest diameter a vertical tank's heads allow: a spherical cap no deeper than the
// radius.
double SmallestHeight(const ShapeDetails& details) {
    double least = 0;
    if (details.bottom == HeadChoice::Sphere)
        least = std::max(least, 2 * details.bottomHeight);
    if (details.top == HeadChoice::Sphere)
        least = std::max(least, 2 * details.topHeight);
    return least;
}

Values Feasible(int code, Values v, const ShapeDetails& details) {
    auto& H = v[Index(FitParameter::Height)];
    auto& L = v[Index(FitParameter::ShellLength)];
    auto& L1 = v[Index(FitParameter::EndLength)];
    auto& tilt = v[Index(FitParameter::Tilt)];
    H = std::max({H, kMinDimension, SmallestHeight(details)});
    L = UsesParameter(code, FitParameter::ShellLength) ? std::max(L, kMinDimension) : 0;
    L1 = UsesParameter(code, FitParameter::EndLength)
             ? std::clamp(L1, kMinDimension, std::max(kMinDimension, EndLimit(code, H / 2)))
             : 0;
    tilt =
        UsesParameter(code, FitParameter::Tilt) ? std::clamp(tilt, 0.0, TiltLimitDeg(H / 2, L)) : 0;
    return v;
}

ExactShape ShapeOfFeasible(int code, const Values& v, const ShapeDetails& details) {
    ExactShape shape;
    shape.code = code;
    shape.radius = v[Index(FitParameter::Height)] / 2;
    shape.shellLength = v[Index(FitParameter::ShellLength)];
    shape.headLength = v[Index(FitParameter::EndLength)];
    shape.tilt = v[Index(FitParameter::Tilt)] * std::numbers::pi / 180;
    if (const auto apex = KindOf(code).ConeAngle())
        shape.coneAngleDeg = *apex;
    shape.details = details;
    shape.maxLevel = KindOf(code).TakesMethod() ? 2 * shape.radius * std::cos(shape.tilt) +
                                                      shape.shellLength * std::sin(shape.tilt)
                                                : ShapeMaxLevel(shape);
    return shape;
}

// The measured points a fit uses, and the model's volumes at their levels.
class Model {
public:
    Model(const std::vector<MeasuredPoint>& points, const FitSetup& setup)
        : code_(setup.code), vessels_(setup.vesselCount), details_(setup.details) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].enabled)
                used_.push_back(i);
        }
        levels_.reserve(used_.size());
        volumes_.reserve(used_.size());
        for (const std::size_t i : used_) {
            levels_.push_back(points[i].level);
            volumes_.push_back(points[i].volume);
        }
    }

    std::size_t Count() const { return used_.size(); }
    const std::vector<std::size_t>& Used() const { return used_; }
    const std::vector<double>& Levels() const { return levels_; }
    const std::vector<double>& Volumes() const { return volumes_; }
    int Code() const { return code_; }
    int Vessels() const { return vessels_; }
    const ShapeDetails& Details() const { return details_; }

    double VolumeAt(const ExactShape& shape, const Values& v, double level) const {
        const double t =
            std::clamp(level + v[Index(FitParameter::LevelOffset)], 0.0, shape.maxLevel);
        return vessels_ * ExactLevelVolume(shape, t) - v[Index(FitParameter::DeadVolume)];
    }

    // Measured − model at every used point, m³.
    void Residuals(const Values& values, Eigen::VectorXd& out) const {
        const Values v = Feasible(code_, values, details_);
        const ExactShape shape = ShapeOfFeasible(code_, v, details_);
        out.resize(static_cast<Eigen::Index>(Count()));
        for (std::size_t i = 0; i < Count(); ++i)
            out[static_cast<Eigen::Index>(i)] = volumes_[i] - VolumeAt(shape, v, levels_[i]);
    }

private:
    int code_;
    int vessels_;
    ShapeDetails details_;
    std::vector<std::size_t> used_;
    std::vector<double> levels_;
    std::vector<double> volumes_;
};

// The free parameters as the solver's vector, and their typical sizes (the differencing
// steps and the scale of the uncertainty checks).
//
// While solving, bounded values travel through smooth maps of unbounded coordinates: a
// dimension d ≥ min as min + √(u² + s²) − s, a value between two bounds (an end up to its
// limit, a tilt) as lo + (hi − lo)(1 + sin θ)/2. A step past a bound then turns back inside
// instead of resting on a clamped, flat model the solver cannot leave. The uncertainties are
// taken in the values themselves (`bounded` false).
struct FreeSet {
    int code = 0;
    bool bounded = false;
    std::vector<FitParameter> parameters;
    Values base{}; // held values, and the free ones' current values
    Values scale{};

    // Whether the solver sees the parameter as an angle θ between two bounds.
    bool Angular(FitParameter p) const {
        return bounded && (p == FitParameter::Tilt ||
                           (p == FitParameter::EndLength && std::isfinite(EndLimit(code, 1.0))));
    }
    // The differencing step's scale in the solver's coordinate.
    double StepScale(FitParameter p) const { return Angular(p) ? 1.0 : scale[Index(p)]; }

    Values With(const Eigen::VectorXd& x) const {
        Values v = base;
        // In enum order, so that an end's and a tilt's bounds see this step's H and L.
        for (std::size_t j = 0; j < parameters.size(); ++j) {
            const FitParameter p = parameters[j];
            const double u = x[static_cast<Eigen::Index>(j)];
            if (!bounded || p == FitParameter::LevelOffset || p == FitParameter::DeadVolume) {
                v[Index(p)] = u;
            } else if (Angular(p)) {
                const auto [lo, hi] = Bounds(p, v);
                v[Index(p)] = lo + (hi - lo) * (1 + std::sin(u)) / 2;
            } else {
                const double s = scale[Index(p)];
                v[Index(p)] = kMinDimension + std::sqrt(u * u + s * s) - s;
            }
        }
        return v;
    }
    Eigen::VectorXd Vector(const Values& v) const {
        Eigen::VectorXd x(static_cast<Eigen::Index>(parameters.size()));
        for (std::size_t j = 0; j < parameters.size(); ++j) {
            const FitParameter p = parameters[j];
            const double value = v[Index(p)];
            double u = value;
            if (Angular(p)) {
                // A start just inside its bounds: at a bound the map is flat.
                const auto [lo, hi] = Bounds(p, v);
                const double f = hi > lo ? 2 * (value - lo) / (hi - lo) - 1 : 0;
                u = std::asin(std::clamp(f, -0.999, 0.999));
            } else if (bounded && p != FitParameter::LevelOffset && p != FitParameter::DeadVolume) {
                const double d = std::max(value - kMinDimension, 0.0);
                u = std::sqrt(d * d + 2 * d * scale[Index(p)]);
            }
            x[static_cast<Eigen::Index>(j)] = u;
        }
        return x;
    }

private:
    std::pair<double, double> Bounds(FitParameter p, const Values& v) const {
        const double R = std::max(v[Index(FitParameter::Height)], kMinDimension) / 2;
        if (p == FitParameter::Tilt)
            return {0.0, TiltLimitDeg(R, std::max(v[Index(FitParameter::ShellLength)], 0.0))};
        return {kMinDimension, std::max(kMinDimension, EndLimit(code, R))};
    }
};

// Jacobian of the residuals by differences: forward while iterating, central for the
// uncertainties.
Eigen::MatrixXd Jacobian(const Model& model, const FreeSet& free, const Eigen::VectorXd& x,
                         bool central) {
    const auto n = static_cast<Eigen::Index>(model.Count());
    const auto p = static_cast<Eigen::Index>(free.parameters.size());
    Eigen::MatrixXd J(n, p);
    Eigen::VectorXd base, up, down;
    if (!central)
        model.Residuals(free.With(x), base);
    for (Eigen::Index j = 0; j < p; ++j) {
        const double h = 1e-6 * free.StepScale(free.parameters[static_cast<std::size_t>(j)]);
        Eigen::VectorXd xj = x;
        xj[j] += h;
        model.Residuals(free.With(xj), up);
        if (central) {
            xj[j] = x[j] - h;
            model.Residuals(free.With(xj), down);
            J.col(j) = (up - down) / (2 * h);
        } else {
            J.col(j) = (up - base) / h;
        }
    }
    return J;
}

struct Functor : Eigen::DenseFunctor<double> {
    Functor(const Model& model, const FreeSet& free)
        : DenseFunctor(static_cast<int>(free.parameters.size()), static_cast<int>(model.Count())),
          model_(model), free_(free) {}
    int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& residuals) const {
        model_.Residuals(free_.With(x), residuals);
        return 0;
    }
    int df(const Eigen::VectorXd& x, Eigen::MatrixXd& jacobian) const {
        jacobian = Jacobian(model_, free_, x, false);
        return 0;
    }
    const Model& model_;
    const FreeSet& free_;
};

// Flat-cylinder cross-section below depth y of a circle of radius R, mm².
double SegmentArea(double R, double y) {
    const double phi = std::acos(std::clamp((R - std::clamp(y, 0.0, 2 * R)) / R, -1.0, 1.0));
    return R * R * (phi - std::sin(phi) * std::cos(phi));
}

// A start for the height and an equivalent length: the level horizontal cylinder that fits
// the points best, its length solved exactly for each height tried.
std::pair<double, double> CylinderStart(const Model& model, const Values& held) {
    const double offset = held[Index(FitParameter::LevelOffset)];
    const double dead = held[Index(FitParameter::DeadVolume)];
    double top = kMinDimension;
    for (const double level : model.Levels())
        top = std::max(top, level + offset);
    const auto& fixedHeight = held[Index(FitParameter::Height)];
    std::vector<double> heights;
    if (fixedHeight > 0) {
        heights = {fixedHeight};
    } else {
        for (const double f : {1.0, 1.05, 1.1, 1.2, 1.35, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0})
            heights.push_back(top * f);
    }
    double bestHeight = heights.front(), bestLength = 1, bestSquares = HUGE_VAL;
    for (const double H : heights) {
        double aa = 0, av = 0;
        std::vector<double> areas;
        for (std::size_t i = 0; i < model.Count(); ++i) {
            const double a =
                model.Vessels() * SegmentArea(H / 2, model.Levels()[i] + offset) * 1e-9;
            areas.push_back(a);
            aa += a * a;
            av += a * (model.Volumes()[i] + dead);
        }
        if (aa <= 0)
            continue;
        const double length = std::max(av / aa, kMinDimension);
        double squares = 0;
        for (std::size_t i = 0; i < model.Count(); ++i) {
            const double r = model.Volumes()[i] + dead - length * areas[i];
            squares += r * r;
        }
        if (squares < bestSquares) {
            bestSquares = squares;
            bestHeight = H;
            bestLength = length;
        }
    }
    return {bestHeight, bestLength};
}

Values StartValues(const Model& model, const FitSetup& setup, double endFraction) {
    const int code = setup.code;
    Values held{};
    for (const FitParameter p : kAll)
        held[Index(p)] = setup.Held(p).value_or(0);
    Values v = held;
    const auto [H, length] = CylinderStart(model, held);
    const double R = H / 2;
    if (!setup.Held(FitParameter::Height))
        v[Index(FitParameter::Height)] = H;
    if (!setup.Held(FitParameter::EndLength)) {
        const double limit = EndLimit(code, R);
        v[Index(FitParameter::EndLength)] = tankkind::ThirdIsWidth(code) ? H
                                            : std::isfinite(limit)       ? endFraction * limit
                                                                         : endFraction * R;
    }
    if (!setup.Held(FitParameter::ShellLength)) {
        // The ends hold part of the equivalent cylinder's volume.
        Values trial = Feasible(code, v, setup.details);
        trial[Index(FitParameter::ShellLength)] = kMinDimension;
        trial[Index(FitParameter::Tilt)] = 0;
        const ExactShape ends =
            ShapeOfFeasible(code, Feasible(code, trial, setup.details), setup.details);
        const double endsLength =
            ExactLevelVolume(ends, ends.maxLevel) * 1e9 / (std::numbers::pi * R * R);
        v[Index(FitParameter::ShellLength)] =
            tankkind::ThirdIsWidth(code) ? length : std::max(length - endsLength, 0.2 * length);
    }
    if (!setup.Held(FitParameter::Tilt))
        v[Index(FitParameter::Tilt)] = 0.5;
    return Feasible(code, v, setup.details);
}

Values TypicalSizes(const Values& start, const Model& model) {
    double largestVolume = 0;
    for (const double volume : model.Volumes())
        largestVolume = std::max(largestVolume, volume);
    const double H = start[Index(FitParameter::Height)];
    Values s{};
    s[Index(FitParameter::Height)] = H;
    s[Index(FitParameter::ShellLength)] = std::max(start[Index(FitParameter::ShellLength)], H);
    s[Index(FitParameter::EndLength)] = std::max(start[Index(FitParameter::EndLength)], H / 2);
    s[Index(FitParameter::Tilt)] = 1;
    s[Index(FitParameter::LevelOffset)] = H;
    s[Index(FitParameter::DeadVolume)] = std::max(largestVolume, 1e-3);
    return s;
}

// How far from its border a fitted value must be to be a fitted value, not a limit.
bool AtBorder(int code, const ShapeDetails& details, const Values& fitted, FitParameter p) {
    const Values inside = Feasible(code, fitted, details);
    const double value = fitted[Index(p)];
    const double tolerance = 1e-6 * std::max(1.0, std::fabs(value));
    if (std::fabs(inside[Index(p)] - value) > tolerance)
        return true;
    const double H = fitted[Index(FitParameter::Height)];
    switch (p) {
    case FitParameter::Tilt:
        return value <= 1e-6 ||
               value >= TiltLimitDeg(H / 2, fitted[Index(FitParameter::ShellLength)]) - 1e-6;
    case FitParameter::EndLength:
        return value >= EndLimit(code, H / 2) - tolerance || value <= kMinDimension + tolerance;
    case FitParameter::Height:
    case FitParameter::ShellLength:
        return value <= kMinDimension + tolerance;
    default:
        return false;
    }
}

// An uncertainty beyond this leaves the value without use: the points do not determine it.
double UsableUncertainty(FitParameter p, const Values& v, double fullVolume) {
    switch (p) {
    case FitParameter::Tilt:
        return 1.0;
    case FitParameter::LevelOffset:
        return 0.05 * v[Index(FitParameter::Height)];
    case FitParameter::DeadVolume:
        return 0.05 * fullVolume;
    default:
        return 0.25 * v[Index(p)];
    }
}

rs::Id NameOf(int code, FitParameter p) {
    switch (p) {
    case FitParameter::Height:
        return rs::Id::FitNameHeight;
    case FitParameter::ShellLength:
        return rs::Id::FitNameShellLength;
    case FitParameter::EndLength:
        return tankkind::ThirdIsWidth(code) ? rs::Id::FitNameWidth : rs::Id::FitNameEndLength;
    case FitParameter::Tilt:
        return rs::Id::FitNameTilt;
    case FitParameter::LevelOffset:
        return rs::Id::FitNameLevelOffset;
    case FitParameter::DeadVolume:
        break;
    }
    return rs::Id::FitNameDeadVolume;
}

// The bounds of a value of the type, given the others.
std::pair<double, double> BoundsOf(int code, const Values& v, FitParameter p) {
    const double R = v[Index(FitParameter::Height)] / 2;
    switch (p) {
    case FitParameter::Tilt:
        return {0.0, TiltLimitDeg(R, v[Index(FitParameter::ShellLength)])};
    case FitParameter::EndLength:
        return {kMinDimension, EndLimit(code, R)};
    case FitParameter::Height:
    case FitParameter::ShellLength:
        return {kMinDimension, HUGE_VAL};
    default:
        return {-HUGE_VAL, HUGE_VAL};
    }
}

// The distance of a value from the nearer of its bounds.
double RoomToBound(int code, const Values& v, FitParameter p) {
    const auto [lo, hi] = BoundsOf(code, v, p);
    return std::min(v[Index(p)] - lo, hi - v[Index(p)]);
}

// The step of the secant that stands for a value near or on a bound: the model is far from
// linear there (a tilt counts about its square near none), and the slope at the value says
// little of what lies between it and the bound. A value away from the bound by more than a
// plausible step is compared with the bound itself; one closer is moved that step inside.
double ReleaseStep(int code, const Values& fitted, FitParameter p, const Values& scale) {
    const auto [lo, hi] = BoundsOf(code, fitted, p);
    const double value = fitted[Index(p)];
    double step = p == FitParameter::Tilt        ? 0.25
                  : p == FitParameter::EndLength ? 0.05 * fitted[Index(FitParameter::Height)] / 2
                                                 : 0.05 * scale[Index(p)];
    if (std::isfinite(hi))
        step = std::min(step, (hi - lo) / 2);
    const bool nearLow = value - lo <= hi - value;
    const double room = nearLow ? value - lo : hi - value;
    if (room >= step)
        return nearLow ? lo - value : hi - value;
    return nearLow ? step : -step;
}

// The standard uncertainties of the fitted values from the linearised model, covariance =
// variance · (JᵀJ)⁻¹: `inner` by central differences, `released` (values on or near a bound)
// by their secants.
struct Spread {
    std::vector<double> sigma; // inner, then released
    // The value with the largest part in a direction the points do not see, if there is one,
    // and every value with a real part in it.
    std::optional<std::size_t> blind;
    std::vector<bool> unseen;
    Eigen::MatrixXd covariance; // empty when a direction is blind
    // The same from each point's own residual rather than their common spread.
    Eigen::MatrixXd pointwiseCovariance;
};

Spread SpreadOf(const Model& model, const Values& fitted, const Values& scale,
                const std::vector<FitParameter>& inner, const std::vector<FitParameter>& released,
                double variance) {
    const std::size_t count = inner.size() + released.size();
    Spread spread{
        std::vector<double>(count, 0), std::nullopt, std::vector<bool>(count, false), {}, {}};
    if (count == 0)
        return spread;
    FreeSet set;
    set.parameters = inner;
    set.base = fitted;
    set.scale = scale;
    Eigen::MatrixXd J(static_cast<Eigen::Index>(model.Count()), static_cast<Eigen::Index>(count));
    if (!inner.empty())
        J.leftCols(static_cast<Eigen::Index>(inner.size())) =
            Jacobian(model, set, set.Vector(fitted), true);
    Eigen::VectorXd base, moved;
    model.Residuals(fitted, base);
    for (std::size_t k = 0; k < released.size(); ++k) {
        const double step = ReleaseStep(model.Code(), fitted, released[k], scale);
        Values v = fitted;
        v[Index(released[k])] += step;
        model.Residuals(v, moved);
        J.col(static_cast<Eigen::Index>(inner.size() + k)) = (moved - base) / step;
    }
    const Eigen::VectorXd norms = J.colwise().norm();
    Eigen::VectorXd unseen;
    for (Eigen::Index j = 0; j < J.cols(); ++j) {
        if (!(norms[j] > 0)) {
            unseen = Eigen::VectorXd::Unit(J.cols(), j);
            break;
        }
    }
    if (unseen.size() == 0) {
        const Eigen::MatrixXd scaled = J * norms.cwiseInverse().asDiagonal();
        const Eigen::JacobiSVD<Eigen::MatrixXd> svd(scaled,
                                                    Eigen::ComputeThinU | Eigen::ComputeThinV);
        const Eigen::VectorXd sigma = svd.singularValues();
        const Eigen::Index last = sigma.size() - 1;
        if (sigma[last] > 1e-8 * sigma[0]) {
            // (JᵀJ)⁻¹Jᵀ = M Uᵀ with the thin decomposition of the scaled J.
            const Eigen::MatrixXd M = norms.cwiseInverse().asDiagonal() * svd.matrixV() *
                                      sigma.cwiseInverse().asDiagonal();
            spread.covariance = M * M.transpose() * variance;
            // Each point weighted by its own residual, made up for the part of it the fit
            // took (its leverage): right also where the scatter grows with the volume.
            const Eigen::MatrixXd& U = svd.matrixU();
            const Eigen::VectorXd leverage = U.rowwise().squaredNorm();
            const Eigen::VectorXd weights =
                base.array().square() / (1 - leverage.array()).max(0.05);
            spread.pointwiseCovariance =
                M * (U.transpose() * weights.asDiagonal() * U) * M.transpose();
            for (std::size_t j = 0; j < count; ++j) {
                const auto jj = static_cast<Eigen::Index>(j);
                spread.sigma[j] = std::sqrt(std::max(spread.covariance(jj, jj), 0.0));
            }
            return spread;
        }
        unseen = svd.matrixV().col(last);
    }
    Eigen::Index worst = 0;
    unseen.cwiseAbs().maxCoeff(&worst);
    spread.blind = static_cast<std::size_t>(worst);
    for (std::size_t j = 0; j < count; ++j)
        spread.unseen[j] = std::fabs(unseen[static_cast<Eigen::Index>(j)]) > 0.1;
    return spread;
}

double FullVolume(const Model& model, const Values& v) {
    const ExactShape shape = ShapeOfFeasible(model.Code(), v, model.Details());
    return model.Vessels() * ExactLevelVolume(shape, shape.maxLevel);
}

// The first of `inside` the points leave without a usable uncertainty, the others held.
std::optional<FitParameter> UnseenAmong(const Model& model, const Values& v,
                                        const std::vector<FitParameter>& inside, double variance) {
    const Spread spread = SpreadOf(model, v, TypicalSizes(v, model), inside, {}, variance);
    if (spread.blind)
        return inside[*spread.blind];
    const double full = FullVolume(model, v);
    for (std::size_t j = 0; j < inside.size(); ++j) {
        if (spread.sigma[j] > UsableUncertainty(inside[j], v, full))
            return inside[j];
    }
    return std::nullopt;
}

struct Solution {
    Values values{};
    double squares = HUGE_VAL;
    bool converged = true; // false: the budget of evaluations ran out first
};

std::optional<Solution> Solve(const Model& model, const FreeSet& start, int maxEvaluations) {
    Functor functor(model, start);
    Eigen::LevenbergMarquardt<Functor> solver(functor);
    solver.setMaxfev(maxEvaluations);
    solver.setXtol(1e-12);
    solver.setFtol(1e-14);
    Eigen::VectorXd x = start.Vector(start.base);
    const auto status = solver.minimize(x);
    using S = Eigen::LevenbergMarquardtSpace::Status;
    if (status == S::ImproperInputParameters || status == S::UserAsked)
        return std::nullopt;
    Solution solution{Feasible(model.Code(), start.With(x), model.Details()), 0,
                      status != S::TooManyFunctionEvaluation};
    Eigen::VectorXd r;
    model.Residuals(solution.values, r);
    solution.squares = r.squaredNorm();
    if (!std::isfinite(solution.squares))
        return std::nullopt;
    return solution;
}

} // namespace

bool UsesParameter(int code, FitParameter p) {
    const TankKind* kind = tankkind::Find(code);
    if (!kind)
        return false;
    switch (p) {
    case FitParameter::ShellLength:
        return kind->HasShellLength();
    case FitParameter::EndLength:
        return kind->third != ThirdDimension::None;
    case FitParameter::Tilt:
        return kind->takesTilt;
    default:
        return true;
    }
}

std::optional<ExactShape> ShapeOf(int code, double height, double shellLength, double endLength,
                                  double tiltDeg, const ShapeDetails& details) {
    if (!tankkind::IsKnown(code))
        return std::nullopt;
    Values v{height, shellLength, endLength, tiltDeg, 0, 0};
    const Values inside = Feasible(code, v, details);
    for (const FitParameter p : {FitParameter::Height, FitParameter::ShellLength,
                                 FitParameter::EndLength, FitParameter::Tilt}) {
        if (UsesParameter(code, p) && inside[Index(p)] != v[Index(p)])
            return std::nullopt;
    }
    const ExactShape shape = ShapeOfFeasible(code, inside, details);
    if (!HeadsFit(shape))
        return std::nullopt;
    return shape;
}

double TankVolumeAt(int code, int vesselCount, const Values& values, double level,
                    const ShapeDetails& details) {
    const ExactShape shape = ShapeOfFeasible(code, Feasible(code, values, details), details);
    return vesselCount * ExactLevelVolume(shape, std::clamp(level, 0.0, shape.maxLevel));
}

const FittedValue* GeometryFit::Find(FitParameter p) const {
    const auto found = std::ranges::find(values, p, &FittedValue::parameter);
    return found == values.end() ? nullptr : &*found;
}

double GeometryFit::Value(FitParameter p) const {
    const FittedValue* found = Find(p);
    return found ? found->value : 0;
}

namespace {

// Points all at one level, or all of one volume, say nothing of a tank's size: any tank
// would fit them at its bounds.
bool SpanLevelAndVolume(const std::vector<MeasuredPoint>& points) {
    std::optional<MeasuredPoint> first;
    bool levels = false;
    bool volumes = false;
    for (const MeasuredPoint& p : points) {
        if (!p.enabled)
            continue;
        if (!first)
            first = p;
        levels = levels || p.level != first->level;
        volumes = volumes || p.volume != first->volume;
    }
    return levels && volumes;
}

} // namespace

namespace {

// A custom head needs its radii, a vertical tank's cone, cap or half-ellipsoid its height,
// before anything can be fitted; the diameter is the fit's.
bool DetailsFit(const FitSetup& setup) {
    ExactShape probe;
    probe.code = setup.code;
    probe.radius = std::max(SmallestHeight(setup.details) / 2, 1.0);
    probe.details = setup.details;
    return HeadsFit(probe);
}

Result<GeometryFit> FitOnce(const std::vector<MeasuredPoint>& points, const FitSetup& setup) {
    if (!tankkind::IsKnown(setup.code) || setup.vesselCount < 1)
        return Refuse(rs::Id::ValuesInvalid);
    const int code = setup.code;
    if (!DetailsFit(setup))
        return Refuse(rs::Id::FitNeedsHeads);
    const Model model(points, setup);
    if (model.Count() == 0)
        return Refuse(rs::Id::NoMeasuredPoints);
    if (!SpanLevelAndVolume(points))
        return Refuse(rs::Id::PointsSpanNothing);

    FreeSet free;
    free.code = code;
    for (const FitParameter p : kAll) {
        if (UsesParameter(code, p) && !setup.Held(p))
            free.parameters.push_back(p);
    }
    if (free.parameters.empty())
        return Refuse(rs::Id::FitNothingFree);
    const auto unknowns = static_cast<std::int64_t>(free.parameters.size());
    if (static_cast<std::int64_t>(model.Count()) < unknowns + 1)
        return Refuse(rs::Id::FitTooFewPoints,
                      {unknowns, unknowns + 1, static_cast<std::int64_t>(model.Count())});

    // Ends are tried short and long: a start on the wrong side of the curve's shape can end
    // in a local minimum.
    const bool endFree =
        KindOf(code).third == ThirdDimension::EndLength && !setup.Held(FitParameter::EndLength);
    std::optional<Solution> best;
    for (const double endFraction : endFree ? std::vector{0.25, 0.75} : std::vector{0.5}) {
        FreeSet start = free;
        start.bounded = true;
        start.base = StartValues(model, setup, endFraction);
        start.scale = TypicalSizes(start.base, model);
        const auto solution = Solve(model, start, setup.maxEvaluations);
        if (solution && (!best || std::pair(!solution->converged, solution->squares) <
                                      std::pair(!best->converged, best->squares)))
            best = solution;
    }
    if (!best)
        return Refuse(rs::Id::FitNotConverged);
    const Values fitted = best->values;
    for (const FitParameter p : kAll) {
        const auto& held = setup.Held(p);
        if (UsesParameter(code, p) && held &&
            std::fabs(fitted[Index(p)] - *held) > 1e-9 * std::max(1.0, std::fabs(*held)))
            return Refuse(rs::Id::ValuesInvalid); // held values that make no tank of the type
    }
    Eigen::VectorXd residuals;
    model.Residuals(fitted, residuals);
    const auto n = static_cast<double>(model.Count());
    const double variance =
        residuals.squaredNorm() / std::max(n - static_cast<double>(free.parameters.size()), 1.0);

    // First the values inside their bounds, the others held where they are: a direction the
    // points do not see at all refuses the fit. A solver that ran out of steps wandering where
    // the points say next to nothing is refused the same way, rather than told it needed more.
    std::vector<FitParameter> inner, atBorder;
    for (const FitParameter p : free.parameters)
        (AtBorder(code, setup.details, fitted, p) ? atBorder : inner).push_back(p);
    if (!best->converged) {
        if (const auto vague = UnseenAmong(model, fitted, inner, variance))
            return Refuse(rs::Id::FitUndetermined, {rs::Text(NameOf(code, *vague))});
        return Refuse(rs::Id::FitNotConverged);
    }

    GeometryFit fit;
    fit.code = code;
    fit.vesselCount = setup.vesselCount;
    fit.shape = ShapeOfFeasible(code, fitted, setup.details);
    fit.fullVolume = FullVolume(model, fitted);
    const Values scale = TypicalSizes(fitted, model);
    const Spread innerSpread = SpreadOf(model, fitted, scale, inner, {}, variance);
    if (innerSpread.blind)
        return Refuse(rs::Id::FitUndetermined, {rs::Text(NameOf(code, inner[*innerSpread.blind]))});
    // Then with the bounds released: a value on its bound, or within two uncertainties of it,
    // may lie anywhere the points allow up to and beyond it, and the others share that
    // freedom. A value left without a usable uncertainty is reported as not determined rather
    // than as known; the fitted curve, which the points do determine, stands.
    std::vector<FitParameter> away, released = atBorder;
    for (std::size_t j = 0; j < inner.size(); ++j)
        (RoomToBound(code, fitted, inner[j]) < 2 * innerSpread.sigma[j] ? released : away)
            .push_back(inner[j]);
    std::vector<FitParameter> all = away;
    all.insert(all.end(), released.begin(), released.end());
    const Spread spread =
        released.empty() ? innerSpread : SpreadOf(model, fitted, scale, away, released, variance);

    for (const FitParameter q : kAll) {
        if (!UsesParameter(code, q))
            continue;
        FittedValue value{q, fitted[Index(q)], 0, FittedValue::Kind::Held};
        if (const auto found = std::ranges::find(all, q); found != all.end()) {
            const auto j = static_cast<std::size_t>(found - all.begin());
            const bool isReleased = j >= away.size();
            value.kind = std::ranges::find(atBorder, q) != atBorder.end()
                             ? FittedValue::Kind::AtLimit
                             : FittedValue::Kind::Fitted;
            // A released direction the points do not see leaves the others as they were.
            const auto innerAt = std::ranges::find(inner, q) - inner.begin();
            const double sigma = !spread.blind                    ? spread.sigma[j]
                                 : spread.unseen[j] || isReleased ? HUGE_VAL
                                                                  : innerSpread.sigma[innerAt];
            if (sigma > UsableUncertainty(q, fitted, fit.fullVolume))
                value.kind = FittedValue::Kind::NotDetermined;
            else
                value.uncertainty = sigma;
        }
        fit.values.push_back(value);
    }
    // What follows from the values (a table's uncertainty) takes the same linearisation. When
    // a released direction is blind, the values at their limit count as held there, as the
    // others' uncertainties above do.
    const bool releasedSeen = !spread.blind;
    const std::vector<FitParameter>& spreadParameters = releasedSeen ? all : inner;
    fit.covariance.parameters = spreadParameters;
    for (const FitParameter p : spreadParameters)
        fit.covariance.steps.push_back(releasedSeen &&
                                               std::ranges::find(released, p) != released.end()
                                           ? ReleaseStep(code, fitted, p, scale)
                                           : 0.0);
    const Spread& chosen = releasedSeen ? spread : innerSpread;
    fit.covariance.matrix.assign(chosen.pointwiseCovariance.data(),
                                 chosen.pointwiseCovariance.data() +
                                     chosen.pointwiseCovariance.size());

    const double standardError = std::sqrt(variance);
    double squares = 0;
    for (std::size_t i = 0; i < model.Count(); ++i) {
        const double r = residuals[static_cast<Eigen::Index>(i)];
        PointResidual point;
        point.point = model.Used()[i];
        point.model = model.Volumes()[i] - r;
        point.litres = r * 1000;
        if (model.Volumes()[i] > 0)
            point.percent = 100 * r / model.Volumes()[i];
        point.outlier = standardError > 0 && std::fabs(r) > kOutlierSpread * standardError;
        fit.residuals.push_back(point);
        squares += r * r;
        if (std::fabs(point.litres) > std::fabs(fit.largestLitres))
            fit.largestLitres = point.litres;
    }
    fit.rmsLitres = std::sqrt(squares / n) * 1000;
    fit.standardErrorLitres = standardError * 1000;
    return fit;
}

// Beyond this many robust spreads (1.4826 × the median residual) a point is a gross error of
// the metering, not scatter: the fit is made again without it.
constexpr double kGrossSpread = 6.0;
// A point this far from the cubic through its four neighbours, in robust spreads of such
// misses, stands out from them whatever the model.
constexpr double kStandsOutSpread = 8.0;
// And by more than a metering misses: 0.2 % of its volume.
constexpr double kStandsOutShare = 0.002;

double RobustSpread(std::vector<double> sizes) {
    if (sizes.empty())
        return 0;
    const auto middle = sizes.begin() + std::ptrdiff_t(sizes.size() / 2);
    std::ranges::nth_element(sizes, middle);
    return 1.4826 * *middle;
}

// The switched-on point that stands out most from the cubic through its two neighbours on
// either side (or the four nearest at an end), if one stands out at all.
std::optional<std::size_t> PointStandingOut(const std::vector<MeasuredPoint>& points) {
    std::vector<std::size_t> on;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].enabled)
            on.push_back(i);
    }
    std::ranges::stable_sort(on, {}, [&](std::size_t i) { return points[i].level; });
    constexpr std::size_t kNeighbours = 4;
    if (on.size() < kNeighbours + 3)
        return std::nullopt;
    // Only points with two neighbours on either side: a cubic carried past the last points
    // misses a round bottom or top by more than any scatter.
    std::vector<double> misses(on.size(), 0);
    for (std::size_t j = 2; j + 2 < on.size(); ++j) {
        const std::size_t first = j - 2;
        std::vector<std::size_t> around;
        for (std::size_t k = first; around.size() < kNeighbours; ++k) {
            if (k != j)
                around.push_back(on[k]);
        }
        const double x = points[on[j]].level;
        double predicted = 0;
        bool distinct = true;
        for (const std::size_t a : around) {
            double weight = 1;
            for (const std::size_t b : around) {
                if (b == a)
                    continue;
                const double span = points[a].level - points[b].level;
                distinct = distinct && span != 0;
                weight *= span != 0 ? (x - points[b].level) / span : 0;
            }
            predicted += weight * points[a].volume;
        }
        misses[j] = distinct ? std::fabs(points[on[j]].volume - predicted) : 0;
    }
    const double spread = RobustSpread(std::vector<double>(misses.begin() + 2, misses.end() - 2));
    const auto worst = std::size_t(std::ranges::max_element(misses) - misses.begin());
    const double volume = std::fabs(points[on[worst]].volume);
    if (!(misses[worst] > kStandsOutSpread * spread && misses[worst] > kStandsOutShare * volume))
        return std::nullopt;
    return on[worst];
}

// The fit without `left` out, each left-out point shown as an outlier against the curve.
Result<GeometryFit> FitWithout(const std::vector<MeasuredPoint>& points, const FitSetup& setup,
                               const std::vector<std::size_t>& left) {
    std::vector<MeasuredPoint> kept = points;
    for (const std::size_t i : left)
        kept[i].enabled = false;
    auto fit = FitOnce(kept, setup);
    if (!fit)
        return fit;
    const double offset = fit->Value(FitParameter::LevelOffset);
    const double dead = fit->Value(FitParameter::DeadVolume);
    for (const std::size_t i : left) {
        const double t = std::clamp(points[i].level + offset, 0.0, fit->shape.maxLevel);
        PointResidual r;
        r.point = i;
        r.model = fit->vesselCount * ExactLevelVolume(fit->shape, t) - dead;
        r.litres = (points[i].volume - r.model) * 1000;
        if (points[i].volume > 0)
            r.percent = 100 * (points[i].volume - r.model) / points[i].volume;
        r.outlier = true;
        fit->residuals.push_back(r);
        if (std::fabs(r.litres) > std::fabs(fit->largestLitres))
            fit->largestLitres = r.litres;
    }
    std::ranges::sort(fit->residuals, {}, &PointResidual::point);
    return fit;
}

} // namespace

Result<GeometryFit> FitGeometry(const std::vector<MeasuredPoint>& points, const FitSetup& setup) {
    auto fit = FitOnce(points, setup);
    if (!fit) {
        // One wrong point can leave the fit nowhere to go: without the point that stands out
        // from its neighbours it may succeed; else the refusal names that point.
        const auto suspect = PointStandingOut(points);
        if (!suspect || (fit.error().id != rs::Id::FitUndetermined &&
                         fit.error().id != rs::Id::FitNotConverged))
            return fit;
        if (auto without = FitWithout(points, setup, {*suspect}))
            return without;
        return Refuse(rs::Id::FitSuspectPoint,
                      {fit.error().message, static_cast<std::int64_t>(*suspect + 1),
                       numtext::FormatGeneral(points[*suspect].level, '.')});
    }
    // Gross errors pull the curve toward them and hide behind the spread they cause: by the
    // median residual they stand out, and the fit is made again without them.
    std::vector<double> sizes;
    for (const PointResidual& r : fit->residuals)
        sizes.push_back(std::fabs(r.litres));
    const double spread = RobustSpread(sizes);
    std::vector<std::size_t> gross;
    for (const PointResidual& r : fit->residuals) {
        if (spread > 0 && std::fabs(r.litres) > kGrossSpread * spread)
            gross.push_back(r.point);
    }
    if (gross.empty() || gross.size() * 5 > fit->residuals.size())
        return fit; // many far points are a wrong model, not wrong points
    if (auto without = FitWithout(points, setup, gross))
        return without;
    return fit;
}

namespace {

// Bayesian information criterion: the residuals weighed against the unknowns, so a type that
// fits only as well as a simpler one through an extra value (an end of no length) ranks after
// it.
double InformationCriterion(const GeometryFit& fit) {
    const auto n = static_cast<double>(fit.residuals.size());
    const auto unknowns = static_cast<double>(std::ranges::count_if(
        fit.values, [](const FittedValue& v) { return v.kind != FittedValue::Kind::Held; }));
    const double meanSquare = std::max(fit.rmsLitres * fit.rmsLitres, 1e-300);
    return n * std::log(meanSquare) + unknowns * std::log(n);
}

} // namespace

std::vector<RankedFit> RankTankTypes(const std::vector<MeasuredPoint>& points,
                                     const FitSetup& setup) {
    // The types' fits are independent: one worker per core takes the next type untried.
    std::vector<RankedFit> ranked;
    for (const TankKind& kind : tankkind::All())
        ranked.push_back({kind.code, Refuse(rs::Id::FitNotConverged)});
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t i = next++; i < ranked.size(); i = next++) {
            FitSetup one = setup;
            one.code = ranked[i].code;
            ranked[i].fit = FitGeometry(points, one);
        }
    };
    {
        std::vector<std::jthread> workers(
            std::max(1u, std::min(std::thread::hardware_concurrency(), 8u)) - 1);
        for (std::jthread& worker : workers)
            worker = std::jthread(work);
        work();
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const RankedFit& a, const RankedFit& b) {
        if (a.fit.has_value() != b.fit.has_value())
            return a.fit.has_value();
        return a.fit && InformationCriterion(*a.fit) < InformationCriterion(*b.fit);
    });
    return ranked;
}
