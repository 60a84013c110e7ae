#include "calc/kernels/SectionFill.h"

#include "calc/kernels/ConeKernel.h"
#include "calc/kernels/SectionKernels.h"
#include "calc/kernels/VectorClones.h"
#include "calc/kernels/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace section {

namespace {

// The passes of one section run over blocks of points that stay in the first-level cache;
// each block is summed as soon as it is filled.
constexpr int kBlock = 1024;

// Simpson weight of the inner point j.
double Weight(int j) {
    return j % 2 == 1 ? 4.0 : 2.0;
}

float Abscissa(float a, float h, int j) {
    return float(a + double(h) * j);
}

// Sum of x[0] to x[count − 1] in eight partial sums that run side by side: the additions
// of one sum wait for each other, those of different sums do not, and the eight of one round
// fill vector registers. The order differs from a running sum by roundings of about 1e-16
// of the sum, which no volume shows.
LIVEX_VECTOR_CLONES double Sum(const double* x, int count) {
    double partial[8] = {};
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int k = 0; k < 8; ++k)
            partial[k] += x[i + k];
    }
    for (int k = 0; i < count; ++i, ++k)
        partial[k] += x[i];
    return ((partial[0] + partial[1]) + (partial[2] + partial[3])) +
           ((partial[4] + partial[5]) + (partial[6] + partial[7]));
}

// block[i] = w·area(z) at the point j = first + i, for `count` points.
LIVEX_VECTOR_CLONES void FillShell(const Shell shell, float a, float h, int first, int count,
                                   double* block) {
    for (int i = 0; i < count; ++i)
        block[i] = Weight(first + i) * shell(Abscissa(a, h, first + i));
}

LIVEX_VECTOR_CLONES void FillEllipsoid(const Ellipsoid ellipsoid, float a, float h, int first,
                                       int count, double* block) {
    for (int i = 0; i < count; ++i)
        block[i] = Weight(first + i) * ellipsoid(Abscissa(a, h, first + i));
}

// Cone::operator() in three passes, the logarithm in the middle one, and the division by
// 2b made a multiplication. Outside the circle the ratio 1 keeps the logarithm finite.
LIVEX_VECTOR_CLONES void ConeRatios(const Cone cone, float a, float h, int first, int count,
                                    double* zz, double* l, double* ratio) {
    for (int i = 0; i < count; ++i) {
        const float z = Abscissa(a, h, first + i);
        const double square = double(z) * z;
        const double diff = cone.bb - square;
        const float half = cone.HalfWidth(diff < 0 ? 0.0 : diff);
        const double q = cone.Ratio(half);
        zz[i] = square;
        l[i] = half;
        ratio[i] = diff < 0 ? 1.0 : q;
    }
}

LIVEX_VECTOR_CLONES void Logarithms(double* x, int count) {
    for (int i = 0; i < count; ++i)
        x[i] = vecmath::Log(x[i]);
}

LIVEX_VECTOR_CLONES void ConeAreas(const Cone cone, int first, int count, const double* zz,
                                   const double* l, const double* logRatio, double* block) {
    const double perTwoB = 1.0 / cone.twoB;
    for (int i = 0; i < count; ++i) {
        const double inside = cone.c * l[i] + cone.c * zz[i] * logRatio[i] * perTwoB;
        block[i] = Weight(first + i) * (cone.bb - zz[i] < 0 ? 0.0 : inside);
    }
}

// SphereEnd::operator() in three passes, with arcsin(q) − arcsin(−q) taken as 2·arcsin(q).
LIVEX_VECTOR_CLONES void SphereRatios(const SphereEnd sphere, float a, float h, int first,
                                      int count, double* l, double* rho2, double* ratio) {
    for (int i = 0; i < count; ++i) {
        const float z = Abscissa(a, h, first + i);
        const double zz = double(z) * z;
        l[i] = sphere.HalfWidth(zz);
        rho2[i] = sphere.rs2 - zz;
        ratio[i] = l[i] / std::sqrt(rho2[i]);
    }
}

LIVEX_VECTOR_CLONES void Arcsines(double* x, int count) {
    for (int i = 0; i < count; ++i)
        x[i] = vecmath::Asin(x[i]);
}

LIVEX_VECTOR_CLONES void SphereAreas(const SphereEnd sphere, int first, int count, const double* l,
                                     const double* rho2, const double* asinRatio, double* block) {
    for (int i = 0; i < count; ++i) {
        const double angle = asinRatio[i] + asinRatio[i];
        block[i] = Weight(first + i) * sphere.Area(l[i], rho2[i], angle);
    }
}

// Fills block after block with `fill(first, count, block)` and sums them.
template <class Fill>
double BlockSum(int last, const Fill& fill) {
    double block[kBlock];
    double sum = 0;
    for (int first = 1; first <= last; first += kBlock) {
        const int count = std::min(kBlock, last + 1 - first);
        fill(first, count, block);
        sum += Sum(block, count);
    }
    return sum;
}

} // namespace

double WeightedInnerSum(const IntegralArgs& g, float h, int last) {
    switch (g.kind) {
    case SectionKind::Shell: {
        const Shell shell(g.c, g.d);
        return BlockSum(last, [&](int first, int count, double* block) {
            FillShell(shell, g.a, h, first, count, block);
        });
    }
    case SectionKind::Cone: {
        const Cone cone(g.c, g.d);
        if (cone::Covers(cone, g.a, h))
            return cone::WeightedSum(cone, g.a, h, last);
        return BlockSum(last, [&](int first, int count, double* block) {
            double zz[kBlock], l[kBlock], ratio[kBlock];
            ConeRatios(cone, g.a, h, first, count, zz, l, ratio);
            Logarithms(ratio, count);
            ConeAreas(cone, first, count, zz, l, ratio, block);
        });
    }
    case SectionKind::Sphere: {
        const SphereEnd sphere(g.c, g.d);
        return BlockSum(last, [&](int first, int count, double* block) {
            double l[kBlock], rho2[kBlock], ratio[kBlock];
            SphereRatios(sphere, g.a, h, first, count, l, rho2, ratio);
            Arcsines(ratio, count);
            SphereAreas(sphere, first, count, l, rho2, ratio, block);
        });
    }
    case SectionKind::Ellipsoid: {
        const Ellipsoid ellipsoid(g.c, g.d);
        return BlockSum(last, [&](int first, int count, double* block) {
            FillEllipsoid(ellipsoid, g.a, h, first, count, block);
        });
    }
    }
    return 0.0;
}

} // namespace section
