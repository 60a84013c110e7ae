/*
 * Computes the liquid volume of one tank at a level by adding the shell's part to that of its
 * ends. The constructor looks up the tank's code and stores what no level changes; operator() then
 * picks a closed form, Simpson integrals or ExactLevelVolume by the kind's body and ends. Tanks
 * with two ends go through TwoEnds, which splits the level into zones and asks End for each head.
 * Simpson integrals come in mm³ and are scaled by 1e-9, while Cyl and Flat already give m³.
 */
#include "calc/LevelVolume.h"

#include "calc/CylinderVolume.h"
#include "calc/ExactVolume.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The section of a cone is taken with its half-width kept 0.001 mm inside the radius, so a
// flat face narrower than that cannot be integrated; such a cone (a full cone whose small
// radius came out as a rounding residue) has no tip to take away.
constexpr float kNoTipRadius = 0.001f;

} // namespace

LevelVolumeRule::LevelVolumeRule(const Tank& tank) : LevelVolumeRule(tank, SimpsonIntegral) {}

// The sphere offset and the cone tip must be set before fullEnd_, because End reads them. With an
// unknown code they keep their defaults and operator() returns 0.
LevelVolumeRule::LevelVolumeRule(const Tank& tank, SectionIntegral integral)
    : tank_(tank), kind_(tankkind::Find(tank.code)),
      integral_(integral ? integral : SimpsonIntegral) {
    if (!kind_)
        return;
    const double R = tank_.radius;
    const double L1 = tank_.headLength;
    // The sphere through rim and pole has the radius (R² + L1²) / (2·L1); less L1, that is the
    // distance from its centre to the rim. R = 1000 and L1 = 500 give 1250 − 500 = 750.
    if (kind_->ends == EndShape::Spherical)
        sphereOffset_ = float((R * R + L1 * L1) / (2 * L1) - L1);
    if (kind_->HasConeEnds()) {
        const float r = tank_.smallRadius;
        tipCut_ = r >= kNoTipRadius;
        if (tipCut_)
            tip_ = Int(-r, r, r, tank_.smallConeHeight, SectionKind::Cone);
    }
    if (kind_->HasTwoEnds())
        fullEnd_ = End(2 * R);
}

double LevelVolumeRule::Int(float a, float b, float c, float d, SectionKind kind) const {
    return integral_(a, b, c, d, kind);
}

double LevelVolumeRule::Cyl(float t) const {
    double volume = 0.0;
    CylinderVolume(2 * tank_.radius, tank_.shellLength, 0, tank_.tiltDeg, t,
                   CylinderSection::Circular, volume);
    return volume;
}

double LevelVolumeRule::Flat(float length, float y) const {
    double volume = 0.0;
    if (length != 0)
        CylinderVolume(2 * tank_.radius, length, 0, 0, y, CylinderSection::Circular, volume);
    return volume;
}

// u is the liquid's height relative to the axis, from -R to R. The full cone is integrated first
// and the missing tip taken away as far as it is wetted. With r = 200, u = -500 takes nothing, u =
// 0 takes the tip's lower half and u = 600 takes the stored tip_.
double LevelVolumeRule::Cone(float u) const {
    const float R = tank_.radius;
    const float r = tank_.smallRadius;
    const double whole = Int(-R, u, R, tank_.coneHeight, SectionKind::Cone);
    if (!tipCut_ || u <= -r)
        return whole;
    if (u <= r)
        return whole - Int(-r, u, r, tank_.smallConeHeight, SectionKind::Cone);
    return whole - tip_;
}

