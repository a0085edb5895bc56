#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"

#include "delay/PingPong/BoilerPlatePingPong.h"
#include "delay/PingPong/PingPong.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

namespace {

using delaytest::sum;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
const float kNan = std::numeric_limits<float>::quiet_NaN();

// The core's setter forms: the levels, feedback and input gain take the init flag (the dB setters
// return the linear gain they set); a tap's time (tap first), the stereo depth and the feedback
// corner the value alone.
static_assert(std::is_same_v<decltype(&PingPong::setDelayTime), void (PingPong::*)(int, float)>);
static_assert(std::is_same_v<decltype(&PingPong::setDryLevel), float (PingPong::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PingPong::setWetLevel), float (PingPong::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PingPong::setFeedback), void (PingPong::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PingPong::setInputGain), void (PingPong::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PingPong::setStereoDepth), void (PingPong::*)(float)>);
static_assert(std::is_same_v<decltype(&PingPong::setFeedbackCutoff), void (PingPong::*)(float)>);

// Runs `in` on both inputs through the delay in blocks; returns the left and right outputs.
std::pair<std::vector<float>, std::vector<float>> runAll(BoilerPlatePingPong& delay, const std::vector<float>& in) {
    std::vector<float> outL(in.size()), outR(in.size());
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        delay.process(in.data() + i, in.data() + i + kBlock, in.data() + i, outL.data() + i, outR.data() + i);
    }
    return {outL, outR};
}

BoilerPlatePingPong echoesOnly(float delaySec, float feedback, float depth) {
    BoilerPlatePingPong delay(kBlock, kRate, 1.5f);
    delay.setDelayTime(delaySec, true, 0);
    delay.setWetLvl(0.0f, true);
    delay.setDryLevel(-std::numeric_limits<float>::infinity(), true);
    delay.setFeedback(feedback, true);
    delay.setFdbkFc(20000.0f);
    delay.setStereoDepth(depth);
    delay.reset(); // the tap and the depth jump to their targets
    return delay;
}

