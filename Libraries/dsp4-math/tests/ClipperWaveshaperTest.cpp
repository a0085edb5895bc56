#include <gtest/gtest.h>

#include "BitPattern.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp4-math/BlockClipper.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/PolyShaper.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A silicon diode pair behind 2.2 kΩ and 10 nF, run at 4 x 44.1 kHz.
struct Components {
    float r = 2200.0f;
    float c = 10e-9f;
    float is = 2.52e-9f;
    float n = 1.752f;
    float fs = 176400.0f;
    float vt = 0.02585f;
};

DiodeClipper makeClipper(const Components& k = {}) {
    return DiodeClipper(k.r, k.c, k.is, k.n, k.fs, k.vt);
}

// The same trapezoidal discretisation solved exactly (bisection in double):
//   y = k2·p - σ·k3·(exp(σ·y/(n·Vt)) - 1),  p = x/RC - s,  s' = -4fs·y - s.
class ReferenceClipper {
public:
    explicit ReferenceClipper(const Components& k) : k_(k) {}

    double process(double x) {
        const double rc = double(k_.r) * k_.c;
        const double d = 2.0 * k_.fs * rc + 1.0;
        const double k2 = rc / d;
        const double k3 = double(k_.r) * k_.is / d;
        const double nVt = double(k_.n) * k_.vt;
        const double p = x / rc - s_;
        const double sigma = p > 0 ? 1.0 : (p < 0 ? -1.0 : 0.0);
        const auto g = [&](double y) { return y - k2 * p + sigma * k3 * std::expm1(sigma * y / nVt); };
        double lo = std::min(0.0, k2 * p);
        double hi = std::max(0.0, k2 * p);
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (g(mid) < 0.0 ? lo : hi) = mid;
        }
        const double y = 0.5 * (lo + hi);
        s_ = -4.0 * k_.fs * y - s_;
        return y;
    }

private:
    Components k_;
    double s_ = 0.0;
};

