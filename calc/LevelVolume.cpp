#include "LevelVolume.h"

#include "CylinderVolume.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// The section of a cone is taken with its half-width kept 0.001 mm inside the radius, so a
// flat face narrower than that cannot be integrated; such a cone (a full cone whose small
// radius came out as a rounding residue) has no tip to take away.
constexpr float kNoTipRadius = 0.001f;

bool HasTwoEnds(int code) {
    return code == 2 || code == 3 || tankcode::ConeEnds(code) == 2;
}

} // namespace

LevelVolumeRule::LevelVolumeRule(const Tank& tank, SectionIntegral integral)
    : tank_(tank), integral_(integral) {
    const double R = tank_.radius;
    const double L1 = tank_.headLength;
    if (tank_.code == 2 || tank_.code == 8)
        sphereOffset_ = float((R * R + L1 * L1) / (2 * L1) - L1);
    if (tankcode::ConeEnds(tank_.code) > 0) {
        const float r = tank_.smallRadius;
        tipCut_ = r >= kNoTipRadius;
        if (tipCut_)
            tip_ = Int(-r, r, r, tank_.smallConeHeight, kConeSection);
    }
    if (HasTwoEnds(tank_.code))
        fullEnd_ = End(2 * R);
}

double LevelVolumeRule::Int(float a, float b, float c, float d, int kind) const {
    return integral_(a, b, c, d, kind);
}

double LevelVolumeRule::Cyl(float t) const {
    float volume = 0.0f;
    CylinderVolume(2 * tank_.radius, tank_.shellLength, 0, tank_.tiltDeg, t, 1, volume);
    return volume;
}

double LevelVolumeRule::Flat(float length, float y) const {
    float volume = 0.0f;
    if (length != 0)
        CylinderVolume(2 * tank_.radius, length, 0, 0, y, 1, volume);
    return volume;
}

double LevelVolumeRule::Cone(float u) const {
    const float R = tank_.radius;
    const float r = tank_.smallRadius;
    const double whole = Int(-R, u, R, tank_.coneHeight, kConeSection);
    if (!tipCut_ || u <= -r)
        return whole;
    if (u <= r)
        return whole - Int(-r, u, r, tank_.smallConeHeight, kConeSection);
    return whole - tip_;
}

double LevelVolumeRule::End(double y) const {
    const float R = tank_.radius;
    // A depth at the edge of a zone can exceed the end by a rounding.
    const float depth = float(std::clamp(y, 0.0, 2.0 * R));
    const float u = depth - R;
    switch (tank_.code) {
    case 2:
        return Int(-R, u, R, tank_.headLength, kSphereSection) * 1e-9 - Flat(sphereOffset_, depth);
    case 3:
        return 0.5 * Int(-R, u, R, tank_.headLength, kEllipsoidSection) * 1e-9;
    default:
        return Cone(u) * 1e-9;
    }
}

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

float LevelVolumeRule::operator()(float t) const {
    const float R = tank_.radius;
    const float L = tank_.shellLength;
    const float L1 = tank_.headLength;
    const float u = t - R;
    const int code = tank_.code;
    if (HasTwoEnds(code))
        return float(TwoEnds(t));
    if (tankcode::ConeEnds(code) == 1)
        return float(Cone(u) * 1e-9 + Cyl(t));
    switch (code) {
    case 0:
        return float(Cyl(t));
    case 4: {
        if (t <= R)
            return float(kPi * t * t * (3.0 * R - t) / 3 * 1e-9);
        const double e = 2.0 * R - t;
        return float((4.0 / 3 * kPi * R * R * R - kPi * e * e * (3.0 * R - e) / 3) * 1e-9);
    }
    case 5: {
        float volume = 0.0f;
        CylinderVolume(2 * R, L, L1, tank_.tiltDeg, t, 5, volume);
        return volume;
    }
    case 6:
        return float(
            (Int(-R, u, R, L, kShellSection) + 0.5 * Int(-R, u, R, L1, kEllipsoidSection)) * 1e-9);
    case 8:
        return float((Int(-R, u, R, L, kShellSection) + Int(-R, u, R, L1, kSphereSection) -
                      Int(-R, u, R, sphereOffset_, kShellSection)) *
                     1e-9);
    default:
        return 0.0f;
    }
}

float LevelVolume(const Tank& tank, float t) {
    return LevelVolumeRule(tank)(t);
}