// At depth 0 each side gets half of the tap, which weights the line by 0.5 a side: the first echo
// of d ms peaks at round(d·44.1) with a quarter of the impulse a side, and the loop gain (both
// tap gains summed, low-passed) is the feedback.
TEST(PingPong, AnImpulseEchoesAtTheDelayOnBothSidesAndDecaysByTheFeedback) {
    for (const float ms : {30.0f, 100.0f, 500.0f}) {
        for (const float g : {0.0f, 0.5f, 1.0f}) {
            BoilerPlatePingPong delay = echoesOnly(ms / 1000.0f, g, 0.0f);
            const auto d = static_cast<std::size_t>(std::lround(ms * 44.1f));
            std::vector<float> in(3 * d + 4 * kBlock, 0.0f);
            in[0] = 1.0f;
            const auto [left, right] = runAll(delay, in);
            const auto peak = static_cast<std::size_t>(
                std::max_element(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(d + d / 2),
                                 [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
                left.begin());
            EXPECT_EQ(peak, d) << ms;
            EXPECT_EQ(left, right) << ms;
            const float echo1 = sum(left, d - d / 2, d + d / 2);
            EXPECT_NEAR(echo1, 0.25f, 1e-3f) << ms;
            EXPECT_NEAR(sum(left, 2 * d - d / 2, 2 * d + d / 2), g * echo1, 2e-3f) << ms << " g " << g;
        }
    }
}

// A core of two taps (the wrapper builds one) updates and reads both every sample: taps at 10 and
// 20 ms, tap 0 on both sides (gains 1, 1) and tap 1 on the left only (1, 0); with depth 0 and no
// feedback an impulse echoes at both delays, the second on the left alone.
TEST(PingPong, ACoreOfTwoTapsEchoesAtEachTapWithItsOwnGains) {
    PingPong core({0.01f, 0.02f}, {1.0f, 1.0f, 0.0f}, 0.1f, kBlock, kRate);
    core.setWetLevel(0.0f, true);
    core.setDryLevel(-std::numeric_limits<float>::infinity(), true);
    core.setFeedback(0.0f, true);
    core.setStereoDepth(0.0f);
    core.reset();
    std::vector<float> in(20 * kBlock, 0.0f), outL(in.size()), outR(in.size());
    in[0] = 1.0f;
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        core.process(in.data() + i, in.data() + i + kBlock, in.data() + i, outL.data() + i, outR.data() + i);
    }
    // The impulse on both inputs writes 1 into the line; each side takes a tap by its gain and the
    // pan's 0.5.
    EXPECT_NEAR(sum(outL, 400, 480), 0.5f, 1e-3f);
    EXPECT_NEAR(sum(outR, 400, 480), 0.5f, 1e-3f);
    EXPECT_NEAR(sum(outL, 840, 920), 0.5f, 1e-3f);
    EXPECT_NEAR(sum(outR, 840, 920), 0.0f, 1e-6f);
    EXPECT_NEAR(sum(outL, 0, 400) + sum(outR, 0, 400), 0.0f, 1e-6f);
    // The feedback is shared by the taps: each loop takes x / 2 of it, read back whole.
    core.setFeedback(0.8f, true);
    EXPECT_FLOAT_EQ(core.getSmoother(2).getTarget(), 0.4f);
    EXPECT_FLOAT_EQ(core.getSmoother(2).getCurrent(), 0.4f);
    EXPECT_FLOAT_EQ(core.getFeedback(), 0.8f);
}

// The pan LFO runs at half the inverse of the delay (2 Hz for the 0.5 s it is built with); with
// depth 1 it swings over 0.5 ± 1, so a steady echo reaches 1.5 times its centre level on one
// side and is inverted on the other.
TEST(PingPong, ThePanFollowsTwiceTheDelayAndDepthOneSwingsPastBothSides) {
    BoilerPlatePingPong fresh(kBlock, kRate, 1.5f);
    EXPECT_FLOAT_EQ(fresh.getCore().getPanFrequency(), 2.0f);
    fresh.setDelayTime(0.25f, false, 0);
    EXPECT_FLOAT_EQ(fresh.getCore().getPanFrequency(), 2.0f);
    fresh.setDelayTime(0.1f, false, 7); // beyond the last tap: the last one
    EXPECT_FLOAT_EQ(fresh.getCore().getPanFrequency(), 5.0f);
    EXPECT_FLOAT_EQ(fresh.getCore().getDelayTime(0), 0.1f);
    fresh.setFeedback(0.8f, true);
    EXPECT_FLOAT_EQ(fresh.getCore().getFeedback(), 0.8f);

    BoilerPlatePingPong delay = echoesOnly(0.03f, 0.0f, 1.0f);
    const std::vector<float> dc(kBlock * 700, 1.0f);
    const auto [left, right] = runAll(delay, dc);
    // The echo of the DC input is 0.5 a side before the pan: outputs 0.5·h and 0.5·(1 − h).
    const auto [lo, hi] = std::minmax_element(left.begin() + 4000, left.end());
    EXPECT_NEAR(*hi, 0.75f, 2e-3f);
    EXPECT_NEAR(*lo, -0.25f, 2e-3f);
    for (std::size_t i = 4000; i < left.size(); ++i) {
        ASSERT_NEAR(left[i] + right[i], 0.5f, 1e-4f) << i;
    }
}

// The pan's period is twice the delay, so each repeat of one sound meets the pan half a period
// after the one before and lands mirrored about the centre: an impulse a quarter period in
// (depth 1) echoes at 1.5 : -0.5 of the tap on the two sides, then -0.5 : 1.5, and so on, each
// echo's share h = L / (L + R) swinging to the other side of 0.5 by the full depth.
TEST(PingPong, ConsecutiveRepeatsLandOnMirroredSides) {
    constexpr int kDelay = 4410; // 0.1 s; the pan at 5 Hz, a period of 8820 samples
    constexpr int kStart = kDelay / 2;
    BoilerPlatePingPong delay = echoesOnly(0.1f, 0.7f, 1.0f);
    std::vector<float> in(static_cast<std::size_t>(kStart + 7 * kDelay), 0.0f);
    in[kStart] = 1.0f;
    const auto [left, right] = runAll(delay, in);
    float before = 0.0f;
    for (int k = 1; k <= 6; ++k) {
        const int at = kStart + k * kDelay;
        const float l = sum(left, at - 30, at + 30);
        const float r = sum(right, at - 30, at + 30);
        const float side = l / (l + r) - 0.5f;
        EXPECT_NEAR(std::fabs(side), 1.0f, 0.01f) << "echo " << k;
        if (k > 1) {
            EXPECT_LT(side * before, 0.0f) << "echo " << k << " on the side of the one before";
        }
        before = side;
    }
}

// The pan sine starts at 0 degrees: with depth 1 the left side of a DC echo is 0.5 (0.5 + sin) from
// the first sample, and the phase read back is 0 (a start half a degree off moves the sine by
// more than the parabolic form's error).
TEST(PingPong, ThePanSineStartsAtZeroDegrees) {
    EXPECT_EQ(BoilerPlatePingPong(kBlock, kRate, 1.5f).getCore().getPanPhase(), 0.0f);
    BoilerPlatePingPong delay = echoesOnly(0.03f, 0.0f, 1.0f);
    const std::vector<float> dc(kBlock * 100, 1.0f);
    const std::vector<float> left = runAll(delay, dc).first;
    const double step = 2.0 * M_PI * (0.5 / 0.03) / kRate;
    double worst = 0.0;
    for (std::size_t i = 1400; i < left.size(); ++i) {
        worst = std::max(worst, std::fabs(left[i] - 0.5 * (0.5 + std::sin(step * double(i + 1)))));
    }
    EXPECT_LT(worst, 1e-3);
}

// As the wrapper builds it at 44,100 Hz: a line of int(1.5 fs) + 3 = 66,153 samples, the feedback
// low-pass at 5000 Hz, and a tap delay that glides per sample with 1 - exp(-4 pi / fs) (a 2 Hz
// one-pole): after n samples of a move from 0.5 s to 0.25 s it stands at
// 0.25 fs + 0.25 fs (1 - g)^n (1.5 Hz or 2.5 Hz would be hundreds of samples away).
TEST(PingPong, TheLineTheFeedbackLowPassAndTheTwoHertzDelayGlideAreAsBuilt) {
    BoilerPlatePingPong delay(kBlock, kRate, 1.5f);
    EXPECT_EQ(delay.getCore().getLineLength(), 66153);
    // Where 1.5 fs is not whole its integer part is taken: int(66256.5) + 3 at 44171 Hz.
    EXPECT_EQ(BoilerPlatePingPong(kBlock, 44171.0f, 1.5f).getCore().getLineLength(), 66259);
    EXPECT_NEAR(delay.getCore().getFeedbackPole(), std::exp(-2.0 * 3.141592653589793 * 5000.0 / kRate), 1e-6);
    EXPECT_FLOAT_EQ(delay.getCore().getCurrentDelaySamples(0), 0.5f * kRate);
    delay.setDelayTime(0.25f, true, 0); // the flag has no effect: the delay glides
    const double keep = std::exp(-4.0 * 3.141592653589793 / kRate); // 1 - g
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int block = 1; block <= 100; ++block) {
        delay.process(silence.data(), silence.data() + kBlock, silence.data(), outL.data(), outR.data());
        const double expected = 0.25 * kRate + 0.25 * kRate * std::pow(keep, block * kBlock);
        ASSERT_NEAR(delay.getCore().getCurrentDelaySamples(0), expected, 0.5) << "after block " << block;
    }
}

