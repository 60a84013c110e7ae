#pragma once
// Real roots used when a tank dimension is derived from the full volume.

// Real cube root: of a negative number, minus the cube root of its absolute value.
double RealCubeRoot(double x);

// Root of a·x³ + b·x² + c·x + d = 0 by Cardano's formula with single-precision
// intermediates; NaN when the formula has no real square root (three real roots).
float CardanoRoot(float a, float b, float c, float d);