TEST(DiodeClipper, SignIsZeroAtZeroAndNaN) {
    EXPECT_EQ(sign(2.0f), 1);
    EXPECT_EQ(sign(-1e-30f), -1);
    EXPECT_EQ(sign(0.0f), 0);
    EXPECT_EQ(sign(-0.0f), 0);
    EXPECT_EQ(sign(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(DiodeClipper, SilenceStaysSilentAndOddInputsGiveOddOutputs) {
    DiodeClipper quiet = makeClipper();
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(quiet.process(0.0f), 0.0f);
    }

    DiodeClipper positive = makeClipper();
    DiodeClipper negative = makeClipper();
    for (int i = 0; i < 2000; ++i) {
        const float x = static_cast<float>(4.0 * std::sin(2.0 * kPi * 330.0 * i / 176400.0) + 0.5);
        ASSERT_EQ(negative.process(-x), -positive.process(x)) << i;
    }
}

TEST(DiodeClipper, TracksTheExactSolutionAndClipsNearTheDiodeVoltage) {
    // The omega estimate with one (simplified) Newton step and the polynomial exp and log are
    // good to a fraction of a percent, which sets the error against the exact solution.
    const struct {
        float amplitude;
        double maxErrorV;
    } cases[] = {{0.05f, 2e-4}, {0.5f, 1e-3}, {2.0f, 3e-3}, {10.0f, 3e-3}};
    for (const auto& c : cases) {
        const Components k;
        DiodeClipper clipper = makeClipper(k);
        ReferenceClipper reference(k);
        double worstError = 0.0;
        double peak = 0.0;
        for (int i = 0; i < 4000; ++i) {
            const double x = c.amplitude * std::sin(2.0 * kPi * 220.0 * i / k.fs);
            const double y = clipper.process(static_cast<float>(x));
            const double expected = reference.process(x);
            worstError = std::max(worstError, std::fabs(y - expected));
            peak = std::max(peak, std::fabs(y));
        }
        EXPECT_LT(worstError, c.maxErrorV) << c.amplitude;
        // Small signals pass the low-pass almost unchanged; large ones stop near 0.6-0.8 V.
        if (c.amplitude <= 0.05f) {
            EXPECT_NEAR(peak, c.amplitude, 0.01 * c.amplitude);
        } else {
            EXPECT_LT(peak, 0.85) << c.amplitude;
        }
    }
}

TEST(DiodeClipper, ApproximationsStayCloseToTheFunctionsTheyReplace) {
    // a = -5 takes the w = 0 branch, so the Newton step returns the fast exp(-5).
    EXPECT_EQ(DiodeClipper::wrightOmegaEstimate(-5.0f), 0.0f);
    EXPECT_EQ(DiodeClipper::fastExp(-100.0f), 0.0f);
    EXPECT_TRUE(std::isnan(DiodeClipper::fastExp(std::nanf("")))); // never converted to an int
    for (float x : {-20.0f, -5.0f, -3.0f, -1.0f, -0.25f, 0.0f, 0.3f, 1.0f, 2.0f, 5.0f}) {
        EXPECT_NEAR(DiodeClipper::fastExp(x), std::exp(x), 1e-3 * std::exp(x)) << x;
    }
    for (float a : {8.0f, 9.5f, 20.0f, 123.0f, 1e4f}) {
        EXPECT_NEAR(DiodeClipper::fastLog(a), std::log(a), 3e-3) << a;
    }
    // The estimate is coarse; one Newton step brings it within 1 % of ω + ln ω = a (2e-3
    // absolute near the lower end of the cubic, where ω is small).
    for (float a : {-5.0f, -3.0f, -1.0f, 0.0f, 1.0f, 3.0f, 7.9f, 8.0f, 15.0f, 40.0f}) {
        const float w = DiodeClipper::wrightOmegaEstimate(a);
        const float e = DiodeClipper::fastExp(a - w);
        const float refined = w - (w - e) / (w + 1.0f);
        double exact = a > 1.0 ? a - std::log(a) : std::exp(a);
        for (int i = 0; i < 50; ++i) {
            exact -= (exact + std::log(exact) - a) / (1.0 + 1.0 / exact);
        }
        EXPECT_NEAR(refined, exact, std::max(0.01 * exact, 2e-3)) << a;
    }
}

// The exponential and ω as one straight line of selects: the clamp, the whole part and both
// final choices taken for every argument, as the branching forms must reproduce bit for bit.
float selectFormExp(float x) {
    const float t = x * 1.442695f;
    const float clamped = t >= -127.0f ? t : -127.0f;
    const int i = static_cast<int>(clamped) - (clamped < 0.0f ? 1 : 0);
    const float f = clamped - static_cast<float>(i);
    float powerOfTwo;
    const std::uint32_t bits = static_cast<std::uint32_t>(i + 127) << 23;
    std::memcpy(&powerOfTwo, &bits, sizeof powerOfTwo);
    const float y = (((0.07944154f * f + 0.22741129f) * f + 0.6931472f) * f + 1.0f) * powerOfTwo;
    return t < -126.0f ? 0.0f : (t == t ? y : t);
}

float selectFormOmega(float a) {
    const float w = DiodeClipper::wrightOmegaEstimate(a);
    const float newton = w - (w - selectFormExp(a - w)) / (w + 1.0f);
    return a < diode_clipper::kOmegaZeroBelow ? selectFormExp(a) : newton;
}

// x one ulp step at a time from near target / 1.442695 until x·1.442695 is target exactly (the
// arguments whose whole part the exponential takes one lower), or NaN if none is near.
float argumentOfWhole(float target) {
    float x = target / 1.442695f;
    for (int step = 0; step < 64; ++step) {
        for (const float candidate : {std::nextafter(x, 1e9f), std::nextafter(x, -1e9f), x}) {
            if (candidate * 1.442695f == target) {
                return candidate;
            }
        }
        x = std::nextafter(x, target * 1.442695f < target ? -1e9f : 1e9f);
    }
    return std::numeric_limits<float>::quiet_NaN();
}

std::vector<float> nearby(float x, int ulps) {
    std::vector<float> v{x};
    float up = x;
    float down = x;
    for (int i = 0; i < ulps; ++i) {
        up = std::nextafter(up, 1e30f);
        down = std::nextafter(down, -1e30f);
        v.push_back(up);
        v.push_back(down);
    }
    return v;
}

TEST(DiodeClipper, BranchingExpAndOmegaGiveTheBitsOfTheSelectForm) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Large positive arguments are left out: from t = 128 the power of two wraps, and from 2^31
    // the two whole-part forms part ways (the clipper's arguments stay far below both).
    std::vector<float> exps{0.0f, -0.0f, 1e-40f, -1e-40f, -inf, nan, -nan, 60.0f, -1000.0f, -1e30f};
    int wholes = 0;
    for (int k = -130; k <= 12; ++k) {
        const float x = argumentOfWhole(static_cast<float>(k));
        wholes += x == x ? 1 : 0;
        exps.push_back(x);
    }
    EXPECT_GT(wholes, 100); // most whole arguments, the negative ones above all, are reached
    // Around t = -127 (the clamp) and t = -126 (the underflow to 0).
    for (const float t : {-127.0f, -126.0f, -125.5f}) {
        for (const float x : nearby(t / 1.442695f, 3)) {
            exps.push_back(x);
        }
    }
    for (int i = -4000; i <= 4000; ++i) {
        exps.push_back(static_cast<float>(i) * 0.02371f);
    }
    for (const float x : exps) {
        const std::uint32_t expected = bitsOf(selectFormExp(x));
        ASSERT_EQ(bitsOf(diode_clipper::expOf<false>(x)), expected) << x;
        ASSERT_EQ(bitsOf(diode_clipper::expOf<true>(x)), expected) << x;
    }

    // ω around both ends of the cubic, far out on either side, and the specials.
    std::vector<float> omegas{0.0f, -0.0f, inf, -inf, nan, -nan, 1e30f, -1e30f, 1e-40f};
    for (const float edge : {diode_clipper::kOmegaZeroBelow, 8.0f}) {
        for (const float a : nearby(edge, 4)) {
            omegas.push_back(a);
        }
    }
    for (int i = -2000; i <= 2000; ++i) {
        omegas.push_back(static_cast<float>(i) * 0.01337f);
    }
    for (const float a : omegas) {
        const std::uint32_t expected = bitsOf(selectFormOmega(a));
        ASSERT_EQ(bitsOf(diode_clipper::omegaRefined<false>(a)), expected) << a;
        ASSERT_EQ(bitsOf(diode_clipper::omegaRefined<true>(a)), expected) << a;
    }
}

TEST(DiodeClipper, BothStepFormsGiveTheBitsOfTheSelectForm) {
    // The sign as selects of σ·k3, σ·k4 and ω·σ, the step's arithmetic otherwise the same, against
    // the branching step in both whole-part forms (the process call takes only the one this
    // processor runs): noise from quiet to far into clipping, signed zeros, and the specials.
    const Components k;
    const double rc = double(k.r) * k.c;
    const double d = 2.0 * k.fs * rc + 1.0;
    const double nVt = double(k.n) * k.vt;
    const diode_clipper::StepCoefficients c{static_cast<float>(1.0 / rc),
                                            static_cast<float>(rc / d),
                                            static_cast<float>(double(k.r) * k.is / d),
                                            static_cast<float>(1.0 / nVt),
                                            static_cast<float>(std::log(double(k.r) * k.is / (nVt * d))),
                                            k.n * k.vt,
                                            -4.0f * k.fs};
    const auto selectStep = [&c](float x, float& state) {
        const float p = x * c.k1 - state;
        const bool positive = p > 0.0f;
        const bool negative = p < 0.0f;
        const float q = (positive ? c.k3 : (negative ? -c.k3 : 0.0f)) + p * c.k2;
        const float a = (positive ? c.k4 : (negative ? -c.k4 : 0.0f)) * q + c.k5;
        const float omega = selectFormOmega(a);
        const float y = q - (positive ? omega : (negative ? -omega : omega * 0.0f)) * c.nVt;
        state = y * c.minusFourFs - state;
        return y;
    };
    std::vector<float> x(8000);
    unsigned seed = 3;
    for (std::size_t i = 0; i < x.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float level = i < 2000 ? 0.02f : (i < 4000 ? 0.6f : 30.0f);
        x[i] = level * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
    // Zeros from the zero state (p is +0 and -0 there), then, at the end (they leave the state
    // non-finite), the specials.
    x[0] = 0.0f;
    x[1] = -0.0f;
    x[2] = 0.0f;
    const float inf = std::numeric_limits<float>::infinity();
    const float specials[] = {1e-40f, -1e-40f, 1e30f, -1e30f, 0.0f, inf, 0.0f, -inf};
    std::copy(std::begin(specials), std::end(specials), x.end() - 12);
    x.back() = std::numeric_limits<float>::quiet_NaN();
    float reference = 0.0f;
    float plain = 0.0f;
    float rounding = 0.0f;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const std::uint32_t expected = bitsOf(selectStep(x[i], reference));
        ASSERT_EQ(bitsOf(diode_clipper::stepBody<false>(x[i], plain, c)), expected) << i;
        ASSERT_EQ(bitsOf(diode_clipper::stepBody<true>(x[i], rounding, c)), expected) << i;
        ASSERT_EQ(bitsOf(plain), bitsOf(reference)) << i;
        ASSERT_EQ(bitsOf(rounding), bitsOf(reference)) << i;
    }
}

TEST(DiodeClipper, BlockAndPerSampleFormsGiveTheSameBits) {
    // Noise from quiet to far into clipping, with silence between, through both forms (the
    // block form in place).
    std::vector<float> x(6000);
    unsigned s = 9;
    for (std::size_t i = 0; i < x.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        const float level = i < 2000 ? 0.05f : (i < 3000 ? 0.0f : (i < 4500 ? 5.0f : 60.0f));
        x[i] = level * (static_cast<float>(s >> 8) / 8388608.0f - 1.0f);
    }
    DiodeClipper perSample = makeClipper({2200.0f, 10e-9f, 2.52e-9f, 1.752f, 8.0f * 44100.0f, 0.02585f});
    DiodeClipper block = perSample;
    std::vector<float> y = x;
    block.processBlock(y.data(), y.data(), static_cast<int>(y.size()));
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float expected = perSample.process(x[i]);
        ASSERT_EQ(std::memcmp(&expected, &y[i], sizeof expected), 0)
            << "sample " << i << ": " << expected << " vs " << y[i];
    }
}