// The glide's coefficient is 1 - exp(-4 pi / fs) itself at every rate: a 1 s tap sent to its
// shortest delay (one sample) stands, after 1/g samples, where the exact coefficient's steps take it
// (within the float steps' own rounding). Formed in float the coefficient was 7e-5 of itself off at
// 48000 Hz and 1.1e-4 at 176400 Hz, 1.2 and 7.2 samples away there.
TEST(PingPong, TheDelayGlideIsTwoHertzToTheLastDigitAtEveryRate) {
    for (const float rate : {44100.0f, 48000.0f, 176400.0f}) {
        SCOPED_TRACE(rate);
        PingPong core({1.0f}, {0.5f, 0.5f}, 1.5f, kBlock, rate);
        core.setDelayTime(0, 0.0f);
        const double g = -std::expm1(-4.0 * 3.141592653589793 / rate);
        const int n = static_cast<int>(1.0 / g);
        std::vector<float> silence(static_cast<std::size_t>(n), 0.0f), outL(silence), outR(silence);
        core.process(silence.data(), silence.data() + n, silence.data(), outL.data(), outR.data());
        double expected = rate;
        for (int i = 0; i < n; ++i) {
            expected += (1.0 - expected) * g;
        }
        EXPECT_NEAR(core.getCurrentDelaySamples(0), expected, 0.2);
    }
}

