#include "fit/GeometryFit.h"

#include "calc/Tank.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unsupported/Eigen/LevenbergMarquardt>

namespace {

constexpr double kPi = 3.141592653589793;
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

double ConeTangent(int code) {
    const auto apex = tankcode::ConeAngle(code);
    return apex ? std::tan(double(*apex) * kPi / 360) : 0;
}

// The longest end a type can have at radius R: a spherical segment reaches the sphere's
// centre plane, a cone its tip.
double EndLimit(int code, double R) {
    if (code == 2 || code == 8)
        return R;
    if (tankcode::ConeAngle(code))
        return R / ConeTangent(code);
    return std::numeric_limits<double>::infinity();
}

double TiltLimitDeg(double R, double L) {
    return L > 0 ? std::atan(2 * R / L) * 180 / kPi * kTiltMargin : 0;
}

// The nearest values that describe a tank of the type: the fit's steps may leave the
// feasible region, where the model continues flat along its border.
Values Feasible(int code, Values v) {
    auto& H = v[Index(FitParameter::Height)];
    auto& L = v[Index(FitParameter::ShellLength)];
    auto& L1 = v[Index(FitParameter::EndLength)];
    auto& tilt = v[Index(FitParameter::Tilt)];
    H = std::max(H, kMinDimension);
    L = UsesParameter(code, FitParameter::ShellLength) ? std::max(L, kMinDimension) : 0;
    L1 = UsesParameter(code, FitParameter::EndLength)
             ? std::clamp(L1, kMinDimension, std::max(kMinDimension, EndLimit(code, H / 2)))
             : 0;
    tilt =
        UsesParameter(code, FitParameter::Tilt) ? std::clamp(tilt, 0.0, TiltLimitDeg(H / 2, L)) : 0;
    return v;
}

ExactShape ShapeOfFeasible(int code, const Values& v) {
    ExactShape shape;
    shape.code = code;
    shape.radius = v[Index(FitParameter::Height)] / 2;
    shape.shellLength = v[Index(FitParameter::ShellLength)];
    shape.headLength = v[Index(FitParameter::EndLength)];
    shape.tilt = v[Index(FitParameter::Tilt)] * kPi / 180;
    if (const auto apex = tankcode::ConeAngle(code))
        shape.coneAngleDeg = *apex;
    shape.maxLevel =
        2 * shape.radius * std::cos(shape.tilt) + shape.shellLength * std::sin(shape.tilt);
    return shape;
}

// The measured points a fit uses, and the model's volumes at their levels.
class Model {
public:
    Model(const std::vector<MeasuredPoint>& points, const FitSetup& setup)
        : code_(setup.code), vessels_(setup.vesselCount) {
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

    double VolumeAt(const ExactShape& shape, const Values& v, double level) const {
        const double t =
            std::clamp(level + v[Index(FitParameter::LevelOffset)], 0.0, shape.maxLevel);
        return vessels_ * ExactLevelVolume(shape, t) - v[Index(FitParameter::DeadVolume)];
    }

    // Measured − model at every used point, m³.
    void Residuals(const Values& values, Eigen::VectorXd& out) const {
        const Values v = Feasible(code_, values);
        const ExactShape shape = ShapeOfFeasible(code_, v);
        out.resize(static_cast<Eigen::Index>(Count()));
        for (std::size_t i = 0; i < Count(); ++i)
            out[static_cast<Eigen::Index>(i)] = volumes_[i] - VolumeAt(shape, v, levels_[i]);
    }

private:
    int code_;
    int vessels_;
    std::vector<std::size_t> used_;
    std::vector<double> levels_;
    std::vector<double> volumes_;
};

// The free parameters as the solver's vector, and their typical sizes (the differencing
// steps and the scale of the uncertainty checks).
struct FreeSet {
    std::vector<FitParameter> parameters;
    Values base{}; // held values, and the free ones' current values
    Values scale{};

