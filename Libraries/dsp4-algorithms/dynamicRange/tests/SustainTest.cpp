#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

#include "dynamicRange/Sustain/Sustain.h"
#include "tables/SustainTables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// The gain after a few seconds of a DC level (the slow follower released or the fast one
// attacked onto it).
float settledGain(float sensitivityKnob, float levelDb) {
    Sustain sustain(kBlock, kRate, 1.0f);
    sustain.setSensitivity(sensitivityKnob, true);
    sustain.setOutput(1.0f, true);
    std::vector<float> in(kBlock, std::pow(10.0f, levelDb / 20.0f)), out(kBlock);
    for (int b = 0; b < 44100 * 20 / kBlock; ++b) {
        sustain.process(in.data(), out.data());
    }
    return sustain.getGain();
}

// Sensitivity 0 reads the first curve at the measured points; every curve gives about 0.47 at
// 0 dBFS; more sensitivity lifts quiet signals, never past the last curve.
TEST(Sustain, TheStaticGainFollowsTheMeasuredCurves) {
    struct Case {
        float knob;
        float levelDb;
        float expected;
        float tolerance;
    };
    const Case cases[] = {
        {0.0f, -60.0f, 3.443f, 0.01f},  {0.0f, -40.0f, 3.432f, 0.01f},   {0.0f, -20.0f, 2.622f, 0.01f},
        {0.0f, -10.0f, 1.216f, 0.01f},  {0.0f, 0.0f, 0.469f, 0.005f},    {0.5f, 0.0f, 0.475f, 0.01f},
        {0.999f, 0.0f, 0.477f, 0.005f}, {0.999f, -60.0f, 64.983f, 5.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(settledGain(c.knob, c.levelDb), c.expected, c.tolerance) << c.knob << " at " << c.levelDb << " dB";
    }
    EXPECT_EQ(settledGain(1.0f, -30.0f), settledGain(0.999f, -30.0f)); // limited to 0.999
    EXPECT_EQ(settledGain(-0.5f, -30.0f), settledGain(0.0f, -30.0f));  // and to 0
    EXPECT_GT(settledGain(0.9f, -40.0f), settledGain(0.3f, -40.0f));
}

// The sensitivity knob reads "t45r"; the value over the step 1/6 is the curve position, whose whole
// part picks a curve and whose rest blends it with the next: a steady level settles at that blend of
// the two curves at the level.
TEST(Sustain, TheSensitivityBlendsTwoNeighbouringCurves) {
    const StandardTaper t45r("t45r");
    const Sustain curves(kBlock, kRate, 1.0f);
    for (const float knob : {0.3f, 0.5f, 0.8f}) {
        for (const float levelDb : {-40.0f, -25.0f}) {
            const float position = t45r.calc(knob) / (1.0f / 6.0f);
            const auto index = static_cast<std::size_t>(position);
            const float fraction = position - static_cast<float>(index);
            const float lo = curves.getCurves()[index].calc(levelDb);
            const float hi = curves.getCurves()[index + 1].calc(levelDb);
            const float expected = (1.0f - fraction) * lo + fraction * hi;
            EXPECT_NEAR(settledGain(knob, levelDb), expected, 2e-4f * expected) << knob << " at " << levelDb << " dB";
        }
    }
}

// Every curve meets the measured gains to their three decimals, at both range ends too (a level
// below -76.99 dB reads the curve there).
TEST(Sustain, EachCurveMeetsItsMeasuredGains) {
    const float levels[9] = {-76.99f, -60.0f, -50.0f, -40.0f, -30.0f, -20.0f, -10.0f, 0.0f, 9.03f};
    const float gains[7][9] = {
        {0.191f, 3.443f, 3.441f, 3.432f, 3.377f, 2.622f, 1.216f, 0.469f, 0.191f},
        {0.192f, 8.541f, 8.516f, 8.338f, 6.519f, 3.219f, 1.282f, 0.473f, 0.192f},
        {0.192f, 18.776f, 18.352f, 14.933f, 7.996f, 3.398f, 1.292f, 0.475f, 0.192f},
        {0.192f, 29.641f, 27.402f, 17.951f, 8.336f, 3.434f, 1.298f, 0.475f, 0.192f},
        {0.192f, 40.603f, 34.104f, 19.416f, 8.496f, 3.462f, 1.303f, 0.477f, 0.192f},
        {0.192f, 60.859f, 42.054f, 20.490f, 8.605f, 3.473f, 1.304f, 0.477f, 0.193f},
        {0.192f, 64.983f, 43.209f, 20.648f, 8.637f, 3.487f, 1.306f, 0.477f, 0.193f},
    };
    const Sustain sustain(kBlock, kRate, 1.0f);
    ASSERT_EQ(sustain.getCurves().size(), 7u);
    for (int c = 0; c < 7; ++c) {
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(sustain.getCurves()[c].calc(levels[i]), gains[c][i], 0.0005f)
                << "curve " << c << " at " << levels[i] << " dB";
        }
    }
}

