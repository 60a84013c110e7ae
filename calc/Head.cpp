#include "calc/Head.h"

#include "calc/GaussLegendre.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// The head's integrands are smooth once the root is taken care of: 32 points give every digit
// a table shows, in half the time of 64.
constexpr int kNodes = 32;

// Area of a circle of radius ρ below a chord `d` under its centre (d ≥ 0).
double AreaBelow(double rho, double d) {
    if (rho <= d)
        return 0;
    const double halfChord = std::sqrt((rho - d) * (rho + d));
    return rho * rho * std::atan2(halfChord, d) - d * halfChord;
}

// ∫ g over [a, b] where g behaves like (b − p)^{3/2} at b: with p = b − (b − a)·u² the
// integrand becomes smooth in u.
template <class G>
double TowardsRoot(const G& g, double a, double b) {
    const double width = b - a;
    return GaussLegendreOf([&](double u) { return g(b - width * u * u) * 2 * width * u; }, 0.0,
                           1.0);
}

// The profile of a head piece in the angle p: radius c + r·cos p, distance from the tangent
// line growing as s·cos p dp. Every curved piece of a head is one: a knuckle (c = R − rk,
// r = s = rk), a crown or cap (c = 0, r = s = sphere radius), a half-ellipse (c = 0, r = R,
// s = depth).
struct ArcPiece {
    double c, r, s, p0, p1;

    double Radius(double p) const { return c + r * std::cos(p); }

    // ∫ of the wet section below `d` under the axis, over the piece.
    double LyingBelow(double d) const {
        const auto g = [&](double p) {
            return AreaBelow(Radius(p), d) * s * std::cos(p);
        };
        if (Radius(p0) <= d)
            return 0;
        if (Radius(p1) >= d)
            return GaussLegendreOf<kNodes>(g, p0, p1);
        const double root = std::acos(std::clamp((d - c) / r, -1.0, 1.0));
        return TowardsRoot(g, p0, std::clamp(root, p0, p1));
    }
};

// ∫ π·(a + √(r² − x²))² dx, the knuckle's slices from its start.
double KnuckleAntiderivative(double a, double r, double x) {
    return kPi * ((a * a + r * r) * x - x * x * x / 3 +
                  a * (x * std::sqrt(std::max(r * r - x * x, 0.0)) +
                       r * r * std::asin(std::clamp(x / r, -1.0, 1.0))));
}

double SphereCap(double sphereRadius, double s) {
    return kPi * s * s * (3 * sphereRadius - s) / 3;
}

} // namespace

Head Head::Flat(double R) {
    return {HeadForm::Flat, R, 0};
}

Head Head::Cone(double R, double depth) {
    return {HeadForm::Cone, R, depth};
}

Head Head::SphericalCap(double R, double depth) {
    Head head(HeadForm::SphericalCap, R, depth);
    head.sphereRadius_ = (R * R + depth * depth) / (2 * depth);
    return head;
}

Head Head::HalfEllipsoid(double R, double depth) {
    return {HeadForm::HalfEllipsoid, R, depth};
}

bool Head::TorisphericalFits(double crownFraction, double knuckleFraction) {
    return crownFraction >= 0.5 && knuckleFraction > 0 && knuckleFraction <= 0.5 &&
           knuckleFraction < crownFraction && std::isfinite(crownFraction);
}

Head Head::Torispherical(double R, double crownFraction, double knuckleFraction) {
    const double crown = 2 * R * crownFraction;
    const double knuckle = 2 * R * knuckleFraction;
    const double a = R - knuckle;
    // The crown's centre lies on the axis, crown − knuckle from the knuckle's centre.
    const double centreBehind = std::sqrt(std::max((crown - knuckle) * (crown - knuckle) - a * a,
                                                   0.0)); // tangent line to the crown's centre
    Head head(HeadForm::Torispherical, R, crown - centreBehind);
    head.sphereRadius_ = crown;
    head.knuckleRadius_ = knuckle;
    head.crownStart_ = knuckle * centreBehind / (crown - knuckle);
    return head;
}

double Head::FullVolume() const {
    return VolumeFromPole(depth_);
}

double Head::VolumeFromPole(double s) const {
    const double h = depth_, R = R_;
    s = std::clamp(s, 0.0, h);
    switch (form_) {
    case HeadForm::Flat:
        return 0;
    case HeadForm::Cone:
        return kPi * R * R * s * s * s / (3 * h * h);
    case HeadForm::SphericalCap:
        return SphereCap(sphereRadius_, s);
    case HeadForm::HalfEllipsoid:
        return kPi * R * R * (s * s / h - s * s * s / (3 * h * h));
    case HeadForm::Torispherical: {
        const double crownDepth = h - crownStart_;
        if (s <= crownDepth)
            return SphereCap(sphereRadius_, s);
        const double a = R - knuckleRadius_;
        return SphereCap(sphereRadius_, crownDepth) +
               KnuckleAntiderivative(a, knuckleRadius_, crownStart_) -
               KnuckleAntiderivative(a, knuckleRadius_, h - s);
    }
    }
    return 0;
}

double Head::VolumeLying(double y) const {
    if (form_ == HeadForm::Flat)
        return 0;
    const double z = std::clamp(y, 0.0, 2 * R_) - R_;
    // A section's area above the axis is its half plus the mirror of what lies below.
    return z <= 0 ? LyingBelowAxis(z) : FullVolume() - LyingBelowAxis(-z);
}

double Head::LyingBelowAxis(double z) const {
    const double d = -z;
    const double R = R_, h = depth_;
    const double halfPi = kPi / 2;
    switch (form_) {
    case HeadForm::Flat:
        return 0;
    case HeadForm::Cone: {
        // Radius R·(1 − x/h); wet while it exceeds d.
        const auto g = [&](double x) {
            return AreaBelow(R * (1 - x / h), d);
        };
        return d >= R ? 0 : TowardsRoot(g, 0.0, h * (1 - d / R));
    }
    case HeadForm::HalfEllipsoid:
        return ArcPiece{0, R, h, 0, halfPi}.LyingBelow(d);
    case HeadForm::SphericalCap: {
        const double rs = sphereRadius_;
        return ArcPiece{0, rs, rs, std::acos(std::min(R / rs, 1.0)), halfPi}.LyingBelow(d);
    }
    case HeadForm::Torispherical: {
        const double rk = knuckleRadius_, rc = sphereRadius_;
        const double junction = std::asin(std::min(crownStart_ / rk, 1.0));
        return ArcPiece{R - rk, rk, rk, 0, junction}.LyingBelow(d) +
               ArcPiece{0, rc, rc, junction, halfPi}.LyingBelow(d);
    }
    }
    return 0;
}
