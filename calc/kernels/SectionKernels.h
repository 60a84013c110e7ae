#pragma once
// The section-area formulas with their per-integral constants worked out once. SectionArea
// and the batched Simpson loops both evaluate the areas through these, so they agree to the
// last bit; only products that are exact in double (b², 2b) are taken out of the loops.

#include <cmath>
#include <numbers>

namespace section {

// Kind 1: cylinder of radius b and length c.
struct Shell {
    double bb;
    double twoC;
    Shell(float b, float c) : bb(double(b) * b), twoC(2.0 * c) {}
    double operator()(float z) const { return twoC * std::sqrt(bb - double(z) * z); }
};

// Kind 2: cone on its side, base radius b, length c from base to apex.
struct Cone {
    double b;
    double bb;
    double c;
    double twoB;
    float inner; // the half-width used where it would reach b
    Cone(float radius, float length)
        : b(radius), bb(double(radius) * radius), c(length), twoB(2.0 * radius),
          inner(Inside(radius)) {}

    // 0.001 mm inside b. From b = 32768 mm up single precision cannot hold that margin, the
    // half-width would reach b and the logarithm of 0 would follow, so there the single just
    // below b.
    static float Inside(float radius) {
        const float inside = float(double(radius) - 0.001);
        return inside < radius ? inside : std::nextafter(radius, 0.0f);
    }

    // Half-width rounded to single precision, kept off b itself on the axis, where the
    // logarithm would be taken of zero.
    float HalfWidth(double diff) const {
        const float l = float(std::sqrt(diff));
        return b - l <= 0 ? inner : l;
    }
    double Ratio(float l) const { return (b - l) / (b + l); }
    double Area(double zz, float l, double logRatio) const {
        return c * l + c * zz * logRatio / twoB;
    }
    double operator()(float z) const {
        const double zz = double(z) * z;
        const double diff = bb - zz;
        if (diff < 0)
            return 0.0;
        const float l = HalfWidth(diff);
        return Area(zz, l, std::log(Ratio(l)));
    }
};

// Kind 6: the part of a sphere beyond its central plane that a spherical end of height c on
// a rim of radius b belongs to, limited to the tank's width.
struct SphereEnd {
    double bb;
    double rs2;
    double m;
    SphereEnd(float b, float c) : bb(double(b) * b) {
        const double rs = (double(c) * c + bb) / (2.0 * c) + 0.00001;
        // The 0.00001 keeps the sphere's radius above b. From b = 256 mm up (a hemisphere)
        // single precision cannot hold that margin, the section would reach ρ = 0 at the
        // rim and arcsin(0/0) would follow, so there the radius stays unrounded.
        const float rounded = float(rs);
        const double radius = rounded > b ? double(rounded) : rs;
        rs2 = radius * radius;
        m = std::sqrt(rs2 - bb);
    }
    double HalfWidth(double zz) const { return std::sqrt(bb - zz); }
    // arcsin(l/ρ) − arcsin(−l/ρ) for q = l/ρ.
    static double Angle(double q) { return std::asin(q) - std::asin(-q); }
    double Area(double l, double rho2, double angle) const { return l * m + (rho2 / 2) * angle; }
    double operator()(float z) const {
        const double zz = double(z) * z;
        const double l = HalfWidth(zz);
        const double rho2 = rs2 - zz;
        return Area(l, rho2, Angle(l / std::sqrt(rho2)));
    }
};

// Kind 7: section of a full ellipsoid with semi-axes b, b and c.
struct Ellipsoid {
    double bb;
    double b;
    double c;
    Ellipsoid(float radius, float depth) : bb(double(radius) * radius), b(radius), c(depth) {}
    double operator()(float z) const { return (1 - double(z) * z / bb) * std::numbers::pi * b * c; }
};

} // namespace section