TEST(Sustain, SilenceReadsTheLowEndOfTheCurveAndTheOutputKnobScales) {
    EXPECT_NEAR(settledGain(0.5f, -200.0f), 0.192f, 0.002f);

    Sustain sustain(kBlock, kRate, 1.0f);
    sustain.setOutput(1.5f, true); // limited to 1: the "t25" taper of 1
    std::vector<float> in(kBlock, 1.0f), out(kBlock);
    sustain.process(in.data(), out.data());
    EXPECT_EQ(out.back(), sustain.getGain() * 1.0f);
    sustain.setOutput(0.0f, true);
    sustain.process(in.data(), out.data());
    EXPECT_NEAR(out.back(), 0.0f, 1e-6f);
    sustain.setOutput(0.5f, true);
    sustain.setOutput(-0.5f, true); // limited to 0
    sustain.process(in.data(), out.data());
    EXPECT_EQ(out.back(), 0.0f);
}

// The output level glides in block steps with a 0.1 s time constant: each block moves it
// 1 - exp(-N / (0.1 fs)) of the way to its target (0.0144 for 64 samples at 44.1 kHz), from the
// "t25" taper of the knob it left. The sensitivity's smoother is built the same way.
TEST(Sustain, TheOutputLevelGlidesWithATenthOfASecondTimeConstant) {
    const StandardTaper t25("t25");
    // From the full knob down to 0 (sensitivity 0.5) and to a quarter (sensitivity 0).
    for (const auto& [sensitivity, knob] : {std::pair{0.5f, 0.0f}, std::pair{0.0f, 0.25f}}) {
        SCOPED_TRACE(knob);
        Sustain sustain(kBlock, kRate, 1.0f);
        sustain.setSensitivity(sensitivity, true);
        const float full = t25.calc(1.0f);
        sustain.setOutput(1.0f, true);
        std::vector<float> in(kBlock, 0.25f), out(kBlock);
        sustain.process(in.data(), out.data());
        EXPECT_EQ(out.back(), sustain.getGain() * 0.25f * full);
        sustain.setOutput(knob, false);
        const double target = t25.calc(knob);
        const double step = 1.0 - std::exp(-static_cast<double>(kBlock) / (0.1 * kRate));
        double level = full;
        for (int b = 0; b < 40; ++b) {
            sustain.process(in.data(), out.data());
            level += (target - level) * step;
            EXPECT_NEAR(out.back() / (sustain.getGain() * 0.25f), level, 5e-6) << b;
        }
    }
}

