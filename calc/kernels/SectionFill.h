#pragma once
// The section areas at the inner abscissas of one Simpson integral, evaluated in loops that
// vectorise and multiplied by their Simpson weights. Shell and ellipsoid areas are the very
// operations of SectionArea and have its bits; cone and sphere areas take their logarithm
// or arcsine from vecmath and come with a bound on their distance from SectionArea's.

#include "calc/SectionArea.h"

namespace section {

// weighted[j] = w·SectionArea(float(a + h·j), c, d, kind), or close to it, for j from 1 to
// `last`, with the weight w = 2 for even j and 4 for odd j. A kind with no area gives
// zeros. Returns a bound on |area − SectionArea| of the unweighted areas at every abscissa.
double FillWeightedAreas(const IntegralArgs& integral, float h, int last, double* weighted);

} // namespace section
