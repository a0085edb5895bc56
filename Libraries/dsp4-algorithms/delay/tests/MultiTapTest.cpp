#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"

#include "delay/MultiTap/BoilerPlateMultiTap.h"
#include "delay/MultiTap/MultiTap.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

namespace {

using delaytest::sum;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

BoilerPlateMultiTap echoesOnly(float timeSec, int mode, float feedback) {
    BoilerPlateMultiTap delay(kBlock, kRate);
    delay.setDelayTime(timeSec, true);
    delay.setLevel(0.0f, true);
    delay.setDryLevel(-std::numeric_limits<float>::infinity(), true);
    delay.setFeedback(feedback, true);
    delay.setBrite(15000.0f, true);
    delay.setMode(mode);
    return delay;
}

// The three taps sit at t, 2t and 3t, each 0.99 of the input, and the mode picks which sound;
// a mode outside 0..3 keeps the taps as they were.
// The mode takes its value alone, as the unit's handler passes it: a flag parameter coming back fails
// to build here.
static_assert(std::is_same_v<decltype(&BoilerPlateMultiTap::setMode), void (BoilerPlateMultiTap::*)(int)>,
              "BoilerPlateMultiTap::setMode takes the mode alone");

static_assert(std::is_same_v<decltype(&BoilerPlateMultiTap::setBrite), void (BoilerPlateMultiTap::*)(float, bool)>,
              "BoilerPlateMultiTap::setBrite takes the unit's init flag (and does not use it)");
static_assert(std::is_same_v<decltype(&BoilerPlateMultiTap::setLevel), void (BoilerPlateMultiTap::*)(float, bool)>,
              "BoilerPlateMultiTap::setLevel takes the init flag");
static_assert(std::is_same_v<decltype(&BoilerPlateMultiTap::setDelayTime), void (BoilerPlateMultiTap::*)(float, bool)>,
              "BoilerPlateMultiTap::setDelayTime takes the init flag");
static_assert(std::is_same_v<decltype(&BoilerPlateMultiTap::setFeedback), void (BoilerPlateMultiTap::*)(float, bool)>,
              "BoilerPlateMultiTap::setFeedback takes the init flag");
static_assert(std::is_same_v<decltype(&BoilerPlateMultiTap::setTapDelayTime), void (BoilerPlateMultiTap::*)(int, float)>,
              "BoilerPlateMultiTap::setTapDelayTime takes a tap and its time, without a flag");
// The core's: a tap's time (tap first), the levels, feedback and input gain take the flag (the dB
// setters return the linear gain they set); the feedback corner and the tap gains the values alone.
static_assert(std::is_same_v<decltype(&MultiTap::setDelayTime), void (MultiTap::*)(int, float, bool)>);
static_assert(std::is_same_v<decltype(&MultiTap::setWetLevel), float (MultiTap::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MultiTap::setDryLevel), float (MultiTap::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MultiTap::setFeedback), void (MultiTap::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MultiTap::setInputGain), void (MultiTap::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MultiTap::setFeedbackCutoff), void (MultiTap::*)(float)>);
static_assert(std::is_same_v<decltype(&MultiTap::setTapGain), void (MultiTap::*)(int, int, float)>);

TEST(BoilerPlateMultiTap, TheTapsSitAtOneTwoAndThreeTimesTheDelayAsTheModePicks) {
    struct Case {
        int from, mode;
        float tap1, tap2, tap3;
    };
    // Each mode set over another, and a mode outside 0..3 over two others: those keep what was set.
    for (const Case& c : {Case{3, 0, 0.99f, 0.99f, 0.0f}, Case{3, 1, 0.0f, 0.99f, 0.99f}, Case{3, 2, 0.99f, 0.0f, 0.99f},
                          Case{0, 3, 0.99f, 0.99f, 0.99f}, Case{3, 7, 0.99f, 0.99f, 0.99f},
                          Case{1, 4, 0.0f, 0.99f, 0.99f}, Case{2, -1, 0.99f, 0.0f, 0.99f}}) {
        BoilerPlateMultiTap delay = echoesOnly(0.1f, c.from, 0.0f);
        delay.setMode(c.mode);
        // Both sides: the mode sets the left and the right gain of each tap.
        std::vector<float> outL, outR;
        delaytest::clickResponse(delay, true, true, 4 * 4410, outL, outR);
        const float expected[3] = {c.tap1, c.tap2, c.tap3};
        for (const auto& [out, side] : {std::pair{&outL, "left"}, std::pair{&outR, "right"}}) {
            for (std::size_t k = 1; k <= 3; ++k) {
                const std::size_t at = 4410 * k;
                EXPECT_NEAR(sum(*out, at - 100, at + 100), expected[k - 1], 1e-3f)
                    << c.from << " then " << c.mode << ", " << side << " tap " << k;
                if (expected[k - 1] > 0.0f) {
                    EXPECT_NEAR((*out)[at], expected[k - 1], 2e-3f) << c.mode << ", " << side << " tap " << k;
                }
            }
        }
    }
}

// A time above 0.5 s is taken as 0.5 s: taps at 0.5, 1.0 and 1.5 s. Feedback is a knob held to 0..1
// (an infinity to its end); a NaN reads back as 0.
// A new time glides per sample with the 0.5 Hz one-pole 1 - exp(-pi/fs) (time constant about 0.32 s):
// after n samples each tap has n·pi/fs e-folds of its way still to go, and the three keep 1:2:3.
// A single tap's time glides the same way and leaves the others where they are.
TEST(BoilerPlateMultiTap, ANewTimeGlidesAtHalfAHertzKeepingTheTapsRatio) {
    BoilerPlateMultiTap delay = echoesOnly(0.2f, 3, 0.0f);
    delay.setDelayTime(0.4f, false);
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    constexpr double kPi = 3.141592653589793;
    for (int b = 1; b <= 441; ++b) { // 0.64 s, two time constants
        delay.process(silence.data(), silence.data(), outL.data(), outR.data());
        if (b % 49 != 0) {
            continue;
        }
        const double left = std::exp(-kPi * b * kBlock / static_cast<double>(kRate));
        for (int tap = 0; tap < 3; ++tap) {
            const double expected = (tap + 1) * (0.4 - 0.2 * left);
            // The glide's closed form in double, against the float smoother that steps it.
            EXPECT_NEAR(delay.getDelayTime(tap), expected, 2e-5 * (tap + 1)) << "tap " << tap << ", block " << b;
        }
    }
    // One tap's own time, which always glides, moves that tap alone.
    BoilerPlateMultiTap one(kBlock, kRate);
    one.setTapDelayTime(1, 0.3f);
    EXPECT_FLOAT_EQ(one.getDelayTime(1), 0.4f);
    for (int b = 0; b < 49; ++b) {
        one.process(silence.data(), silence.data(), outL.data(), outR.data());
    }
    // The glide's closed form in double, against the float smoother that steps it.
    EXPECT_NEAR(one.getDelayTime(1), 0.3 + 0.1 * std::exp(-kPi * 49 * kBlock / static_cast<double>(kRate)), 2e-5);
    EXPECT_FLOAT_EQ(one.getDelayTime(0), 0.2f);
    EXPECT_FLOAT_EQ(one.getDelayTime(2), 0.6f);
}

TEST(BoilerPlateMultiTap, TimesAboveHalfASecondAreTruncated) {
    for (const float request : {0.5f, 0.6f, 3.0f}) {
        BoilerPlateMultiTap delay(kBlock, kRate);
        delay.setDelayTime(request, true);
        EXPECT_FLOAT_EQ(delay.getCore().getDelayTime(0), 0.5f) << request;
        EXPECT_FLOAT_EQ(delay.getCore().getDelayTime(1), 1.0f) << request;
        EXPECT_FLOAT_EQ(delay.getCore().getDelayTime(2), 1.5f) << request;
    }
    const std::pair<float, float> feedbacks[] = {{0.9f, 0.9f},  {1.5f, 1.0f},   {-0.5f, 0.0f},
                                                 {kInf, 1.0f}, {-kInf, 0.0f}, {kNan, 0.0f}};
    for (const auto& [set, read] : feedbacks) {
        BoilerPlateMultiTap delay(kBlock, kRate);
        delay.setFeedback(set, true);
        EXPECT_FLOAT_EQ(delay.getFeedback(), read) << set;
    }
}

// The line stores at most ±10, so three taps at 0.99 give at most 29.7 and at least -29.7, however
// hot the input on either side.
TEST(BoilerPlateMultiTap, TheLineIsHeldToTenEitherWay) {
    for (const float level : {1000.0f, -1000.0f}) {
        BoilerPlateMultiTap delay = echoesOnly(0.03f, 3, 1.0f);
        const std::vector<float> hot(kBlock * 300, level);
        const std::vector<float> out = delaytest::runStereoLeft(delay, hot);
        const float loudest = level > 0.0f ? *std::max_element(out.begin(), out.end())
                                           : *std::min_element(out.begin(), out.end());
        EXPECT_NEAR(loudest, level > 0.0f ? 29.7f : -29.7f, 0.01f) << level; // the interpolators may overshoot a little
    }
}

// As built the taps sit at 0.2, 0.4 and 0.6 s on a 2 s line (a single tap's time past it is held
// there), the wet gain at 0 (only the dry signal passes) and the feedback smoother at 0.3 (1.8 read
// back, six times it with three taps).
TEST(BoilerPlateMultiTap, TheBuiltTapsLevelsAndFeedback) {
    BoilerPlateMultiTap delay(kBlock, kRate);
    EXPECT_FLOAT_EQ(delay.getDelayTime(0), 0.2f);
    EXPECT_FLOAT_EQ(delay.getDelayTime(1), 0.4f);
    EXPECT_FLOAT_EQ(delay.getDelayTime(2), 0.6f);
    {
        BoilerPlateMultiTap longest(kBlock, kRate);
        longest.setTapDelayTime(2, 2.5f);
        EXPECT_FLOAT_EQ(longest.getCore().getDelayTime(2), 0.6f) << "it glides there";
        std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 8000; ++b) { // 11.6 s, 36 time constants of the 0.5 Hz glide
            longest.process(silence.data(), silence.data(), outL.data(), outR.data());
        }
        // The per-sample glide stalls some 55 samples short, where its step falls below half a float
        // step of the delay; a longer line would let it go on past 2 s.
        EXPECT_NEAR(longest.getCore().getDelayTime(2), 2.0f, 2e-3f);
    }
    EXPECT_EQ(std::pow(10.0f, delay.getWetLevel() / 20.0f), 0.0f);
    EXPECT_FLOAT_EQ(std::pow(10.0f, delay.getDryLevel() / 20.0f), 1.0f);
    EXPECT_FLOAT_EQ(delay.getFeedback(), 1.8f);
    EXPECT_EQ(delay.getInputGain(), 1.0f);
    // The core alone starts with the dry gain at 1 as well.
    const MultiTap core({0.2f, 0.4f, 0.6f}, {0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f}, 2.0f, kBlock, 0.02f, kRate);
    EXPECT_EQ(std::pow(10.0f, core.getDryLevel() / 20.0f), 1.0f);
    EXPECT_EQ(core.getInputGain(), 1.0f);
    std::vector<float> in(4 * kBlock, 0.0f), outL(in.size()), outR(in.size());
    in[5] = 1.0f;
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        delay.process(in.data() + i, in.data() + i, outL.data() + i, outR.data() + i);
    }
    EXPECT_EQ(outL, in) << "the dry signal alone";
}

