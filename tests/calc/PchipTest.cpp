#include "calc/Pchip.h"

#include <gtest/gtest.h>

TEST(Pchip, PassesThroughItsKnotsAndNeverOvershootsBetweenThem) {
    const std::vector<double> x = {0, 1, 2, 3, 6, 7};
    const std::vector<double> y = {0, 0, 5, 5.1, 5.2, 9};
    const PchipCurve curve(x, y);
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_DOUBLE_EQ(curve.At(x[i]), y[i]) << i;
    // Rising (or level) data gives a rising curve that stays within each pair of knots.
    double previous = curve.At(0);
    for (double t = 0.01; t <= 7; t += 0.01) {
        const double now = curve.At(t);
        EXPECT_GE(now, previous - 1e-12) << t;
        previous = now;
    }
    for (double t = 0; t <= 1; t += 0.05)
        EXPECT_DOUBLE_EQ(curve.At(t), 0) << t; // a flat stretch stays flat
    for (double t = 2; t <= 3; t += 0.05) {
        EXPECT_GE(curve.At(t), 5) << t;
        EXPECT_LE(curve.At(t), 5.1) << t;
    }
    // Beyond the ends: the end values.
    EXPECT_DOUBLE_EQ(curve.At(-4), 0);
    EXPECT_DOUBLE_EQ(curve.At(12), 9);
}

TEST(Pchip, FewKnots) {
    EXPECT_DOUBLE_EQ(PchipCurve({}, {}).At(3), 0);
    EXPECT_DOUBLE_EQ(PchipCurve({2}, {7}).At(3), 7);
    const PchipCurve line({0, 10}, {1, 3});
    EXPECT_DOUBLE_EQ(line.At(5), 2);
}
