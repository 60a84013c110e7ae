// Simpson's rule with the section areas of up to four integrals evaluated first, in loops
// that vectorise, and then summed together in exactly the order and with exactly the
// single-precision roundings of the point-by-point rule. The vectorised logarithm and
// arcsine may differ from the library's in the last bits; the guarded sum takes any step
// whose rounding those bits could change point by point, so the result has the same bits.

#include "SectionArea.h"
#include "SectionFill.h"
#include "SimpsonAccumulation.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using simpson::kIntervals;
using simpson::kLanes;
using simpson::kPoints;

struct LaneBuffers {
    std::vector<float> z = std::vector<float>(kPoints);
    std::vector<double> area = std::vector<double>(kPoints);
    std::vector<double> err = std::vector<double>(kPoints);
};

thread_local std::array<LaneBuffers, kLanes> buffers;

// A lane of the sum: one integral with a width and a kind that has areas.
struct Pending {
    const IntegralArgs* args;
    float h;
    float* result;
};

// Up to kLanes integrals summed together.
void Evaluate(std::span<const Pending> group) {
    std::array<simpson::Lane, kLanes> lanes{};
    for (std::size_t i = 0; i < group.size(); ++i) {
        const IntegralArgs& g = *group[i].args;
        LaneBuffers& buffer = buffers[i];
        section::FillAbscissas(g.a, group[i].h, buffer.z.data(), kPoints);
        section::FillAreas(g.kind, g.c, g.d, buffer.z.data() + 1, kIntervals - 1,
                           buffer.area.data() + 1, buffer.err.data() + 1);
        const float first =
            float(SectionArea(g.a, g.c, g.d, g.kind) + SectionArea(g.b, g.c, g.d, g.kind));
        lanes[i] = {buffer.area.data(), buffer.err.data(), first};
    }
    const auto exact = [&](int lane, int k, float sum) {
        const IntegralArgs& g = *group[std::size_t(lane)].args;
        const float* z = buffers[std::size_t(lane)].z.data();
        return float(sum + 2 * SectionArea(z[2 * k + 2], g.c, g.d, g.kind) +
                     4 * SectionArea(z[2 * k + 1], g.c, g.d, g.kind));
    };
    simpson::Accumulate(lanes, int(group.size()), exact);
    for (std::size_t i = 0; i < group.size(); ++i) {
        const IntegralArgs& g = *group[i].args;
        const double last = SectionArea(buffers[i].z[kIntervals - 1], g.c, g.d, g.kind);
        *group[i].result = float(group[i].h * (lanes[i].sum + 4 * last) / 3);
    }
}

bool HasAreas(int kind) {
    return kind == kShellSection || kind == kConeSection || kind == kSphereSection ||
           kind == kEllipsoidSection;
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

float SimpsonIntegral(float a, float b, float c, float d, int kind) {
    const IntegralArgs args{a, b, c, d, kind};
    float result = 0.0f;
    SimpsonIntegrals({&args, 1}, {&result, 1});
    return result;
}