// The five block-rate values (wet, dry, feedback, input gain, stereo depth) step with a 0.02 s time
// constant at fs / B; a delay time not above 0 has no period, and the pan then runs at 1e-6 Hz.
TEST(PingPong, TheBlockValuesSmoothIn20MillisecondsAndATimelessPanCrawls) {
    BoilerPlatePingPong delay(kBlock, kRate, 1.5f);
    for (int which = 0; which < 5; ++which) {
        SCOPED_TRACE(which);
        delaytest::expectTimeConstant(delay.getCore().getSmoother(which), 0.02f, 0.005f, kRate / kBlock);
    }
    for (const float seconds : {0.0f, -0.5f}) {
        delay.setDelayTime(seconds, false, 0);
        EXPECT_EQ(delay.getCore().getPanFrequency(), 1e-6f) << seconds;
    }
    // The core as built: wet, dry and feedback at 0, input gain and stereo depth at 1.
    const PingPong core({0.5f}, {0.5f, 0.5f}, 1.5f, kBlock, kRate);
    const float starts[5] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    for (int which = 0; which < 5; ++which) {
        EXPECT_EQ(core.getSmoother(which).getCurrent(), starts[which]) << which;
    }
}

// The block process takes one step of the wet, feedback and stereo-depth values per block, from
// their built starts (0, 0 and 1): after k blocks each has taken k steps toward its target.
TEST(PingPong, TheBlockValuesTakeOneStepABlock) {
    BoilerPlatePingPong delay(kBlock, kRate, 1.5f);
    delay.setWetLvl(0.5f, false);
    delay.setFeedback(0.6f, false);
    delay.setStereoDepth(0.2f);
    const float starts[3] = {0.0f, 0.0f, 1.0f};
    const int which[3] = {0, 2, 4};
    std::vector<SmoothedValue> expected;
    for (int k = 0; k < 3; ++k) {
        expected.emplace_back(starts[k], TimeConstantSec{0.02f}, kRate / kBlock);
        expected.back().setTarget(delay.getCore().getSmoother(which[k]).getTarget());
    }
    EXPECT_NEAR(expected[0].getTarget(), std::pow(10.0f, 0.5f / 20.0f), 1e-6f);
    EXPECT_EQ(expected[1].getTarget(), 0.6f);
    EXPECT_EQ(expected[2].getTarget(), 0.2f);
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int block = 1; block <= 5; ++block) {
        delay.process(silence.data(), silence.data() + kBlock, silence.data(), outL.data(), outR.data());
        for (int k = 0; k < 3; ++k) {
            const float want = expected[static_cast<std::size_t>(k)].process();
            ASSERT_NE(want, expected[static_cast<std::size_t>(k)].getTarget()) << which[k];
            EXPECT_EQ(delay.getCore().getSmoother(which[k]).getCurrent(), want) << which[k] << " block " << block;
        }
    }
}

