#include "calc/kernels/SectionFill.h"

#include "calc/kernels/ConeKernel.h"
#include "calc/kernels/SectionKernels.h"
#include "calc/kernels/VectorClones.h"
#include "calc/kernels/VectorMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace section {

namespace {

// The vectorised logarithm and arcsine lie within 2 units in the last place of the exact
// value (the tests measure them), the library's within 1. Carried through the area
// formulas with their roundings that is below 2^-49 of the larger of the two terms of an
// area, |area| or the other term; the bound allows sixteen times that.
//
// The AVX-512 cone kernel (ConeKernel.h) takes ln q within 2^-49 + 2^-51·|ln q| of the
// exact value (the tests measure it), the library's log of the rounded ratio is within
// 2^-53 + 2^-52·|ln q|, and the kernel's seven roundings of the logarithm's term
// T = c·z²·ln q/2b (against the library's three) add 2^-50·|T|. With z² ≤ b² that term
// moves by at most (c·b/2)·2^-48.9 + 2^-49.4·|T| < 2^-49·(c·b + |T|) ≤ 2^-48·(c·b + |area|);
// the fused c·l + T adds 2^-52 of the same, still eight times within the bound.
constexpr double kSlack = 0x1p-45;

// The largest magnitude of `peak` and x, NaN above all, on the bits of the doubles (which
// order magnitudes the same way) so the loops vectorise.
std::int64_t Peak(std::int64_t peak, double x) {
    const std::int64_t magnitude = std::bit_cast<std::int64_t>(x) & 0x7fffffffffffffffLL;
    return magnitude > peak ? magnitude : peak;
}

// The passes of one section run over blocks of points that stay in the first-level cache.
constexpr int kBlock = 1024;

// Simpson weight of the inner point j.
double Weight(int j) {
    return j % 2 == 1 ? 4.0 : 2.0;
}

float Abscissa(float a, float h, int j) {
    return float(a + double(h) * j);
}

LIVEX_VECTOR_CLONES void FillShell(const Shell shell, float a, float h, int last,
                                   double* weighted) {
    for (int j = 1; j <= last; ++j)
        weighted[j] = Weight(j) * shell(Abscissa(a, h, j));
}

LIVEX_VECTOR_CLONES void FillEllipsoid(const Ellipsoid ellipsoid, float a, float h, int last,
                                       double* weighted) {
    for (int j = 1; j <= last; ++j)
        weighted[j] = Weight(j) * ellipsoid(Abscissa(a, h, j));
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

// Returns the peak of the weighted areas.
LIVEX_VECTOR_CLONES std::int64_t ConeAreas(const Cone cone, int first, int count, const double* zz,
                                           const double* l, const double* logRatio,
                                           double* weighted) {
    const double perTwoB = 1.0 / cone.twoB;
    std::int64_t peak = 0;
    for (int i = 0; i < count; ++i) {
        const double inside = cone.c * l[i] + cone.c * zz[i] * logRatio[i] * perTwoB;
        const double w = Weight(first + i) * (cone.bb - zz[i] < 0 ? 0.0 : inside);
        weighted[first + i] = w;
        peak = Peak(peak, w);
    }
    return peak;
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

// Returns the peak of the weighted areas.
LIVEX_VECTOR_CLONES std::int64_t SphereAreas(const SphereEnd sphere, int first, int count,
                                             const double* l, const double* rho2,
                                             const double* asinRatio, double* weighted) {
    std::int64_t peak = 0;
    for (int i = 0; i < count; ++i) {
        const double angle = asinRatio[i] + asinRatio[i];
        const double w = Weight(first + i) * sphere.Area(l[i], rho2[i], angle);
        weighted[first + i] = w;
        peak = Peak(peak, w);
    }
    return peak;
}

// Both return the largest magnitude of the weighted areas.
double FillCone(const Cone cone, float a, float h, int last, double* weighted) {
    double zz[kBlock], l[kBlock], ratio[kBlock];
    std::int64_t peak = 0;
    for (int first = 1; first <= last; first += kBlock) {
        const int count = std::min(kBlock, last + 1 - first);
        ConeRatios(cone, a, h, first, count, zz, l, ratio);
        Logarithms(ratio, count);
        peak = std::max(peak, ConeAreas(cone, first, count, zz, l, ratio, weighted));
    }
    return std::bit_cast<double>(peak);
}

double FillSphere(const SphereEnd sphere, float a, float h, int last, double* weighted) {
    double l[kBlock], rho2[kBlock], ratio[kBlock];
    std::int64_t peak = 0;
    for (int first = 1; first <= last; first += kBlock) {
        const int count = std::min(kBlock, last + 1 - first);
        SphereRatios(sphere, a, h, first, count, l, rho2, ratio);
        Arcsines(ratio, count);
        peak = std::max(peak, SphereAreas(sphere, first, count, l, rho2, ratio, weighted));
    }
    return std::bit_cast<double>(peak);
}

} // namespace

double FillWeightedAreas(const IntegralArgs& g, float h, int last, double* weighted) {
    switch (g.kind) {
    case SectionKind::Shell:
        FillShell(Shell(g.c, g.d), g.a, h, last, weighted);
        return 0.0;
    case SectionKind::Cone: {
        // The logarithm's term is the area less c·l, and c·l ≤ c·b; the weights are 2 and 4.
        const Cone cone(g.c, g.d);
        const double filled = cone::Covers(cone, g.a, h)
                                  ? cone::FillWeighted(cone, g.a, h, last, weighted)
                                  : FillCone(cone, g.a, h, last, weighted);
        const double peak = filled / 2;
        return kSlack * (std::fabs(cone.c) * cone.b + peak);
    }
    case SectionKind::Sphere: {
        // The arcsine's term is the area less l·m, and l·m ≤ b·m.
        const SphereEnd sphere(g.c, g.d);
        const double peak = FillSphere(sphere, g.a, h, last, weighted) / 2;
        return kSlack * (std::fabs(double(g.c)) * sphere.m + peak);
    }
    case SectionKind::Ellipsoid:
        FillEllipsoid(Ellipsoid(g.c, g.d), g.a, h, last, weighted);
        return 0.0;
    default:
        std::fill(weighted + 1, weighted + last + 1, 0.0);
        return 0.0;
    }
}

} // namespace section
