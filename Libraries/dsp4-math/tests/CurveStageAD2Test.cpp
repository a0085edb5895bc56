#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "dsp4-math/CubicSplineIntegral.h"
#include "dsp4-math/CurveStageAD2.h"

namespace {

// f(x) = x on every row over [-2, 2] (9 points), end rows included.
std::vector<CubicSpline<9, double>::Row> identityRows() {
    std::vector<CubicSpline<9, double>::Row> rows(10);
    for (auto& r : rows) {
        r[0] = r[1] = r[3] = 0.0;
        r[2] = 1.0;
    }
    return rows;
}

// A soft clipper x - x^3 / 12 on [-2, 2], continued by its end tangents (slope 0).
std::vector<CubicSpline<9, double>::Row> clipperRows() {
    std::vector<CubicSpline<9, double>::Row> rows(10);
    for (int k = 0; k < 8; ++k) {
        auto& r = rows[static_cast<std::size_t>(k)];
        r[0] = -1.0 / 12.0;
        r[1] = 0.0;
        r[2] = 1.0;
        r[3] = 0.0;
    }
    rows[8][0] = rows[8][1] = rows[8][2] = 0.0;
    rows[8][3] = -2.0 + 8.0 / 12.0;
    rows[9][0] = rows[9][1] = rows[9][2] = 0.0;
    rows[9][3] = 2.0 - 8.0 / 12.0;
    return rows;
}

TEST(CubicSplineIntegral, AntiderivativesFromTheLowerEndInsideAndOutsideTheRange) {
    const auto rows = identityRows();
    CubicSplineAD<9, double> first(rows.data(), -2.0, 2.0);
    CubicSplineAD2<9, double> second(rows.data(), -2.0, 2.0);
    for (double x : {-3.0, -2.0, -1.3, 0.0, 0.5, 1.75, 2.0, 4.0}) {
        EXPECT_NEAR(first.calc(x), (x * x - 4.0) / 2.0, 1e-12) << x;
        EXPECT_NEAR(second.calc(x), x * x * x / 6.0 - 2.0 * x - 8.0 / 3.0, 1e-12) << x;
    }
}

CurveStageAD2<9> clipperStage(int blockSize) {
    static const auto rows = clipperRows();
    return CurveStageAD2<9>(CurveStageSettings{}, rows.data(), -2.0, 2.0, 1, blockSize);
}

double clip(double x) {
    return x > 2.0 ? 2.0 - 8.0 / 12.0 : (x < -2.0 ? -2.0 + 8.0 / 12.0 : x - x * x * x / 12.0);
}

TEST(CurveStageAD2, ConditionedCasesFollowTheCurve) {
    // A constant held for three samples gives f(c) from the third sample on.
    for (double c : {-1.5, 0.3, 1.9}) {
        CurveStageAD2<9> stage = clipperStage(4);
        stage.processSample(static_cast<float>(c));
        stage.processSample(static_cast<float>(c));
        EXPECT_NEAR(stage.processSample(static_cast<float>(c)), clip(static_cast<float>(c)), 1e-6) << c;
    }
    // x, x + 0.5e-4, x: the middle of the three, f(x + 0.25e-4).
    CurveStageAD2<9> stage = clipperStage(4);
    const float x = 0.75f, nudged = x + 0.5e-4f;
    stage.processSample(x);
    stage.processSample(nudged);
    const double mid = 0.5 * (static_cast<double>(nudged) + 0.5 * (2.0 * x));
    EXPECT_NEAR(stage.processSample(x), clip(mid), 1e-6);

    // A slow ramp comes out as f delayed by one sample.
    CurveStageAD2<9> ramp = clipperStage(4);
    float previous = 0.0f;
    for (int n = 0; n < 400; ++n) {
        const float in = -1.8f + 0.009f * static_cast<float>(n);
        const float y = ramp.processSample(in);
        if (n > 2) {
            EXPECT_NEAR(y, clip(previous), 1e-4) << n;
        }
        previous = in;
    }
}

TEST(CurveStageAD2, BlockAndSampleFormsAgreeAndLargeInputsStayOnTheEndRows) {
    std::vector<float> in(13);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = 3.0f * std::sin(0.7f * static_cast<float>(i));
    }
    const CurveStageSettings settings(0.5f, 0.0f, 0.001f, 1.0f, 88200.0f, 0.5f, 0.5f);
    static const auto rows = clipperRows();
    CurveStageAD2<9> block(settings, rows.data(), -2.0, 2.0, 1, 13), sample(settings, rows.data(), -2.0, 2.0, 1, 13);
    std::vector<float> out(in.size());
    block.processBiased(in.data(), in.data() + in.size(), out.data());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i], sample.processSampleBiased(in[i])) << i;
    }
    EXPECT_EQ(block.settings().bias, sample.settings().bias);

    // Far beyond the range the clipper's end rows are flat: the output holds their value.
    CurveStageAD2<9> far = clipperStage(8);
    std::vector<float> loud(8, 50.0f);
    far.process(loud.data(), loud.data() + loud.size(), loud.data());
    EXPECT_NEAR(loud.back(), 2.0 - 8.0 / 12.0, 1e-4);

    // The identity curve extends linearly: a large input is not clipped.
    static const auto line = identityRows();
    CurveStageAD2<9> linear(CurveStageSettings{}, line.data(), -2.0, 2.0, 1, 8);
    std::vector<float> big(8, 40.0f);
    linear.process(big.data(), big.data() + big.size(), big.data());
    EXPECT_NEAR(big.back(), 40.0f, 1e-3f);
}

TEST(CurveStageAD2, NaNInputIsTakenAsZeroAndNothingAllocates) {
    CurveStageAD2<9> stage = clipperStage(64);
    std::vector<float> block(64, 0.25f);
    block[10] = std::numeric_limits<float>::quiet_NaN();
    AllocationCounter allocations;
    stage.process(block.data(), block.data() + block.size(), block.data());
    EXPECT_EQ(allocations.count(), 0u);
    for (float y : block) {
        ASSERT_TRUE(std::isfinite(y));
    }
}

} // namespace
