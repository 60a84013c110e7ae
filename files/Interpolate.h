#pragma once

// Linear interpolation y0 + ((x - x0) * (y1 - y0)) / (x1 - x0) of single-precision
// arguments, evaluated in extended precision in that order. Callers never pass x1 == x0.
double Interpolate(float x, float x0, float y0, float x1, float y1);