// Reset reaches the core, which clears the line, the feedback low-pass and the interpolators: a
// delay left ringing at full feedback plays silence for silence once reset.
TEST(BoilerPlateMultiTap, ResetSilencesTheRepeats) {
    const auto peakOf = [](BoilerPlateMultiTap& delay, bool loud) {
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
        float peak = 0.0f;
        for (int b = 0; b < 200; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[i] = loud ? std::sin(0.2f * static_cast<float>(b * kBlock + i)) : 0.0f;
            }
            delay.process(in.data(), in.data(), outL.data(), outR.data());
            for (float y : outL) {
                peak = std::max(peak, std::fabs(y));
            }
        }
        return peak;
    };
    BoilerPlateMultiTap delay = echoesOnly(0.05f, 3, 1.0f);
    peakOf(delay, true);
    EXPECT_GT(peakOf(delay, false), 1e-3f) << "it rings on unreset";
    peakOf(delay, true);
    delay.reset();
    EXPECT_EQ(peakOf(delay, false), 0.0f);
}

// What the guarded values become: a gain channel above 1 sets the right gain, a tap index past
// the last sets the last tap's gain or delay, and a setter time past the line is held to its
// maximum, ceil(maxDelaySec x fs) samples (2 s here).
TEST(MultiTap, OutOfRangeChannelsTapsAndTimesTakeTheirReplacements) {
    MultiTap core({0.01f, 0.02f, 0.03f}, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 2.0f, kBlock, 0.02f, kRate);
    core.setWetLevel(0.0f, true);
    core.setDryLevel(-std::numeric_limits<float>::infinity(), true);
    core.setFeedback(0.0f, true);
    core.setTapGain(7, 0, 0.0f); // tap 0's right gain
    core.setTapGain(0, 9, 0.0f); // tap 2's left gain
    std::vector<float> in(40 * kBlock, 0.0f), outL(in.size()), outR(in.size());
    in[0] = 1.0f;
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        core.process(in.data() + i, in.data() + i + kBlock, in.data() + i, outL.data() + i, outR.data() + i);
    }
    const float taps[3][2] = {{sum(outL, 380, 500), sum(outR, 380, 500)},
                              {sum(outL, 820, 940), sum(outR, 820, 940)},
                              {sum(outL, 1260, 1380), sum(outR, 1260, 1380)}};
    const float expected[3][2] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int tap = 0; tap < 3; ++tap) {
        for (int side = 0; side < 2; ++side) {
            EXPECT_NEAR(taps[tap][side], expected[tap][side], 1e-3f) << "tap " << tap << " side " << side;
        }
    }
    core.setDelayTime(9, 0.05f, true);
    EXPECT_FLOAT_EQ(core.getDelayTime(2), 0.05f);
    EXPECT_FLOAT_EQ(core.getDelayTime(1), 0.02f);
    core.setDelayTime(0, 9.0f, true);
    EXPECT_FLOAT_EQ(core.getDelayTime(0), 2.0f);
    // A time under one sample is taken as it comes, set or built; one of no length reads one sample.
    core.setDelayTime(0, 0.5f / kRate, true);
    EXPECT_FLOAT_EQ(core.getDelayTime(0), 0.5f / kRate);
    core.setDelayTime(0, 0.0f, true);
    EXPECT_FLOAT_EQ(core.getDelayTime(0), 1.0f / kRate);
    const MultiTap halfSample({0.5f / kRate, -1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 2.0f, kBlock, 0.02f, kRate);
    EXPECT_FLOAT_EQ(halfSample.getDelayTime(0), 0.5f / kRate);
    EXPECT_FLOAT_EQ(halfSample.getDelayTime(1), 1.0f / kRate);
    // A longest delay between samples is rounded up: 1.00001 s is 44100.44 samples, held at 44101.
    MultiTap between({0.01f}, {1.0f, 1.0f}, 1.00001f, kBlock, 0.02f, kRate);
    between.setDelayTime(0, 9.0f, true);
    EXPECT_EQ(between.getDelayTime(0), 44101.0f / kRate);
}

