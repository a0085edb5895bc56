#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "DspMeasure.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/RandomUniform.h"

namespace {

constexpr float kFs = 48000.0f;
constexpr double kTwoPi = 6.283185307179586;

// Coefficients (cubic, quadratic, linear, constant) in absolute x of the cubic Hermite segment
// through (x0, f(x0)) and (x1, f(x1)) with the slopes of f at both ends.
template <typename F, typename D> std::array<double, 4> hermiteSegment(F f, D df, double x0, double x1) {
    const double h = x1 - x0;
    const double y0 = f(x0), y1 = f(x1), m0 = df(x0) * h, m1 = df(x1) * h;
    // In t = (x - x0)/h: p(t) = c3 t^3 + c2 t^2 + c1 t + c0.
    const double c0 = y0;
    const double c1 = m0;
    const double c2 = -3 * y0 - 2 * m0 + 3 * y1 - m1;
    const double c3 = 2 * y0 + m0 - 2 * y1 + m1;
    // Expand in x: t = (x - x0)/h.
    const double a = c3 / (h * h * h);
    const double b = c2 / (h * h) - 3 * a * x0;
    const double c = c1 / h - 2 * c2 * x0 / (h * h) + 3 * c3 * x0 * x0 / (h * h * h);
    const double d = c0 - c1 * x0 / h + c2 * x0 * x0 / (h * h) - c3 * x0 * x0 * x0 / (h * h * h);
    return {a, b, c, d};
}

// A control position just past row k, so that row k dominates the blend.
float rowPosition(int k) {
    return (static_cast<float>(k) + 0.0001f) / 3.9999f;
}

double tanhSlope(double x) {
    return 1.0 - std::tanh(x) * std::tanh(x);
}

// Output/input of a block at DC and at a sine, after settling: the output's peak over the second half
// of a second of DC, or over the last quarter of a second of a unit sine.
double blockGain(OneDli& block, double freqHz) {
    const int count = static_cast<int>(kFs);
    if (freqHz != 0.0) {
        constexpr int kSize = 480;
        const auto run = [&](float* b) {
            for (int i = 0; i < kSize; ++i) {
                b[i] = block.process(b[i]);
            }
        };
        return dspmeasure::sinePeakGain(run, kSize, kFs, freqHz, count / kSize);
    }
    double peak = 0.0;
    for (int n = 0; n < count; ++n) {
        const float y = block.process(1.0f);
        if (n > count / 2) {
            peak = std::max(peak, static_cast<double>(std::fabs(y)));
        }
    }
    return peak;
}

} // namespace

// Rows: low, mid, high gain, lower corner, upper corner.
const OneDli::Row kUnityRows[5] = {
    {1, 1, 1, 100, 1000}, {1, 1, 1, 200, 2000}, {1, 1, 1, 300, 3000}, {1, 1, 1, 400, 4000}, {1, 1, 1, 500, 5000}};
const OneDli::Row kFlatGainRows[5] = {
    {2, 2, 2, 100, 1000}, {1, 1, 1, 200, 2000}, {1, 1, 1, 300, 3000}, {1, 1, 1, 400, 4000}, {3, 3, 3, 500, 5000}};
const OneDli::Row kBandRows[5] = {
    {1, 0, 0, 200, 2000}, {0, 1, 0, 200, 2000}, {0, 0, 1, 200, 2000}, {0, 0, 0, 200, 2000}, {0, 0, 0, 200, 2000}};

TEST(OneDli, UnityGainsPassTheInputAtEveryPosition) {
    OneDli block(kUnityRows, 64, kFs);
    RandomUniform random(-1.0f, 1.0f);
    for (float ctrl : {0.0f, 0.3f, 0.5f, 0.77f, 1.0f}) {
        block.calc(ctrl, kFs);
        for (int n = 0; n < 1000; ++n) {
            const float x = random.next();
            ASSERT_NEAR(block.process(x), x, 1e-6f) << "ctrl " << ctrl << " sample " << n;
        }
    }
}

