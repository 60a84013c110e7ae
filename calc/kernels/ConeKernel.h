#pragma once
// The cone's weighted section areas with AVX-512 instructions written out, for processors
// that have them: one pass per eight points, the ratio (b − l)/(b + l) taken without a
// division and its logarithm by a sixteen-entry table and a short polynomial, the areas
// summed in the registers. The areas differ from SectionArea's only through that logarithm,
// by a few units in the last place of the logarithm's term.

#include "calc/kernels/SectionKernels.h"

namespace section::cone {

// Whether the processor runs the kernel and the kernel covers this cone and these
// abscissas; elsewhere the caller takes the portable loops.
bool Covers(const Cone& cone, float a, float h);

// The sum of w·area(float(a + h·j)) for j from 1 to `last` with the Simpson weight w (4 for
// odd j, 2 for even), the area that of Cone::operator() with the logarithm below. Only where
// Covers() holds.
double WeightedSum(const Cone& cone, float a, float h, int last);

// ln(n/d) for n and d > 0 as the kernel takes it, for count pairs; for the tests. Within
// 2^-49 + 2^-51·|ln(n/d)| of the exact value for quotients from 2^-60 to 2^60. Only where
// the processor runs the kernel.
void LogRatios(const double* n, const double* d, int count, double* out);

// Whether the processor runs the kernel.
bool Available();

// Tests switch the kernel off to check the portable loops on the same processor.
void Enable(bool enabled);

} // namespace section::cone
