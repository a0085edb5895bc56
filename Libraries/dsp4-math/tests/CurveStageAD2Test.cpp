#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "BitPattern.h"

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

// The stage's formula evaluated afresh every sample (F2 of both ends of each difference, no value
// carried from the step before), in the stage's order of operations.
class PlainAD2 {
public:
    explicit PlainAD2(const CubicSpline<9, double>::Row* rows)
        : f_(rows, 1.0, -2.0, 2.0), F1_(rows, -2.0, 2.0), F2_(rows, -2.0, 2.0), d1prev_(d1(0.01, 0.0)) {}

    float step(float in) {
        const double x = in;
        const double d = d1(x, x1_);
        double y;
        if (std::fabs(x - x2_) < 1e-4) {
            const double xb = 0.5 * (x + x2_);
            if (std::fabs(xb - x1_) < 1e-4) {
                y = f_.calc(0.5 * (x1_ + xb));
            } else {
                const double dx = xb - x1_;
                y = 2.0 / dx * ((F2_.calc(x1_) - F2_.calc(xb)) / dx + F1_.calc(xb));
            }
        } else {
            y = 2.0 / (x - x2_) * (d - d1prev_);
        }
        x2_ = x1_;
        x1_ = x;
        d1prev_ = d;
        return static_cast<float>(y);
    }

private:
    double d1(double a, double b) {
        if (std::fabs(a - b) < 1e-4) {
            return F1_.calc(0.5 * (a + b));
        }
        return (F2_.calc(a) - F2_.calc(b)) / (a - b);
    }

    CubicSpline<9, double> f_;
    CubicSplineAD<9, double> F1_;
    CubicSplineAD2<9, double> F2_;
    double x1_ = 0.0;
    double x2_ = 0.0;
    double d1prev_;
};

TEST(CurveStageAD2, EveryBranchGivesThePlainFormulaBitForBit) {
    // Wide steps across rows and beyond both ends, near-equal neighbours (the first difference about
    // a midpoint), x close to the sample before last (the second one about a midpoint, or f itself
    // when all three meet), then wide steps again right after each of those.
    const std::vector<float> in = {0.3f,  -1.7f, 2.6f,     2.6f, 2.60004f, 1.1f,     -0.4f, 1.10003f, 0.9f,
                                   0.9f,  0.9f,  -3.5f,    0.2f, -3.49995f, 0.0f,    1e-5f, 0.0f,     1.95f,
                                   -2.0f, 2.0f,  -1.99999f, 0.6f, 0.6f,     -0.8f,   1.4f,  1.4f,     1.40002f};
    static const auto rows = clipperRows();
    CurveStageAD2<9> stage(CurveStageSettings{}, rows.data(), -2.0, 2.0, 1, static_cast<int>(in.size()));
    PlainAD2 plain(rows.data());
    std::vector<float> out(in.size());
    stage.process(in.data(), in.data() + in.size(), out.data());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i], plain.step(in[i])) << i;
    }
}

TEST(CurveStageAD2, SpanFormGivesThePlainFormulaBitForBitOverSpansOfAnyLength) {
    // The branchy input above twice (ill-conditioned pairs at odd and even places, spans of odd
    // and even lengths), then a sine over all rows and beyond; the span form is interleaved with
    // the sample form on one stage, and both antiderivatives' span forms match calc().
    std::vector<float> in = {0.3f,  -1.7f, 2.6f,     2.6f, 2.60004f, 1.1f,     -0.4f, 1.10003f, 0.9f,
                             0.9f,  0.9f,  -3.5f,    0.2f, -3.49995f, 0.0f,    1e-5f, 0.0f,     1.95f,
                             -2.0f, 2.0f,  -1.99999f, 0.6f, 0.6f,     -0.8f,   1.4f,  1.4f,     1.40002f};
    const std::size_t branchy = in.size();
    in.insert(in.end(), in.begin() + 1, in.begin() + static_cast<std::ptrdiff_t>(branchy));
    for (int n = 0; n < 200; ++n) {
        in.push_back(2.7f * std::sin(0.13f * static_cast<float>(n)));
    }
    static const auto rows = clipperRows();
    for (std::size_t spanLength : {1u, 2u, 3u, 5u, 8u, 64u}) {
        CurveStageAD2<9> stage(CurveStageSettings{}, rows.data(), -2.0, 2.0, 1, 64);
        PlainAD2 plain(rows.data());
        std::vector<float> out(in.size());
        bool bySpan = true;
        for (std::size_t at = 0; at < in.size(); at += spanLength, bySpan = !bySpan) {
            const std::size_t end = std::min(in.size(), at + spanLength);
            if (bySpan || spanLength == 64u) {
                stage.processSpan(in.data() + at, in.data() + end, out.data() + at);
            } else {
                stage.process(in.data() + at, in.data() + end, out.data() + at);
            }
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(out[i], plain.step(in[i])) << "span " << spanLength << ", sample " << i;
        }
    }

    const CurveStageSettings settings(0.5f, 0.0f, 0.001f, 1.0f, 88200.0f, 0.5f, 0.5f);
    CurveStageAD2<9> span(settings, rows.data(), -2.0, 2.0, 1, 64), sample(settings, rows.data(), -2.0, 2.0, 1, 64);
    std::vector<float> out(in.size());
    for (std::size_t at = 0; at < in.size(); at += 64) {
        const std::size_t end = std::min(in.size(), at + 64);
        span.processSpanBiased(in.data() + at, in.data() + end, out.data() + at);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(out[i], sample.processSampleBiased(in[i])) << i;
    }
    EXPECT_EQ(span.settings().bias, sample.settings().bias);

    CubicSplineAD<9, double> first(rows.data(), -2.0, 2.0);
    CubicSplineAD2<9, double> second(rows.data(), -2.0, 2.0);
    const std::vector<double> xs(in.begin(), in.end());
    std::vector<double> f1(xs.size()), f2(xs.size());
    first.calcSpan(xs.data(), f1.data(), static_cast<int>(xs.size()));
    second.calcSpan(xs.data(), f2.data(), static_cast<int>(xs.size()) - 1);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        ASSERT_EQ(f1[i], first.calc(xs[i])) << i;
        if (i + 1 < xs.size()) {
            ASSERT_EQ(f2[i], second.calc(xs[i])) << i;
        }
    }
}