TEST(OneDli, ControlBlendsNeighbouringRowsAndClampsOutsideItsRange) {
    struct Case {
        float ctrl;
        double gain; // every band has the same gain, so the block is a plain gain
    };
    const Case cases[] = {
        {0.0f, 2.0},
        {-0.5f, 2.0},
        {std::numeric_limits<float>::quiet_NaN(), 2.0},
        {0.125f, 1.5},
        {0.5f, 1.0},
        {1.0f, 0.0001 * 1 + 0.9999 * 3},
        {1.5f, 0.0001 * 1 + 0.9999 * 3},
    };
    for (const auto& c : cases) {
        OneDli block(kFlatGainRows, 64, kFs);
        block.calc(c.ctrl, kFs);
        block.snapGains();
        EXPECT_NEAR(blockGain(block, 0.0), c.gain, 1e-4) << "ctrl " << c.ctrl;
        EXPECT_NEAR(blockGain(block, 3000.0), c.gain, 1e-4) << "ctrl " << c.ctrl;
    }
}

TEST(OneDli, SplitsIntoLowMidAndHighBands) {
    struct Case {
        const char* band;
        float ctrl; // selects exactly one row
        double dcGain;
        double gainAt20Hz;
        double gainAt15kHz;
    };
    const Case cases[] = {
        {"low", rowPosition(0), 1.0, 0.99, 0.02},
        {"mid", rowPosition(1), 0.0, 0.1, 0.15},
        {"high", rowPosition(2), 0.0, 0.02, 0.8}, // a digital one-pole still leaks a little near Nyquist
    };
    for (const auto& c : cases) {
        OneDli block(kBandRows, 64, kFs);
        block.calc(c.ctrl, kFs);
        block.snapGains();
        EXPECT_NEAR(blockGain(block, 0.0), c.dcGain, 1e-3) << c.band;
        if (c.gainAt20Hz > 0.5) {
            EXPECT_GT(blockGain(block, 20.0), c.gainAt20Hz) << c.band;
        } else {
            EXPECT_LT(blockGain(block, 20.0), c.gainAt20Hz) << c.band;
        }
        if (c.gainAt15kHz > 0.5) {
            EXPECT_GT(blockGain(block, 15000.0), c.gainAt15kHz) << c.band;
        } else {
            EXPECT_LT(blockGain(block, 15000.0), c.gainAt15kHz) << c.band;
        }
    }
    // The mid band peaks between the corners.
    OneDli mid(kBandRows, 64, kFs);
    mid.calc(rowPosition(1), kFs);
    mid.snapGains();
    EXPECT_GT(blockGain(mid, 630.0), 0.6);
}

TEST(OneDli, GainsGlideWithA10HzOnePoleUnlessSnapped) {
    OneDli block(kFlatGainRows, 64, kFs); // mid position: gain 1
    EXPECT_NEAR(blockGain(block, 0.0), 1.0, 1e-4);
    block.calc(0.0f, kFs); // target gain 2
    EXPECT_NEAR(block.processUnsmoothed(1.0f), 1.0f, 1e-4f) << "the unsmoothed form keeps the current gains";

    const int tau = static_cast<int>(std::lround(kFs / (kTwoPi * 10.0)));
    float y = 0.0f;
    for (int n = 0; n < tau; ++n) {
        y = block.process(1.0f);
    }
    EXPECT_NEAR(y, 1.0 + (1.0 - std::exp(-1.0)), 0.01);
    block.snapGains();
    EXPECT_NEAR(block.process(1.0f), 2.0f, 1e-4f);
    EXPECT_NEAR(block.getBlockSmoothing(), 1.0 - std::exp(-kTwoPi * 10.0 * 64 / kFs), 1e-6);

    // reset clears the splitters only: a step then rises again through the low band.
    OneDli bands(kBandRows, 64, kFs);
    bands.calc(0.0f, kFs);
    bands.snapGains();
    blockGain(bands, 0.0);
    bands.reset();
    EXPECT_LT(bands.process(1.0f), 0.1f);
}

TEST(OneDli, StepMatchesTheBlockFormWhileTheGainsGlide) {
    // Half a block through Step (gains gliding to a new target), its state handed back, the rest
    // through processBlock, against processBlock over the whole.
    OneDli whole(kBandRows, 64, kFs);
    OneDli stepped(kBandRows, 64, kFs);
    for (OneDli* d : {&whole, &stepped}) {
        d->calc(0.2f, kFs);
    }
    RandomUniform random(-1.0f, 1.0f);
    std::vector<float> x(512);
    for (float& v : x) {
        v = random.next();
    }
    std::vector<float> expected(x.size());
    whole.processBlock(x.data(), x.data() + x.size(), expected.data());
    std::vector<float> got(x.size());
    OneDli::Step step(stepped);
    for (std::size_t i = 0; i < 256; ++i) {
        got[i] = step(x[i]);
    }
    step.store(stepped);
    stepped.processBlock(x.data() + 256, x.data() + x.size(), got.data() + 256);
    EXPECT_EQ(got, expected);
}

