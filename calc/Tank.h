#pragma once
// The tank a calibration table is computed for: the geometry code of its catalogue type and
// the dimensions that table generation has read, derived and checked.

#include "calc/ShapeDetails.h"

struct Tank {
    int code = 0;                 // geometry code (calc/TankKind.h)
    float radius = 0.0f;          // R, half the height, mm
    float shellLength = 0.0f;     // L, mm
    float headLength = 0.0f;      // L1, end length (the width W of an elliptic cylinder), mm
    float tiltDeg = 0.0f;         // tilt of the axis, degrees
    float tilt = 0.0f;            // the same in radians
    float coneAngle = 0.0f;       // full apex angle of truncated-cone ends, degrees
    float smallRadius = 0.0f;     // r, radius of the flat face of a truncated-cone end, mm
    float coneHeight = 0.0f;      // Hc, height of the whole cone, mm
    float smallConeHeight = 0.0f; // hc, height of the tip cut off, mm
    float step = 0.0f;            // level step, mm
    int vesselCount = 1;          // communicating vessels
    float fullVolume = 0.0f;      // m³, all vessels
    float maxLevel = 0.0f;        // highest level, mm
    ShapeDetails details{};       // heads of a custom or vertical tank (calc/ShapeDetails.h)
};
