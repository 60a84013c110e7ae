#pragma once
// Horizontal sections of the tank parts and Simpson's rule over them.

#include <span>

// Section kinds: 1 cylinder, 2 cone on its side, 6 spherical end, 7 ellipsoid.
enum SectionKind { kShellSection = 1, kConeSection = 2, kSphereSection = 6, kEllipsoidSection = 7 };

// Area in mm² of the section at height z above the axis; b is a radius, c a length.
// Any other kind has no area.
double SectionArea(float z, float b, float c, int kind);

// Integral in mm³ of SectionArea(z, c, d, kind) for z from a to b by Simpson's rule with
// 20000 sub-intervals, accumulated in single precision.
float SimpsonIntegral(float a, float b, float c, float d, int kind);

// The arguments of one SimpsonIntegral.
struct IntegralArgs {
    float a, b, c, d;
    int kind;
};

// results[i] = SimpsonIntegral(integrals[i]...) for every i, with the same bits; several
// integrals evaluated together run faster than one by one.
void SimpsonIntegrals(std::span<const IntegralArgs> integrals, std::span<float> results);

// The same rule evaluated point by point in the order it is written: the reference the
// faster SimpsonIntegral is checked and measured against. Both give the same bits.
float SimpsonIntegralPointwise(float a, float b, float c, float d, int kind);
