// Simpson's rule with the 20001 section areas of one integral evaluated first, in loops
// the compiler can vectorise (only the logarithms and arcsines stay scalar calls), and then
// summed in exactly the order and with exactly the single-precision roundings of the
// point-by-point rule, so the result has the same bits.

#include "SectionArea.h"
#include "SectionKernels.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kIntervals = 20000;
constexpr int kPoints = kIntervals + 1;

struct Scratch {
    std::vector<float> z = std::vector<float>(kPoints);
    std::vector<float> halfWidth = std::vector<float>(kPoints);
    std::vector<double> first = std::vector<double>(kPoints);
    std::vector<double> second = std::vector<double>(kPoints);
    std::vector<double> area = std::vector<double>(kPoints);
};

thread_local Scratch scratch;

template <class Kernel>
void FillAreas(const Kernel& kernel, const float* z, double* area) {
    for (int j = 1; j < kIntervals; ++j)
        area[j] = kernel(z[j]);
}

void FillConeAreas(const section::Cone& cone, const float* z, double* area) {
    float* l = scratch.halfWidth.data();
    double* zz = scratch.first.data();
    double* ratio = scratch.second.data();
    for (int j = 1; j < kIntervals; ++j) {
        zz[j] = double(z[j]) * z[j];
        const double diff = cone.bb - zz[j];
        l[j] = cone.HalfWidth(diff < 0 ? 0.0 : diff);
        ratio[j] = diff < 0 ? 1.0 : cone.Ratio(l[j]);
    }
    for (int j = 1; j < kIntervals; ++j)
        ratio[j] = std::log(ratio[j]);
    for (int j = 1; j < kIntervals; ++j)
        area[j] = cone.bb - zz[j] < 0 ? 0.0 : cone.Area(zz[j], l[j], ratio[j]);
}

void FillSphereAreas(const section::SphereEnd& sphere, const float* z, double* area) {
    double* l = scratch.first.data();
    double* rho2 = scratch.second.data();
    for (int j = 1; j < kIntervals; ++j) {
        const double zz = double(z[j]) * z[j];
        l[j] = sphere.HalfWidth(zz);
        rho2[j] = sphere.rs2 - zz;
        area[j] = l[j] / std::sqrt(rho2[j]);
    }
    // arcsin is odd to the last bit, so arcsin(q) − arcsin(−q) is 2·arcsin(q) exactly and
    // one call per point does.
    for (int j = 1; j < kIntervals; ++j)
        area[j] = std::asin(area[j]);
    for (int j = 1; j < kIntervals; ++j)
        area[j] = area[j] + area[j];
    for (int j = 1; j < kIntervals; ++j)
        area[j] = sphere.Area(l[j], rho2[j], area[j]);
}

} // namespace

float SimpsonIntegral(float a, float b, float c, float d, int kind) {
    if (a == b)
        return 0.0f;
    const float h = float((double(b) - a) / kIntervals);
    float* z = scratch.z.data();
    double* area = scratch.area.data();
    for (int j = 1; j < kIntervals; ++j)
        z[j] = float(a + double(h) * j);
    switch (kind) {
    case kShellSection:
        FillAreas(section::Shell(c, d), z, area);
        break;
    case kConeSection:
        FillConeAreas(section::Cone(c, d), z, area);
        break;
    case kSphereSection:
        FillSphereAreas(section::SphereEnd(c, d), z, area);
        break;
    case kEllipsoidSection:
        FillAreas(section::Ellipsoid(c, d), z, area);
        break;
    default:
        return 0.0f;
    }
    float s = float(SectionArea(a, c, d, kind) + SectionArea(b, c, d, kind));
    for (int k = 0; k <= 9998; ++k)
        s = float(s + 2 * area[2 * k + 2] + 4 * area[2 * k + 1]);
    return float(h * (s + 4 * area[19999]) / 3);
}
