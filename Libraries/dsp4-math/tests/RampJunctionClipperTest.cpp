/*
 * Checks five small signal-processing pieces: rounding up to a power of two, a bounded random
 * ramp, a soft clipper, a junction solver and a set of damped delays. Where an independent answer
 * exists, the results are held to it within a tolerance: std::tanh, std::exp, std::log, or a
 * bisection in double. Where two forms must agree, they are compared by bit pattern instead,
 * through bitsOf. The rest pins down limits, such as clamped arguments, saturated outputs and
 * indices out of range. Each test builds its own objects, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "BitPattern.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp4-math/DampedDelaySet.h"
#include "dsp4-math/NextPowerOfTwo.h"
#include "dsp4-math/OmegaJunction.h"
#include "dsp4-math/RandomRamp.h"
#include "dsp4-math/SoftClipper.h"

namespace {

constexpr float kFs = 44100.0f;

TEST(NextPowerOfTwo, RoundsUpFromOne) {
    // Anything at or below 1 gives 1, and an exact power stays put: 512 gives 512 while 300 goes
    // up to it. Powers of two are exact in float, so plain equality is fair.
    const std::pair<float, float> cases[] = {{-5.0f, 1.0f},    {0.0f, 1.0f},     {1.0f, 1.0f},        {1.5f, 2.0f},
                                             {300.0f, 512.0f}, {512.0f, 512.0f}, {30000.0f, 32768.0f}};
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(nextPowerOfTwo(x), expected) << x;
    }
}

TEST(RandomRamp, StaysInRangeAndNeverMovesFasterThanTheSlopeLimit) {
    struct Case {
        int baseLength;
        float spread;
        float slopeLimit;
        float min;
        float max;
    };
    const Case cases[] = {{1000, 0.5f, 0.01f, -1.0f, 1.0f},
                          {100, 1.0f, 0.0005f, 0.2f, 0.9f}, // mostly slope-limited
                          {16, 0.0f, 1.0f, 3.0f, 5.0f},
                          {5000, 2.0f, 0.001f, -10.0f, -2.0f}};
    for (const Case& c : cases) {
        RandomRamp ramp(kFs, c.baseLength, c.spread, c.slopeLimit, c.min, c.max);
        // The slope limit is a fraction of the range per sample: 0.01 over -1 to 1 allows 0.02.
        // The factor 1.0001 leaves room for float rounding. In the second case the limit is
        // 0.00035 a sample, so crossing the range of 0.7 takes at least 2000 samples, far more
        // than the base length of 100.
        const float maxStep = (c.max - c.min) * c.slopeLimit * 1.0001f;
        float previous = ramp.process();
        float lo = previous;
        float hi = previous;
        for (int n = 0; n < 200000; ++n) {
            const float y = ramp.process();
            ASSERT_GE(y, c.min) << "base " << c.baseLength << " sample " << n;
            ASSERT_LE(y, c.max) << "base " << c.baseLength << " sample " << n;
            // The first segment may start clamped at a bound it ramps away from.
            if (n > 100000) {
                ASSERT_LE(std::fabs(y - previous), maxStep) << "base " << c.baseLength << " sample " << n;
            }
            previous = y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        // A ramp stuck at one value would pass the bounds and slope checks, so it must also cover
        // over 30% of its range.
        EXPECT_GT(hi - lo, 0.3f * (c.max - c.min)) << "base " << c.baseLength;
    }
}

TEST(RandomRamp, SegmentTimeSetsTheBaseLengthWithinItsLimits) {
    RandomRamp ramp(kFs, 1000, 0.0f, 1.0f, 0.0f, 1.0f);
    // 0.001 s is 44.1 samples and 0.0333 s 1468.53: the nearest whole, neither cut nor raised.
    const std::pair<float, int> cases[] = {{0.5f, 22050},    {0.0f, 16},   {-1.0f, 16},      {10.0f, 100000},
                                           {0.01f, 441},     {0.001f, 44}, {0.0333f, 1469}};
    for (const auto& [sec, length] : cases) {
        ramp.setSegmentTime(sec);
        EXPECT_EQ(ramp.getBaseLength(), length) << sec;
        // The time reads back as requested even when the length was limited, so -1 s stays -1
        // beside 16 samples.
        EXPECT_EQ(ramp.getSegmentTime(), sec);
    }
}

TEST(SoftClipper, LinearBelowTheKneeAndNeverAboveOne) {
    SoftClipper clipper;
    clipper.setClampedCoefficient(0.999f);
    for (float x : {-0.999f, -0.5f, 0.0f, 0.3f, 0.999f}) {
        EXPECT_EQ(clipper.process(x), x);
    }
    // Past the knee at 0.999 only 0.001 of headroom is left, so every output must land between
    // 0.999 and 1 in magnitude, even for 1e6 driven by 1e4.
    for (float drive : {1.0f, 10.0f, 1e4f}) {
        clipper.setDrive(drive);
        for (float x : {1.0f, 2.0f, 100.0f, 1e6f, -3.0f}) {
            const float y = clipper.process(x);
            ASSERT_TRUE(std::isfinite(y)) << drive << " " << x;
            ASSERT_LE(std::fabs(y), 1.0f) << drive << " " << x;
            ASSERT_GE(std::fabs(y), 0.999f) << drive << " " << x;
        }
    }

    // Knee 0: the rational tanh of the driven input.
    SoftClipper tanhLike;
    // A negative coefficient is clamped to 0, which leaves no linear part.
    tanhLike.setClampedCoefficient(-0.5f);
    EXPECT_EQ(tanhLike.getKnee(), 0.0f);
    tanhLike.setDrive(2.0f);
    for (float x = -3.0f; x <= 3.0f; x += 0.125f) {
        const float y = tanhLike.process(x);
        ASSERT_NEAR(y, std::tanh(2.0f * x), 2e-3f) << x;
        ASSERT_LE(std::fabs(y), 1.0f);
    }

    // The knee of 1 it is built with leaves no headroom: a hard clip at ±1.
    SoftClipper hard;
    std::vector<float> in = {-2.0f, -1.0f, -0.25f, 0.0f, 0.5f, 1.0f, 7.0f};
    std::vector<float> out(in.size());
    hard.processBlock(in.data(), out.data(), static_cast<int>(in.size()));
    EXPECT_EQ(out, (std::vector<float>{-1.0f, -1.0f, -0.25f, 0.0f, 0.5f, 1.0f, 1.0f}));
}

// The junction equation solved directly: y = w·nVt - b where w + ln w = u, by bisection in
// double.
double referenceJunction(double x, double r, double rb, double is, double ceiling, double n, double vt) {
    x = std::min(x, ceiling);
    const double nVt = n * vt;
    // With the values used below, r·is is 0.001, so b runs from about 0.001 far below the ceiling
    // to 0.002 at it. At x = 1, u is about 22.88, w about 19.89 and the result about 0.77.
    const double b = r * is * (1.0 / rb + std::exp((x - ceiling) / nVt));
    const double u = (b + x) / nVt + std::log(r * is / nVt * (1.0 / rb + 1.0));
    double lo = 0.0;
    // w + ln w rises steadily, and at this upper end it already exceeds u: it is 1 when u is
    // negative, and at least u + 1 otherwise. The root therefore lies inside the bracket.
    double hi = std::max(1.0, u + 1.0);
    // For very negative u the root is close to e^u, about 2e-24 at x = -2, so many halvings are
    // needed to resolve it from a bracket of width 1.
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (mid + std::log(mid) < u ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi) * nVt - b;
}

TEST(OmegaJunction, MatchesTheExactSolutionAndClampsItsInput) {
    const float r = 10000.0f;
    const float rb = 1.0f;
    const float is = 1e-7f;
    const float ceiling = 1.0f;
    const float n = 1.5f;
    const float vt = 0.02585f;
    OmegaJunction junction(r, rb, is, ceiling, kFs, n, vt);
    for (float x = -2.0f; x <= 1.0f; x += 0.0625f) {
        const double expected = referenceJunction(x, r, rb, is, ceiling, n, vt);
        EXPECT_NEAR(junction.process(x), expected, 2e-3 * std::max(1.0, std::fabs(expected))) << "x " << x;
    }
    EXPECT_EQ(junction.process(5.0f), junction.process(ceiling));
}

TEST(OmegaJunction, FastExpAndLogFollowTheLibraryFunctions) {
    // The ratio is tested, not the difference, because the values span some seventy decades.
    for (float v = -80.0f; v <= 80.0f; v += 0.37f) {
        // The cubic of 2^f is good to about 6e-4.
        ASSERT_NEAR(fastExpJunction(v) / std::exp(v), 1.0f, 1e-3f) << v;
    }
    EXPECT_EQ(fastExpJunction(-100.0f), 0.0f);
    for (float u = 8.0f; u < 1e6f; u *= 1.37f) {
        // The cubic of the mantissa is good to about 4e-3.
        ASSERT_NEAR(fastLnJunction(u), std::log(u), 5e-3f) << u;
    }
}

// The exponential as first written: the cubic of the fraction scaled by ldexp.
float ldexpJunctionExp(float v) {
    const float z = 1.442695f * v;
    if (z < -126.0f) {
        return 0.0f;
    }
    // Flooring keeps f in 0 to 1 for negative z too. For v = 1, z is 1.442695, i is 1 and the
    // cubic gives 1.3583, which doubles to 2.7166 against e = 2.7183.
    const float i = std::floor(z);
    const float f = z - i;
    const float mantissa = ((0.07944154f * f + 0.22741129f) * f + 0.6931472f) * f + 1.0f;
    // At 128 a mantissa of 1 or more already overflows to infinity, so the cap changes no finite
    // result. It also keeps the cast defined for huge values and for NaN, which fails the
    // comparison and takes 128.
    return std::ldexp(mantissa, static_cast<int>(i < 128.0f ? i : 128.0f));
}

TEST(OmegaJunction, FastExpScalesItsCubicBitForBitAsLdexpDoes) {
    // Every float of both signs from 2^-20 up to 2^8 in steps of 97 patterns: the zero and
    // underflow edge near -87.3, every exponent, the overflow near 88.7 and beyond it.
    std::vector<float> values;
    // Stepping the bit pattern as an integer samples every exponent equally densely, about 86000
    // values each.
    for (std::uint32_t bits = 0x35800000u; bits < 0x43800000u; bits += 97u) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        values.push_back(-v);
    }
    const float edges[] = {0.0f,
                           -0.0f,
                           -126.0f / 1.442695f,
                           -87.33654f,
                           88.0f,
                           88.72284f,
                           88.8f,
                           1e30f,
                           -1e30f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    values.insert(values.end(), std::begin(edges), std::end(edges));
    for (const float v : values) {
        // Comparing bits lets NaN match itself and tells the two zeros apart, which float equality
        // would not.
        ASSERT_EQ(bitsOf(fastExpJunction(v)), bitsOf(ldexpJunctionExp(v))) << v;
    }
}

TEST(OmegaJunction, BlockFormGivesTheBitsOfTheSampleForm) {
    // Inputs from far below to beyond the ceiling: the zero estimate, the cubic, the large-u form
    // and the clamp all run.
    OmegaJunction junction(10000.0f, 1.0f, 1e-7f, 1.0f, kFs, 1.5f, 0.02585f);
    std::vector<float> in;
    for (float x = -40.0f; x <= 3.0f; x += 0.01171875f) {
        in.push_back(x);
    }
    in.push_back(std::numeric_limits<float>::quiet_NaN());
    std::vector<float> out(in.size());
    // One junction serves both forms, so they agree only if the output depends on the current
    // input alone. The 3671 inputs are no multiple of 4 or 8, so a loop working in such groups
    // would also meet a remainder.
    junction.processBlock(in.data(), out.data(), static_cast<int>(in.size()));
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(bitsOf(out[i]), bitsOf(junction.process(in[i]))) << in[i];
    }
}

TEST(DampedDelaySet, StoresTapsAndConvertsCutoffs) {
    const DampedDelaySet::Tap taps[] = {{10.0f, 5000.0f, 0.5f},
                                        {22.7f, 2000.0f, -0.3f},
                                        {1.0f, 12000.0f, 1.0f},
                                        {0.0f, 100.0f, 0.1f},
                                        {33.0f, 8000.0f, 0.7f},
                                        {33.3f, 3000.0f, 0.2f}};
    DampedDelaySet set(taps, 6, kFs);
    EXPECT_EQ(set.getCount(), 6);
    // Six taps are padded to eight, and the states and values are sized by the padded count.
    EXPECT_EQ(set.getPaddedCount(), 8);
    EXPECT_EQ(set.getStates().size(), 8u);
    EXPECT_EQ(set.getValues(), std::vector<float>(8, 1.0f));
    // int(ms x 0.001 x fs): 22.7 ms is 1001.07 samples, 33 ms 1455.3 and 33.3 ms 1468.53, all cut.
    const int expectedSamples[] = {441, 1001, 44, 0, 1455, 1468};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(set.getDelaySamples(i), expectedSamples[i]) << i;
        EXPECT_NEAR(set.getCutoff(i), taps[i].cutoffHz, 1e-3f * taps[i].cutoffHz) << i;
        EXPECT_FLOAT_EQ(set.getCoefficient(i), 1.0f - std::exp(-6.2831855f * taps[i].cutoffHz / kFs)) << i;
        EXPECT_EQ(set.getGain(i), taps[i].gain) << i;
    }
    // A tap with zero delay has no line, so callers must check the pointer before using it.
    EXPECT_EQ(set.getLine(3), nullptr);

    set.getLine(1)[500] = 0.25f;
    set.getStates()[1] = 0.5f;
    set.setGain(1, 0.9f);
    set.setCoefficient(2, 0.125f);
    set.setCutoff(0, 1000.0f);
    EXPECT_EQ(set.getGain(1), 0.9f);
    EXPECT_EQ(set.getCoefficient(2), 0.125f);
    EXPECT_NEAR(set.getCutoff(0), 1000.0f, 0.5f);
    set.clear();
    EXPECT_EQ(set.getLine(1)[500], 0.0f);
    EXPECT_EQ(set.getStates()[1], 0.0f);

    // Indices outside the set are ignored.
    for (int i : {-1, 6, 8, 1000}) {
        set.setGain(i, 3.0f);
        set.setCutoff(i, 3.0f);
        set.setCoefficient(i, 3.0f);
        EXPECT_EQ(set.getGain(i), 0.0f);
        EXPECT_EQ(set.getCutoff(i), 0.0f);
        EXPECT_EQ(set.getCoefficient(i), 0.0f);
        EXPECT_EQ(set.getLine(i), nullptr);
    }
    const DampedDelaySet::Tap negative[] = {{-5.0f, 100.0f, 1.0f}};
    EXPECT_EQ(DampedDelaySet(negative, 1, kFs).getDelaySamples(0), 0);
}

} // namespace