double LevelVolumeRule::End(double y) const {
    const float R = tank_.radius;
    // A depth at the edge of a zone can exceed the end by a rounding.
    const float depth = float(std::clamp(y, 0.0, 2.0 * R));
    const float u = depth - R;
    switch (kind_->ends) {
    case EndShape::Spherical:
        // The sphere section is measured from the sphere's centre, so it includes a slab of the
        // cylinder sphereOffset_ long that is not part of the end and is subtracted.
        return Int(-R, u, R, tank_.headLength, SectionKind::Sphere) * 1e-9 -
               Flat(sphereOffset_, depth);
    case EndShape::Elliptic:
        return 0.5 * Int(-R, u, R, tank_.headLength, SectionKind::Ellipsoid) * 1e-9;
    case EndShape::Cone:
        return Cone(u) * 1e-9;
    case EndShape::Flat:
    case EndShape::Torispherical:
    case EndShape::PointedCone:
        break;
    }
    return 0;
}

// Up to `rise` the liquid has not reached the upper end; above 2R·cos(tilt) the lower end is full
// and fullEnd_ replaces its integral. Between them both ends are part filled, and a level tank has
// equal depths, so one integral serves both. Levels above maxLevel give 0.
double LevelVolumeRule::TwoEnds(float t) const {
    const double tilt = tank_.tilt;
    const double rise = tank_.shellLength * std::sin(tilt);
    const double lowerDepth = t / std::cos(tilt);
    const double upperDepth = (t - rise) / std::cos(tilt);
    if (t <= 0)
        return 0;
    if (t <= rise)
        return Cyl(t) + End(lowerDepth);
    if (t <= 2 * tank_.radius * std::cos(tilt)) {
        const double lower = End(lowerDepth);
        const double upper = upperDepth == lowerDepth ? lower : End(upperDepth);
        return Cyl(t) + lower + upper;
    }
    if (t <= tank_.maxLevel)
        return Cyl(t) + fullEnd_ + End(upperDepth);
    return 0;
}

double LevelVolumeRule::operator()(float t) const {
    const float R = tank_.radius;
    const float L = tank_.shellLength;
    const float L1 = tank_.headLength;
    const float u = t - R;
    if (!kind_)
        return 0.0;
    // The later kinds have no Simpson rule of their own.
    if (!kind_->TakesMethod())
        return ExactLevelVolume(tank_, t);
    switch (kind_->body) {
    case TankBody::Sphere: {
        if (t <= R)
            return std::numbers::pi * t * t * (3.0 * R - t) / 3 * 1e-9;
        // Above the centre the empty cap of height e is taken from the whole sphere: R = 1000 and
        // t = 1500 leave e = 500.
        const double e = 2.0 * R - t;
        return (4.0 / 3 * std::numbers::pi * R * R * R -
                std::numbers::pi * e * e * (3.0 * R - e) / 3) *
               1e-9;
    }
    case TankBody::EllipticCylinder: {
        double volume = 0.0;
        CylinderVolume(2 * R, L, L1, tank_.tiltDeg, t, CylinderSection::Elliptic, volume);
        return volume;
    }
    case TankBody::Cylinder:
    case TankBody::VerticalCylinder:
    case TankBody::Box:
        break;
    }
    if (kind_->HasTwoEnds())
        return TwoEnds(t);
    switch (kind_->ends) {
    case EndShape::Flat:
        return Cyl(t);
    case EndShape::Cone:
        return Cone(u) * 1e-9 + Cyl(t);
    case EndShape::Elliptic:
        return (Int(-R, u, R, L, SectionKind::Shell) +
                0.5 * Int(-R, u, R, L1, SectionKind::Ellipsoid)) *
               1e-9;
    case EndShape::Spherical:
        return (Int(-R, u, R, L, SectionKind::Shell) + Int(-R, u, R, L1, SectionKind::Sphere) -
                Int(-R, u, R, sphereOffset_, SectionKind::Shell)) *
               1e-9;
    case EndShape::Torispherical:
    case EndShape::PointedCone:
        break;
    }
    return 0.0;
}

void LevelVolumeRule::operator()(std::span<const float> levels, std::span<double> volumes) const {
    for (std::size_t i = 0; i < levels.size(); ++i)
        volumes[i] = (*this)(levels[i]);
}

double LevelVolume(const Tank& tank, float t) {
    return LevelVolumeRule(tank)(t);
}
