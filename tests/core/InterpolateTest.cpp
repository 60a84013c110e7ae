#include "core/Interpolate.h"

#include <gtest/gtest.h>

namespace {

// The value as the table readers keep it.
double Interpolated(float x, float x0, float y0, float x1, float y1) {
    return static_cast<double>(Interpolate(x, x0, y0, x1, y1));
}

} // namespace

TEST(Interpolate, EndsOfTheSegmentGiveTheirVolumes) {
    EXPECT_EQ(Interpolated(25.0f, 25.0f, 1.0f, 40.0f, 1.6f), 1.0);
    EXPECT_EQ(Interpolated(40.0f, 25.0f, 1.0f, 40.0f, 1.6f), static_cast<double>(1.6f));
    EXPECT_EQ(Interpolated(10.0f, 0.0f, 0.0f, 20.0f, 3.0f), 1.5);
}

TEST(Interpolate, ResultKeepsDoublePrecision) {
    // A third cannot be held in single precision; the result must not be narrowed to it.
    const double third = Interpolated(1.0f, 0.0f, 0.0f, 3.0f, 1.0f);
    EXPECT_EQ(third, 1.0 / 3.0);
    EXPECT_NE(third, static_cast<double>(1.0f / 3.0f));
}

TEST(Interpolate, ExtendedPrecisionKeepsSmallStepsOnLargeVolumes) {
    // A third of the step between two neighbouring single-precision volumes near 30000 lies
    // between them; the result keeps it.
    const float low = 30000.0f;
    const float high = 30000.0f + 0.0078125f;
    const double y = Interpolated(1.0f, 0.0f, low, 3.0f, high);
    EXPECT_DOUBLE_EQ(y, 30000.0 + 0.0078125 / 3.0);
    EXPECT_NE(y, static_cast<double>(static_cast<float>(y)));
    // Levels beyond the second point extrapolate along the same line.
    EXPECT_DOUBLE_EQ(Interpolated(30.0f, 10.0f, 1.0f, 20.0f, 2.0f), 3.0);
}