// The block against its steps written out, bit for bit, with the two inputs apart: once a block
// the five values (dry, wet, feedback, input gain, depth, the depth becoming the pan sine's
// amplitude); per sample the mono input (L + R) x 0.5, the tap's glide by 1 - exp(-4 pi / fs) from
// its built 0.5 s, its read c = ceil(d) behind the write (from the line's far end when d passes the
// write index) and the all-pass read f x1 + x0 - f s with f = c - d, the outputs h wet sumL and
// (1 - h) wet sumR over each dry input, the feedback low-pass and the write of f fb + m gin. The
// delay glides through fractional lengths all along, from 0.5 s to 10.1 ms and then to 20.3 ms.
TEST(PingPong, RunsItsStepsInTheirOrderOverTheBlock) {
    BoilerPlatePingPong delay(kBlock, kRate, 1.5f);
    const float blockRate = kRate / kBlock;
    const TimeConstantSec glide{0.02f};
    SmoothedValue wet(0.0f, glide, blockRate), dry(1.0f, glide, blockRate), fb(0.0f, glide, blockRate),
        gin(1.0f, glide, blockRate), depth(1.0f, glide, blockRate);
    LfoSine pan(2.0f, 0.0f, kRate, 0.5f, 0.5f);
    OnePoleLpf loop(5000.0f, kRate);
    const int length = 66153;
    std::vector<float> line(static_cast<std::size_t>(length), 0.0f);
    int w = length - 1;
    float d = 0.5f * kRate, target = d, state = 0.0f;
    const float step = static_cast<float>(-std::expm1(-4.0 * 3.141592653589793 / kRate));
    const auto retime = [&](float seconds) {
        delay.setDelayTime(seconds, false, 0);
        target = seconds * kRate;
        pan.setFreq(0.5f / seconds);
    };
    const auto follow = [&] {
        wet.setTarget(delay.getCore().getSmoother(0).getTarget());
        fb.setTarget(delay.getCore().getSmoother(2).getTarget());
        depth.setTarget(delay.getCore().getSmoother(4).getTarget());
    };
    delay.setWetLvl(-2.0f, false);
    delay.setFeedback(0.7f, false);
    delay.setFdbkFc(3000.0f);
    delay.setStereoDepth(0.4f);
    loop.setFreqFast(3000.0f);
    retime(0.0101f);
    follow();
    EXPECT_EQ(fb.getTarget(), 0.7f);
    EXPECT_EQ(depth.getTarget(), 0.4f);
    const std::vector<float> noiseL = delaytest::noise(static_cast<std::size_t>(kBlock) * 400, 31u);
    const std::vector<float> noiseR = delaytest::noise(static_cast<std::size_t>(kBlock) * 400, 32u);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < 400; ++b) {
        if (b == 250) {
            retime(0.0203f);
            delay.setStereoDepth(0.9f);
            follow();
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        const bool playing = b < 60 || (b >= 250 && b < 270);
        std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
        if (playing) {
            std::copy_n(noiseL.begin() + static_cast<std::ptrdiff_t>(at), kBlock, l.begin());
            std::copy_n(noiseR.begin() + static_cast<std::ptrdiff_t>(at), kBlock, r.begin());
        }
        delay.process(l.data(), l.data() + kBlock, r.data(), outL.data(), outR.data());
        const float g = dry.process(), v = wet.process(), f = fb.process(), in = gin.process();
        pan.setAmplitude(depth.process());
        for (int i = 0; i < kBlock; ++i) {
            const float xL = l[static_cast<std::size_t>(i)], xR = r[static_cast<std::size_t>(i)];
            const float m = (xL + xR) * 0.5f;
            d += (target - d) * step;
            const float c = std::ceil(d);
            const int read = d > static_cast<float>(w) ? w + static_cast<int>(static_cast<float>(length) - c)
                                                       : w - static_cast<int>(c);
            const float frac = c - d;
            const int next = read + 1 == length ? 0 : read + 1;
            const float x0 = line[static_cast<std::size_t>(read)], x1 = line[static_cast<std::size_t>(next)];
            const float y = frac * x1 + x0 - frac * state;
            state = y;
            const float sumL = y * 0.5f, sumR = y * 0.5f;
            const float h = pan.process();
            ASSERT_EQ(outL[static_cast<std::size_t>(i)], g * xL + h * v * sumL) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[static_cast<std::size_t>(i)], g * xR + (1.0f - h) * v * sumR) << "block " << b << " " << i;
            line[static_cast<std::size_t>(w)] = loop.process(sumL + sumR) * f + m * in;
            w = w + 1 == length ? 0 : w + 1;
        }
        if (b == 399) {
            EXPECT_EQ(delay.getCore().getCurrentDelaySamples(0), d);
            EXPECT_NE(d, std::floor(d)); // still a fractional length
        }
    }
}