// The seven curves' breakpoints (dB) and curve 0's eight rows (a, b, c, d), as the curves are given;
// curve 0 read at a level inside each row's span is that row's cubic, and below -76.9897 dB and above
// 9.0309 dB it holds its ends.
TEST(Sustain, TheCurvesHoldTheirBreakpointsAndCurveZeroItsRows) {
    const float breakpoints[7][7] = {
        {-60, -40, -30, -25, -15, -8, 0}, {-70, -50, -40, -35, -22, -12, 0}, {-60, -50, -44, -35, -25, -12, 0},
        {-60, -50, -44, -35, -25, -12, 0}, {-60, -53, -44, -35, -25, -12, 0}, {-60, -53, -44, -35, -25, -12, 0},
        {-63, -53, -44, -35, -25, -12, 0},
    };
    const double rows[8][4] = {
        {-0.00035767487, -0.081724249, -5.9440217, -136.24847}, {-8.5725027e-09, -2.8430546e-05, -0.0033190825, 3.3446531},
        {-4.3980394e-06, -0.00093221635, -0.054552503, 2.4604478}, {0.00032323666, 0.022405246, 0.46108159, 5.7718906},
        {0.00086830207, 0.048398897, 0.73876649, 4.9846282},       {0.00059555244, 0.02337552, 0.17217119, 1.1954286},
        {7.9438563e-05, 0.0037623756, -0.042545274, 0.46868783},   {9.445953e-05, 0.00045777671, -0.042545274, 0.46868783},
    };
    for (int c = 0; c < 7; ++c) {
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(tables::kSustainBreakpoints[c][k], breakpoints[c][k]) << "curve " << c << ", breakpoint " << k;
        }
    }
    for (int r = 0; r < 8; ++r) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(tables::kSustainRows[0][r][k], static_cast<float>(rows[r][k])) << "row " << r << ", entry " << k;
        }
    }
    const Sustain sustain(kBlock, kRate, 1.0f);
    const PiecewiseCubic& curve = sustain.getCurves()[0];
    const float inside[8] = {-70.0f, -50.0f, -35.0f, -27.0f, -20.0f, -10.0f, -4.0f, 5.0f};
    for (int r = 0; r < 8; ++r) {
        const float l = inside[r];
        const float* row = tables::kSustainRows[0][r];
        EXPECT_EQ(curve.calc(l), ((row[0] * l + row[1]) * l + row[2]) * l + row[3]) << "row " << r;
    }
    // Every curve's range is -76.9897..9.0309 dB to its last digit: half a unit of it past either end
    // the curve already holds its end value, half a unit inside it still moves (curve 1 alone is flat
    // to a float's last bit over that 0.0001 dB at the low end; the other six hold it there).
    for (int c = 0; c < 7; ++c) {
        const PiecewiseCubic& each = sustain.getCurves()[c];
        EXPECT_EQ(each.calc(-76.98975f), each.calc(-200.0f)) << "curve " << c;
        if (c != 1) {
            EXPECT_NE(each.calc(-76.98965f), each.calc(-200.0f)) << "curve " << c;
        }
        EXPECT_EQ(each.calc(9.03095f), each.calc(40.0f)) << "curve " << c;
        EXPECT_NE(each.calc(9.03085f), each.calc(40.0f)) << "curve " << c;
    }
}

// The level in dB (held within -120..20) is followed at 238.68 Hz and 0.45 Hz from -120, both set
// to the larger: at sensitivity 0 each sample's gain is curve 0 at that envelope.
// The level is taken of the input times the input scale, and the output divided by it again.
// As built, before any setter or block, the gain reads 1 and the samples read curve 0 alone (curve
// place 0, no blend with curve 1).
TEST(Sustain, TheLevelFollowersRunAt238Point68And0Point45Hz) {
    for (const float inputScale : {1.0f, 2.5f}) {
    Sustain sustain(1, kRate, inputScale);
    Sustain asBuilt(kBlock, kRate, inputScale);
    EXPECT_EQ(asBuilt.getGain(), 1.0f);
    sustain.setSensitivity(0.0f, true);
    sustain.setOutput(1.0f, true);
    OnePoleLpf fast(238.68f, kRate), slow(0.45f, kRate);
    fast.setState(-120.0f);
    slow.setState(-120.0f);
    const PiecewiseCubic& curve = sustain.getCurves()[0];
    for (int i = 0; i < 30000; ++i) {
        const float x = i < 10000 ? 0.5f * std::sin(0.05f * static_cast<float>(i)) : (i < 20000 ? 20.0f : 0.0f);
        const float level = std::max(-120.0f, std::min(20.0f * std::log10(std::fabs(x * inputScale)), 20.0f));
        const float envelope = std::max(fast.process(level), slow.process(level));
        fast.setState(envelope);
        slow.setState(envelope);
        float out = 0.0f;
        sustain.process(&x, &out);
        ASSERT_EQ(sustain.getGain(), curve.calc(envelope)) << inputScale << ", " << i;
        ASSERT_EQ(asBuilt.processSample(x), curve.calc(envelope) * x * (1.0f / inputScale)) << inputScale << ", " << i;
        ASSERT_EQ(out, sustain.getGain() * x * (1.0f / inputScale) * StandardTaper("t25").calc(1.0f))
            << inputScale << ", " << i;
    }
    }
}

