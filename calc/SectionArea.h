#pragma once
// Horizontal sections of the tank parts and Simpson's rule over them.

// The horizontal sections integrated over a tank's height: the cylinder's shell, a cone on its
// side, a spherical end and an ellipsoidal end.
enum class SectionKind { Shell = 1, Cone = 2, Sphere = 6, Ellipsoid = 7 };

// Area in mm² of the section at height z above the axis; b is a radius, c a length.
// Any other kind has no area.
double SectionArea(float z, float b, float c, SectionKind kind);

// Integral in mm³ of SectionArea(z, c, d, kind) for z from a to b by Simpson's rule with
// 20000 sub-intervals. The step and every abscissa are rounded to single precision; the sum
// and the result are kept in double.
double SimpsonIntegral(float a, float b, float c, float d, SectionKind kind);

// The arguments of one SimpsonIntegral.
struct IntegralArgs {
    float a, b, c, d;
    SectionKind kind;
};

// The same rule evaluated point by point in the order it is written, with the library's
// logarithm and arcsine: the reference the faster SimpsonIntegral is checked and measured
// against. The two sum in different orders and take their logarithms and arcsines
// differently, so they agree to about 1e-14 of the size of the areas' terms, not to the bit.
double SimpsonIntegralPointwise(float a, float b, float c, float d, SectionKind kind);
