// Simpson's rule with the inner section areas evaluated in loops that vectorise, weighted and
// summed in double (kernels/SectionFill.h).

#include "calc/SectionArea.h"
#include "calc/kernels/SectionFill.h"

namespace {

constexpr int kIntervals = 20000;

bool HasAreas(SectionKind kind) {
    return kind == SectionKind::Shell || kind == SectionKind::Cone || kind == SectionKind::Sphere ||
           kind == SectionKind::Ellipsoid;
}

} // namespace

double SimpsonIntegral(float a, float b, float c, float d, SectionKind kind) {
    if (a == b || !HasAreas(kind))
        return 0.0;
    const IntegralArgs args{a, b, c, d, kind};
    const float h = float((double(b) - a) / kIntervals);
    const double ends = SectionArea(a, c, d, kind) + SectionArea(b, c, d, kind);
    return h * (ends + section::WeightedInnerSum(args, h, kIntervals - 1)) / 3;
}