    Values With(const Eigen::VectorXd& x) const {
        Values v = base;
        for (std::size_t j = 0; j < parameters.size(); ++j)
            v[Index(parameters[j])] = x[static_cast<Eigen::Index>(j)];
        return v;
    }
    Eigen::VectorXd Vector(const Values& v) const {
        Eigen::VectorXd x(static_cast<Eigen::Index>(parameters.size()));
        for (std::size_t j = 0; j < parameters.size(); ++j)
            x[static_cast<Eigen::Index>(j)] = v[Index(parameters[j])];
        return x;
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
        const double h = 1e-6 * free.scale[Index(free.parameters[static_cast<std::size_t>(j)])];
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
        v[Index(FitParameter::EndLength)] = code == 5              ? H
                                            : std::isfinite(limit) ? endFraction * limit
                                                                   : endFraction * R;
    }
    if (!setup.Held(FitParameter::ShellLength)) {
        // The ends hold part of the equivalent cylinder's volume.
        Values trial = Feasible(code, v);
        trial[Index(FitParameter::ShellLength)] = kMinDimension;
        trial[Index(FitParameter::Tilt)] = 0;
        const ExactShape ends = ShapeOfFeasible(code, Feasible(code, trial));
        const double endsLength = ExactLevelVolume(ends, ends.maxLevel) * 1e9 / (kPi * R * R);
        v[Index(FitParameter::ShellLength)] =
            code == 5 ? length : std::max(length - endsLength, 0.2 * length);
    }
    if (!setup.Held(FitParameter::Tilt))
        v[Index(FitParameter::Tilt)] = 0.5;
    return Feasible(code, v);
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
bool AtBorder(int code, const Values& fitted, FitParameter p) {
    const Values inside = Feasible(code, fitted);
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
        return code == 5 ? rs::Id::FitNameWidth : rs::Id::FitNameEndLength;
    case FitParameter::Tilt:
        return rs::Id::FitNameTilt;
    case FitParameter::LevelOffset:
        return rs::Id::FitNameLevelOffset;
    case FitParameter::DeadVolume:
        break;
    }
    return rs::Id::FitNameDeadVolume;
}

struct Solution {
    Values values{};
    double squares = HUGE_VAL;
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
    if (status == S::ImproperInputParameters || status == S::TooManyFunctionEvaluation ||
        status == S::UserAsked)
        return std::nullopt;
    Solution solution{Feasible(model.Code(), start.With(x)), 0};
    Eigen::VectorXd r;
    model.Residuals(solution.values, r);
    solution.squares = r.squaredNorm();
    if (!std::isfinite(solution.squares))
        return std::nullopt;
    return solution;
}

} // namespace

bool UsesParameter(int code, FitParameter p) {
    switch (p) {
    case FitParameter::ShellLength:
        return code != 4;
    case FitParameter::EndLength:
        return code != 0 && code != 4;
    case FitParameter::Tilt:
        return tankcode::TakesTilt(code);
    default:
        return true;
    }
}

std::optional<ExactShape> ShapeOf(int code, double height, double shellLength, double endLength,
                                  double tiltDeg) {
    if (!tankcode::IsKnown(code))
        return std::nullopt;
    Values v{height, shellLength, endLength, tiltDeg, 0, 0};
    const Values inside = Feasible(code, v);
    for (const FitParameter p : {FitParameter::Height, FitParameter::ShellLength,
                                 FitParameter::EndLength, FitParameter::Tilt}) {
        if (UsesParameter(code, p) && inside[Index(p)] != v[Index(p)])
            return std::nullopt;
    }
    return ShapeOfFeasible(code, inside);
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

Result<GeometryFit> FitGeometry(const std::vector<MeasuredPoint>& points, const FitSetup& setup) {
    if (!tankcode::IsKnown(setup.code) || setup.vesselCount < 1)
        return Refuse(rs::Id::ValuesInvalid);
    const int code = setup.code;
    const Model model(points, setup);
    if (model.Count() == 0)
        return Refuse(rs::Id::NoMeasuredPoints);
    if (!SpanLevelAndVolume(points))
        return Refuse(rs::Id::PointsSpanNothing);

    FreeSet free;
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
    const bool endFree = UsesParameter(code, FitParameter::EndLength) &&
                         !setup.Held(FitParameter::EndLength) && code != 5;
    std::optional<Solution> best;
    for (const double endFraction : endFree ? std::vector{0.25, 0.75} : std::vector{0.5}) {
        FreeSet start = free;
        start.base = StartValues(model, setup, endFraction);
        start.scale = TypicalSizes(start.base, model);
        const auto solution = Solve(model, start, setup.maxEvaluations);
        if (solution && (!best || solution->squares < best->squares))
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

    GeometryFit fit;
    fit.code = code;
    fit.vesselCount = setup.vesselCount;
    fit.shape = ShapeOfFeasible(code, fitted);
    fit.fullVolume = setup.vesselCount * ExactLevelVolume(fit.shape, fit.shape.maxLevel);

    // Values at a border are reported as such and taken as known for the uncertainties.
    FreeSet inner;
    inner.base = fitted;
    inner.scale = TypicalSizes(fitted, model);
    for (const FitParameter p : free.parameters) {
        if (!AtBorder(code, fitted, p))
            inner.parameters.push_back(p);
    }
    Eigen::VectorXd residuals;
    model.Residuals(fitted, residuals);
    const auto n = static_cast<double>(model.Count());
    const auto p = static_cast<double>(inner.parameters.size());
    const double variance = residuals.squaredNorm() / std::max(n - p, 1.0);
    std::vector<double> uncertainty(inner.parameters.size(), 0);
    if (!inner.parameters.empty()) {
        const Eigen::MatrixXd J = Jacobian(model, inner, inner.Vector(fitted), true);
        const Eigen::VectorXd norms = J.colwise().norm();
        for (Eigen::Index j = 0; j < J.cols(); ++j) {
            if (!(norms[j] > 0))
                return Refuse(rs::Id::FitUndetermined,
                              {rs::Text(NameOf(code, inner.parameters[std::size_t(j)]))});
        }
        const Eigen::MatrixXd scaled = J * norms.cwiseInverse().asDiagonal();
        const Eigen::JacobiSVD<Eigen::MatrixXd> svd(scaled, Eigen::ComputeThinV);
        const Eigen::VectorXd sigma = svd.singularValues();
        const Eigen::Index last = sigma.size() - 1;
        if (!(sigma[last] > 1e-8 * sigma[0])) {
            // The direction the points do not see: its largest part names the value.
            Eigen::Index worst = 0;
            svd.matrixV().col(last).cwiseAbs().maxCoeff(&worst);
            return Refuse(rs::Id::FitUndetermined,
                          {rs::Text(NameOf(code, inner.parameters[std::size_t(worst)]))});
        }
        const Eigen::MatrixXd V = svd.matrixV();
        const Eigen::VectorXd inverseSquares = sigma.array().square().inverse();
        const Eigen::MatrixXd covariance = norms.cwiseInverse().asDiagonal() * V *
                                           inverseSquares.asDiagonal() * V.transpose() *
                                           norms.cwiseInverse().asDiagonal() * variance;
        for (std::size_t j = 0; j < inner.parameters.size(); ++j) {
            const auto jj = static_cast<Eigen::Index>(j);
            uncertainty[j] = std::sqrt(std::max(covariance(jj, jj), 0.0));
            const FitParameter q = inner.parameters[j];
            if (uncertainty[j] > UsableUncertainty(q, fitted, fit.fullVolume))
                return Refuse(rs::Id::FitUndetermined, {rs::Text(NameOf(code, q))});
        }
    }

    for (const FitParameter q : kAll) {
        if (!UsesParameter(code, q))
            continue;
        FittedValue value{q, fitted[Index(q)], 0, FittedValue::Kind::Held};
        if (const auto inside = std::ranges::find(inner.parameters, q);
            inside != inner.parameters.end()) {
            value.kind = FittedValue::Kind::Fitted;
            value.uncertainty = uncertainty[std::size_t(inside - inner.parameters.begin())];
        } else if (!setup.Held(q)) {
            value.kind = FittedValue::Kind::AtLimit;
        }
        fit.values.push_back(value);
    }

    const double spread = std::sqrt(variance);
    double squares = 0;
    for (std::size_t i = 0; i < model.Count(); ++i) {
        const double r = residuals[static_cast<Eigen::Index>(i)];
        PointResidual point;
        point.point = model.Used()[i];
        point.model = model.Volumes()[i] - r;
        point.litres = r * 1000;
        if (model.Volumes()[i] > 0)
            point.percent = 100 * r / model.Volumes()[i];
        point.outlier = spread > 0 && std::fabs(r) > kOutlierSpread * spread;
        fit.residuals.push_back(point);
        squares += r * r;
        if (std::fabs(point.litres) > std::fabs(fit.largestLitres))
            fit.largestLitres = point.litres;
    }
    fit.rmsLitres = std::sqrt(squares / n) * 1000;
    fit.standardErrorLitres = spread * 1000;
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
    std::vector<RankedFit> ranked;
    for (int code = tankcode::kFirst; code <= tankcode::kLast; ++code) {
        FitSetup one = setup;
        one.code = code;
        ranked.push_back({code, FitGeometry(points, one)});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const RankedFit& a, const RankedFit& b) {
        if (a.fit.has_value() != b.fit.has_value())
            return a.fit.has_value();
        return a.fit && InformationCriterion(*a.fit) < InformationCriterion(*b.fit);
    });
    return ranked;
}