TEST(CurveStageAD2, WideSpanFormGivesThePlainFormulaBitForBit) {
    // The branchy input at each of four offsets (an ill-conditioned difference in every lane of a
    // quad), then a sine over all rows and beyond and a NaN; wide spans of several lengths (tails of
    // one to three samples) interleaved with the two-lane span form on one stage, then the biased
    // form, then F2's four-lane span against calc().
    const std::vector<float> branchy = {0.3f,  -1.7f, 2.6f,     2.6f, 2.60004f, 1.1f,     -0.4f, 1.10003f, 0.9f,
                                        0.9f,  0.9f,  -3.5f,    0.2f, -3.49995f, 0.0f,    1e-5f, 0.0f,     1.95f,
                                        -2.0f, 2.0f,  -1.99999f, 0.6f, 0.6f,     -0.8f,   1.4f,  1.4f,     1.40002f};
    std::vector<float> in;
    for (int offset = 0; offset < 4; ++offset) {
        in.insert(in.end(), static_cast<std::size_t>(offset), 0.5f * static_cast<float>(offset) - 0.7f);
        in.insert(in.end(), branchy.begin(), branchy.end());
    }
    for (int n = 0; n < 200; ++n) {
        in.push_back(2.7f * std::sin(0.13f * static_cast<float>(n)));
    }
    in.push_back(std::numeric_limits<float>::quiet_NaN());
    in.push_back(1.2f);
    static const auto rows = clipperRows();
    for (std::size_t spanLength : {1u, 4u, 5u, 7u, 64u}) {
        CurveStageAD2<9> stage(CurveStageSettings{}, rows.data(), -2.0, 2.0, 1, 64);
        PlainAD2 plain(rows.data());
        std::vector<float> out(in.size());
        bool wide = true;
        for (std::size_t at = 0; at < in.size(); at += spanLength, wide = !wide) {
            const std::size_t end = std::min(in.size(), at + spanLength);
            if (wide || spanLength == 64u) {
                stage.processSpanWide(in.data() + at, in.data() + end, out.data() + at);
            } else {
                stage.processSpan(in.data() + at, in.data() + end, out.data() + at);
            }
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            const float x = in[i] == in[i] ? in[i] : 0.0f;
            ASSERT_EQ(bitsOf(out[i]), bitsOf(plain.step(x))) << "span " << spanLength << ", sample " << i;
        }
    }

    const CurveStageSettings settings(0.5f, 0.0f, 0.001f, 1.0f, 88200.0f, 0.5f, 0.5f);
    CurveStageAD2<9> span(settings, rows.data(), -2.0, 2.0, 1, 64), sample(settings, rows.data(), -2.0, 2.0, 1, 64);
    std::vector<float> out(in.size());
    for (std::size_t at = 0; at < in.size(); at += 61) {
        const std::size_t end = std::min(in.size(), at + 61);
        span.processSpanBiasedWide(in.data() + at, in.data() + end, out.data() + at);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(bitsOf(out[i]), bitsOf(sample.processSampleBiased(in[i]))) << i;
    }
    EXPECT_EQ(span.settings().bias, sample.settings().bias);

#if DSP4_AVX2_VARIANTS
    if (dsp4HasAvx2()) {
        CubicSplineAD2<9, double> second(rows.data(), -2.0, 2.0);
        const std::vector<double> xs(in.begin(), in.end() - 2);
        const int count = static_cast<int>(xs.size()) - 1;
        std::vector<double> f2(xs.size(), 0.0);
        const int wide = second.calcSpanFour(xs.data(), f2.data(), count);
        EXPECT_EQ(wide, count / 4 * 4);
        for (std::size_t i = 0; i < static_cast<std::size_t>(wide); ++i) {
            ASSERT_EQ(f2[i], second.calc(xs[i])) << i;
        }
    }
#endif
}

TEST(CurveStageAD2, NaNInputIsTakenAsZeroAndNothingAllocates) {
    CurveStageAD2<9> stage = clipperStage(64);
    std::vector<float> block(64, 0.25f);
    block[10] = std::numeric_limits<float>::quiet_NaN();
    AllocationCounter allocations;
    stage.process(block.data(), block.data() + block.size(), block.data());
    stage.processSpan(block.data(), block.data() + block.size(), block.data());
    EXPECT_EQ(allocations.count(), 0u);
    for (float y : block) {
        ASSERT_TRUE(std::isfinite(y));
    }
}

} // namespace
