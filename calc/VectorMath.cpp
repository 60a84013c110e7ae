/*
 * Runs vecmath's Log and Asin over whole arrays, each loop compiled for AVX2 and for the baseline,
 * with the version chosen by processor at run time.
 */
#include "VectorMath.h"

namespace vecmath {

__attribute__((target_clones("avx2", "default"))) void LogArray(const double* x, double* y,
                                                                int count) {
    for (int i = 0; i < count; ++i)
        y[i] = Log(x[i]);
}

__attribute__((target_clones("avx2", "default"))) void AsinArray(const double* x, double* y,
                                                                 int count) {
    for (int i = 0; i < count; ++i)
        y[i] = Asin(x[i]);
}

} // namespace vecmath
