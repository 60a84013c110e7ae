#pragma once
// Volumes of the kinds with torispherical or pointed-cone heads, the vertical cylinder and
// the box: closed forms where they exist and Gauss–Legendre quadrature for heads lying on
// their side, all in double. A tilted horizontal tank is composed as the other cylinders
// are: the tilted shell, and each head filled to the depth across the shell at its tangent
// line.

#include "calc/ExactVolume.h"
#include "calc/Head.h"

// The heads of a tank of a later kind: the two ends of a horizontal cylinder (the second
// flat for a one-head kind), or a vertical cylinder's bottom and top; flat for a box.
struct ShapeHeads {
    Head first;
    Head second;
};
ShapeHeads HeadsOf(const ExactShape& shape);

// Whether the heads the shape names can be built: a custom head's radii, a cap no deeper
// than the radius, a given height where one is needed.
bool HeadsFit(const ExactShape& shape);

// The highest level of the tank, mm.
double ShapeMaxLevel(const ExactShape& shape);

// Volume in m³ of one vessel at level t (mm above its lowest point).
double ShapeLevelVolume(const ExactShape& shape, double t);
double ShapeFullVolume(const ExactShape& shape);
