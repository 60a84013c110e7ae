/*
 * Finds one real root of a cubic through its form without a square term.
 */
#include "calc/Cubic.h"

#include <cmath>

double RealCubeRoot(double x) {
    return x < 0 ? -std::cbrt(-x) : std::cbrt(x);
}

float CardanoRoot(float a, float b, float c, float d) {
    const float Q = float(
        (2.0 * b * b * b / (27.0 * a * a * a) - double(b) * c / (3.0 * a * a) + double(d) / a) / 2);
    const float P = float((3.0 * a * c - double(b) * b) / (9.0 * a * a));
    const float s = float(std::sqrt(double(Q) * Q + double(P) * P * P));
    // For x³ − 8 = 0, Q = −4, P = 0, s = 4: 2 + 0 − 0.
    return float(float(RealCubeRoot(s - double(Q))) + float(RealCubeRoot(-s - double(Q))) -
                 double(b) / (3.0 * a));
}
