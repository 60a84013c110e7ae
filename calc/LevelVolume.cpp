#include "calc/LevelVolume.h"

#include "calc/CylinderVolume.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The section of a cone is taken with its half-width kept 0.001 mm inside the radius, so a
// flat face narrower than that cannot be integrated; such a cone (a full cone whose small
// radius came out as a rounding residue) has no tip to take away.
constexpr float kNoTipRadius = 0.001f;

// Where the rule takes its Simpson integrals from. The rule's arithmetic does not depend on
// the values of its integrals, so a batch of levels is evaluated by recording the
// integrals of every level, working them out together and looking the results up while
// the same code runs again.
struct Direct {
    SectionIntegral integral;
    double operator()(float a, float b, float c, float d, SectionKind kind) const {
        return integral ? integral(a, b, c, d, kind) : SimpsonIntegral(a, b, c, d, kind);
    }
};

struct Recorder {
    std::vector<IntegralArgs>& wanted;
    double operator()(float a, float b, float c, float d, SectionKind kind) const {
        wanted.push_back({a, b, c, d, kind});
        return 0.0;
    }
};

// Looks an integral up among those recorded for the level (whatever order the operands of
// an expression were evaluated in); one that cannot be found, as with a NaN argument, is
// worked out on the spot.
struct Player {
    std::span<const IntegralArgs> recorded;
    std::span<const float> results;
    double operator()(float a, float b, float c, float d, SectionKind kind) const {
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            const IntegralArgs& r = recorded[i];
            if (r.a == a && r.b == b && r.c == c && r.d == d && r.kind == kind)
                return results[i];
        }
        return SimpsonIntegral(a, b, c, d, kind);
    }
};

} // namespace

LevelVolumeRule::LevelVolumeRule(const Tank& tank) : LevelVolumeRule(tank, nullptr) {}

LevelVolumeRule::LevelVolumeRule(const Tank& tank, SectionIntegral integral)
    : tank_(tank), kind_(tankkind::Find(tank.code)), integral_(integral) {
    if (!kind_)
        return;
    const double R = tank_.radius;
    const double L1 = tank_.headLength;
    Direct direct{integral_};
    if (kind_->ends == EndShape::Spherical)
        sphereOffset_ = float((R * R + L1 * L1) / (2 * L1) - L1);
    if (kind_->HasConeEnds()) {
        const float r = tank_.smallRadius;
        tipCut_ = r >= kNoTipRadius;
        if (tipCut_)
            tip_ = direct(-r, r, r, tank_.smallConeHeight, SectionKind::Cone);
    }
    if (kind_->HasTwoEnds())
        fullEnd_ = End(2 * R, direct);
}

double LevelVolumeRule::Cyl(float t) const {
    float volume = 0.0f;
    CylinderVolume(2 * tank_.radius, tank_.shellLength, 0, tank_.tiltDeg, t,
                   CylinderSection::Circular, volume);
    return volume;
}

double LevelVolumeRule::Flat(float length, float y) const {
    float volume = 0.0f;
    if (length != 0)
        CylinderVolume(2 * tank_.radius, length, 0, 0, y, CylinderSection::Circular, volume);
    return volume;
}

template <class Integrals>
double LevelVolumeRule::Cone(float u, const Integrals& integrals) const {
    const float R = tank_.radius;
    const float r = tank_.smallRadius;
    const double whole = integrals(-R, u, R, tank_.coneHeight, SectionKind::Cone);
    if (!tipCut_ || u <= -r)
        return whole;
    if (u <= r)
        return whole - integrals(-r, u, r, tank_.smallConeHeight, SectionKind::Cone);
    return whole - tip_;
}

template <class Integrals>
double LevelVolumeRule::End(double y, const Integrals& integrals) const {
    const float R = tank_.radius;
    // A depth at the edge of a zone can exceed the end by a rounding.
    const float depth = float(std::clamp(y, 0.0, 2.0 * R));
    const float u = depth - R;
    switch (kind_->ends) {
    case EndShape::Spherical:
        return integrals(-R, u, R, tank_.headLength, SectionKind::Sphere) * 1e-9 -
               Flat(sphereOffset_, depth);
    case EndShape::Elliptic:
        return 0.5 * integrals(-R, u, R, tank_.headLength, SectionKind::Ellipsoid) * 1e-9;
    case EndShape::Cone:
        return Cone(u, integrals) * 1e-9;
    case EndShape::Flat:
        break;
    }
    return 0;
}