// The feedback control x reaches the loop as x / (2 x the number of taps) through a 5000 Hz
// one-pole: with one sounding tap of gain 1 on both sides, the second echo is the first, doubled
// (left and right summed) and low-passed, times x / 6 with three taps (x / 2 with one, x / 10 with five).
TEST(MultiTap, TheLoopTakesASixthOfTheFeedbackThroughAFiveKilohertzLowPass) {
    for (const int taps : {3, 1, 5}) {
        std::vector<float> times{0.01f}, gains(2 * static_cast<std::size_t>(taps), 0.0f);
        for (int k = 1; k < taps; ++k) {
            times.push_back(0.5f + 0.1f * static_cast<float>(k));
        }
        gains[0] = gains[static_cast<std::size_t>(taps)] = 1.0f;
        MultiTap core(times, gains, 2.0f, kBlock, 0.02f, kRate);
        core.setWetLevel(0.0f, true);
        core.setDryLevel(-std::numeric_limits<float>::infinity(), true);
        core.setFeedback(0.9f, true);
        std::vector<float> in(20 * kBlock, 0.0f), outL(in.size()), outR(in.size());
        in[0] = 1.0f;
        for (std::size_t i = 0; i < in.size(); i += kBlock) {
            core.process(in.data() + i, in.data() + i + kBlock, in.data() + i, outL.data() + i, outR.data() + i);
        }
        // The loop's share as the core holds it: a block smoother snapped to x / (2 x taps), stepped
        // once a block (a step from a snapped value may land one float step beside it).
        SmoothedValue share(0.3f, TimeConstantSec{0.02f}, kRate / static_cast<float>(kBlock));
        share.setImmediate(0.9f / (2.0f * static_cast<float>(taps)));
        std::vector<float> shareOfBlock;
        for (std::size_t i = 0; i < in.size(); i += kBlock) {
            shareOfBlock.push_back(share.process());
        }
        OnePoleLpf loop(5000.0f, kRate);
        for (std::size_t n = 400; n < 600; ++n) {
            const float back = loop.process(2.0f * outL[n]) * shareOfBlock[n / kBlock];
            EXPECT_EQ(outL[n + 441], back) << taps << " taps, sample " << n + 441;
        }
    }
}