TEST(DiodeClipper, AStageRunInTheSamePassGivesTheBitsOfTwoPasses) {
    // A stage with its own recursion (a one-pole lag and a gain) in front of the clipper: fused
    // into the clipper's pass over pieces of several lengths (state carried between them), and
    // run over the whole block before processBlock.
    std::vector<float> x(3000);
    unsigned s = 5;
    for (std::size_t i = 0; i < x.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        const float level = i < 1000 ? 0.05f : (i < 1500 ? 0.0f : 40.0f);
        x[i] = level * (static_cast<float>(s >> 8) / 8388608.0f - 1.0f);
    }
    const auto stage = [](float& lag) {
        return [&lag](float v) {
            lag = lag + (v - lag) * 0.3f;
            return 3.0f * lag;
        };
    };
    DiodeClipper twoPasses = makeClipper({2200.0f, 10e-9f, 2.52e-9f, 1.752f, 5.0f * 44100.0f, 0.02585f});
    DiodeClipper fused = twoPasses;
    float lagTwoPasses = 0.0f;
    auto front = stage(lagTwoPasses);
    std::vector<float> expected(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        expected[i] = front(x[i]);
    }
    twoPasses.processBlock(expected.data(), expected.data(), static_cast<int>(expected.size()));

    // The stage as a lambda (stepped through the reference) and as a copy-assignable struct (stepped
    // on a copy inside the pass, handed back after each piece).
    struct LagStage {
        float lag = 0.0f;
        float operator()(float v) {
            lag = lag + (v - lag) * 0.3f;
            return 3.0f * lag;
        }
    };
    float lagFused = 0.0f;
    auto fusedFront = stage(lagFused);
    LagStage copiedFront;
    DiodeClipper copied = fused;
    std::vector<float> y = x;
    std::vector<float> z = x;
    const int pieces[] = {1, 7, 64, 3, 925};
    int at = 0;
    for (int i = 0; at < static_cast<int>(y.size()); i = (i + 1) % 5) {
        const int n = std::min(pieces[i], static_cast<int>(y.size()) - at);
        fused.processBlockAfter(y.data() + at, y.data() + at, n, fusedFront);
        copied.processBlockAfter(z.data() + at, z.data() + at, n, copiedFront);
        at += n;
    }
    ASSERT_EQ(std::memcmp(expected.data(), y.data(), y.size() * sizeof(float)), 0);
    ASSERT_EQ(std::memcmp(expected.data(), z.data(), z.size() * sizeof(float)), 0);
    EXPECT_EQ(lagFused, lagTwoPasses);
    EXPECT_EQ(copiedFront.lag, lagTwoPasses);
}

