#pragma once
// Closed-form volume of liquid in a horizontal cylinder of circular section, level or with
// its axis rising by a tilt angle, and in a level cylinder of elliptic section.

enum class CylinderStatus { Done = 0, TiltOutOfRange = 1, DimensionOutOfRange = 2 };

// A circular section of diameter H, or an elliptic section of height H and width W.
enum class CylinderSection { Circular = 1, Elliptic = 5 };

// At the vertical level t above the lowest point, writes the volume in m³ to `volume` when
// the status is Done and leaves it untouched otherwise. The tilt angle and the depth t / cos a
// at the lower end are taken in single precision, the rest in double.
CylinderStatus CylinderVolume(float H, float L, float W, float tiltDeg, float t,
                              CylinderSection section, double& volume);