// The core's four controls glide once a block with the time constant it is built with (50 ms here),
// and a reset puts each at its target at once.
TEST(MultiTap, TheControlsGlideWithTheBuiltTimeAndResetJumpsThemToTheirTargets) {
    const auto build = [] {
        MultiTap core({0.01f, 0.02f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0.1f, kBlock, 0.05f, kRate);
        core.setWetLevel(-6.0f, false);
        core.setDryLevel(-12.0f, false);
        core.setFeedback(0.6f, false);
        core.setInputGain(0.25f, false);
        return core;
    };
    MultiTap gliding = build();
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int k = 1; k <= 8; ++k) {
        gliding.process(in.data(), in.data(), in.data(), outL.data(), outR.data());
        const auto at = [&](double tau) { return 0.25 + 0.75 * std::exp(-k * kBlock / (tau * kRate)); };
        EXPECT_GE(gliding.getInputGain(), at(0.0495) - 1e-6) << "block " << k;
        EXPECT_LE(gliding.getInputGain(), at(0.0505) + 1e-6) << "block " << k;
    }
    MultiTap reset = build();
    reset.reset();
    EXPECT_NEAR(reset.getWetLevel(), -6.0f, 1e-4f);
    EXPECT_NEAR(reset.getDryLevel(), -12.0f, 1e-4f);
    EXPECT_FLOAT_EQ(reset.getFeedback(), 0.6f);
    EXPECT_EQ(reset.getInputGain(), 0.25f);
}

