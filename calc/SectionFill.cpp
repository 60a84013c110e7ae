/*
 * Fills arrays of section areas and error bounds for many heights at once. FillAreas picks the
 * kernel by kind; shell and ellipsoid need one loop, while cone and sphere run three passes:
 * prepare a ratio, take the logarithm or arcsine of the whole array, then combine. The passes hand
 * their values on through per-thread scratch arrays.
 */
#include "SectionFill.h"

#include "SectionArea.h"
#include "SectionKernels.h"
#include "VectorMath.h"

#include <cmath>
#include <vector>

namespace section {

namespace {

// How far a cone or sphere area may be from SectionArea's, relative to the sizes of the
// terms it is summed from. Logarithm and arcsine differ from the library by at most a few
// units in the last place and the operations after them add a few roundings; 2^-47 is 64
// units of the larger term, several times more than that.
constexpr double kTranscendentalSlack = 0x1p-47;

// The arrays grow and never shrink, so repeated calls of the same size allocate once. Growing can
// move the data, so Reserve must come before the pointers are taken.
struct Scratch {
    std::vector<double> first, second, third;
    void Reserve(int count) {
        if (int(first.size()) < count) {
            first.resize(std::size_t(count));
            second.resize(std::size_t(count));
            third.resize(std::size_t(count));
        }
    }
};

// One per thread, so concurrent integrals do not overwrite each other's intermediate values.
thread_local Scratch scratch;

// target_clones builds an AVX2 and a baseline version and the right one is chosen at run time for
// the processor. The kernel is passed by value, so writes to area cannot change its fields during
// the loop.
__attribute__((target_clones("avx2", "default"))) void
FillShell(const Shell shell, const float* z, int count, double* area, double* err) {
    for (int j = 0; j < count; ++j) {
        area[j] = shell(z[j]);
        err[j] = 0.0;
    }
}

__attribute__((target_clones("avx2", "default"))) void
FillEllipsoid(const Ellipsoid ellipsoid, const float* z, int count, double* area, double* err) {
    for (int j = 0; j < count; ++j) {
        area[j] = ellipsoid(z[j]);
        err[j] = 0.0;
    }
}

// Outside the circle the area is 0; the ratio 1 there keeps the logarithm finite.
__attribute__((target_clones("avx2", "default"))) void ConeRatios(const Cone cone, const float* z,
                                                                  int count, double* zz,
                                                                  double* halfWidth,
                                                                  double* ratio) {
    // Heights outside the circle go through the same arithmetic with harmless inputs: the
    // difference is raised to 0 before HalfWidth and the ratio set to 1, whose logarithm is 0.
    // ConeAreas discards their result.
    for (int j = 0; j < count; ++j) {
        zz[j] = double(z[j]) * z[j];
        const double diff = cone.bb - zz[j];
        const float l = cone.HalfWidth(diff < 0 ? 0.0 : diff);
        halfWidth[j] = l;
        ratio[j] = diff < 0 ? 1.0 : cone.Ratio(l);
    }
}

__attribute__((target_clones("avx2", "default"))) void ConeAreas(const Cone cone, const double* zz,
                                                                 const double* halfWidth,
                                                                 const double* logRatio, int count,
                                                                 double* area, double* err) {
    // The area is worked out for every height and replaced by 0 outside, which keeps the loop free
    // of branches that skip work. The bound scales with the terms: c·l = 2e6 and an area of 1e6
    // give about 7.1e-15 · 4e6 = 2.8e-8 mm².
    for (int j = 0; j < count; ++j) {
        // The value was a float before ConeRatios stored it as a double, so converting it back
        // loses nothing.
        const float l = float(halfWidth[j]);
        const double inside = cone.Area(zz[j], l, logRatio[j]);
        const bool outside = cone.bb - zz[j] < 0;
        area[j] = outside ? 0.0 : inside;
        // The logarithm's term is the area less c·l.
        err[j] = outside ? 0.0 : kTranscendentalSlack * (cone.c * l + 2 * std::fabs(inside));
    }
}

void FillCone(const Cone cone, const float* z, int count, double* area, double* err) {
    scratch.Reserve(count);
    double* zz = scratch.first.data();
    double* halfWidth = scratch.second.data();
    double* ratio = scratch.third.data();
    ConeRatios(cone, z, count, zz, halfWidth, ratio);
    // The logarithms overwrite their own input, so from here `ratio` holds logarithms, as
    // ConeAreas expects.
    vecmath::LogArray(ratio, ratio, count);
    ConeAreas(cone, zz, halfWidth, ratio, count, area, err);
}

__attribute__((target_clones("avx2", "default"))) void SphereRatios(const SphereEnd sphere,
                                                                    const float* z, int count,
                                                                    double* halfWidth, double* rho2,
                                                                    double* ratio) {
    // rho2 must stay above 0, because its root is the divisor of the ratio. It is kept for
    // SphereAreas, which needs it again.
    for (int j = 0; j < count; ++j) {
        const double zz = double(z[j]) * z[j];
        halfWidth[j] = sphere.HalfWidth(zz);
        rho2[j] = sphere.rs2 - zz;
        ratio[j] = halfWidth[j] / std::sqrt(rho2[j]);
    }
}

// arcsin is odd, so arcsin(q) − arcsin(−q) is twice arcsin(q).
__attribute__((target_clones("avx2", "default"))) void
SphereAreas(const SphereEnd sphere, const double* halfWidth, const double* rho2,
            const double* asinRatio, int count, double* area, double* err) {
    for (int j = 0; j < count; ++j) {
        const double angle = asinRatio[j] + asinRatio[j];
        area[j] = sphere.Area(halfWidth[j], rho2[j], angle);
        // The arcsine's term is the area less l·m.
        err[j] = kTranscendentalSlack * (halfWidth[j] * sphere.m + 2 * std::fabs(area[j]));
    }
}

void FillSphere(const SphereEnd sphere, const float* z, int count, double* area, double* err) {
    scratch.Reserve(count);
    double* halfWidth = scratch.first.data();
    double* rho2 = scratch.second.data();
    double* ratio = scratch.third.data();
    SphereRatios(sphere, z, count, halfWidth, rho2, ratio);
    // Works in place like the logarithm in FillCone: `ratio` holds arcsines afterwards.
    vecmath::AsinArray(ratio, ratio, count);
    SphereAreas(sphere, halfWidth, rho2, ratio, count, area, err);
}

} // namespace

// Each height comes from its index instead of from the one before, so rounding does not build up
// along the array. SimpsonIntegralPointwise uses the same expression, and the two must stay alike
// for their areas to be comparable.
__attribute__((target_clones("avx2", "default"))) void FillAbscissas(float a, float h, float* z,
                                                                     int count) {
    for (int j = 0; j < count; ++j)
        z[j] = float(a + double(h) * j);
}

// The kernel is built once per call and reused for all heights. On false, area and err are left
// unwritten, so the caller must check the result before reading them.
bool FillAreas(int kind, float b, float c, const float* z, int count, double* area, double* err) {
    switch (kind) {
    case kShellSection:
        FillShell(Shell(b, c), z, count, area, err);
        return true;
    case kConeSection:
        FillCone(Cone(b, c), z, count, area, err);
        return true;
    case kSphereSection:
        FillSphere(SphereEnd(b, c), z, count, area, err);
        return true;
    case kEllipsoidSection:
        FillEllipsoid(Ellipsoid(b, c), z, count, area, err);
        return true;
    default:
        return false;
    }
}

} // namespace section
