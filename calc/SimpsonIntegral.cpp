// Simpson's rule with the section areas of up to eight integrals evaluated first, in loops
// that vectorise, and then summed together in exactly the order and with exactly the
// single-precision roundings of the point-by-point rule. The vectorised logarithm and
// arcsine may differ from the library's in the last bits; the guarded sum takes any step
// whose rounding those bits could change point by point, so the result has the same bits.

#include "calc/SectionArea.h"
#include "calc/kernels/SectionFill.h"
#include "calc/kernels/SimpsonAccumulation.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using simpson::kIntervals;
using simpson::kLanes;

thread_local std::array<std::vector<double>, kLanes> weightedAreas;

// One lane of the sum: an integral with a width and a kind that has areas.
struct Pending {
    const IntegralArgs* args;
    float h;
    float* result;

    // The abscissa of point j as the point-by-point rule rounds it.
    float Z(int j) const { return float(args->a + double(h) * j); }
    double Area(float z) const { return SectionArea(z, args->c, args->d, args->kind); }
};

void Evaluate(std::span<const Pending> group) {
    std::array<simpson::Lane, kLanes> lanes{};
    for (std::size_t i = 0; i < group.size(); ++i) {
        const Pending& p = group[i];
        std::vector<double>& weighted = weightedAreas[i];
        weighted.resize(kIntervals);
        const double error =
            section::FillWeightedAreas(*p.args, p.h, kIntervals - 1, weighted.data());
        lanes[i] = {weighted.data(), error, float(p.Area(p.args->a) + p.Area(p.args->b))};
    }
    const auto exact = [&](int lane, int k, float sum) {
        const Pending& p = group[std::size_t(lane)];
        return float(sum + 2 * p.Area(p.Z(2 * k + 2)) + 4 * p.Area(p.Z(2 * k + 1)));
    };
    simpson::Accumulate(lanes, int(group.size()), exact);
    for (std::size_t i = 0; i < group.size(); ++i) {
        const Pending& p = group[i];
        *p.result = float(p.h * (lanes[i].sum + 4 * p.Area(p.Z(kIntervals - 1))) / 3);
    }
}

bool HasAreas(SectionKind kind) {
    return kind == SectionKind::Shell || kind == SectionKind::Cone || kind == SectionKind::Sphere ||
           kind == SectionKind::Ellipsoid;
}

} // namespace

void SimpsonIntegrals(std::span<const IntegralArgs> integrals, std::span<float> results) {
    std::vector<Pending> pending;
    for (std::size_t i = 0; i < integrals.size(); ++i) {
        const IntegralArgs& g = integrals[i];
        results[i] = 0.0f;
        if (g.a != g.b && HasAreas(g.kind))
            pending.push_back({&g, float((double(g.b) - g.a) / kIntervals), &results[i]});
    }
    for (std::size_t first = 0; first < pending.size(); first += kLanes) {
        const std::size_t count = std::min<std::size_t>(kLanes, pending.size() - first);
        Evaluate(std::span(pending).subspan(first, count));
    }
}

float SimpsonIntegral(float a, float b, float c, float d, SectionKind kind) {
    const IntegralArgs args{a, b, c, d, kind};
    float result = 0.0f;
    SimpsonIntegrals({&args, 1}, {&result, 1});
    return result;
}