TEST(PolyShaper, RationalCurveIsOddAndMatchesDirectEvaluation) {
    const float order2[] = {-0.7319f, 2.5867f, 0.0f, -0.8542f, 2.6923f, 0.01228f};
    const PolyShaper shaper(2, order2);
    EXPECT_EQ(shaper.process(0.0f), 0.0f);
    for (float x : {0.01f, 0.3f, 1.0f, 2.0f}) {
        const float y = shaper.process(x);
        EXPECT_EQ(shaper.process(-x), -y) << x;
        const double p = (-0.7319 * x + 2.5867) * x;
        const double q = (-0.8542 * x + 2.6923) * x + 0.01228;
        EXPECT_NEAR(y, p / q, 1e-5) << x;
    }

    // Order 6: seven coefficients per polynomial run through the unrolled loop and its rest.
    const float order6[] = {0.01f,  -0.02f, 0.03f,  0.1f,  -0.5f, 1.0f, 0.0f,
                            0.001f, 0.002f, -0.01f, 0.05f, 0.2f,  0.3f, 1.0f};
    const PolyShaper six(6, order6);
    std::vector<float> in;
    for (float x = -1.5f; x <= 1.5f; x += 0.125f) {
        in.push_back(x);
    }
    std::vector<float> out(in.size());
    six.processBlock(in.data(), out.data(), static_cast<int>(in.size()));
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double u = std::fabs(in[i]);
        double p = 0.0;
        double q = 0.0;
        for (int k = 0; k <= 6; ++k) {
            p += order6[k] * std::pow(u, 6 - k);
            q += order6[7 + k] * std::pow(u, 6 - k);
        }
        EXPECT_NEAR(out[i], (in[i] < 0 ? -1.0 : 1.0) * p / q, 1e-5) << in[i];
    }
}

