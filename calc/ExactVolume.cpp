#include "calc/ExactVolume.h"

#include "calc/GaussLegendre.h"
#include "calc/ShapeVolume.h"
#include "calc/TankKind.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Circular segment of depth y, with y = R − R·cos φ: R²·(φ − sin φ·cos φ).
double SegmentArea(double R, double phi) {
    return R * R * (phi - std::sin(phi) * std::cos(phi));
}

double SegmentAngle(double R, double y) {
    return std::acos(std::clamp((R - y) / R, -1.0, 1.0));
}

// ∫ segment area dy for depths from y0 to y1, integrated over φ where it is smooth.
double SegmentIntegral(double R, double y0, double y1) {
    return GaussLegendre([R](double phi) { return SegmentArea(R, phi) * R * std::sin(phi); },
                         SegmentAngle(R, y0), SegmentAngle(R, y1));
}

// Integral over the end's sections from its bottom (z = −b) up to z = u, with
// z = −b·cos θ so that the square roots at the bottom become smooth; split at the axis,
// where the cone's section has a z²·ln|z| term.
template <class Area>
double BottomUpIntegral(double b, double u, const Area& area) {
    if (u <= -b)
        return 0;
    const double top = std::acos(std::clamp(-u / b, -1.0, 1.0));
    const auto f = [&](double theta) {
        return area(-b * std::cos(theta)) * b * std::sin(theta);
    };
    const double axis = std::numbers::pi / 2;
    if (top <= axis)
        return GaussLegendre(f, 0, top);
    return GaussLegendre(f, 0, axis) + GaussLegendre(f, axis, top);
}

// Section of a cone lying on its side (base radius b, height c) at height z above its axis.
double ConeSection(double b, double c, double z) {
    const double l = std::sqrt(std::max(b * b - z * z, 0.0));
    if (z == 0)
        return c * b;
    return c / b * (b * l - z * z * std::log((b + l) / std::fabs(z)));
}

double ConeBelow(double b, double c, double u) {
    if (b <= 0)
        return 0;
    return BottomUpIntegral(b, std::min(u, b), [=](double z) { return ConeSection(b, c, z); });
}

} // namespace

double ExactCylinderVolume(double R, double L, double tiltRad, double t) {
    const double H = 2 * R;
    if (tiltRad == 0)
        return L * SegmentArea(R, SegmentAngle(R, std::clamp(t, 0.0, H))) * 1e-9;
    // Depth across the section at distance x along the axis from the lower end: T − x·tan a.
    const double T = t / std::cos(tiltRad);
    const double slope = std::tan(tiltRad);
    const double fullLength = std::clamp((T - H) / slope, 0.0, L);
    const double low = std::clamp(T - L * slope, 0.0, H);
    const double high = std::clamp(T, 0.0, H);
    return (std::numbers::pi * R * R * fullLength + SegmentIntegral(R, low, high) / slope) * 1e-9;
}

double ExactSphericalEndVolume(double R, double L1, double y) {
    const double Rs = (R * R + L1 * L1) / (2 * L1);
    const double m = Rs - L1; // sphere centre to the rim plane
    const auto cap = [=](double z) {
        const double rho2 = Rs * Rs - z * z;
        const double halfChord = std::sqrt(std::max(R * R - z * z, 0.0));
        return rho2 * std::atan2(halfChord, m) - m * halfChord;
    };
    return BottomUpIntegral(R, std::clamp(y, 0.0, 2 * R) - R, cap) * 1e-9;
}

double ExactEllipsoidalEndVolume(double R, double L1, double y) {
    const double u = std::clamp(y, 0.0, 2 * R) - R;
    return std::numbers::pi * R * L1 / 2 * ((u + R) - (u * u * u + R * R * R) / (3 * R * R)) * 1e-9;
}

double ExactConeEndVolume(double R, double u, double L1, double y) {
    const double r = std::max(R - u * L1, 0.0);
    const double z = std::clamp(y, 0.0, 2 * R) - R;
    return (ConeBelow(R, R / u, z) - ConeBelow(r, r / u, z)) * 1e-9;
}

ExactShape ExactShapeOf(const Tank& tank) {
    return {tank.code, tank.radius,    tank.shellLength, tank.headLength,
            tank.tilt, tank.coneAngle, tank.maxLevel,    tank.details};
}

double ExactLevelVolume(const Tank& tank, double t) {
    return ExactLevelVolume(ExactShapeOf(tank), t);
}

double ExactLevelVolume(const ExactShape& shape, double t) {
    const double R = shape.radius;
    const double L = shape.shellLength;
    const double L1 = shape.headLength;
    const double tilt = shape.tilt;
    const TankKind* kind = tankkind::Find(shape.code);
    if (!kind)
        return 0;
    if (!kind->TakesMethod())
        return ShapeLevelVolume(shape, t);
    const double u = std::tan(shape.coneAngleDeg * std::numbers::pi / 360);
    const auto end = [&](double y) {
        switch (kind->ends) {
        case EndShape::Spherical:
            return ExactSphericalEndVolume(R, L1, y);
        case EndShape::Elliptic:
            return ExactEllipsoidalEndVolume(R, L1, y);
        case EndShape::Cone:
            return ExactConeEndVolume(R, u, L1, y);
        case EndShape::Flat:
        case EndShape::Torispherical:
        case EndShape::PointedCone:
            break;
        }
        return 0.0;
    };
    const auto cylinder = [&](double level) {
        return ExactCylinderVolume(R, L, tilt, level);
    };
    if (kind->HasTwoEnds()) {
        const double rise = L * std::sin(tilt);
        const double lower = t / std::cos(tilt);
        const double upper = (t - rise) / std::cos(tilt);
        if (t <= 0 || t > shape.maxLevel)
            return 0;
        if (t <= rise)
            return cylinder(t) + end(lower);
        if (t <= 2 * R * std::cos(tilt))
            return cylinder(t) + end(lower) + end(upper);
        return cylinder(t) + end(2 * R) + end(upper);
    }
    switch (kind->body) {
    case TankBody::Sphere: {
        const double level = std::clamp(t, 0.0, 2 * R);
        return std::numbers::pi * level * level * (3 * R - level) / 3 * 1e-9;
    }
    case TankBody::EllipticCylinder:
        return L1 / (2 * R) * cylinder(t);
    case TankBody::Cylinder:
    case TankBody::VerticalCylinder:
    case TankBody::Box:
        break;
    }
    return cylinder(t) + end(t);
}