template <class Integrals>
double LevelVolumeRule::TwoEnds(float t, const Integrals& integrals) const {
    const double tilt = tank_.tilt;
    const double rise = tank_.shellLength * std::sin(tilt);
    const double lowerDepth = t / std::cos(tilt);
    const double upperDepth = (t - rise) / std::cos(tilt);
    if (t <= 0)
        return 0;
    if (t <= rise)
        return Cyl(t) + End(lowerDepth, integrals);
    if (t <= 2 * tank_.radius * std::cos(tilt)) {
        const double lower = End(lowerDepth, integrals);
        const double upper = upperDepth == lowerDepth ? lower : End(upperDepth, integrals);
        return Cyl(t) + lower + upper;
    }
    if (t <= tank_.maxLevel)
        return Cyl(t) + fullEnd_ + End(upperDepth, integrals);
    return 0;
}

template <class Integrals>
float LevelVolumeRule::Volume(float t, const Integrals& integrals) const {
    const float R = tank_.radius;
    const float L = tank_.shellLength;
    const float L1 = tank_.headLength;
    const float u = t - R;
    if (!kind_)
        return 0.0f;
    switch (kind_->body) {
    case TankBody::Sphere: {
        if (t <= R)
            return float(std::numbers::pi * t * t * (3.0 * R - t) / 3 * 1e-9);
        const double e = 2.0 * R - t;
        return float((4.0 / 3 * std::numbers::pi * R * R * R -
                      std::numbers::pi * e * e * (3.0 * R - e) / 3) *
                     1e-9);
    }
    case TankBody::EllipticCylinder: {
        float volume = 0.0f;
        CylinderVolume(2 * R, L, L1, tank_.tiltDeg, t, CylinderSection::Elliptic, volume);
        return volume;
    }
    case TankBody::Cylinder:
        break;
    }
    if (kind_->HasTwoEnds())
        return float(TwoEnds(t, integrals));
    switch (kind_->ends) {
    case EndShape::Flat:
        return float(Cyl(t));
    case EndShape::Cone:
        return float(Cone(u, integrals) * 1e-9 + Cyl(t));
    case EndShape::Elliptic:
        return float((integrals(-R, u, R, L, SectionKind::Shell) +
                      0.5 * integrals(-R, u, R, L1, SectionKind::Ellipsoid)) *
                     1e-9);
    case EndShape::Spherical:
        return float((integrals(-R, u, R, L, SectionKind::Shell) +
                      integrals(-R, u, R, L1, SectionKind::Sphere) -
                      integrals(-R, u, R, sphereOffset_, SectionKind::Shell)) *
                     1e-9);
    }
    return 0.0f;
}

float LevelVolumeRule::operator()(float t) const {
    Direct direct{integral_};
    return Volume(t, direct);
}

void LevelVolumeRule::operator()(std::span<const float> levels, std::span<float> volumes) const {
    if (integral_) {
        for (std::size_t i = 0; i < levels.size(); ++i)
            volumes[i] = (*this)(levels[i]);
        return;
    }
    std::vector<IntegralArgs> wanted;
    std::vector<std::size_t> firstOfLevel;
    Recorder recorder{wanted};
    for (const float t : levels) {
        firstOfLevel.push_back(wanted.size());
        Volume(t, recorder);
    }
    firstOfLevel.push_back(wanted.size());
    std::vector<float> results(wanted.size());
    SimpsonIntegrals(wanted, results);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::size_t first = firstOfLevel[i];
        const std::size_t count = firstOfLevel[i + 1] - first;
        const Player player{std::span(wanted).subspan(first, count),
                            std::span(results).subspan(first, count)};
        volumes[i] = Volume(levels[i], player);
    }
}

float LevelVolume(const Tank& tank, float t) {
    return LevelVolumeRule(tank)(t);
}
