#pragma once
// The section areas at the inner abscissas of one Simpson integral, evaluated in loops that
// vectorise, each with a bound on its distance from the area SectionArea gives at the same
// abscissa. Shell and ellipsoid areas are the same operations as SectionArea and have the
// bound 0; cone and sphere areas take their logarithm or arcsine from vecmath.

namespace section {

// z[j] = float(a + h·j) for j below count: the abscissas as the Simpson rule rounds them.
void FillAbscissas(float a, float h, float* z, int count);

// area[j] and err[j] for the abscissas z[j], j below count; false for a kind with no area.
bool FillAreas(int kind, float b, float c, const float* z, int count, double* area, double* err);

} // namespace section
