/*
 * Builds a Tank from plain dimensions and gives its capacity from elementary solid geometry, so
 * tests have a reference figure for that tank. Make derives the tilt in radians, the cone members
 * and the top level from its arguments; Capacity then reads just the code, the radius and the two
 * lengths. Both dereference what tankkind::Find returns, so the code must be one it knows. Lengths
 * are in millimetres and the capacity in cubic metres.
 */
#pragma once
// Tanks for the geometry tests, built from their dimensions the way table generation
// fills the members.

#include "calc/Tank.h"
#include "calc/TankKind.h"

#include <cmath>
#include <numbers>

namespace testtanks {

inline Tank Make(int code, float R, float L, float L1, float tiltDeg = 0) {
    Tank tank;
    tank.code = code;
    tank.radius = R;
    tank.shellLength = L;
    tank.headLength = L1;
    tank.tiltDeg = tiltDeg;
    tank.tilt = float(tiltDeg * std::numbers::pi * (1.0 / 180));
    if (const auto apex = tankkind::Find(code)->ConeAngle()) {
        // Dividing by 360 halves the full apex angle and turns it into radians. With an apex of
        // 90°, R = 1000 and L1 = 300, u is 1, the small radius 700, the cone height 1000 and the
        // small cone's height 700.
        const double u = std::tan(*apex * std::numbers::pi / 360);
        tank.coneAngle = *apex;
        tank.smallRadius = float(R - u * L1);
        tank.coneHeight = float(R / u);
        tank.smallConeHeight = float(tank.smallRadius / u);
    }
    tank.step = 10;
    const double tilt = tank.tilt;
    tank.maxLevel = float(2.0 * R * std::cos(tilt) + double(L) * std::sin(tilt));
    return tank;
}

// Capacity in m³ of one vessel by the closed forms of each solid.
inline double Capacity(const Tank& t) {
    const double R = t.radius, L = t.shellLength, L1 = t.headLength;
    const double shell = std::numbers::pi * R * R * L;
    const double sphericalEnd = std::numbers::pi * L1 * (3 * R * R + L1 * L1) / 6;
    const double ellipsoidalEnd = 2.0 / 3 * std::numbers::pi * R * R * L1;
    double mm3 = 0;
    if (const auto apex = tankkind::Find(t.code)->ConeAngle()) {
        // An end longer than the whole cone would give a negative small radius; the limit of 0
        // makes it a full cone's radius instead.
        const double r = std::max(0.0, R - std::tan(*apex * std::numbers::pi / 360) * L1);
        mm3 = shell + tankkind::Find(t.code)->endCount * std::numbers::pi * L1 *
                          (R * R + r * r + R * r) / 3;
    } else {
        switch (t.code) {
        case 0:
            mm3 = shell;
            break;
        case 2:
            mm3 = shell + 2 * sphericalEnd;
            break;
        case 3:
            mm3 = shell + 2 * ellipsoidalEnd;
            break;
        case 4:
            mm3 = 4.0 / 3 * std::numbers::pi * R * R * R;
            break;
        case 5:
            mm3 = std::numbers::pi * R * (L1 / 2) * L;
            break;
        case 6:
            mm3 = shell + ellipsoidalEnd;
            break;
        case 8:
            mm3 = shell + sphericalEnd;
            break;
        }
    }
    return mm3 * 1e-9;
}

} // namespace testtanks