// The outputs may be the inputs: each output sample is written after both input samples of its
// index are read, so a run in place plays bit for bit as one into buffers of its own, with the two
// inputs apart (each side's dry input and the mono sum both heard).
TEST(PingPong, ARunInPlacePlaysAsARunIntoOtherBuffers) {
    BoilerPlatePingPong apart(kBlock, kRate, 1.5f);
    BoilerPlatePingPong inPlace(kBlock, kRate, 1.5f);
    for (BoilerPlatePingPong* d : {&apart, &inPlace}) {
        d->setWetLvl(-2.0f, true);
        d->setFeedback(0.6f, true);
        d->setStereoDepth(0.4f);
        d->setDelayTime(0.0101f, true, 0);
        d->reset(); // the tap at its 10.1 ms at once, rather than gliding there from 0.5 s
    }
    const std::vector<float> noiseL = delaytest::noise(static_cast<std::size_t>(kBlock) * 100, 51u);
    const std::vector<float> noiseR = delaytest::noise(static_cast<std::size_t>(kBlock) * 100, 52u);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < 100; ++b) {
        const auto at = static_cast<std::ptrdiff_t>(b) * kBlock;
        std::vector<float> l(noiseL.begin() + at, noiseL.begin() + at + kBlock);
        std::vector<float> r(noiseR.begin() + at, noiseR.begin() + at + kBlock);
        apart.process(l.data(), l.data() + kBlock, r.data(), outL.data(), outR.data());
        inPlace.process(l.data(), l.data() + kBlock, r.data(), l.data(), r.data());
        ASSERT_EQ(l, outL) << "block " << b;
        ASSERT_EQ(r, outR) << "block " << b;
    }
}

// What the guarded values become: a tap index past the last sets the last tap; a built tap too
// long for the line reads at its length less 4 samples; a setter time past the line is held to
// the line's maximum (int(fs) + 3 = 44,103 samples for a 1 s line).
TEST(PingPong, OutOfRangeTapsAndTimesTakeTheirReplacements) {
    PingPong two({0.01f, 0.02f}, {1.0f, 1.0f, 0.0f}, 1.0f, kBlock, kRate);
    two.setDelayTime(5, 0.03f);
    EXPECT_FLOAT_EQ(two.getDelayTime(1), 0.03f);
    EXPECT_FLOAT_EQ(two.getDelayTime(0), 0.01f);
    two.setDelayTime(0, 5.0f);
    EXPECT_FLOAT_EQ(two.getDelayTime(0), 1.0f);
    // A time under one sample is taken as it comes, set or built; one of no length reads one sample.
    two.setDelayTime(0, 0.5f / kRate);
    EXPECT_FLOAT_EQ(two.getDelayTime(0), 0.5f / kRate);
    two.setDelayTime(0, -1.0f);
    EXPECT_FLOAT_EQ(two.getDelayTime(0), 1.0f / kRate);
    const PingPong halfSample({0.5f / kRate, 0.0f}, {0.5f, 0.5f, 0.5f}, 1.0f, kBlock, kRate);
    EXPECT_EQ(halfSample.getCurrentDelaySamples(0), 0.5f);
    EXPECT_EQ(halfSample.getCurrentDelaySamples(1), 1.0f);

    const PingPong tooLong({3.0f}, {0.5f, 0.5f}, 1.0f, kBlock, kRate);
    EXPECT_EQ(tooLong.getLineLength(), 44103);
    EXPECT_EQ(tooLong.getCurrentDelaySamples(0), 44099.0f);

    // The line is the whole part of the longest delay in samples, plus 3: at rates where that
    // delay is not a whole number of samples (0.7777 s: 37329.6 samples at 48 kHz, 74659.2 at
    // 96 kHz) it is cut down, not rounded, and a tap too long for it stands at its length - 4.
    struct LineCase {
        float rateHz;
        int length;
    };
    for (const LineCase& c : {LineCase{48000.0f, 37332}, LineCase{96000.0f, 74662}}) {
        const PingPong core({3.0f}, {0.5f, 0.5f}, 0.7777f, kBlock, c.rateHz);
        EXPECT_EQ(core.getLineLength(), c.length) << c.rateHz;
        EXPECT_EQ(core.getCurrentDelaySamples(0), static_cast<float>(c.length - 4)) << c.rateHz;
    }
}

