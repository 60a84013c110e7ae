/*
 * Evaluates the line through two points, widening the operands before each subtraction so that
 * differences are not rounded to float.
 */
#include "files/Interpolate.h"

double Interpolate(float x, float x0, float y0, float x1, float y1) {
    const long double dx = static_cast<long double>(x) - x0;
    const long double dy = static_cast<long double>(y1) - y0;
    const long double span = static_cast<long double>(x1) - x0;
    return static_cast<double>(y0 + (dx * dy) / span);
}