class PiecewiseCubicTest : public ::testing::Test {
protected:
    // Hermite segments of tanh over [-2, 2], breakpoints every 0.5 from -1.5 to 1.5, and two end
    // rows that continue the curve as straight lines (slope 1 and 2, to tell them apart).
    void SetUp() override {
        const double knots[9] = {-2, -1.5, -1, -0.5, 0, 0.5, 1, 1.5, 2};
        for (int s = 0; s < 8; ++s) {
            const auto r = hermiteSegment([](double x) { return std::tanh(x); }, tanhSlope, knots[s], knots[s + 1]);
            for (int k = 0; k < 4; ++k) {
                rows[s][k] = static_cast<float>(r[static_cast<std::size_t>(k)]);
            }
        }
        const float ends[2][4] = {{0, 0, 1, 0}, {0, 0, 2, 0}};
        for (int k = 0; k < 4; ++k) {
            rows[8][k] = ends[0][k];
            rows[9][k] = ends[1][k];
        }
        for (int b = 0; b < 7; ++b) {
            breakpoints[b] = static_cast<float>(knots[b + 1]);
        }
    }

    PiecewiseCubic::Row rows[10] = {};
    float breakpoints[7] = {};
};

TEST_F(PiecewiseCubicTest, PassesThroughItsKnotsAndFollowsTheCurveBetween) {
    const PiecewiseCubic curve(rows, breakpoints, 1.0f, 2.0f);
    for (float x = -2.0f; x <= 2.0f; x += 0.5f) {
        EXPECT_NEAR(curve.calc(x), std::tanh(x), 2e-6) << "knot " << x;
    }
    for (float x = -1.99f; x < 2.0f; x += 0.01f) {
        EXPECT_NEAR(curve.calc(x), std::tanh(x), 2e-3) << "x " << x;
    }
    const PiecewiseCubic scaled(rows, breakpoints, 0.5f, -2.0f, 2.0f);
    EXPECT_NEAR(scaled.calc(1.0f), 0.5 * std::tanh(1.0), 2e-6);

    std::vector<float> in = {-3.0f, -0.7f, 0.0f, 0.3f, 5.0f};
    std::vector<float> out(in.size());
    curve.processBlock(in.data(), out.data(), static_cast<int>(in.size()));
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(out[i], curve.calc(in[i]));
    }
}

TEST_F(PiecewiseCubicTest, InputsOutsideTheRangeClampOrUseTheEndRows) {
    const PiecewiseCubic clamped(rows, breakpoints, 1.0f, -2.0f, 2.0f);
    const PiecewiseCubic withEnds(PiecewiseCubic::kWithEndRows, rows, breakpoints, 1.0f, 2.0f);
    EXPECT_EQ(clamped.calc(3.0f), clamped.calc(2.0f));
    EXPECT_EQ(clamped.calc(-7.0f), clamped.calc(-2.0f));
    EXPECT_FLOAT_EQ(withEnds.calcWithEnds(3.0f), 6.0f);
    EXPECT_FLOAT_EQ(withEnds.calcWithEnds(-3.0f), -3.0f);
    EXPECT_EQ(withEnds.calcWithEnds(0.7f), withEnds.calc(0.7f));
    // The output scale multiplies the end rows as it does the segments, in the sample form and in the
    // block form: at 0.5, 3 on the upper row (2x) gives 3 and -3 on the lower row (x) gives -1.5.
    const PiecewiseCubic halved(PiecewiseCubic::kWithEndRows, rows, breakpoints, 0.5f, 2.0f);
    const float in[3] = {3.0f, -3.0f, 0.7f};
    float block[3];
    halved.processBlockWithEnds(in, in + 3, block);
    EXPECT_EQ(halved.calcWithEnds(3.0f), 3.0f);
    EXPECT_EQ(halved.calcWithEnds(-3.0f), -1.5f);
    EXPECT_EQ(block[0], 3.0f);
    EXPECT_EQ(block[1], -1.5f);
    EXPECT_EQ(block[2], 0.5f * withEnds.calcWithEnds(0.7f));
    // Without end rows in its table the curve clamps rather than reading past it.
    EXPECT_EQ(clamped.calcWithEnds(3.0f), clamped.calc(2.0f));
}