// A block, bit for bit, while both knobs glide: the sensitivity and output smoothers (0.1 s at the
// block rate) each step once, the position sensitivity / (1/6) picks the curve pair and fraction
// for the whole block, and each sample is its level followed fast and slow, the blend of the two
// curves at the envelope, times the sample over the input scale and then the output level. The
// sensitivity sweeps across the curve pairs and the input rises through the curves' range.
TEST(Sustain, TheBlockIsItsStepsWhileBothKnobsGlide) {
    const float inputScale = 2.0f;
    Sustain sustain(kBlock, kRate, inputScale);
    sustain.setSensitivity(0.05f, true);
    sustain.setOutput(0.3f, true);
    sustain.setSensitivity(0.95f, false);
    sustain.setOutput(0.9f, false);
    const StandardTaper t45r("t45r"), t25("t25");
    SmoothedValue sensitivity(t45r.calc(0.05f), TimeConstantSec{0.1f}, kRate / kBlock);
    SmoothedValue output(t25.calc(0.3f), TimeConstantSec{0.1f}, kRate / kBlock);
    sensitivity.setTarget(t45r.calc(0.95f), false);
    output.setTarget(t25.calc(0.9f), false);
    OnePoleLpf fast(238.68f, kRate), slow(0.45f, kRate);
    fast.setState(-120.0f);
    slow.setState(-120.0f);
    const std::vector<PiecewiseCubic>& curves = sustain.getCurves();
    std::vector<float> in(kBlock), out(kBlock);
    int n = 0;
    for (int b = 0; b < 300; ++b) {
        for (float& x : in) {
            x = (0.001f + 0.3f * static_cast<float>(n) / 19200.0f) * std::sin(0.031f * static_cast<float>(n));
            ++n;
        }
        sustain.process(in.data(), out.data());
        const float position = sensitivity.process() / (1.0f / 6.0f);
        const float level = output.process();
        const float whole = std::floor(position);
        const auto index = static_cast<std::size_t>(whole);
        const float fraction = position - whole;
        for (int i = 0; i < kBlock; ++i) {
            const float x = in[static_cast<std::size_t>(i)];
            const float db = std::max(-120.0f, std::min(20.0f * std::log10(std::fabs(x * inputScale)), 20.0f));
            const float envelope = std::max(fast.process(db), slow.process(db));
            fast.setState(envelope);
            slow.setState(envelope);
            const float gain = (1.0f - fraction) * curves[index].calc(envelope) + fraction * curves[index + 1].calc(envelope);
            ASSERT_EQ(out[static_cast<std::size_t>(i)], gain * x * (1.0f / inputScale) * level) << "block " << b << ", sample " << i;
        }
    }
    EXPECT_GE(static_cast<int>(std::floor(sensitivity.process() / (1.0f / 6.0f))), 4); // the glide crossed curve pairs
}