TEST(BlockClipper, ClipsBothWaysAndLatchesTheFlagUntilTaken) {
    BlockClipper clipper(512, 1.0f);
    std::vector<float> block(512, 0.25f);
    clipper.processBlock(block.data());
    EXPECT_FALSE(clipper.getFlag());

    block[10] = 1.5f;
    block[20] = -3.0f;
    block[30] = 1.0f;
    block[40] = std::numeric_limits<float>::quiet_NaN();
    clipper.processBlock(block.data());
    EXPECT_EQ(block[10], 1.0f);
    EXPECT_EQ(block[20], -1.0f);
    EXPECT_EQ(block[30], 1.0f);
    EXPECT_TRUE(std::isnan(block[40]));
    EXPECT_EQ(block[0], 0.25f);
    EXPECT_TRUE(clipper.getFlag());
    EXPECT_TRUE(clipper.getFlag());
    EXPECT_TRUE(clipper.takeFlag());
    EXPECT_FALSE(clipper.takeFlag());

    std::vector<float> left(512, 0.0f);
    std::vector<float> right(512, 0.0f);
    right[511] = -2.0f;
    clipper.processStereo(left.data(), right.data());
    EXPECT_EQ(right[511], -1.0f);
    EXPECT_TRUE(clipper.takeFlag());
}

} // namespace