// Reset clears the feedback low-pass, the interpolators and the line and lands every glide on its
// target, whatever the core was doing: one played with taps between samples, its levels, feedback
// and input gain still gliding, plays after reset as a fresh core given the same settings at once.
TEST(MultiTap, ResetOnAPlayingCorePlaysAsAFreshOne) {
    const auto settle = [](MultiTap& core, bool immediate) {
        core.setDelayTime(0, 0.0123456f, true);
        core.setDelayTime(1, 0.0271234f, true);
        core.setDelayTime(2, 0.0433321f, true);
        core.setWetLevel(-3.0f, immediate);
        core.setDryLevel(-6.0f, immediate);
        core.setFeedback(1.7f, immediate);
        core.setInputGain(0.8f, immediate);
        core.setFeedbackCutoff(2500.0f);
    };
    const auto build = [] {
        return MultiTap({0.2f, 0.4f, 0.6f}, {0.99f, 0.7f, 0.5f, 0.3f, 0.8f, 0.99f}, 2.0f, kBlock, 0.02f, kRate);
    };
    const auto run = [](MultiTap& core, const std::vector<float>& in) {
        std::vector<float> right(in), outL(in.size()), outR(in.size());
        for (float& x : right) {
            x *= -0.5f;
        }
        for (std::size_t i = 0; i < in.size(); i += kBlock) {
            core.process(in.data() + i, in.data() + i + kBlock, right.data() + i, outL.data() + i, outR.data() + i);
        }
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    MultiTap used = build();
    settle(used, false);
    run(used, delaytest::noise(kBlock * 30, 81u));
    used.reset();
    MultiTap fresh = build();
    settle(fresh, true);
    const std::vector<float> after = delaytest::noise(kBlock * 60, 82u);
    EXPECT_EQ(run(used, after), run(fresh, after));
}

// The glide's coefficient is 1 - exp(-pi / fs) to the last digit of the float, at every rate: a tap
// moved from one sample to most of the line takes, on its first sample, that share of the way.
TEST(MultiTap, TheDelayGlideIsOneMinusExpOfMinusPiOverTheRate) {
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        MultiTap core({0.0f}, {1.0f, 1.0f}, 2.0f, 1, 0.02f, rate);
        core.setDelayTime(0, 1.9f, false);
        const float x = 0.0f;
        float out[2];
        core.process(&x, &x + 1, &x, &out[0], &out[1]);
        const float glide = static_cast<float>(-std::expm1(-3.141592653589793 / static_cast<double>(rate)));
        const float current = 1.0f + (1.9f * rate - 1.0f) * glide;
        EXPECT_EQ(core.getDelayTime(0), current / rate) << rate;
    }
}