// reset clears the feedback low-pass, jumps the glides to their targets, puts each tap's delay at
// its target at once, clears the interpolators and the line and returns the pan to its start: a
// core played and moved to 0.3 s and then reset sounds as one built at 0.3 s.
TEST(PingPong, ResetPlaysAsAFreshCore) {
    const auto setAtOnce = [](PingPong& core) {
        core.setDryLevel(-std::numeric_limits<float>::infinity(), true);
        core.setWetLevel(0.0f, true);
        core.setFeedback(0.7f, true);
        core.setFeedbackCutoff(3000.0f);
    };
    PingPong used({0.5f}, {0.5f, 0.5f}, 1.5f, kBlock, kRate);
    setAtOnce(used);
    used.setStereoDepth(0.2f); // settled by the loud run, then left gliding towards 0.4
    std::vector<float> loud(kBlock * 400, 0.5f), outL(loud.size()), outR(loud.size());
    for (std::size_t i = 0; i < loud.size(); i += kBlock) {
        used.process(loud.data() + i, loud.data() + i + kBlock, loud.data() + i, outL.data() + i, outR.data() + i);
    }
    // Every block-rate smoother is left gliding, so each must jump for the two to play alike.
    used.setDelayTime(0, 0.3f);
    used.setWetLevel(-6.0f, false);
    used.setDryLevel(-12.0f, false);
    used.setFeedback(0.4f, false);
    used.setInputGain(0.6f, false);
    used.setStereoDepth(0.4f);
    used.reset();

    PingPong fresh({0.3f}, {0.5f, 0.5f}, 1.5f, kBlock, kRate);
    setAtOnce(fresh);
    fresh.setDelayTime(0, 0.3f);
    fresh.setWetLevel(-6.0f, true);
    fresh.setDryLevel(-12.0f, true);
    fresh.setFeedback(0.4f, true);
    fresh.setInputGain(0.6f, true);
    // The depth has no immediate form: a fresh core's depth, from 1, is brought to it by a reset.
    fresh.setStereoDepth(0.4f);
    fresh.reset();
    std::vector<float> in(kBlock * 400);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.013f * static_cast<float>(i)) * (i < 2000 ? 1.0f : 0.0f);
    }
    std::vector<float> usedL(in.size()), usedR(in.size()), freshL(in.size()), freshR(in.size());
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        used.process(in.data() + i, in.data() + i + kBlock, in.data() + i, usedL.data() + i, usedR.data() + i);
        fresh.process(in.data() + i, in.data() + i + kBlock, in.data() + i, freshL.data() + i, freshR.data() + i);
    }
    EXPECT_EQ(usedL, freshL);
    EXPECT_EQ(usedR, freshR);
}

// The wet level is a gain in decibels, taken as it comes: the unit's 0.001 .. 1 gives a gain of
// about 1.0001 .. 1.122; the dry level starts at 0 dB and the input gain at 1.
TEST(PingPong, TheWetLevelIsTakenInDecibels) {
    BoilerPlatePingPong delay(kBlock, kRate, 1.5f);
    EXPECT_FLOAT_EQ(delay.getCore().getSmoother(1).getCurrent(), 1.0f);
    EXPECT_FLOAT_EQ(delay.getCore().getInputGain(), 1.0f);
    delay.setWetLvl(0.001f, true);
    EXPECT_NEAR(delay.getCore().getSmoother(0).getCurrent(), 1.0001f, 5e-5f);
    delay.setWetLvl(1.0f, true);
    EXPECT_NEAR(delay.getCore().getSmoother(0).getCurrent(), 1.122f, 5e-4f);
}

// The core's dB setters hand back the linear gain they set, and its level getters read the gains
// as they stand in dB: with the flag the gain is there at once, without it only the target moves
// and the getter still reads the level before.
TEST(PingPong, TheLevelSettersReturnTheirGainAndTheGettersReadDecibels) {
    PingPong core({0.5f}, {0.5f, 0.5f}, 1.5f, kBlock, kRate);
    const auto gainOf = [](float dB) { return std::pow(10.0f, dB / 20.0f); };
    for (const float dB : {-6.0f, 0.0f, 3.5f, -40.0f}) {
        EXPECT_EQ(core.setDryLevel(dB, true), gainOf(dB)) << dB;
        EXPECT_EQ(core.setWetLevel(dB - 1.0f, true), gainOf(dB - 1.0f)) << dB;
        EXPECT_NEAR(core.getDryLevel(), dB, 1e-4f) << dB;
        EXPECT_NEAR(core.getWetLevel(), dB - 1.0f, 1e-4f) << dB;
    }
    EXPECT_EQ(core.setDryLevel(-12.0f, false), gainOf(-12.0f));
    EXPECT_EQ(core.setWetLevel(-20.0f, false), gainOf(-20.0f));
    EXPECT_NEAR(core.getDryLevel(), -40.0f, 1e-4f);
    EXPECT_NEAR(core.getWetLevel(), -41.0f, 1e-4f);
    EXPECT_EQ(core.getSmoother(1).getTarget(), gainOf(-12.0f));
    EXPECT_EQ(core.getSmoother(0).getTarget(), gainOf(-20.0f));
}

