#include "calc/CylinderVolume.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Depths at the edges of the zones can stray outside the section by a rounding; they are
// held inside so that the roots and arcsines stay real.
double InsideSection(double y, double R) {
    return std::clamp(y, 0.0, 2 * R);
}

// Half the area of the circular segment of depth y, offset so that 2·(F(y) − F(0)) is it.
double F(double y, double R) {
    y = InsideSection(y, R);
    return ((y - R) * std::sqrt(2 * R * y - y * y) - R * R * std::asin((R - y) / R)) / 2;
}

// Antiderivative that gives the liquid in the slanted part of a tilted cylinder.
double G(double y, double R, double T) {
    y = InsideSection(y, R);
    const double chord = 2 * R * y - y * y;
    return ((R * R - R * y) / (2 * T) + (y - R) / 2 + chord / (3 * T)) * std::sqrt(chord) -
           (R * R / 2 - R * R * R / (2 * T)) * std::asin((R - y) / R);
}

double TiltedCircularVolume(double H, double L, double a, double t) {
    const double R = H / 2;
    // The tank's top level is held in single precision and may round above the top; at
    // that level the cylinder is full, not outside every zone.
    const double top = H * std::cos(a) + L * std::sin(a);
    if (t > top && float(t) == float(top))
        t = top;
    const float T = float(t / std::cos(a));
    double p = 0, q = 0, d = 0;
    if (t <= L * std::sin(a)) {
        q = T;
    } else if (t <= H * std::cos(a)) {
        p = T - L * std::tan(a);
        q = T;
        d = p;
    } else if (t <= H * std::cos(a) + L * std::sin(a)) {
        p = T - L * std::tan(a);
        q = H;
        d = p;
    }
    return (2 * L * (F(d, R) - F(0, R)) + 2 * T * (G(q, R, T) - G(p, R, T)) / std::tan(a)) * 1e-9;
}

} // namespace

CylinderStatus CylinderVolume(float H, float L, float W, float tiltDeg, float t,
                              CylinderSection section, double& volume) {
    if (H <= 0 || L <= 0)
        return CylinderStatus::DimensionOutOfRange;
    // The angle is rounded to single precision and then used in double.
    const double a = float(tiltDeg * std::numbers::pi * (1.0 / 180));
    if ((tiltDeg != 0 && std::tan(a) >= double(H) / L) || tiltDeg < 0)
        return CylinderStatus::TiltOutOfRange;
    if (t == 0) {
        volume = 0.0;
        return CylinderStatus::Done;
    }
    const double R = H / 2.0;
    if (section == CylinderSection::Circular) {
        if (tiltDeg == 0)
            volume = 2 * double(L) * (F(t, R) - F(0, R)) * 1e-9;
        else
            volume = TiltedCircularVolume(H, L, a, t);
    } else {
        if (W <= 0)
            return CylinderStatus::DimensionOutOfRange;
        volume = tiltDeg != 0 ? 0.0 : (W / 2.0) / R * 2 * L * (F(t, R) - F(0, R)) * 1e-9;
    }
    return CylinderStatus::Done;
}