// The sensitivity glides like the output: a 0.1 s smoother stepped once a block moves the curve
// position, so on a steady -40 dB level each block's gain is the blend of the two curves at the
// smoothed "t45r" value of the knob.
TEST(Sustain, TheSensitivityGlidesWithATenthOfASecond) {
    Sustain sustain(kBlock, kRate, 1.0f);
    sustain.setSensitivity(0.0f, true);
    sustain.setOutput(1.0f, true);
    const float levelDb = -40.0f;
    std::vector<float> in(kBlock, std::pow(10.0f, levelDb / 20.0f)), out(kBlock);
    for (int b = 0; b < 44100 * 20 / kBlock; ++b) {
        sustain.process(in.data(), out.data());
    }
    const StandardTaper t45r("t45r");
    SmoothedValue reference(t45r.calc(0.0f), TimeConstantSec{0.1f}, kRate / kBlock);
    sustain.setSensitivity(0.8f, false);
    reference.setTarget(t45r.calc(0.8f), false);
    for (int b = 0; b < 40; ++b) {
        sustain.process(in.data(), out.data());
        const float position = reference.process() / (1.0f / 6.0f);
        const auto index = static_cast<std::size_t>(position);
        const float fraction = position - static_cast<float>(index);
        const float expected = (1.0f - fraction) * sustain.getCurves()[index].calc(levelDb) +
                               fraction * sustain.getCurves()[index + 1].calc(levelDb);
        EXPECT_NEAR(sustain.getGain(), expected, 2e-4f * expected) << "block " << b;
    }
}

// The sensitivity knob stops at 0.999 (the curve position just under 6), not before: past it, 1 and
// 3 play as 0.999, bit for bit; 0.998 is still taken as it is. One block of a -50 dB level from the
// built followers, where curves 5 and 6 lie well apart.
TEST(Sustain, TheSensitivityKnobStopsAt0Point999) {
    const StandardTaper t45r("t45r");
    const float x = std::pow(10.0f, -50.0f / 20.0f);
    for (const auto& [knob, heldKnob] : {std::pair{0.999f, 0.999f}, std::pair{1.0f, 0.999f}, std::pair{3.0f, 0.999f},
                                         std::pair{0.998f, 0.998f}}) {
        Sustain sustain(kBlock, kRate, 1.0f);
        sustain.setSensitivity(knob, true);
        sustain.setOutput(1.0f, true);
        std::vector<float> in(kBlock, x), out(kBlock);
        sustain.process(in.data(), out.data());
        OnePoleLpf fast(238.68f, kRate), slow(0.45f, kRate);
        fast.setState(-120.0f);
        slow.setState(-120.0f);
        float envelope = 0.0f;
        for (int i = 0; i < kBlock; ++i) {
            const float level = 20.0f * std::log10(x);
            envelope = std::max(fast.process(level), slow.process(level));
            fast.setState(envelope);
            slow.setState(envelope);
        }
        const float position = t45r.calc(heldKnob) / (1.0f / 6.0f);
        const float whole = std::floor(position);
        const float fraction = position - whole;
        ASSERT_EQ(whole, 5.0f) << knob;
        const auto index = static_cast<std::size_t>(whole);
        EXPECT_EQ(sustain.getGain(), (1.0f - fraction) * sustain.getCurves()[index].calc(envelope) +
                                         fraction * sustain.getCurves()[index + 1].calc(envelope))
            << knob;
    }
}

