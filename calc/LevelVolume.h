#pragma once
// Volume of liquid at a level for each geometry code, composed of the closed-form cylinder
// and Simpson integrals over the sections of the ends.

#include "calc/SectionArea.h"
#include "calc/Tank.h"
#include "calc/TankKind.h"

#include <span>

using SectionIntegral = double (*)(float a, float b, float c, float d, SectionKind kind);

// The volume rule of one tank. Integrals that do not depend on the level (a whole end, the
// tip cut off a cone) are worked out once, so one rule serves every row of a table; it is
// read-only afterwards and may be shared between threads. Volumes are kept in double; the
// arguments of the integrals and of the cylinder (levels, depths, lengths) are the
// single-precision values the tank holds.
class LevelVolumeRule {
public:
    // Simpson integrals by SimpsonIntegral.
    explicit LevelVolumeRule(const Tank& tank);
    // Simpson integrals by `integral`.
    LevelVolumeRule(const Tank& tank, SectionIntegral integral);

    // Volume in m³ of one vessel at the level t (mm) above the lowest point.
    double operator()(float t) const;

    // volumes[i] = (*this)(levels[i]) for every i.
    void operator()(std::span<const float> levels, std::span<double> volumes) const;

private:
    double Int(float a, float b, float c, float d, SectionKind kind) const;
    double TwoEnds(float t) const;
    double End(double y) const;
    double Cone(float u) const;
    double Cyl(float t) const;
    double Flat(float length, float y) const;

    Tank tank_;
    const TankKind* kind_;      // nullptr: a code without a geometry, no volume
    SectionIntegral integral_;  // never nullptr
    float sphereOffset_ = 0.0f; // m: sphere centre to the rim plane of a spherical end
    bool tipCut_ = false;       // a truncated cone with a flat face wide enough to integrate
    double tip_ = 0.0;          // the tip beyond that face, mm³
    double fullEnd_ = 0.0;      // a two-end tank's end when full, m³
};

// Volume in m³ of one vessel of `tank` at level t. For many levels keep a LevelVolumeRule.
double LevelVolume(const Tank& tank, float t);