// The core's block against its steps written out, bit for bit, with three taps of their own left and
// right gains and the two inputs apart: once a block the wet, dry, feedback (a sixth of the control)
// and input-gain glides; per sample every tap's 0.5 Hz glide and read position, then every tap's
// all-pass read, the dry inputs under the weighted sums, and the line's write of the feedback
// low-pass of sumL + sumR times the feedback over the inputs' mean times the input gain, held to
// +-10. The loop gain passes 1 so the hold is met; tap 1 glides from 17 ms to 40 ms and a gain
// changes mid-run.
TEST(MultiTap, TheBlockIsItsStepsWithTheInputsApart) {
    MultiTap core({0.01f, 0.017f, 0.0293f}, {0.8f, 0.5f, 0.3f, 0.2f, 0.6f, 0.9f}, 0.1f, kBlock, 0.02f, kRate);
    const float blockRate = kRate / kBlock;
    const TimeConstantSec glide{0.02f};
    SmoothedValue wet(0.0f, glide, blockRate), dry(1.0f, glide, blockRate), fb(0.3f, glide, blockRate),
        gin(1.0f, glide, blockRate);
    wet.setTarget(core.setWetLevel(-2.0f, false), false);
    dry.setTarget(core.setDryLevel(-4.0f, false), false);
    core.setFeedback(2.4f, false);
    fb.setTarget(2.4f / 6.0f, false);
    core.setInputGain(14.0f, false);
    gin.setTarget(14.0f, false);
    core.setFeedbackCutoff(3000.0f);
    OnePoleLpf loop(5000.0f, kRate);
    loop.setFreqFast(3000.0f);
    const float glideStep = static_cast<float>(-std::expm1(-3.141592653589793 / kRate));
    float gainL[3] = {0.8f, 0.5f, 0.3f};
    const float gainR[3] = {0.2f, 0.6f, 0.9f};
    float target[3] = {0.01f * kRate, 0.017f * kRate, 0.0293f * kRate};
    float d[3] = {target[0], target[1], target[2]}, state[3] = {0.0f, 0.0f, 0.0f};
    int read[3] = {0, 0, 0};
    float frac[3] = {0.0f, 0.0f, 0.0f};
    const int length = static_cast<int>(std::ceil(0.1f * kRate)) + 3;
    std::vector<float> line(static_cast<std::size_t>(length), 0.0f);
    int w = length - 1;
    int held = 0;
    constexpr int kBlocks = 400;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    const std::vector<float> inL = delaytest::noise(total, 81u), inR = delaytest::noise(total, 82u);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 150) {
            core.setDelayTime(1, 0.04f, false);
            target[1] = 0.04f * kRate;
        }
        if (b == 300) {
            core.setTapGain(0, 2, -0.7f);
            gainL[2] = -0.7f;
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        core.process(inL.data() + at, inL.data() + at + kBlock, inR.data() + at, outL.data(), outR.data());
        const float v = wet.process(), g = dry.process(), f = fb.process(), in = gin.process();
        for (int i = 0; i < kBlock; ++i) {
            const float xL = inL[at + static_cast<std::size_t>(i)], xR = inR[at + static_cast<std::size_t>(i)];
            for (int t = 0; t < 3; ++t) {
                d[t] += (target[t] - d[t]) * glideStep;
                const float c = std::ceil(d[t]);
                read[t] = d[t] > static_cast<float>(w) ? w + static_cast<int>(static_cast<float>(length) - c)
                                                       : w - static_cast<int>(c);
                frac[t] = c - d[t];
            }
            float sumL = 0.0f, sumR = 0.0f;
            for (int t = 0; t < 3; ++t) {
                const int next = read[t] + 1 == length ? 0 : read[t] + 1;
                const float y = frac[t] * line[static_cast<std::size_t>(next)] +
                                line[static_cast<std::size_t>(read[t])] - frac[t] * state[t];
                state[t] = y;
                sumL += y * gainL[t];
                sumR += y * gainR[t];
            }
            ASSERT_EQ(outL[static_cast<std::size_t>(i)], g * xL + v * sumL) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[static_cast<std::size_t>(i)], g * xR + v * sumR) << "block " << b << " sample " << i;
            const float h = loop.process(sumL + sumR) * f + (xL + xR) * 0.5f * in;
            held += std::fabs(h) > 10.0f ? 1 : 0;
            line[static_cast<std::size_t>(w)] = std::clamp(h, -10.0f, 10.0f);
            w = w + 1 == length ? 0 : w + 1;
        }
    }
    EXPECT_GT(held, 0);
    EXPECT_NE(d[1], std::floor(d[1])); // still gliding between samples
    EXPECT_EQ(core.getDelayTime(1), d[1] / kRate);
}

