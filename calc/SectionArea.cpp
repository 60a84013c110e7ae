/*
 * Gives the area of one horizontal section through the section kernels, and integrates such areas
 * over a height with a plain Simpson loop.
 */
#include "calc/SectionArea.h"

#include "calc/kernels/SectionKernels.h"

double SectionArea(float z, float b, float c, SectionKind kind) {
    switch (kind) {
    case SectionKind::Shell:
        return section::Shell(b, c)(z);
    case SectionKind::Cone:
        return section::Cone(b, c)(z);
    case SectionKind::Sphere:
        return section::SphereEnd(b, c)(z);
    case SectionKind::Ellipsoid:
        return section::Ellipsoid(b, c)(z);
    default:
        return 0.0;
    }
}

double SimpsonIntegralPointwise(float a, float b, float c, float d, SectionKind kind) {
    if (a == b)
        return 0.0;
    const float h = float((double(b) - a) / 20000);
    const auto area = [&](int j) {
        return SectionArea(float(a + double(h) * j), c, d, kind);
    };
    double s = SectionArea(a, c, d, kind) + SectionArea(b, c, d, kind);
    // Even points weigh 2 and odd ones 4. The loop stops at points 19997 and 19998, so the last
    // odd point, 19999, is added after it.
    for (int k = 0; k <= 9998; ++k)
        s = s + 2 * area(2 * k + 2) + 4 * area(2 * k + 1);
    return h * (s + 4 * area(19999)) / 3;
}
