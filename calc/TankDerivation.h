#pragma once
// Derives the one unknown dimension of a tank (a zero member) from the others and the
// full volume, and then the full volume from the dimensions, per geometry code.

#include "calc/ShapeDetails.h"
#include "calc/Tank.h"

struct TankDimensions {
    double radius = 0;      // R, mm
    double shellLength = 0; // L, mm
    double headLength = 0;  // L1 or W, mm
    double volume = 0;      // V, m³
    // Filled for truncated-cone ends.
    double smallRadius = 0;
    double coneHeight = 0;
    double smallConeHeight = 0;
    ShapeDetails details{}; // the heads of a custom or vertical tank, as given
};

enum class DerivationResult { Done, Invalid };

// Every value stored is rounded to single precision, as the tank members hold it.
DerivationResult DeriveDimensions(int code, TankDimensions& d);