// The feedback cutoff is taken in hertz as it comes (the unit's knob 0 .. 1 gives 0 .. 1 Hz) through
// the fast coefficient form; from the 5000 Hz it is built with, a cutoff below 0 is refused and the
// last one stays. The stereo depth reaches its smoother unscaled, held to the knob's 0..1 (a NaN as
// 0), and so does the feedback, shared by the one tap.
TEST(PingPong, TheFeedbackCutoffIsTakenInHertzAndTheDepthAndFeedbackAreKnobs) {
    BoilerPlatePingPong delay(kBlock, kRate, 1.5f);
    const auto fastPole = [](float hz) {
        OnePoleLpf reference(5000.0f, kRate);
        reference.setFreqFast(hz);
        return reference.getFeedbackWeight();
    };
    for (const auto& [hz, held] : {std::pair{0.5f, 0.5f}, std::pair{1.0f, 1.0f}, std::pair{0.0f, 0.0f},
                                   std::pair{0.25f, 0.25f}, std::pair{-1.0f, 0.25f}, std::pair{kNan, 0.25f}}) {
        delay.setFdbkFc(hz);
        EXPECT_EQ(delay.getCore().getFeedbackPole(), fastPole(held)) << hz;
        // The fast form's steps near 1 are about 1.5e-5, finer than a quarter hertz's move.
        EXPECT_NEAR(delay.getCore().getFeedbackPole(), std::exp(-2.0 * 3.141592653589793 * held / kRate), 2e-5) << hz;
    }
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float knob, held;
    } knobs[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {-0.5f, 0.0f},
                 {inf, 1.0f},  {-inf, 0.0f}, {kNan, 0.0f}};
    for (const auto& k : knobs) {
        delay.setStereoDepth(0.3f);
        delay.setStereoDepth(k.knob);
        EXPECT_EQ(delay.getCore().getSmoother(4).getTarget(), k.held) << k.knob;
        delay.setFeedback(0.3f, true);
        delay.setFeedback(k.knob, true);
        EXPECT_EQ(delay.getCore().getFeedback(), k.held) << k.knob;
        // Straight to the core as well: the hold is the core's.
        PingPong core({0.5f}, {0.5f, 0.5f}, 1.5f, kBlock, kRate);
        core.setStereoDepth(k.knob);
        core.setFeedback(k.knob, true);
        EXPECT_EQ(core.getSmoother(4).getTarget(), k.held) << k.knob;
        EXPECT_EQ(core.getFeedback(), k.held) << k.knob;
    }
}

TEST(PingPong, OutputStaysFiniteAndBoundedUnderASetterFuzzTableAndProcessAllocatesNothing) {
    struct Setting {
        float time, wet, feedback, cutoff, depth;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Setting table[] = {{1.0f, 0.5005f, 0.5f, 0.5f, 0.5f},  {0.03f, 0.0f, 1.0f, 20000.0f, 1.0f},
                             {0.001f, 1.0f, 4.0f, 1e9f, 3.0f},   {kNan, kNan, kNan, kNan, kNan},
                             {-1.0f, -inf, -1.0f, -5.0f, -1.0f}, {inf, 1.0f, 1.0f, 15000.0f, 1.0f},
                             {5.0f, 0.0f, 1.5f, 0.0f, 0.0f}};
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 3u);
    for (const Setting& s : table) {
        BoilerPlatePingPong delay(kBlock, kRate, 1.5f);
        delay.setDelayTime(s.time, true, 0);
        delay.setWetLvl(s.wet, true);
        delay.setFeedback(s.feedback, true);
        delay.setFdbkFc(s.cutoff);
        delay.setStereoDepth(s.depth);
        const float peak = delaytest::fuzzPeak(in, [&](float* l, float* r) { delay.process(l, l + kBlock, r, l, r); });
        // A feedback held at 1 with the low-pass open (1e9 Hz) keeps every pass whole, so the line
        // sums the noise as a random walk (a few hundred after 2 s); a stereo depth of 3 swings the
        // pan's gains to 2.5 and -1.5.
        EXPECT_LT(peak, 1000.0f) << s.time << " " << s.feedback;
    }
}

} // namespace