TEST(PiecewiseCubic, ValueOnABreakpointBelongsToTheLowerSegment) {
    // Row s is the constant s: the output names the segment.
    PiecewiseCubic::Row rows[10] = {};
    for (int s = 0; s < 10; ++s) {
        rows[s][3] = static_cast<float>(s);
    }
    const float breakpoints[7] = {-3, -2, -1, 0, 1, 2, 3};
    const PiecewiseCubic curve(rows, breakpoints, 1.0f, 4.0f);
    for (int b = 0; b < 7; ++b) {
        const float bp = breakpoints[b];
        EXPECT_EQ(curve.calc(bp), static_cast<float>(b)) << "on breakpoint " << b;
        EXPECT_EQ(curve.calc(std::nextafter(bp, 10.0f)), static_cast<float>(b + 1)) << "above breakpoint " << b;
    }

    const PiecewiseCubic second(rows, breakpoints, 2.0f, 4.0f);
    const PiecewiseCubicPair pair(&curve, &second);
    float a = 0.0f;
    float b = 0.0f;
    pair.calc(2.5f, a, b);
    EXPECT_EQ(a, 6.0f);
    EXPECT_EQ(b, 12.0f);
}

TEST(CubicSpline, FindsTheRowOfEveryInput) {
    // Row r is the constant r.
    static double rows[257][4] = {};
    for (int r = 0; r < 257; ++r) {
        rows[r][3] = r;
    }
    CubicSpline<256, double> spline(rows, 1.0, -0.31, 0.31);
    struct Case {
        double x;
        double row;
    };
    const Case cases[] = {{-0.31, 0}, {0.0, 127}, {0.31, 254}, {0.3100001, 256}, {-0.32, 255}, {1e9, 256}};
    for (const auto& c : cases) {
        EXPECT_EQ(spline.calc(c.x), c.row) << "x " << c.x;
    }
    // Inside the range the row follows the uniform grid.
    for (int r = 0; r < 255; ++r) {
        const double x = -0.31 + 0.62 * (r + 0.5) / 255.0;
        ASSERT_EQ(spline.calc(x), r) << "x " << x;
    }
    EXPECT_TRUE(std::isnan(spline.calc(std::numeric_limits<double>::quiet_NaN())));
}

TEST(CubicSpline, PassesThroughItsKnotsAndSaturatesBeyondThem) {
    constexpr int kN = 33;
    static float rows[kN + 1][4] = {};
    const double lo = -6.0, hi = 6.0, step = (hi - lo) / (kN - 1);
    for (int s = 0; s < kN - 1; ++s) {
        const auto r =
            hermiteSegment([](double x) { return std::tanh(x); }, tanhSlope, lo + s * step, lo + (s + 1) * step);
        for (int k = 0; k < 4; ++k) {
            rows[s][k] = static_cast<float>(r[static_cast<std::size_t>(k)]);
        }
    }
    rows[kN - 1][3] = -1.0f; // below lo
    rows[kN][3] = 1.0f;      // above hi
    CubicSpline<kN, float> spline(rows, 1.0f, -6.0f, 6.0f);
    ICubicSpline<float>& curve = spline;

    for (int k = 0; k < kN; ++k) {
        const float x = static_cast<float>(lo + k * step);
        EXPECT_NEAR(curve.calc(x), std::tanh(x), 2e-5) << "knot " << k;
    }
    for (float x = -5.9f; x < 6.0f; x += 0.05f) {
        EXPECT_NEAR(curve.calc(x), std::tanh(x), 2e-3) << "x " << x;
    }
    EXPECT_EQ(curve.calc(-100.0f), -1.0f);
    EXPECT_EQ(curve.calc(100.0f), 1.0f);

    CubicSpline<kN, float> doubled(rows, 2.0f, -6.0f, 6.0f);
    EXPECT_FLOAT_EQ(doubled.calc(0.5f), 2.0f * spline.calc(0.5f));

    // Block form, in place, one block or two halves.
    std::vector<float> whole(512);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        whole[i] = -8.0f + 16.0f * static_cast<float>(i) / 511.0f;
    }
    std::vector<float> halves = whole;
    const std::vector<float> input = whole;
    curve.processBlock(whole.data(), whole.data(), 512);
    curve.processBlock(halves.data(), halves.data(), 256);
    curve.processBlock(halves.data() + 256, halves.data() + 256, 256);
    EXPECT_EQ(whole, halves);
    for (std::size_t i = 0; i < input.size(); ++i) {
        ASSERT_EQ(whole[i], spline.calc(input[i]));
    }
}
