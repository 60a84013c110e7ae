#pragma once
// Points a filling calibration of a known tank would give: gauge readings from near the
// bottom to near the top, volumes with a relative noise of `noise`.

#include "calc/ExactVolume.h"
#include "fit/MeasuredPoints.h"

#include <random>
#include <vector>

inline std::vector<MeasuredPoint> Measure(const ExactShape& shape, double offset, int count,
                                          double noise, unsigned seed, double from = 0.03,
                                          double to = 0.97) {
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<MeasuredPoint> points;
    for (int i = 0; i < count; ++i) {
        const double t = shape.maxLevel * (from + (to - from) * i / (count - 1));
        const double volume = ExactLevelVolume(shape, t) * (1 + noise * normal(random));
        points.push_back({t - offset, volume});
    }
    return points;
}
