#pragma once
// An independent way to the same volumes: closed forms where they exist and Gauss–Legendre
// quadrature elsewhere, all in double with no single-precision roundings. It checks the
// Simpson rule and is offered to users who want the more exact figures.

#include "calc/ShapeDetails.h"
#include "calc/Tank.h"

// Pieces in m³; R radius, depths y measured upwards from the lowest point of the section.
double ExactCylinderVolume(double R, double L, double tiltRad, double t);
double ExactSphericalEndVolume(double R, double L1, double y);
double ExactEllipsoidalEndVolume(double R, double L1, double y);
// Truncated cone: base radius R, apex half angle with tangent u, end length L1.
double ExactConeEndVolume(double R, double u, double L1, double y);

// The dimensions the exact volumes read, all in double: a fit to measurements varies them in
// steps finer than the single-precision fields of `Tank` hold.
struct ExactShape {
    int code = 0;
    double radius = 0;       // mm
    double shellLength = 0;  // mm
    double headLength = 0;   // L1, or the width W of an elliptic cylinder, mm
    double tilt = 0;         // radians
    double coneAngleDeg = 0; // full apex angle of cone ends
    double maxLevel = 0;     // mm
    ShapeDetails details{};
};
ExactShape ExactShapeOf(const Tank& tank);

// Volume in m³ of one vessel at level t, composed as the Simpson rule composes it.
double ExactLevelVolume(const ExactShape& shape, double t);
double ExactLevelVolume(const Tank& tank, double t);
