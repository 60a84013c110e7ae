#include "calc/kernels/SimpsonAccumulation.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

using simpson::kIntervals;
using simpson::kLanes;
using simpson::kSteps;

namespace {

// Areas of one lane: the ones the point-by-point rule would give and, weighted, the ones the
// sum is given, off by up to `error` relative to their size.
struct Areas {
    std::vector<double> exact = std::vector<double>(kIntervals);
    std::vector<double> weighted = std::vector<double>(kIntervals);
    float first = 0;
};

Areas MakeAreas(std::mt19937_64& random, double scale, double error) {
    Areas areas;
    std::uniform_real_distribution<double> size(0.0, scale);
    std::uniform_real_distribution<double> off(-error, error);
    for (int j = 1; j < kIntervals; ++j) {
        areas.exact[std::size_t(j)] = size(random);
        const double weight = j % 2 == 1 ? 4.0 : 2.0;
        areas.weighted[std::size_t(j)] = weight * areas.exact[std::size_t(j)] * (1 + off(random));
    }
    areas.first = float(size(random) + size(random));
    return areas;
}

// The sum as the point-by-point rule forms it from the given areas.
float PointwiseSum(const std::vector<double>& area, float first) {
    float s = first;
    for (int k = 0; k < kSteps; ++k)
        s = float(s + 2 * area[std::size_t(2 * k + 2)] + 4 * area[std::size_t(2 * k + 1)]);
    return s;
}

struct Summed {
    std::array<float, kLanes> sums{};
    int exactSteps = 0;
};

Summed Accumulate(const std::vector<Areas>& lanes, double error) {
    std::array<simpson::Lane, kLanes> lane{};
    for (std::size_t i = 0; i < lanes.size(); ++i)
        lane[i] = {lanes[i].weighted.data(), error, lanes[i].first};
    Summed run;
    simpson::Accumulate(lane, int(lanes.size()), [&](int i, int k, float sum) {
        ++run.exactSteps;
        const std::vector<double>& area = lanes[std::size_t(i)].exact;
        return float(sum + 2 * area[std::size_t(2 * k + 2)] + 4 * area[std::size_t(2 * k + 1)]);
    });
    for (std::size_t i = 0; i < lanes.size(); ++i)
        run.sums[i] = lane[i].sum;
    return run;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

struct GuardCase {
    int lanes;
    double scale; // areas up to this size
    double error; // relative error of the given areas
};

// Areas off by far more than the vectorised ones ever are: without the guard many
// roundings of the sum would change; with it every sum keeps the point-by-point bits.
TEST(SimpsonAccumulation, GuardKeepsThePointwiseRoundingsOfPerturbedAreas) {
    const GuardCase cases[] = {
        {8, 1e6, 0x1p-20},
        {3, 1e6, 0x1p-22},
        {1, 1e9, 0x1p-18},
        {8, 250.0, 0x1p-24},
    };
    std::mt19937_64 random(99);
    for (const GuardCase& c : cases) {
        std::vector<Areas> lanes;
        for (int i = 0; i < c.lanes; ++i)
            lanes.push_back(MakeAreas(random, c.scale, c.error));
        const Summed run = Accumulate(lanes, c.scale * c.error * 1.01);
        int changedWithoutGuard = 0;
        for (int i = 0; i < c.lanes; ++i) {
            const Areas& lane = lanes[std::size_t(i)];
            const float expected = PointwiseSum(lane.exact, lane.first);
            EXPECT_TRUE(SameBits(run.sums[std::size_t(i)], expected))
                << c.lanes << " lanes, lane " << i << ": " << run.sums[std::size_t(i)] << " vs "
                << expected;
            std::vector<double> given(kIntervals);
            for (int j = 1; j < kIntervals; ++j)
                given[std::size_t(j)] = lane.weighted[std::size_t(j)] / (j % 2 == 1 ? 4.0 : 2.0);
            changedWithoutGuard += !SameBits(PointwiseSum(given, lane.first), expected);
        }
        EXPECT_GT(run.exactSteps, 0) << c.lanes << " lanes";
        EXPECT_GT(changedWithoutGuard, 0) << c.lanes << " lanes: the case tests nothing";
    }
}

TEST(SimpsonAccumulation, NonFiniteAreasAreTakenExactly) {
    std::mt19937_64 random(5);
    std::vector<Areas> lanes;
    for (int i = 0; i < kLanes; ++i)
        lanes.push_back(MakeAreas(random, 1e5, 0));
    lanes[0].weighted[17] = std::numeric_limits<double>::quiet_NaN();
    lanes[3].weighted[9000] = std::numeric_limits<double>::infinity();
    lanes[7].weighted[kIntervals - 2] = -std::numeric_limits<double>::infinity();
    const Summed run = Accumulate(lanes, 0.0);
    for (int i = 0; i < kLanes; ++i) {
        const Areas& lane = lanes[std::size_t(i)];
        EXPECT_TRUE(SameBits(run.sums[std::size_t(i)], PointwiseSum(lane.exact, lane.first)))
            << "lane " << i;
    }
    EXPECT_GE(run.exactSteps, 3);
}

TEST(SimpsonAccumulation, ExactAreasNeedNoExactSteps) {
    std::mt19937_64 random(11);
    std::vector<Areas> lanes;
    for (int i = 0; i < kLanes; ++i)
        lanes.push_back(MakeAreas(random, 1e7, 0));
    const Summed run = Accumulate(lanes, 0.0);
    for (int i = 0; i < kLanes; ++i) {
        const Areas& lane = lanes[std::size_t(i)];
        EXPECT_TRUE(SameBits(run.sums[std::size_t(i)], PointwiseSum(lane.exact, lane.first)));
    }
    // Only a step that lands on a float exactly (about one in 2^29) would be redone.
    EXPECT_LE(run.exactSteps, 2);
}