// "Brite" is the feedback low-pass's corner (set the fast way) and the input gain scales what the
// line takes: three taps of 0.99 at 10, 20 and 30 ms with the corner at 2000 Hz and the input at half
// play as that loop, h = lpf(2 sumL) x / 6 + in g, sample for sample; the 5000 Hz corner it is
// built with, or the whole input, plays apart.
TEST(BoilerPlateMultiTap, BriteIsTheFeedbackCornerAndTheInputGainScalesTheLine) {
    std::vector<float> in(40 * kBlock, 0.0f);
    in[0] = 1.0f;
    in[100] = -0.5f;
    const auto model = [&](float cornerHz, float inputGain) {
        OnePoleLpf loop(5000.0f, kRate);
        loop.setFreqFast(cornerHz);
        std::vector<float> line(in.size(), 0.0f), out(in.size(), 0.0f);
        for (std::size_t n = 0; n < in.size(); ++n) {
            float taps = 0.0f;
            for (std::size_t d : {441u, 882u, 1323u}) {
                taps += n >= d ? line[n - d] * 0.99f : 0.0f;
            }
            out[n] = taps;
            line[n] = loop.process(taps + taps) * (0.9f / 6.0f) + (in[n] + in[n]) * 0.5f * inputGain;
        }
        return out;
    };
    BoilerPlateMultiTap delay = echoesOnly(0.01f, 3, 0.9f);
    delay.setBrite(2000.0f, false);
    delay.setInputGain(0.5f, true);
    EXPECT_FLOAT_EQ(delay.getInputGain(), 0.5f);
    std::vector<float> l(in), r(in), outL(in.size()), outR(in.size());
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        delay.process(l.data() + i, r.data() + i, outL.data() + i, outR.data() + i);
    }
    const std::vector<float> expected = model(2000.0f, 0.5f), built = model(5000.0f, 0.5f), whole = model(2000.0f, 1.0f);
    float apartBuilt = 0.0f, apartWhole = 0.0f;
    for (std::size_t n = 0; n < in.size(); ++n) {
        ASSERT_EQ(outL[n], expected[n]) << "sample " << n;
        apartBuilt = std::max(apartBuilt, std::fabs(outL[n] - built[n]));
        apartWhole = std::max(apartWhole, std::fabs(outL[n] - whole[n]));
    }
    EXPECT_GT(apartBuilt, 1e-3f);
    EXPECT_GT(apartWhole, 0.1f);
}

// The two inputs apart: the line takes their mean, so the echoes of every tap on both sides are, bit
// for bit, those of a twin fed the mean on both inputs; with the echoes silent each side passes its
// own input.
TEST(BoilerPlateMultiTap, TheLineTakesTheInputsMeanAndEachSideKeepsItsOwnDry) {
    const std::vector<float> inL = delaytest::noise(60 * kBlock, 61u), inR = delaytest::noise(60 * kBlock, 62u);
    std::vector<float> left(inL), right(inR), mean(inL.size());
    for (std::size_t n = 0; n < inL.size(); ++n) {
        left[n] = n < 30 * kBlock ? inL[n] : 0.0f;
        right[n] = n < 10 * kBlock ? 0.0f : 0.5f * inR[n];
        mean[n] = (left[n] + right[n]) * 0.5f;
    }
    for (int mode = 0; mode <= 3; ++mode) {
        BoilerPlateMultiTap apart = echoesOnly(0.01f, mode, 0.6f), twin = echoesOnly(0.01f, mode, 0.6f);
        std::vector<float> outL(inL.size()), outR(inL.size()), twinL(inL.size()), twinR(inL.size());
        for (std::size_t i = 0; i < inL.size(); i += kBlock) {
            apart.process(left.data() + i, right.data() + i, outL.data() + i, outR.data() + i);
            twin.process(mean.data() + i, mean.data() + i, twinL.data() + i, twinR.data() + i);
        }
        EXPECT_EQ(outL, twinL) << "mode " << mode;
        EXPECT_EQ(outR, twinR) << "mode " << mode;
        EXPECT_GT(std::fabs(outL[delaytest::peakIndex(outL, 0, outL.size())]), 0.1f) << "mode " << mode;
        EXPECT_GT(std::fabs(outR[delaytest::peakIndex(outR, 0, outR.size())]), 0.1f) << "mode " << mode;
    }
    BoilerPlateMultiTap dryOnly(kBlock, kRate);
    dryOnly.setLevel(-std::numeric_limits<float>::infinity(), true);
    dryOnly.setDryLevel(0.0f, true);
    std::vector<float> outL(inL.size()), outR(inL.size());
    for (std::size_t i = 0; i < inL.size(); i += kBlock) {
        dryOnly.process(left.data() + i, right.data() + i, outL.data() + i, outR.data() + i);
    }
    EXPECT_EQ(outL, left);
    EXPECT_EQ(outR, right);
}

