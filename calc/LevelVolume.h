#pragma once
// Volume of liquid at a level for each geometry code, composed of the closed-form cylinder
// and Simpson integrals over the sections of the ends.

#include "SectionArea.h"
#include "Tank.h"

using SectionIntegral = float (*)(float a, float b, float c, float d, int kind);

// The volume rule of one tank. Integrals that do not depend on the level (a whole end, the
// tip cut off a cone) are worked out once, so one rule serves every row of a table; it is
// read-only afterwards and may be shared between threads.
class LevelVolumeRule {
public:
    explicit LevelVolumeRule(const Tank& tank, SectionIntegral integral = SimpsonIntegral);

    // Volume in m³ of one vessel at the level t (mm) above the lowest point.
    float operator()(float t) const;

private:
    double Cyl(float t) const;
    double Flat(float length, float y) const;
    double Int(float a, float b, float c, float d, int kind) const;
    double End(double y) const;
    double Cone(float u) const;
    double TwoEnds(float t) const;

    Tank tank_;
    SectionIntegral integral_;
    float sphereOffset_ = 0.0f; // m: sphere centre to the rim plane of a spherical end
    bool tipCut_ = false;       // a truncated cone with a flat face wide enough to integrate
    double tip_ = 0.0;          // the tip beyond that face, mm³
    double fullEnd_ = 0.0;      // a two-end tank's end when full, m³
};

// Volume in m³ of one vessel of `tank` at level t. For many levels keep a LevelVolumeRule.
float LevelVolume(const Tank& tank, float t);
