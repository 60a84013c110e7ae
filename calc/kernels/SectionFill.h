#pragma once
// The section areas at the inner abscissas of one Simpson integral, evaluated in loops that
// vectorise, multiplied by their Simpson weights and summed. Shell and ellipsoid areas are the
// very operations of SectionArea; cone and sphere areas take their logarithm or arcsine from
// vecmath (or the AVX-512 cone kernel), within a few units in the last place of the library's.

#include "calc/SectionArea.h"

namespace section {

// The sum of w·SectionArea(float(a + h·j), c, d, kind) for j from 1 to `last`, with the
// weight w = 4 for odd j and 2 for even j, in double. A kind with no area gives 0.
double WeightedInnerSum(const IntegralArgs& integral, float h, int last);

} // namespace section