// A NaN sensitivity or output knob leaves that setting where it was, jumping or gliding: the
// sustainer plays bit for bit as its twin that never saw the NaN (let into a smoother, it would
// leave the curve position or the output level not a number for good).
TEST(Sustain, ANaNKnobLeavesTheSettingAsItWas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto play = [&](void (Sustain::*set)(float, bool), bool immediate) {
        Sustain sustain(kBlock, kRate, 1.0f);
        sustain.setSensitivity(0.6f, true);
        sustain.setOutput(0.7f, true);
        if (set != nullptr) {
            (sustain.*set)(nan, immediate);
        }
        std::vector<float> all;
        for (int b = 0; b < 20; ++b) {
            std::vector<float> in(kBlock), out(kBlock);
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = 0.05f * std::sin(0.07f * static_cast<float>(b * kBlock + i));
            }
            sustain.process(in.data(), out.data());
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    const std::vector<float> twin = play(nullptr, true);
    for (const auto& [name, set] : {std::pair{"sensitivity", &Sustain::setSensitivity},
                                    std::pair{"output", &Sustain::setOutput}}) {
        for (const bool immediate : {true, false}) {
            EXPECT_EQ(play(set, immediate), twin) << name << (immediate ? " at once" : " gliding");
        }
    }
}

// reset sets both level followers to 0 dB and lands both glides on their targets: the next block
// reads the curves at the "t45r" position of the new sensitivity and is at the "t25" taper of the
// new output knob, and its envelope leaves 0 dB on the slow follower.
TEST(Sustain, ResetStartsTheFollowersAtZeroDbAndEndsTheGlides) {
    Sustain sustain(kBlock, kRate, 1.0f);
    sustain.setSensitivity(0.0f, true);
    sustain.setOutput(1.0f, true);
    const float x = std::pow(10.0f, -40.0f / 20.0f);
    std::vector<float> in(kBlock, x), out(kBlock);
    sustain.process(in.data(), out.data());
    sustain.setOutput(0.25f, false);
    sustain.setSensitivity(0.8f, false);
    sustain.reset();
    sustain.process(in.data(), out.data());
    OnePoleLpf fast(238.68f, kRate), slow(0.45f, kRate);
    float envelope = 0.0f;
    for (int i = 0; i < kBlock; ++i) {
        const float level = 20.0f * std::log10(x);
        envelope = std::max(fast.process(level), slow.process(level));
        fast.setState(envelope);
        slow.setState(envelope);
    }
    const float position = StandardTaper("t45r").calc(0.8f) / (1.0f / 6.0f);
    const auto index = static_cast<std::size_t>(position);
    const float fraction = position - static_cast<float>(index);
    EXPECT_EQ(sustain.getGain(), (1.0f - fraction) * sustain.getCurves()[index].calc(envelope) +
                                     fraction * sustain.getCurves()[index + 1].calc(envelope));
    // The output level is read back out of the output by a quotient, which rounds apart from the product.
    EXPECT_NEAR(out.back() / (sustain.getGain() * x), StandardTaper("t25").calc(0.25f), 1e-6f);
}

// Below 0 dB the slow follower holds the envelope after a reset and hides where the fast one
// starts; above 0 dB the fast one leads. A running sustainer, reset and fed +12 dB, plays sample by
// sample as both followers rising from 0 dB, at the curve blend its last block set.
TEST(Sustain, ResetStartsTheFastFollowerAtZeroDbToo) {
    Sustain sustain(kBlock, kRate, 1.0f);
    sustain.setSensitivity(0.4f, true);
    sustain.setOutput(1.0f, true);
    std::vector<float> quiet(kBlock, std::pow(10.0f, -50.0f / 20.0f)), out(kBlock);
    for (int b = 0; b < 8; ++b) {
        sustain.process(quiet.data(), out.data());
    }
    sustain.reset();
    const float position = StandardTaper("t45r").calc(0.4f) / (1.0f / 6.0f);
    const auto index = static_cast<std::size_t>(position);
    const float fraction = position - static_cast<float>(index);
    const float x = std::pow(10.0f, 12.0f / 20.0f);
    const float level = 20.0f * std::log10(x);
    OnePoleLpf fast(238.68f, kRate), slow(0.45f, kRate);
    fast.setState(0.0f);
    slow.setState(0.0f);
    for (int i = 0; i < 16; ++i) {
        const float envelope = std::max(fast.process(level), slow.process(level));
        fast.setState(envelope);
        slow.setState(envelope);
        sustain.processSample(x);
        ASSERT_EQ(sustain.getGain(), (1.0f - fraction) * sustain.getCurves()[index].calc(envelope) +
                                         fraction * sustain.getCurves()[index + 1].calc(envelope))
            << "sample " << i << ", envelope " << envelope;
    }
    EXPECT_GT(fast.process(level), 1.0f); // the envelope has risen well clear of the slow follower
}

} // namespace