// The wrapper's levels, feedback and input gain glide once a block with its 0.02 s time constant.
TEST(BoilerPlateMultiTap, TheControlsGlideWithATwentyMillisecondTimeConstant) {
    struct Case {
        const char* what;
        double from, to;
        void (*set)(BoilerPlateMultiTap&);
        double (*read)(const BoilerPlateMultiTap&);
    };
    const Case cases[] = {
        {"wet", 0.0, 1.0, [](BoilerPlateMultiTap& d) { d.setLevel(0.0f, false); },
         [](const BoilerPlateMultiTap& d) { return std::pow(10.0, d.getWetLevel() / 20.0); }},
        {"feedback", 1.8, 1.0, [](BoilerPlateMultiTap& d) { d.setFeedback(1.0f, false); },
         [](const BoilerPlateMultiTap& d) { return static_cast<double>(d.getFeedback()); }},
        {"dry", 1.0, 0.0, [](BoilerPlateMultiTap& d) { d.setDryLevel(-std::numeric_limits<float>::infinity(), false); },
         [](const BoilerPlateMultiTap& d) { return std::pow(10.0, d.getDryLevel() / 20.0); }},
        {"input gain", 1.0, 0.0, [](BoilerPlateMultiTap& d) { d.setInputGain(0.0f, false); },
         [](const BoilerPlateMultiTap& d) { return static_cast<double>(d.getInputGain()); }},
    };
    for (const Case& c : cases) {
        BoilerPlateMultiTap delay(kBlock, kRate);
        c.set(delay);
        std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
        for (int k = 1; k <= 8; ++k) {
            delay.process(l.data(), r.data(), l.data(), r.data());
            const auto at = [&](double tau) { return c.to + (c.from - c.to) * std::exp(-k * kBlock / (tau * kRate)); };
            const double a = at(0.0195), b = at(0.0205), value = c.read(delay);
            EXPECT_GE(value, std::min(a, b) - 1e-6) << c.what << ", block " << k;
            EXPECT_LE(value, std::max(a, b) + 1e-6) << c.what << ", block " << k;
        }
    }
}

TEST(BoilerPlateMultiTap, OutputStaysFiniteAndBoundedUnderASetterFuzzTableAndProcessAllocatesNothing) {
    struct Setting {
        float level, time, feedback, brite;
        int mode;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Setting table[] = {{-6.0f, 0.3f, 0.5f, 8000.0f, 0}, {0.0f, 0.03f, 1.0f, 15000.0f, 3},
                             {0.0f, 0.5f, 1.0f, 2000.0f, 3},  {0.0f, 0.001f, 5.0f, 1e9f, 9},
                             {kNan, kNan, kNan, kNan, -1},    {0.0f, inf, -1.0f, -1.0f, 2},
                             {0.0f, -1.0f, 0.9f, 15000.0f, 3}};
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 41u);
    for (const Setting& s : table) {
        BoilerPlateMultiTap delay(kBlock, kRate);
        delay.setLevel(s.level, true);
        delay.setDelayTime(s.time, true);
        delay.setFeedback(s.feedback, true);
        delay.setBrite(s.brite, true);
        delay.setMode(s.mode);
        const float loudest = delaytest::fuzzPeak(in, [&](float* l, float* r) { delay.process(l, r, l, r); });
        // Three taps at 0.99 of a line held to +-10, and the interpolators' overshoot: a corner of
        // 1e9 Hz leaves the full feedback's loop open at every frequency. Past a feedback of 1 the line
        // sits at its limits and flips between them, and an allpass read with fraction f of such a
        // line reaches (1 + f) / (1 - f) times them: 19 at the 0.9 of a 1 ms tap.
        const float bound = s.feedback > 1.0f ? 3.0f * 0.99f * 10.0f * 19.0f : 32.0f;
        EXPECT_LT(loudest, bound) << s.time << " " << s.feedback;
    }
}

} // namespace
