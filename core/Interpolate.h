#pragma once
// The straight line between two points of a table, the one rule behind every reading between
// rows: the readers' resampling, the gauge write, the controlled levels, the graph's readout
// and the check of a table against measurements.

// y on the line through (x0, y0) and (x1, y1) at x, evaluated in the precision of T as
// y0 + ((x - x0) * (y1 - y0)) / (x1 - x0); y0 where the two points share their x.
template <class T>
T LinearAt(T x, T x0, T y0, T x1, T y1) {
    return x1 == x0 ? y0 : y0 + ((x - x0) * (y1 - y0)) / (x1 - x0);
}

// The tables' interpolation: single-precision arguments evaluated in extended precision. The
// table readers keep the result as a double, the gauge write rounds it to its own units.
inline long double Interpolate(float x, float x0, float y0, float x1, float y1) {
    return LinearAt<long double>(x, x0, y0, x1, y1);
}
