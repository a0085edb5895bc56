// The fitted curves as the tube stages evaluate them: the end rows they were fitted to, the direction the
// data file states, and a smooth join at both ends of the range.
#include <cmath>

#include <gtest/gtest.h>

#include "dsp4-math/CubicSpline.h"
#include "tables/fitted/AC30PreampCurves.h"

namespace {

using tables::kAC30PreampStage1Curve;

CubicSpline<256, float> ac30PreampStage1() {
    const auto& c = kAC30PreampStage1Curve;
    return CubicSpline<256, float>(c.rows, c.scale, c.lo, c.hi);
}

TEST(FittedCurves, TheFirstAC30PreampCurveKeepsItsEndRows) {
    auto curve = ac30PreampStage1();
    EXPECT_EQ(kAC30PreampStage1Curve.lo, -4.326f);
    EXPECT_EQ(kAC30PreampStage1Curve.hi, 5.262f);
    for (float x : {-4.3261f, -5.0f, -20.0f, -1000.0f}) {
        EXPECT_EQ(curve.calc(x), 64.3223f) << x;
    }
    for (float x : {5.2621f, 6.0f, 16.0f, 100.0f}) {
        EXPECT_NEAR(curve.calc(x), -8.94216f * x - 78.74644f, 1e-5f * std::fabs(x) + 1e-4f) << x;
    }
    // Inside the range the fitted rows meet the end rows at the range's ends.
    EXPECT_NEAR(curve.calc(-4.326f), 64.3223f, 1e-3f);
    EXPECT_NEAR(curve.calc(5.262f), -8.94216f * 5.262f - 78.74644f, 1e-3f);
}

TEST(FittedCurves, TheFirstAC30PreampCurveFallsAcrossItsRange) {
    auto curve = ac30PreampStage1();
    float previous = curve.calc(-4.4f);
    for (int i = 0; i <= 4000; ++i) {
        const float x = -4.4f + 9.8f * static_cast<float>(i) / 4000.0f;
        const float y = curve.calc(x);
        ASSERT_TRUE(std::isfinite(y)) << x;
        EXPECT_LE(y, previous + 1e-4f) << x;
        previous = y;
    }
    // An inverting stage with its gain in the middle: steeper at 0 V than towards either end.
    const float slopeAtZero = (curve.calc(0.05f) - curve.calc(-0.05f)) / 0.1f;
    EXPECT_LT(slopeAtZero, -30.0f);
    EXPECT_GT((curve.calc(-4.2f) - curve.calc(-4.3f)) / 0.1f, -1.0f);
    EXPECT_NEAR((curve.calc(5.26f) - curve.calc(5.16f)) / 0.1f, -8.94216f, 0.5f);
    // A NaN input reads row 0, inside the table (its value is NaN, as the input was).
    EXPECT_EQ(curve.rowFor(std::nanf("")), 0);
}

} // namespace
