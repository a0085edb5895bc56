#include <algorithm>
#include <cmath>
#include <memory>
#include <cstddef>
#include <deque>
#include <limits>
#include <string>
#include <typeinfo>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"
#include "InitFlagChecks.h"
#include "LogCapture.h"

#include "delay/MultiplyDelay/MultiplyDelay.h"
#include "delay/MultiplyDelay/MultiplyDelayMono.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/XFadeDelay.h"

namespace {

using delaytest::sum;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
const float kNan = std::numeric_limits<float>::quiet_NaN();

// The setter forms: the times, pans and knobs take the init flag, the switches (mod type, hold,
// multiply, stereo mode, lo-fi) the value alone. The setters both delays take from their core
// are held as each class's own (a pointer to the core's member converts to the class's).
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setDelayTimeLeft), void (MultiplyDelay::*)(float, bool)>,
              "MultiplyDelay::setDelayTimeLeft takes the init flag");
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setDelayTimeRight), void (MultiplyDelay::*)(float, bool)>,
              "MultiplyDelay::setDelayTimeRight takes the init flag");
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setPanA), void (MultiplyDelay::*)(float, bool)>,
              "MultiplyDelay::setPanA takes the init flag");
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setPanB), void (MultiplyDelay::*)(float, bool)>,
              "MultiplyDelay::setPanB takes the init flag");
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setFeedback), void (MultiplyDelay::*)(float, bool)>,
              "MultiplyDelay::setFeedback takes the init flag");
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setDepth), void (MultiplyDelay::*)(float, bool)>,
              "MultiplyDelay::setDepth takes the init flag");
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setRate), void (MultiplyDelay::*)(float, bool)>,
              "MultiplyDelay::setRate takes the init flag");
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setMix), void (MultiplyDelay::*)(float, bool)>,
              "MultiplyDelay::setMix takes the init flag");
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setModType), void (MultiplyDelay::*)(int)>,
              "MultiplyDelay::setModType takes the value alone");
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setHold), void (MultiplyDelay::*)(int)>,
              "MultiplyDelay::setHold takes the value alone");
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setMultiply), void (MultiplyDelay::*)(int)>,
              "MultiplyDelay::setMultiply takes the value alone");
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setQuality), void (MultiplyDelay::*)(int)>,
              "MultiplyDelay::setQuality takes the value alone");
static_assert(std::is_convertible_v<decltype(&MultiplyDelay::setStereoMode), void (MultiplyDelay::*)(int)>,
              "MultiplyDelay::setStereoMode takes the value alone");
static_assert(
    std::is_convertible_v<decltype(&MultiplyDelay::process), void (MultiplyDelay::*)(float*, float*, float*, float*)>,
    "MultiplyDelay::process takes the four buffers");
static_assert(
    std::is_convertible_v<decltype(&MultiplyDelayMono::setDelayTime), void (MultiplyDelayMono::*)(float, bool)>,
    "MultiplyDelayMono::setDelayTime takes the init flag");
static_assert(
    std::is_convertible_v<decltype(&MultiplyDelayMono::setFeedback), void (MultiplyDelayMono::*)(float, bool)>,
    "MultiplyDelayMono::setFeedback takes the init flag");
static_assert(std::is_convertible_v<decltype(&MultiplyDelayMono::setDepth), void (MultiplyDelayMono::*)(float, bool)>,
              "MultiplyDelayMono::setDepth takes the init flag");
static_assert(std::is_convertible_v<decltype(&MultiplyDelayMono::setRate), void (MultiplyDelayMono::*)(float, bool)>,
              "MultiplyDelayMono::setRate takes the init flag");
static_assert(std::is_convertible_v<decltype(&MultiplyDelayMono::setMix), void (MultiplyDelayMono::*)(float, bool)>,
              "MultiplyDelayMono::setMix takes the init flag");
static_assert(std::is_convertible_v<decltype(&MultiplyDelayMono::setModType), void (MultiplyDelayMono::*)(int)>,
              "MultiplyDelayMono::setModType takes the value alone");
static_assert(std::is_convertible_v<decltype(&MultiplyDelayMono::setHold), void (MultiplyDelayMono::*)(int)>,
              "MultiplyDelayMono::setHold takes the value alone");
static_assert(std::is_convertible_v<decltype(&MultiplyDelayMono::setMultiply), void (MultiplyDelayMono::*)(int)>,
              "MultiplyDelayMono::setMultiply takes the value alone");
static_assert(std::is_convertible_v<decltype(&MultiplyDelayMono::setQuality), void (MultiplyDelayMono::*)(int)>,
              "MultiplyDelayMono::setQuality takes the value alone");

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// Runs a left and a right input through the delay a block at a time.
Stereo run(MultiplyDelay& delay, const std::vector<float>& inL, const std::vector<float>& inR) {
    Stereo out{std::vector<float>(inL.size()), std::vector<float>(inL.size())};
    for (std::size_t i = 0; i + kBlock <= inL.size(); i += kBlock) {
        delay.process(const_cast<float*>(inL.data() + i), const_cast<float*>(inR.data() + i), out.left.data() + i,
                      out.right.data() + i);
    }
    return out;
}

std::vector<float> run(MultiplyDelayMono& delay, const std::vector<float>& in) {
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        delay.process(in.data() + i, out.data() + i); // one block of the construction size
    }
    return out;
}

std::vector<float> impulse(std::size_t size) {
    std::vector<float> v(size, 0.0f);
    v[0] = 1.0f;
    return v;
}

std::size_t peakIn(const std::vector<float>& v, std::size_t from, std::size_t to) {
    return static_cast<std::size_t>(
        std::max_element(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to)) -
        v.begin());
}

template <typename Delay> void wetOnly(Delay& delay, int multiply, float feedback) {
    delay.setMix(1.0f, true);
    delay.setFeedback(feedback, true);
    delay.setMultiply(multiply);
}

// A set time T lasts 8/F·T: "X8" runs the line at fs and repeats at 8T, 2·8T + N, ...; "X1" runs
// it at 8·fs and repeats at T plus the converters' group delay, the second one block later than
// 2T. The 16 kHz output low-pass passes DC whole, so each echo sums to its gain. A time below the
// knob's 5 ms reaches the line as it comes.
TEST(MultiplyDelay, AnImpulseRepeatsAtTheMultipliedTimeAndEachRepeatComesOneBlockLate) {
    struct Case {
        int multiply;
        float t;            // seconds
        std::size_t first;  // samples of fs
        std::size_t spread; // converters' group delay allowed
    };
    for (const Case c : {Case{0, 0.01f, 3528, 2}, Case{1, 0.01f, 1764, 24}, Case{2, 0.01f, 882, 24},
                         Case{3, 0.01f, 441, 24}, Case{0, 0.0025f, 882, 2}}) {
        MultiplyDelayMono mono(kBlock, kRate);
        MultiplyDelay stereo(kBlock, kRate);
        wetOnly(mono, c.multiply, 0.5f);
        wetOnly(stereo, c.multiply, 0.5f);
        mono.setDelayTime(c.t, true);
        stereo.setDelayTimeLeft(c.t, true);
        stereo.setPanA(0.0f, true);
        const std::vector<float> in = impulse(3 * c.first + 8 * kBlock);
        const std::vector<float> silent(in.size(), 0.0f);
        for (const std::vector<float>& out : {run(mono, in), run(stereo, in, silent).left}) {
            const std::size_t first = peakIn(out, 0, c.first + c.first / 2);
            EXPECT_GE(first, c.first) << c.multiply;
            EXPECT_LE(first, c.first + c.spread) << c.multiply;
            const std::size_t second = peakIn(out, first + c.first / 2, out.size());
            EXPECT_GE(second - first, c.first + kBlock) << c.multiply;
            EXPECT_LE(second - first, c.first + kBlock + 2 * c.spread) << c.multiply;
            const std::size_t w = c.first / 2;
            EXPECT_NEAR(sum(out, first - w, first + w), 1.0f, 0.03f) << c.multiply;
            EXPECT_NEAR(sum(out, second - w, second + w), 0.5f, 0.03f) << c.multiply;
        }
    }
}

// At the top of the range: "X8" with the longest time, 2 s, repeats after 16 s (705600 samples at
// 44.1 kHz, the line running at the sample rate), nothing sounding before, and lo-fi there darkens
// the echoes through 1500 Hz, whose low-pass still passes the echo's sum whole. Both lines of the
// stereo form, each on its own side, and the one-line form alike.
TEST(MultiplyDelay, TheLongestTimeAtX8RepeatsAfterSixteenSeconds) {
    constexpr std::size_t kSixteenSeconds = 705600;
    const std::vector<float> in = impulse(kSixteenSeconds + 64 * kBlock);
    MultiplyDelayMono mono(kBlock, kRate);
    MultiplyDelay stereo(kBlock, kRate);
    wetOnly(mono, 0, 0.0f);
    wetOnly(stereo, 0, 0.0f);
    mono.setQuality(1);
    stereo.setQuality(1);
    EXPECT_EQ(mono.getCutoffTarget(), 1500.0f);
    EXPECT_EQ(stereo.getCutoffTarget(), 1500.0f);
    mono.setDelayTime(2.0f, true);
    stereo.setDelayTimeLeft(2.0f, true);
    stereo.setDelayTimeRight(2.0f, true);
    stereo.setPanA(0.0f, true);
    stereo.setPanB(1.0f, true);
    const Stereo sides = run(stereo, in, in);
    const struct {
        const char* name;
        std::vector<float> out;
    } outputs[] = {{"mono", run(mono, in)}, {"stereo left", sides.left}, {"stereo right", sides.right}};
    for (const auto& o : outputs) {
        float before = 0.0f;
        for (std::size_t i = 0; i < kSixteenSeconds; ++i) {
            before = std::max(before, std::fabs(o.out[i]));
        }
        EXPECT_EQ(before, 0.0f) << o.name;
        const std::size_t peak = peakIn(o.out, kSixteenSeconds, o.out.size());
        EXPECT_LE(peak, kSixteenSeconds + 16) << o.name;
        EXPECT_NEAR(sum(o.out, kSixteenSeconds, o.out.size()), 1.0f, 0.03f) << o.name;
    }
}

// A time reaches its line as seconds x fs x 8 samples, past the 2 s the line is built for too (the
// line reads such a delay at its end and reports it); only a count of 2^31 samples or more, an
// infinity among them, stands at the largest float under 2^31, which the line's release still
// counts out in an int. Each line of both forms, set at once; a time past the line plays on finite,
// also through a hold and its release.
TEST(MultiplyDelay, ATimeReachesTheLineAsItComesUpToWhatAnIntCounts) {
    const float inf = std::numeric_limits<float>::infinity();
    constexpr float kLongestCount = 2147483520.0f;
    const struct {
        float seconds;
        float samples;
    } cases[] = {{1.5f, 1.5f * kRate * 8.0f},  {0.001f, 0.001f * kRate * 8.0f}, {2.0f, 2.0f * kRate * 8.0f},
                 {2.5f, 2.5f * kRate * 8.0f},  {40.0f, 40.0f * kRate * 8.0f},   {6000.0f, 6000.0f * kRate * 8.0f},
                 {7000.0f, kLongestCount}, {1e9f, kLongestCount},           {inf, kLongestCount}};
    for (const auto& c : cases) {
        MultiplyDelay stereo(kBlock, kRate);
        MultiplyDelayMono mono(kBlock, kRate);
        stereo.setDelayTimeLeft(c.seconds, true);
        stereo.setDelayTimeRight(c.seconds, true);
        mono.setDelayTime(c.seconds, true);
        for (const XFadeDelay* line : {&stereo.getLine(0), &stereo.getLine(1), &mono.getLine(0)}) {
            EXPECT_EQ(line->getCurrentDelay(), c.samples) << c.seconds;
        }
        if (c.seconds < 2.5f) {
            continue;
        }
        vlx::testing::LogCapture capture; // the line's records of the reads at its end
        stereo.setMultiply(0);
        stereo.setPanA(0.0f, true);
        stereo.setPanB(1.0f, true);
        stereo.setMix(0.5f, true);
        stereo.setFeedback(1.0f, true);
        stereo.setDepth(1.0f, true);
        std::vector<float> inL(static_cast<std::size_t>(kBlock), 0.5f), inR(inL.size(), -0.5f);
        std::vector<float> outL(inL.size()), outR(inL.size());
        for (int b = 0; b < 24; ++b) {
            if (b == 8 || b == 16) {
                stereo.setHold(b == 8 ? 1 : 0);
            }
            stereo.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (std::size_t i = 0; i < outL.size(); ++i) {
                ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << c.seconds << " block " << b;
            }
        }
    }
}

// The feedback is a knob held to 0..1: below 0 it gives no repeats after the first, past 1 the
// repeats keep one level instead of growing without end. "X8": the repeats at 8T and 16T + N, exact.
TEST(MultiplyDelay, TheFeedbackIsHeldToTheKnobsTravel) {
    struct Case {
        float feedback;
        float second; // the second repeat's sum
        float third;
    };
    const std::size_t first = 3528; // 8 x 441
    for (const Case c : {Case{-0.5f, 0.0f, 0.0f}, Case{-1.5f, 0.0f, 0.0f}, Case{1.5f, 1.0f, 1.0f},
                         Case{0.5f, 0.5f, 0.25f}}) {
        MultiplyDelayMono mono(kBlock, kRate);
        MultiplyDelay stereo(kBlock, kRate);
        wetOnly(mono, 0, c.feedback);
        wetOnly(stereo, 0, c.feedback);
        mono.setDelayTime(0.01f, true);
        stereo.setDelayTimeLeft(0.01f, true);
        stereo.setPanA(0.0f, true);
        const std::vector<float> in = impulse(4 * first + 8 * kBlock);
        const std::vector<float> silent(in.size(), 0.0f);
        for (const std::vector<float>& out : {run(mono, in), run(stereo, in, silent).left}) {
            const std::size_t w = first / 2;
            const std::size_t second = 2 * first + kBlock;
            const std::size_t third = 3 * first + 2 * kBlock;
            EXPECT_NEAR(sum(out, first - w, first + w), 1.0f, 0.03f) << c.feedback;
            EXPECT_NEAR(sum(out, second - w, second + w), c.second, 0.03f) << c.feedback;
            EXPECT_NEAR(sum(out, third - w, third + w), c.third, 0.03f) << c.feedback;
        }
    }
}

// "Prime" feeds each line s (fA + fB): with both lines at one time and an impulse into line A, each
// repeat is s times the two lines' last echoes, s then 2 s^2. The shared amount s is the feedback
// within 0.5 and held there, so at full feedback the echoes keep one level instead of doubling each
// time; a feedback below 0 is held to 0, with no repeats after the first.
TEST(MultiplyDelay, PrimeHoldsItsSharedFeedbackAtHalfOnEitherSide) {
    struct Case {
        float feedback;
        float second; // each line's second repeat
        float third;
    };
    const std::size_t first = 3528; // 8 x 441
    for (const Case c : {Case{0.4f, 0.4f, 0.32f}, Case{1.0f, 0.5f, 0.5f}, Case{-0.4f, 0.0f, 0.0f},
                         Case{-1.0f, 0.0f, 0.0f}}) {
        MultiplyDelay delay(kBlock, kRate);
        wetOnly(delay, 0, c.feedback);
        delay.setStereoMode(1);
        delay.setPanA(0.0f, true);
        delay.setPanB(1.0f, true);
        delay.setDelayTimeLeft(0.01f, true);
        delay.setDelayTimeRight(0.01f, true);
        const std::vector<float> in = impulse(4 * first + 8 * kBlock);
        const Stereo out = run(delay, in, std::vector<float>(in.size(), 0.0f));
        const std::size_t w = first / 2;
        const std::size_t second = 2 * first + kBlock;
        const std::size_t third = 3 * first + 2 * kBlock;
        EXPECT_NEAR(sum(out.left, first - w, first + w), 1.0f, 0.03f) << c.feedback;
        EXPECT_NEAR(sum(out.right, first - w, first + w), 0.0f, 0.03f) << c.feedback;
        for (const std::vector<float>* side : {&out.left, &out.right}) {
            EXPECT_NEAR(sum(*side, second - w, second + w), c.second, 0.03f) << c.feedback;
            EXPECT_NEAR(sum(*side, third - w, third + w), c.third, 0.03f) << c.feedback;
        }
    }
}

// The routings with an impulse on the left input only, line A fully left and line B fully right,
// at "X8" (no converters: exact sample positions), with TA = 2400 and TB = 4800 samples.
TEST(MultiplyDelay, TheStereoModesRouteInputsAndFeedbackBetweenTheLines) {
    struct Case {
        int mode;
        float feedback;
        float leftFirst;        // line A's echo at TA
        float rightAtB;         // line B at TB
        float rightAtAPlusB;    // line B at TA + TB
        float rightAtAFeedback; // line B at TA + N + TB (fed A's echo a block late)
    };
    constexpr std::size_t ta = 2400;
    constexpr std::size_t tb = 4800;
    for (const Case c : {Case{0, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}, Case{1, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
                         Case{2, 0.5f, 1.0f, 0.0f, 0.0f, 0.5f}, Case{3, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f},
                         Case{4, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f}, Case{4, 0.5f, 0.5f, 0.0f, 0.0f, 0.25f},
                         Case{7, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}, Case{-1, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}}) {
        MultiplyDelay delay(kBlock, kRate);
        wetOnly(delay, 0, c.feedback);
        delay.setStereoMode(c.mode);
        delay.setPanA(0.0f, true);
        delay.setPanB(1.0f, true);
        delay.setDelayTimeLeft(static_cast<float>(ta) / 8.0f / kRate, true);
        delay.setDelayTimeRight(static_cast<float>(tb) / 8.0f / kRate, true);
        const std::vector<float> in = impulse(8 * kBlock * 20);
        const std::vector<float> silent(in.size(), 0.0f);
        const Stereo out = run(delay, in, silent);
        const auto near = [](const std::vector<float>& v, std::size_t at) { return sum(v, at - 20, at + 20); };
        EXPECT_NEAR(near(out.left, ta), c.leftFirst, 0.03f) << c.mode;
        EXPECT_NEAR(near(out.right, tb), c.rightAtB, 0.03f) << c.mode;
        EXPECT_NEAR(near(out.right, ta + tb), c.rightAtAPlusB, 0.03f) << c.mode;
        EXPECT_NEAR(near(out.right, ta + kBlock + tb), c.rightAtAFeedback, 0.03f) << c.mode;
        EXPECT_EQ(delay.getStereoMode(), c.mode == 7 || c.mode < 0 ? 0 : c.mode);
    }
    // The same routings with the impulse on the right input only: line B takes the right input in
    // the first three modes, the mean feeds line A in the last two.
    struct RightCase {
        int mode;
        float feedback;
        float leftAtA;          // line A at TA
        float rightAtB;         // line B at TB
        float rightAtAPlusB;    // line B at TA + TB
        float leftAtBFeedback;  // line A at TB + N + TA (fed B's echo a block late)
        float rightAtAFeedback; // line B at TA + N + TB (fed A's echo a block late)
    };
    for (const RightCase c :
         {RightCase{0, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}, RightCase{1, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
          RightCase{2, 0.5f, 0.0f, 1.0f, 0.0f, 0.5f, 0.0f}, RightCase{3, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.0f},
          RightCase{4, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f}, RightCase{4, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.25f},
          RightCase{7, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}}) {
        MultiplyDelay delay(kBlock, kRate);
        wetOnly(delay, 0, c.feedback);
        delay.setStereoMode(c.mode);
        delay.setPanA(0.0f, true);
        delay.setPanB(1.0f, true);
        delay.setDelayTimeLeft(static_cast<float>(ta) / 8.0f / kRate, true);
        delay.setDelayTimeRight(static_cast<float>(tb) / 8.0f / kRate, true);
        const std::vector<float> in = impulse(8 * kBlock * 20);
        const std::vector<float> silent(in.size(), 0.0f);
        const Stereo out = run(delay, silent, in);
        const auto near = [](const std::vector<float>& v, std::size_t at) { return sum(v, at - 20, at + 20); };
        EXPECT_NEAR(near(out.left, ta), c.leftAtA, 0.03f) << c.mode;
        EXPECT_NEAR(near(out.right, tb), c.rightAtB, 0.03f) << c.mode;
        EXPECT_NEAR(near(out.right, ta + tb), c.rightAtAPlusB, 0.03f) << c.mode;
        EXPECT_NEAR(near(out.left, tb + kBlock + ta), c.leftAtBFeedback, 0.03f) << c.mode;
        EXPECT_NEAR(near(out.right, ta + kBlock + tb), c.rightAtAFeedback, 0.03f) << c.mode;
    }
}

// Line A's input in "Series" and "PingPong" is rounded once: two half-ulp terms added one at a time
// to 0.5 in floats would each round away.
TEST(MultiplyDelay, TheMeanAndFeedbackOfLineAAreRoundedOnce) {
    const float halfUlp = std::ldexp(1.0f, -25); // half the spacing of floats at 0.5
    struct Case {
        float xL, xR, g, f, expected;
    };
    for (const Case c : {Case{1.0f, 2.0f * halfUlp, 1.0f, halfUlp, 0.5f + 2.0f * halfUlp},
                         Case{1.0f, 2.0f * halfUlp, 0.5f, 2.0f * halfUlp, 0.5f + 2.0f * halfUlp},
                         Case{0.25f, 0.75f, 0.5f, 0.5f, 0.75f}, Case{1.0f, -1.0f, -1.0f, 0.125f, -0.125f}}) {
        EXPECT_EQ(multiply::meanPlusFeedback(c.xL, c.xR, c.g, c.f), c.expected) << c.xR << " " << c.g << " " << c.f;
    }
}

// Pan 0.5 puts half of a line on each side; mix 0.5 keeps dry and wet both at unity.
TEST(MultiplyDelay, HalfPanSplitsALineAndHalfMixKeepsDryAndWetWhole) {
    MultiplyDelay delay(kBlock, kRate);
    delay.setMix(0.5f, true);
    delay.setMultiply(0);
    delay.setPanA(0.5f, true);
    delay.setPanB(1.0f, true);
    delay.setDelayTimeLeft(0.005f, true); // 40 ms at "X8"
    const std::vector<float> in = impulse(kBlock * 40);
    const std::vector<float> silent(in.size(), 0.0f);
    const Stereo out = run(delay, in, silent);
    EXPECT_EQ(out.left[0], 1.0f);
    EXPECT_EQ(out.right[0], 0.0f);
    EXPECT_NEAR(sum(out.left, 1700, 1850), 0.5f, 0.02f);
    EXPECT_NEAR(sum(out.right, 1700, 1850), 0.5f, 0.02f);
    // The right input's dry path reaches the right output alone.
    MultiplyDelay fromRight(kBlock, kRate);
    fromRight.setMix(0.5f, true);
    fromRight.setMultiply(0);
    const Stereo rightOut = run(fromRight, silent, in);
    EXPECT_EQ(rightOut.right[0], 1.0f);
    EXPECT_EQ(rightOut.left[0], 0.0f);
}

// The pans and the mix are held to 0..1: a pan past either end sends the line wholly to that side,
// and a mix past either end gives that end's dry and wet gains, on both forms.
TEST(MultiplyDelay, PansAndMixPastTheirEndsAreHeldThere) {
    struct Case {
        float x, held;
    };
    for (const Case& c : {Case{-0.5f, 0.0f}, Case{1.5f, 1.0f}, Case{0.25f, 0.25f}}) {
        MultiplyDelay delay(kBlock, kRate);
        delay.setPanA(c.x, true);
        delay.setPanB(c.x, true);
        EXPECT_EQ(delay.getPanNow(0, 0), 1.0f - c.held) << c.x;
        EXPECT_EQ(delay.getPanNow(0, 1), c.held) << c.x;
        EXPECT_EQ(delay.getPanNow(1, 0), 1.0f - c.held) << c.x;
        EXPECT_EQ(delay.getPanNow(1, 1), c.held) << c.x;
    }
    for (const Case& c : {Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}}) {
        MultiplyDelay past(kBlock, kRate), end(kBlock, kRate);
        MultiplyDelayMono pastMono(kBlock, kRate), endMono(kBlock, kRate);
        past.setMix(c.x, true);
        end.setMix(c.held, true);
        pastMono.setMix(c.x, true);
        endMono.setMix(c.held, true);
        EXPECT_EQ(past.getDryNow(), end.getDryNow()) << c.x;
        EXPECT_EQ(past.getWetNow(), end.getWetNow()) << c.x;
        EXPECT_EQ(pastMono.getDryNow(), endMono.getDryNow()) << c.x;
        EXPECT_EQ(pastMono.getWetNow(), endMono.getWetNow()) << c.x;
        EXPECT_EQ(c.held == 0.0f ? end.getDryNow() : end.getWetNow(), 1.0f) << c.x;
        EXPECT_LT(c.held == 0.0f ? end.getWetNow() : end.getDryNow(), 0.01f) << c.x;
    }
}

// Below its knee of 0.5 each side of the mix follows "t35" of twice its share: mix 0.25 keeps the
// dry whole and gives the wet t35(0.5), mix 0.75 the other way round, on both forms. An impulse on
// the left at "X8" shows the dry gain at once and line A's echo (panned fully left) 40 ms later.
TEST(MultiplyDelay, BelowTheKneeTheMixFollowsT35) {
    const float t35Half = StandardTaper("t35").calc(0.5f);
    EXPECT_NEAR(t35Half, 0.35f, 5e-3f);
    struct Case {
        float mix;
        float dry;
        float wet;
    };
    const float t35Fifth = StandardTaper("t35").calc(0.2f);
    for (const Case c : {Case{0.25f, 1.0f, t35Half}, Case{0.75f, t35Half, 1.0f}, Case{0.1f, 1.0f, t35Fifth}}) {
        MultiplyDelay delay(kBlock, kRate);
        delay.setMix(c.mix, true);
        delay.setFeedback(0.0f, true);
        delay.setMultiply(0);
        delay.setPanA(0.0f, true);
        delay.setDelayTimeLeft(0.005f, true); // 40 ms at "X8"
        const std::vector<float> in = impulse(kBlock * 40);
        const std::vector<float> silent(in.size(), 0.0f);
        const Stereo out = run(delay, in, silent);
        EXPECT_EQ(out.left[0], c.dry) << c.mix;
        EXPECT_NEAR(sum(out.left, 1700, 1850), c.wet, 0.01f) << c.mix;

        MultiplyDelayMono mono(kBlock, kRate);
        mono.setMix(c.mix, true);
        mono.setFeedback(0.0f, true);
        mono.setMultiply(0);
        mono.setDelayTime(0.005f, true);
        const std::vector<float> monoOut = run(mono, in);
        EXPECT_NEAR(monoOut[0], c.dry, 1e-6f) << c.mix;
        EXPECT_NEAR(sum(monoOut, 1700, 1850), c.wet, 0.01f) << c.mix;
    }
}

// The rate and depth knobs are held to 0..1 before their laws (a NaN rate is refused, a NaN depth is
// 0): past an end they act as that end.
TEST(MultiplyDelay, RateAndDepthAreHeldToTheKnobsTravel) {
    struct Case {
        float knob, rateHz, depth;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{2.0f, 10.0f, 1.0f}, Case{-0.5f, 0.1f, 0.0f}, Case{0.5f, 5.05f, 0.5f},
                         Case{inf, 10.0f, 1.0f}, Case{-inf, 0.1f, 0.0f}, Case{nan, 5.05f, 0.0f}}) {
        MultiplyDelay delay(kBlock, kRate);
        delay.setMultiply(3); // the line at 8 fs: rate scale 1/8, depth scale 1
        delay.setRate(0.5f, true);
        delay.setRate(c.knob, true);
        delay.setDepth(c.knob, true);
        EXPECT_FLOAT_EQ(delay.getRateTarget(), c.rateHz / 8.0f) << c.knob;
        EXPECT_FLOAT_EQ(delay.getDepthTarget(), c.depth) << c.knob;
    }
}

// As built the path is 0 ("X1"), the routing "Parallel" and hold off, but both modulation scales are
// 1, until the first Multiply setting sets them from its row.
// "ModType" picks the lines' modulation shape, sine (0, as built) or continuous triangle (1), on
// both lines: a modulated tone's echoes on each side change with it, and 0 plays as built. The
// lines' smoothed square (2) and random (3) shapes are taken too, though the control offers only the
// first two: each plays otherwise than the sine and the triangle, on both sides and in the one-line form.
TEST(MultiplyDelay, ModTypeShapesTheModulationOfEachLine) {
    const auto echoes = [](int modType) {
        MultiplyDelay delay(kBlock, kRate);
        wetOnly(delay, 3, 0.0f);
        delay.setPanA(0.0f, true);
        delay.setPanB(1.0f, true);
        delay.setDelayTimeLeft(0.02f, true);
        delay.setDelayTimeRight(0.03f, true);
        delay.setRate(0.8f, true);
        delay.setDepth(1.0f, true);
        if (modType >= 0) {
            delay.setModType(modType);
        }
        std::vector<float> tone(kBlock * 300);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = std::sin(0.05f * static_cast<float>(i));
        }
        return run(delay, tone, tone);
    };
    const Stereo built = echoes(-1);
    const Stereo sine = echoes(0);
    const Stereo triangle = echoes(1);
    EXPECT_EQ(sine.left, built.left);
    EXPECT_EQ(sine.right, built.right);
    EXPECT_NE(triangle.left, sine.left);
    EXPECT_NE(triangle.right, sine.right);
    for (const int modType : {2, 3}) {
        SCOPED_TRACE(modType);
        const Stereo other = echoes(modType);
        for (const Stereo* known : {&sine, &triangle}) {
            EXPECT_NE(other.left, known->left);
            EXPECT_NE(other.right, known->right);
        }
        MultiplyDelay delay(kBlock, kRate);
        delay.setModType(modType);
        EXPECT_EQ(delay.getLine(0).getModShape(), modType);
        EXPECT_EQ(delay.getLine(1).getModShape(), modType);
    }

    const auto mono = [](int modType) {
        MultiplyDelayMono delay(kBlock, kRate);
        wetOnly(delay, 3, 0.0f);
        delay.setDelayTime(0.02f, true);
        delay.setRate(0.8f, true);
        delay.setDepth(1.0f, true);
        delay.setModType(modType);
        std::vector<float> tone(kBlock * 300);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = std::sin(0.05f * static_cast<float>(i));
        }
        return run(delay, tone);
    };
    EXPECT_NE(mono(1), mono(0));
    EXPECT_NE(mono(2), mono(0));
    EXPECT_NE(mono(2), mono(1));
    EXPECT_NE(mono(3), mono(0));
    EXPECT_NE(mono(3), mono(1));
}

TEST(MultiplyDelay, AsBuiltTheModulationScalesAreOne) {
    // The stored rate and depth are 0 as built: a Multiply setting before any Rate or Depth aims
    // both glides at 0 (the lines hold what they run to their 0.1 Hz floor).
    for (const int multiply : {0, 3}) {
        MultiplyDelay fresh(kBlock, kRate);
        MultiplyDelayMono freshMono(kBlock, kRate);
        fresh.setMultiply(multiply);
        freshMono.setMultiply(multiply);
        EXPECT_EQ(fresh.getRateTarget(), 0.0f) << multiply;
        EXPECT_EQ(fresh.getDepthTarget(), 0.0f) << multiply;
        EXPECT_EQ(freshMono.getRateTarget(), 0.0f) << multiply;
        EXPECT_EQ(freshMono.getDepthTarget(), 0.0f) << multiply;
    }
    MultiplyDelay stereo(kBlock, kRate);
    MultiplyDelayMono mono(kBlock, kRate);
    stereo.setRate(0.5f, true);
    stereo.setDepth(0.5f, true);
    mono.setRate(1.0f, true);
    EXPECT_EQ(stereo.getPath(), 0);
    EXPECT_EQ(mono.getPath(), 0);
    // Built "Parallel" with hold off, before any setting of either.
    EXPECT_EQ(stereo.getStereoMode(), 0);
    EXPECT_EQ(stereo.getHold(), 0);
    EXPECT_EQ(mono.getHold(), 0);
    EXPECT_FLOAT_EQ(stereo.getRateTarget(), 5.05f);
    EXPECT_FLOAT_EQ(stereo.getDepthTarget(), 0.5f);
    EXPECT_FLOAT_EQ(mono.getRateTarget(), 10.0f);
    stereo.setMultiply(3); // path 0 from its row: rate scale 1/8, depth scale 1
    EXPECT_FLOAT_EQ(stereo.getRateTarget(), 5.05f / 8.0f);
    EXPECT_FLOAT_EQ(stereo.getDepthTarget(), 0.5f);
}

// Four resamplers a line for each factor, 2, 4 and 8 in turn, each with its factor's filters: order 8
// at x2, 6 at x4 and 10 at x8.
template <typename Delay> void expectResamplersOf(Delay& delay, int lines, const char* name) {
    ASSERT_EQ(Delay::kResamplerCount, 12 * lines) << name;
    for (int i = 0; i < Delay::kResamplerCount; ++i) {
        const int factor = 2 << (i / (4 * lines));
        const int order = factor == 2 ? 8 : (factor == 4 ? 6 : 10);
        UpDownSampler& built = delay.getResampler(i);
        UpDownSampler figures(kBlock, factor, order);
        EXPECT_EQ(built.getFactor(), factor) << name << " " << i;
        const UpDownSampler::UpSampleFilter& up = *built.getUpFilter();
        const UpDownSampler::UpSampleFilter& down = *built.getDownFilter();
        EXPECT_EQ(typeid(up), typeid(*figures.getUpFilter())) << name << " " << i;
        EXPECT_EQ(typeid(down), typeid(*figures.getDownFilter())) << name << " " << i;
    }
}

TEST(MultiplyDelay, EachFactorsResamplersHaveItsFilters) {
    MultiplyDelay stereo(kBlock, kRate);
    MultiplyDelayMono mono(kBlock, kRate);
    expectResamplersOf(stereo, 2, "stereo");
    expectResamplersOf(mono, 1, "mono");
}

// At "X8" the lines run at the sample rate and no converter's output is heard, yet every factor's
// converters follow each block: each line's input converter's up filter its input (as a twin
// sampler fed the same blocks ends), its feedback converter's the previous block's feedback, its
// two primers the new wet and feedback (one signal at the base rate, so their states agree), and
// its input and feedback converters' down filters what the primers give. A probe through each
// shows its state.
TEST(MultiplyDelay, AtX8EveryFactorsConvertersFollowTheBlock) {
    MultiplyDelay stereo(kBlock, kRate);
    MultiplyDelayMono mono(kBlock, kRate);
    wetOnly(stereo, 0, 0.5f);
    wetOnly(mono, 0, 0.5f);
    stereo.setDelayTimeLeft(0.001f, true); // 8 ms at X8
    stereo.setDelayTimeRight(0.0015f, true);
    mono.setDelayTime(0.001f, true);
    ASSERT_EQ(stereo.getPath(), 3);
    ASSERT_EQ(mono.getPath(), 3);
    constexpr std::size_t kBlocks = 30;
    const std::vector<float> inputs[] = {delaytest::noise(kBlock * kBlocks, 9u),
                                         delaytest::noise(kBlock * kBlocks, 10u)};
    const auto expectFollowed = [&](auto& delay, int lines, auto processBlock) {
        const int factors[] = {2, 4, 8};
        UpDownSampler twins[3][2] = {{UpDownSampler(kBlock, 2, 8), UpDownSampler(kBlock, 2, 8)},
                                     {UpDownSampler(kBlock, 4, 6), UpDownSampler(kBlock, 4, 6)},
                                     {UpDownSampler(kBlock, 8, 10), UpDownSampler(kBlock, 8, 10)}};
        std::vector<float> up(static_cast<std::size_t>(8 * kBlock));
        for (std::size_t b = 0; b < kBlocks; ++b) {
            processBlock(b * kBlock);
            for (int f = 0; f < 3; ++f) {
                for (int line = 0; line < lines; ++line) {
                    const float* in = inputs[line].data() + b * kBlock;
                    UpDownSampler& twin = twins[f][line];
                    twin.getUpsampler().upsample(in, up.data(), kBlock, factors[f]);
                    twin.getUpFilter()->process(up.data(), up.data() + factors[f] * kBlock, up.data());
                }
            }
        }
        for (int f = 0; f < 3; ++f) {
            const auto size = static_cast<std::size_t>(factors[f] * kBlock);
            const auto probe = [&](UpDownSampler::UpSampleFilter* filter) {
                std::vector<float> p(size, 0.0f);
                filter->process(p.data(), p.data() + size, p.data());
                return p;
            };
            const std::vector<float> fresh(size, 0.0f);
            for (int line = 0; line < lines; ++line) {
                SCOPED_TRACE(std::to_string(factors[f]) + " line " + std::to_string(line));
                // A factor's resamplers: the lines' input converters, their feedback converters,
                // their wet primers, their feedback primers.
                const auto converter = [&](int kind) -> UpDownSampler& {
                    return delay.getResampler(4 * lines * f + kind * lines + line);
                };
                EXPECT_EQ(probe(converter(0).getUpFilter()), probe(twins[f][line].getUpFilter())) << "input up";
                EXPECT_NE(probe(converter(1).getUpFilter()), fresh) << "feedback up";
                const std::vector<float> wetPrimer = probe(converter(2).getUpFilter());
                EXPECT_NE(wetPrimer, fresh) << "wet primer";
                EXPECT_EQ(probe(converter(3).getUpFilter()), wetPrimer) << "feedback primer";
                const std::vector<float> inputDown = probe(converter(0).getDownFilter());
                EXPECT_NE(inputDown, fresh) << "input down";
                EXPECT_EQ(probe(converter(1).getDownFilter()), inputDown) << "feedback down";
            }
        }
    };
    std::vector<float> outL(kBlock), outR(kBlock);
    expectFollowed(stereo, 2, [&](std::size_t at) {
        stereo.process(const_cast<float*>(inputs[0].data() + at), const_cast<float*>(inputs[1].data() + at),
                       outL.data(), outR.data());
    });
    expectFollowed(mono, 1, [&](std::size_t at) { mono.process(inputs[0].data() + at, outL.data()); });
}

// The output cutoff falls with the working rate when lo-fi is on and stays at 16 kHz when off;
// the modulation targets keep the heard rate and the real depth whatever the factor.
// Each line holds int(16 fs + 0.015 fs 8 + 1) samples (710893 at 44.1 kHz) and a modulation depth of
// at most 0.015 s; at X1 (8 fs) the lowest rate knob asks for 0.1 / 8 Hz, which the line raises to its
// 0.1 Hz floor (and at X8 a rate past 80 Hz to its ceiling). Feedback, dry, wet and the pans glide once a
// block by 49.73592 Hz steps at the block rate; the rate and depth once a block by 0.001 s steps
// figured for the sample rate.
TEST(MultiplyDelay, TheLinesTheModulationLimitsAndTheGlides) {
    MultiplyDelay stereo(kBlock, kRate);
    MultiplyDelayMono mono(kBlock, kRate);
    for (const XFadeDelay* line : {&stereo.getLine(0), &stereo.getLine(1), &mono.getLine(0)}) {
        EXPECT_EQ(line->getMaxDelay(), 710893.0f);
        EXPECT_FLOAT_EQ(line->getMaxDepthSamples(), 0.015f * kRate);
        // A delay change cross-fades over 0.5 s (22050 samples); the glide form, not in use, would
        // follow with a 0.1 s time constant.
        EXPECT_EQ(line->getMode(), XFadeDelay::kCrossfade);
        EXPECT_EQ(line->getCrossfadeLength(), 22050);
        EXPECT_FLOAT_EQ(line->getGlideInputWeight(), SmoothedValue(1.0f, TimeConstantSec{0.1f}, kRate).getInputWeight());
        EXPECT_NE(line->getGlideInputWeight(), SmoothedValue(1.0f, TimeConstantSec{0.099f}, kRate).getInputWeight());
        EXPECT_NE(line->getGlideInputWeight(), SmoothedValue(1.0f, TimeConstantSec{0.101f}, kRate).getInputWeight());
    }
    // At the other rates: 768000 + 5760 + 1 at 48 kHz, 1536000 + 11520 + 1 at 96 kHz.
    for (const auto& [rate, length] : {std::pair{48000.0f, 773761.0f}, std::pair{96000.0f, 1547521.0f}}) {
        MultiplyDelay stereoAt(kBlock, rate);
        MultiplyDelayMono monoAt(kBlock, rate);
        for (const XFadeDelay* line : {&stereoAt.getLine(0), &stereoAt.getLine(1), &monoAt.getLine(0)}) {
            EXPECT_EQ(line->getMaxDelay(), length) << rate;
        }
    }
    // The length is cut to whole samples: at 44105 Hz 705680 + 5292.6 + 1 is 710973 (710974 were it
    // rounded). At the usual rates 0.12 fs is whole.
    const MultiplyDelay uneven(kBlock, 44105.0f);
    const MultiplyDelayMono unevenMono(kBlock, 44105.0f);
    for (const XFadeDelay* line : {&uneven.getLine(0), &uneven.getLine(1), &unevenMono.getLine(0)}) {
        EXPECT_EQ(line->getMaxDelay(), 710973.0f);
    }
    // The output low-passes are built at 21000 Hz with a Q of 0.7 (the cutoff takes its target,
    // 0 until set, once a block runs; the Q stays).
    for (const SVLpf* filter : {&stereo.getOutputFilter(0), &stereo.getOutputFilter(1), &mono.getOutputFilter(0)}) {
        EXPECT_EQ(filter->getFreqHz(), 21000.0f);
        EXPECT_EQ(filter->getQ(), 0.7f);
    }
    stereo.setMultiply(3);
    stereo.setRate(0.0f, true);
    stereo.setDepth(1.0f, true);
    stereo.setFeedback(1.0f, false);
    stereo.setMix(0.5f, false); // dry and wet from 0 to 1
    stereo.setPanA(1.0f, false); // line A gliding to fully right
    stereo.setPanB(0.0f, false); // line B to fully left
    const std::vector<float> silent(kBlock, 0.0f);
    constexpr double kPi = 3.141592653589793;
    run(stereo, silent, silent);
    EXPECT_FLOAT_EQ(stereo.getLine(0).getModRateHz(), 0.1f);
    EXPECT_FLOAT_EQ(stereo.getLine(0).getModDepthSamples(), 0.015f * kRate);
    // At X8 (the line at fs, rate scale 1) a knob of 9 is held to the knob's top, 10 Hz, below the
    // line's own 80 Hz ceiling.
    MultiplyDelay fast(kBlock, kRate);
    fast.setMultiply(0);
    fast.setRate(9.0f, true);
    run(fast, silent, silent);
    EXPECT_FLOAT_EQ(fast.getLine(0).getModRateHz(), 10.0f);
    EXPECT_FLOAT_EQ(fast.getLine(1).getModRateHz(), 10.0f);
    for (int k = 2; k <= 6; ++k) {
        run(stereo, silent, silent);
        const auto at = [&](double hz) { return 1.0 - std::exp(-2.0 * kPi * hz * k * kBlock / kRate); };
        EXPECT_GE(stereo.getFeedbackNow(), at(49.735915) - 1e-6) << "block " << k;
        EXPECT_LE(stereo.getFeedbackNow(), at(49.735925) + 1e-6) << "block " << k;
    }
    // Dry, wet and the four pan gains glide by the same law: half mix takes dry and wet from 0 to 1,
    // Pan A 1 and Pan B 0 swap each line's sides (A from left to right, B from right to left, each
    // set there at once first).
    MultiplyDelay gains(kBlock, kRate);
    MultiplyDelayMono monoGains(kBlock, kRate);
    gains.setMix(0.5f, false);
    monoGains.setMix(0.5f, false);
    gains.setPanA(0.0f, true);
    gains.setPanB(1.0f, true);
    gains.setPanA(1.0f, false);
    gains.setPanB(0.0f, false);
    const std::vector<float> silence(kBlock, 0.0f);
    for (int k = 1; k <= 6; ++k) {
        run(gains, silence, silence);
        run(monoGains, silence);
        const auto at = [&](double hz) { return 1.0 - std::exp(-2.0 * kPi * hz * k * kBlock / kRate); };
        const double low = at(49.735915) - 1e-6;
        const double high = at(49.735925) + 1e-6;
        const float rising[] = {gains.getDryNow(), gains.getWetNow(), monoGains.getDryNow(), monoGains.getWetNow(),
                                gains.getPanNow(0, 1), gains.getPanNow(1, 0)};
        for (const float now : rising) {
            EXPECT_GE(now, low) << "block " << k;
            EXPECT_LE(now, high) << "block " << k;
        }
        for (const float now : {gains.getPanNow(0, 0), gains.getPanNow(1, 1)}) {
            EXPECT_GE(1.0 - now, low) << "block " << k;
            EXPECT_LE(1.0 - now, high) << "block " << k;
        }
    }
    MultiplyDelay glide(kBlock, kRate);
    glide.setRate(1.0f, false);
    glide.setDepth(1.0f, false);
    for (int k = 1; k <= 4; ++k) {
        run(glide, silent, silent);
        const auto at = [&](double tau, double to) { return to * (1.0 - std::exp(-k / (tau * kRate))); };
        EXPECT_GE(glide.getRateNow(), at(0.00105, 10.0) - 1e-5) << "block " << k;
        EXPECT_LE(glide.getRateNow(), at(0.00095, 10.0) + 1e-5) << "block " << k;
        EXPECT_GE(glide.getDepthNow(), at(0.00105, 1.0) - 1e-6) << "block " << k;
        EXPECT_LE(glide.getDepthNow(), at(0.00095, 1.0) + 1e-6) << "block " << k;
    }
}

TEST(MultiplyDelay, MultiplySetsTheCutoffAndScalesTheModulation) {
    struct Case {
        int multiply;
        float loFi;
        float rateScale;
        float depthScale;
    };
    for (const Case c : {Case{0, 1500.0f, 1.0f, 0.125f}, Case{1, 3000.0f, 0.5f, 0.25f}, Case{2, 6000.0f, 0.25f, 0.5f},
                         Case{3, 12000.0f, 0.125f, 1.0f}}) {
        MultiplyDelay delay(kBlock, kRate);
        delay.setRate(1.0f, true);
        delay.setDepth(1.0f, true);
        delay.setMultiply(c.multiply);
        EXPECT_FLOAT_EQ(delay.getCutoffTarget(), 16000.0f);
        delay.setQuality(1);
        EXPECT_FLOAT_EQ(delay.getCutoffTarget(), c.loFi);
        EXPECT_FLOAT_EQ(delay.getRateTarget(), 10.0f * c.rateScale);
        EXPECT_FLOAT_EQ(delay.getDepthTarget(), c.depthScale);
        delay.setMultiply(4);
        delay.setMultiply(-1);
        EXPECT_FLOAT_EQ(delay.getCutoffTarget(), c.loFi);
        delay.setQuality(0);
        EXPECT_FLOAT_EQ(delay.getCutoffTarget(), 16000.0f);
        // Any value but 0 turns lo-fi on.
        for (const int on : {2, -1}) {
            delay.setQuality(on);
            EXPECT_FLOAT_EQ(delay.getCutoffTarget(), c.loFi) << on;
            delay.setQuality(0);
        }
    }
}

// The two re-sends put the current depth x depth scale and rate x rate scale back as the targets,
// on both forms: at "X8" (scales 1/8 and 1) after the glides were aimed elsewhere by hand-set
// targets, they are the scaled values again, still gliding there. "StereoMode" stores 1 to 4 and 0 for
// anything else, whatever was stored before; "Hold" stores its value as the hold flag.
TEST(MultiplyDelay, TheReSendsScaleTheModulationAgainAndOtherModesAreParallel) {
    MultiplyDelay stereo(kBlock, kRate);
    MultiplyDelayMono mono(kBlock, kRate);
    const auto check = [](auto& delay, const char* name) {
        delay.setMultiply(0); // "X8": rate scale 1, depth scale 1/8
        delay.setRate(0.5f, true);
        delay.setDepth(0.8f, true);
        const std::vector<float> silence(kBlock, 0.0f);
        if constexpr (std::is_same_v<std::decay_t<decltype(delay)>, MultiplyDelay>) {
            run(delay, silence, silence);
        } else {
            run(delay, silence);
        }
        const float rateNow = delay.getRateNow();
        const float depthNow = delay.getDepthNow();
        delay.setMultiply(3); // "X1": rate scale 1/8, depth scale 1, gliding there
        delay.setMultiply(0); // and back
        delay.updateRate();
        delay.updateDepth();
        EXPECT_FLOAT_EQ(delay.getRateTarget(), 5.05f) << name;
        EXPECT_FLOAT_EQ(delay.getDepthTarget(), 0.8f / 8.0f) << name;
        EXPECT_EQ(delay.getRateNow(), rateNow) << name << ": the re-send glides";
        EXPECT_EQ(delay.getDepthNow(), depthNow) << name << ": the re-send glides";
        delay.setMultiply(2); // "X4": rate scale 1/4, depth scale 1/2
        delay.updateRate();
        delay.updateDepth();
        EXPECT_FLOAT_EQ(delay.getRateTarget(), 5.05f / 4.0f) << name;
        EXPECT_FLOAT_EQ(delay.getDepthTarget(), 0.8f / 2.0f) << name;
        for (const int hold : {1, 0}) {
            delay.setHold(hold);
            EXPECT_EQ(delay.getHold(), hold) << name;
        }
    };
    check(stereo, "stereo");
    check(mono, "mono");
    for (const int mode : {5, -1, 7}) {
        for (const int before : {1, 2, 3, 4}) {
            stereo.setStereoMode(before);
            ASSERT_EQ(stereo.getStereoMode(), before);
            stereo.setStereoMode(mode);
            EXPECT_EQ(stereo.getStereoMode(), 0) << before << " then " << mode;
        }
    }
}

// The lines take rates of 0.1..80 Hz and step once per working-rate sample, so the slowest real
// rate is 0.1 x F Hz: 0.8 at "X1", 0.4 at "X2", 0.2 at "X4", 0.1 at "X8" (the Rate knob's 0.1 Hz
// times the rate scale 1/F lies below the lines' floor). Full depth reaches a line as 0.015 x fs
// samples of it times F/8, the same 1.875 ms of real time at every factor.
TEST(MultiplyDelay, TheSlowestRealRateAndTheWidestRealExcursionPerFactor) {
    struct Case {
        int multiply;
        float factor;
        float slowestHz;
    };
    for (const Case c : {Case{3, 8.0f, 0.8f}, Case{2, 4.0f, 0.4f}, Case{1, 2.0f, 0.2f}, Case{0, 1.0f, 0.1f}}) {
        MultiplyDelay delay(kBlock, kRate);
        delay.setMultiply(c.multiply);
        delay.setRate(0.0f, true);
        delay.setDepth(1.0f, true);
        run(delay, std::vector<float>(kBlock, 0.0f), std::vector<float>(kBlock, 0.0f));
        for (int line = 0; line < 2; ++line) {
            EXPECT_NEAR(delay.getLineModRateHz(line) * c.factor, c.slowestHz, 5e-6f) << c.multiply << " line " << line;
            const double seconds = delay.getLineModDepthSamples(line) / (c.factor * kRate);
            EXPECT_NEAR(seconds * 1000.0, 1.875, 5e-4) << c.multiply << " line " << line;
        }
    }
}

// A fresh delay's output cutoff is 0 Hz: its echoes are silent until a multiply or a quality
// setting gives the cutoff its first target, after which they sound at the next block.
TEST(MultiplyDelay, TheEchoesAreSilentUntilMultiplyOrQualitySetsTheCutoff) {
    for (const bool byQuality : {false, true}) {
        MultiplyDelayMono mono(kBlock, kRate);
        MultiplyDelay stereo(kBlock, kRate);
        EXPECT_EQ(mono.getCutoffTarget(), 0.0f);
        EXPECT_EQ(stereo.getCutoffTarget(), 0.0f);
        mono.setMix(1.0f, true);
        stereo.setMix(1.0f, true);
        stereo.setPanA(0.0f, true);
        mono.setDelayTime(0.01f, true);
        stereo.setDelayTimeLeft(0.01f, true);
        const std::vector<float> silent(8 * kBlock, 0.0f);
        const std::vector<float> in = impulse(silent.size());
        const auto energy = [](const std::vector<float>& v) {
            double e = 0.0;
            for (const float x : v) {
                e += static_cast<double>(x) * x;
            }
            return e;
        };
        EXPECT_EQ(energy(run(mono, in)), 0.0);
        EXPECT_EQ(energy(run(stereo, in, silent).left), 0.0);
        if (byQuality) {
            mono.setQuality(0);
            stereo.setQuality(0);
        } else {
            mono.setMultiply(3);
            stereo.setMultiply(3);
        }
        EXPECT_EQ(mono.getCutoffTarget(), 16000.0f);
        EXPECT_EQ(stereo.getCutoffTarget(), 16000.0f);
        EXPECT_GT(energy(run(mono, in)), 0.1);
        EXPECT_GT(energy(run(stereo, in, silent).left), 0.1);
    }
}

// The four pan gains are built at 0 like the other block-rate gains: with the cutoff open and the
// mix fully wet, neither line's echo reaches either side until the pans are set; then Pan A 0 and
// Pan B 1 keep line A on the left and line B on the right.
TEST(MultiplyDelay, TheEchoesReachNoSideUntilThePansAreSet) {
    MultiplyDelay delay(kBlock, kRate);
    for (int line = 0; line < 2; ++line) {
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(delay.getPanNow(line, side), 0.0f) << "line " << line << " side " << side;
        }
    }
    wetOnly(delay, 3, 0.0f);
    delay.setDelayTimeLeft(0.01f, true);
    delay.setDelayTimeRight(0.02f, true);
    const std::vector<float> in = impulse(32 * kBlock);
    const std::vector<float> silent(in.size(), 0.0f);
    const auto energy = [](const std::vector<float>& v) {
        double e = 0.0;
        for (const float x : v) {
            e += static_cast<double>(x) * x;
        }
        return e;
    };
    for (const bool fromLeft : {true, false}) {
        const Stereo out = fromLeft ? run(delay, in, silent) : run(delay, silent, in);
        EXPECT_EQ(energy(out.left), 0.0) << fromLeft;
        EXPECT_EQ(energy(out.right), 0.0) << fromLeft;
    }
    delay.setPanA(0.0f, true);
    delay.setPanB(1.0f, true);
    // (The other side hears only the converters' last tails of the echoes before, far below any
    // sound.)
    const Stereo a = run(delay, in, silent);
    EXPECT_GT(energy(a.left), 0.1);
    EXPECT_LT(energy(a.right), 1e-30);
    const Stereo b = run(delay, silent, in);
    EXPECT_LT(energy(b.left), 1e-30);
    EXPECT_GT(energy(b.right), 0.1);
}

// Lo-fi at "X8" darkens the echo of a 5 kHz tone that "X1" lets through.
TEST(MultiplyDelay, LoFiAtX8DarkensTheEchoes) {
    std::vector<float> tone(kBlock * 400);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = std::sin(2.0f * 3.14159265f * 5000.0f * static_cast<float>(i) / kRate);
    }
    const auto echoRms = [&](int multiply) {
        MultiplyDelayMono delay(kBlock, kRate);
        wetOnly(delay, multiply, 0.0f);
        delay.setQuality(1);
        delay.setDelayTime(0.005f, true);
        const std::vector<float> out = run(delay, tone);
        float e = 0.0f;
        for (std::size_t i = tone.size() / 2; i < tone.size(); ++i) {
            e += out[i] * out[i];
        }
        return std::sqrt(e / static_cast<float>(tone.size() / 2));
    };
    EXPECT_GT(echoRms(3), 0.6f);
    EXPECT_LT(echoRms(0), 0.1f);
}

// The output cutoff is taken whole at the next block, without glide (its one-pole is figured for
// the rate blockSize / sampleRate): from its start at 0 Hz to the open 16 kHz after one block,
// then, switched to lo-fi at "X8", to 1500 Hz after the next. The filters take the value of each
// block.
TEST(MultiplyDelay, TheOutputCutoffIsTakenAtTheNextBlockWithoutGlide) {
    MultiplyDelay stereo(kBlock, kRate);
    MultiplyDelayMono mono(kBlock, kRate);
    stereo.setMultiply(0);
    mono.setMultiply(0);
    const std::vector<float> silent(kBlock, 0.0f);
    const auto expectCutoff = [&](float hz, const char* when) {
        for (const SVLpf* filter : {&stereo.getOutputFilter(0), &stereo.getOutputFilter(1), &mono.getOutputFilter(0)}) {
            EXPECT_EQ(filter->getFreqHz(), hz) << when;
        }
    };
    for (int k = 1; k <= 3; ++k) {
        run(stereo, silent, silent);
        run(mono, silent);
        expectCutoff(16000.0f, "open");
    }
    stereo.setQuality(1);
    mono.setQuality(1);
    expectCutoff(16000.0f, "lo-fi asked, before the next block");
    for (int k = 1; k <= 3; ++k) {
        run(stereo, silent, silent);
        run(mono, silent);
        expectCutoff(1500.0f, "lo-fi");
    }
}

// A hold other than 0 or 1 is refused by each line with "Invalid hold set" and changes nothing:
// a held loop plays on as a twin's that never heard it, on both delays.
TEST(MultiplyDelay, AHoldOtherThanZeroOrOneIsRefusedByEachLine) {
    std::vector<float> tone(kBlock * 40);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    }
    const std::vector<float> silent(kBlock * 40, 0.0f);
    for (const int bad : {2, -1}) {
        MultiplyDelay stereo(kBlock, kRate), stereoTwin(kBlock, kRate);
        MultiplyDelayMono mono(kBlock, kRate), monoTwin(kBlock, kRate);
        for (MultiplyDelay* d : {&stereo, &stereoTwin}) {
            wetOnly(*d, 0, 0.0f);
            d->setDelayTimeLeft(0.002f, true);
            d->setDelayTimeRight(0.003f, true);
            run(*d, tone, tone);
            d->setHold(1);
        }
        for (MultiplyDelayMono* d : {&mono, &monoTwin}) {
            wetOnly(*d, 0, 0.0f);
            d->setDelayTime(0.002f, true);
            run(*d, tone);
            d->setHold(1);
        }
        vlx::testing::LogCapture capture;
        stereo.setHold(bad);
        mono.setHold(bad);
        int refusals = 0;
        for (const vlx::testing::LogRecord& record : capture.records()) {
            EXPECT_EQ(record.level, "Error") << bad;
            EXPECT_EQ(record.source, "Libraries/dsp4-math/XFadeDelay") << bad;
            EXPECT_EQ(record.text, "Invalid hold set") << bad;
            ++refusals;
        }
        EXPECT_EQ(refusals, 3) << "one a line, hold " << bad;
        const Stereo held = run(stereo, silent, silent);
        const Stereo heldTwin = run(stereoTwin, silent, silent);
        EXPECT_EQ(held.left, heldTwin.left) << bad;
        EXPECT_EQ(held.right, heldTwin.right) << bad;
        const std::vector<float> monoHeld = run(mono, silent);
        EXPECT_EQ(monoHeld, run(monoTwin, silent)) << bad;
        EXPECT_GT(*std::max_element(monoHeld.begin(), monoHeld.end()), 0.1f) << "the loop still plays";
    }
}

// Held, the lines keep sounding after the input stops; every control at its ends and NaN leaves
// the output finite and bounded, and no block allocates.
// Both lines get the feedback amount, which decides a release: at x8 a 10 ms setting loops 80 ms;
// released with feedback, the loop finishes its pass (still sounding 20 to 40 ms later), without
// it the loop cross-fades out in 10 ms over a line that was fed silence while held.
TEST(MultiplyDelay, AReleasedLoopFinishesItsPassOnlyWithFeedback) {
    struct Case {
        float feedback;
        bool stillSounding;
    };
    for (const Case c : {Case{0.0f, false}, Case{0.5f, true}}) {
        MultiplyDelayMono delay(kBlock, kRate);
        wetOnly(delay, 0, c.feedback);
        delay.setDelayTime(0.01f, true);
        std::vector<float> tone(kBlock * 200);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
        }
        run(delay, tone);
        delay.setHold(1);
        run(delay, std::vector<float>(kBlock * 100, 0.0f));
        delay.setHold(0);
        const std::vector<float> after = run(delay, std::vector<float>(kBlock * 40, 0.0f));
        float energy = 0.0f;
        for (std::size_t i = 882; i < 1764; ++i) {
            energy += after[i] * after[i];
        }
        if (c.stillSounding) {
            EXPECT_GT(energy, 10.0f) << "feedback " << c.feedback;
        } else {
            EXPECT_LT(energy, 1e-6f) << "feedback " << c.feedback;
        }
    }
}

TEST(MultiplyDelay, HoldLoopsAndNoSettingMakesTheOutputRunAway) {
    MultiplyDelayMono held(kBlock, kRate);
    wetOnly(held, 0, 0.0f);
    held.setDelayTime(0.002f, true);
    std::vector<float> tone(kBlock * 400, 0.0f);
    for (std::size_t i = 0; i < tone.size() / 2; ++i) {
        tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    }
    std::vector<float> first(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(tone.size() / 2));
    run(held, first);
    held.setHold(1);
    const std::vector<float> after = run(held, std::vector<float>(tone.size() / 2, 0.0f));
    EXPECT_GT(*std::max_element(after.end() - kBlock * 10, after.end()), 0.2f);

    const std::vector<float> noise = delaytest::noise(kBlock * 300, 7);
    for (const float x : {0.0f, 1.0f, kNan}) {
        for (int mode = 0; mode <= 4; ++mode) {
            MultiplyDelay stereo(kBlock, kRate);
            MultiplyDelayMono mono(kBlock, kRate);
            stereo.setStereoMode(mode);
            for (int multiply : {0, 3}) {
                stereo.setMultiply(multiply);
                mono.setMultiply(multiply);
            }
            stereo.setDelayTimeLeft(x, false);
            stereo.setDelayTimeRight(x * 2.0f, false);
            mono.setDelayTime(x, false);
            stereo.setFeedback(x, false);
            stereo.setMix(x, false);
            stereo.setRate(x, false);
            stereo.setDepth(x, false);
            stereo.setPanA(x, false);
            stereo.setPanB(x, false);
            mono.setFeedback(x, false);
            mono.setMix(x, false);
            mono.setRate(x, false);
            mono.setDepth(x, false);
            std::vector<float> l(kBlock), r(kBlock), m(kBlock);
            float loudest = 0.0f;
            AllocationCounter allocations;
            for (std::size_t i = 0; i + kBlock <= noise.size(); i += kBlock) {
                std::copy_n(noise.begin() + static_cast<std::ptrdiff_t>(i), kBlock, l.begin());
                r = l;
                stereo.process(l.data(), r.data(), l.data(), r.data());
                mono.process(noise.data() + i, m.data());
                for (int k = 0; k < kBlock; ++k) {
                    ASSERT_TRUE(std::isfinite(l[k]) && std::isfinite(r[k]) && std::isfinite(m[k])) << x << " " << mode;
                    loudest = std::max({loudest, std::fabs(l[k]), std::fabs(r[k]), std::fabs(m[k])});
                }
            }
            EXPECT_EQ(allocations.count(), 0u);
            EXPECT_LT(loudest, 16.0f) << x << " " << mode;
        }
    }
}


// At "X8" (the lines at the sample rate, no converter heard) the stereo block against its steps
// written out, bit for bit, with the two inputs apart, from lines and output filters built and set
// as it builds and sets its own: once a block the feedback, dry and wet glides, the rate and depth
// (scaled for the path) and the cutoff handed to the lines and filters; per sample each routing's
// line inputs from the inputs and the feedback the lines wrote one block earlier ("Prime" holding
// its shared feedback at 0.5, "Series" and "PingPong" line A's mean and feedback rounded once), line
// A stepped before line B; then the low-passed wets panned by their glides under the wet gain over
// each dry input. Every routing in turn, line A's time cross-faded to a new one midway.
TEST(MultiplyDelay, TheBlockAtX8IsItsStepsInEveryRoutingWithTheInputsApart) {
    MultiplyDelay delay(kBlock, kRate);
    delay.setMultiply(0);
    delay.setDelayTimeLeft(0.011f, true);
    delay.setDelayTimeRight(0.0173f, true);
    // Lines of our own (a copy would share the delay's buffer), built and set as the delay's are.
    const int length = static_cast<int>(16.0f * kRate + 0.015f * kRate * 8.0f + 1.0f);
    XFadeDelay lineA(kBlock, kRate, length, 0.5f, 0.1f, 0.015f, 0.1f, 80.0f),
        lineB(kBlock, kRate, length, 0.5f, 0.1f, 0.015f, 0.1f, 80.0f);
    EXPECT_EQ(delay.getLine(0).getMaxDelay(), lineA.getMaxDelay());
    lineA.setGlide(false);
    lineB.setGlide(false);
    lineA.setDelay(0.011f * kRate * 8.0f, true);
    lineB.setDelay(0.0173f * kRate * 8.0f, true);
    SVLpf filterA = delay.getOutputFilter(0), filterB = delay.getOutputFilter(1);
    delay.setFeedback(0.8f, false);
    delay.setMix(0.7f, false);
    delay.setRate(0.3f, false);
    delay.setDepth(0.5f, false);
    delay.setPanA(0.2f, false);
    delay.setPanB(0.9f, false);
    const float blockRate = kRate / kBlock;
    SmoothedValue fb(blockRate), dry(blockRate), wet(blockRate), rate(TimeConstantSec{0.001f}, kRate),
        depth(TimeConstantSec{0.001f}, kRate), cutoff(0.0f, SmoothedValue::kDefaultCutoffHz, kBlock / kRate),
        aLeft(blockRate), aRight(blockRate), bLeft(blockRate), bRight(blockRate);
    fb.setTarget(0.8f);
    MNTaper taper("t35", 0.5f);
    float d = 0.0f, w = 0.0f;
    taper.calc(0.7f, d, w);
    dry.setTarget(d);
    wet.setTarget(w);
    rate.setTarget(0.1f + 9.9f * 0.3f);
    depth.setTarget(0.5f * (1.0f / 8.0f));
    cutoff.setTarget(16000.0f);
    aLeft.setTarget(1.0f - 0.2f);
    aRight.setTarget(0.2f);
    bLeft.setTarget(1.0f - 0.9f);
    bRight.setTarget(0.9f);
    constexpr int kBlocks = 500;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    const std::vector<float> noiseL = delaytest::noise(total, 91u), noiseR = delaytest::noise(total, 92u);
    std::vector<float> wetA(kBlock, 0.0f), wetB(kBlock, 0.0f), backA(kBlock, 0.0f), backB(kBlock, 0.0f);
    std::vector<float> filteredA(kBlock), filteredB(kBlock), l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        const int mode = b / 100;
        delay.setStereoMode(mode);
        if (b == 250) {
            delay.setDelayTimeLeft(0.007f, false);
            lineA.setDelay(0.007f * kRate * 8.0f, false);
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        const bool playing = b % 100 < 30;
        for (int i = 0; i < kBlock; ++i) {
            l[static_cast<std::size_t>(i)] = playing ? noiseL[at + static_cast<std::size_t>(i)] : 0.0f;
            r[static_cast<std::size_t>(i)] = playing ? noiseR[at + static_cast<std::size_t>(i)] : 0.0f;
        }
        delay.process(l.data(), r.data(), outL.data(), outR.data());
        const float g = fb.process(), gd = dry.process(), gw = wet.process();
        rate.process();
        depth.process();
        cutoff.process();
        for (XFadeDelay* line : {&lineA, &lineB}) {
            line->setModRateHz(rate.getCurrent());
            line->setModDepth(depth.getCurrent());
            line->setFeedback(g);
        }
        filterA.setFreq(cutoff.getCurrent());
        filterB.setFreq(cutoff.getCurrent());
        const auto mean = [g](float xL, float xR, float f) {
            return static_cast<float>(0.5 * static_cast<double>(xL) + 0.5 * static_cast<double>(xR) +
                                      static_cast<double>(g) * static_cast<double>(f));
        };
        const float shared = std::min(g, 0.5f);
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float xL = l[i], xR = r[i], fA = backA[i], fB = backB[i];
            float yA = 0.0f;
            switch (mode) {
            case 1:
                yA = lineA.process(xL + shared * (fA + fB));
                wetB[i] = lineB.process(xR + shared * (fA + fB));
                break;
            case 2:
                yA = lineA.process(xL + g * fB);
                wetB[i] = lineB.process(xR + g * fA);
                break;
            case 3:
                yA = lineA.process(mean(xL, xR, fA));
                wetB[i] = lineB.process(yA + g * fB);
                break;
            case 4:
                yA = lineA.process(mean(xL, xR, fB));
                wetB[i] = lineB.process(g * fA);
                break;
            default:
                yA = lineA.process(xL + g * fA);
                wetB[i] = lineB.process(xR + g * fB);
                break;
            }
            wetA[i] = yA;
        }
        backA = wetA;
        backB = wetB;
        const float al = aLeft.process(), ar = aRight.process(), bl = bLeft.process(), br = bRight.process();
        filterA.process(wetA.data(), wetA.data() + kBlock, filteredA.data());
        filterB.process(wetB.data(), wetB.data() + kBlock, filteredB.data());
        for (std::size_t j = 0; j < static_cast<std::size_t>(kBlock); ++j) {
            ASSERT_EQ(outL[j], (bl * filteredB[j] + al * filteredA[j]) * gw + gd * l[j])
                << "routing " << mode << " block " << b << " sample " << j;
            ASSERT_EQ(outR[j], (br * filteredB[j] + ar * filteredA[j]) * gw + gd * r[j])
                << "routing " << mode << " block " << b << " sample " << j;
        }
        if (b % 100 == 99) {
            EXPECT_GT(std::fabs(wetB[0]), 1e-4f) << "routing " << mode; // line B still sounds
        }
    }
}


// The one-line form at "X8", bit for bit against its steps written out: once a block the feedback,
// dry and wet glides, the rate and depth (scaled for the path) and the cutoff handed to the line and
// its filter; per sample the line fed the input plus the feedback times what it gave one block
// earlier; then the low-passed wet under the wet gain over the dry input. Its time cross-fades to a
// new one midway.
TEST(MultiplyDelayMono, TheBlockAtX8IsItsSteps) {
    MultiplyDelayMono delay(kBlock, kRate);
    delay.setMultiply(0);
    delay.setDelayTime(0.011f, true);
    const int length = static_cast<int>(16.0f * kRate + 0.015f * kRate * 8.0f + 1.0f);
    XFadeDelay line(kBlock, kRate, length, 0.5f, 0.1f, 0.015f, 0.1f, 80.0f);
    line.setGlide(false);
    line.setDelay(0.011f * kRate * 8.0f, true);
    SVLpf filter = delay.getOutputFilter(0);
    delay.setFeedback(0.8f, false);
    delay.setMix(0.7f, false);
    delay.setRate(0.3f, false);
    delay.setDepth(0.5f, false);
    const float blockRate = kRate / kBlock;
    SmoothedValue fb(blockRate), dry(blockRate), wet(blockRate), rate(TimeConstantSec{0.001f}, kRate),
        depth(TimeConstantSec{0.001f}, kRate), cutoff(0.0f, SmoothedValue::kDefaultCutoffHz, kBlock / kRate);
    fb.setTarget(0.8f);
    MNTaper taper("t35", 0.5f);
    float d = 0.0f, w = 0.0f;
    taper.calc(0.7f, d, w);
    dry.setTarget(d);
    wet.setTarget(w);
    rate.setTarget(0.1f + 9.9f * 0.3f);
    depth.setTarget(0.5f * (1.0f / 8.0f));
    cutoff.setTarget(16000.0f);
    constexpr int kBlocks = 300;
    const std::vector<float> noise = delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 211u);
    std::vector<float> x(kBlock), out(kBlock), lineOut(kBlock, 0.0f), back(kBlock, 0.0f), filtered(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 150) {
            delay.setDelayTime(0.007f, false);
            line.setDelay(0.007f * kRate * 8.0f, false);
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = b % 100 < 30 ? noise[at + i] : 0.0f;
        }
        delay.process(x.data(), out.data());
        const float g = fb.process(), gd = dry.process(), gw = wet.process();
        rate.process();
        depth.process();
        cutoff.process();
        filter.setFreq(cutoff.getCurrent());
        line.setModRateHz(rate.getCurrent());
        line.setModDepth(depth.getCurrent());
        line.setFeedback(g);
        for (std::size_t i = 0; i < x.size(); ++i) {
            lineOut[i] = line.process(x[i] + g * back[i]);
        }
        back = lineOut;
        filter.process(lineOut.data(), lineOut.data() + kBlock, filtered.data());
        for (std::size_t j = 0; j < x.size(); ++j) {
            ASSERT_EQ(out[j], gd * x[j] + gw * filtered[j]) << "block " << b << " sample " << j;
        }
    }
    EXPECT_NE(back[0], 0.0f);
}

// The stereo form at "X4" (factor 2) in "CrissCross" with the inputs apart, bit for bit: each path
// its own (2, 8) converter, the left input up and line A's output down, the right input up and line
// B's output down, and each line's feedback up and down through its own converter; line A hears B's
// feedback of a block before and B hears A's.
TEST(MultiplyDelay, TheBlockAtX4IsItsStepsThroughEachPathsConverters) {
    constexpr int kFactor = 2;
    MultiplyDelay delay(kBlock, kRate);
    delay.setMultiply(1);
    ASSERT_EQ(delay.getPath(), 2);
    delay.setStereoMode(2);
    delay.setDelayTimeLeft(0.003f, true);
    delay.setDelayTimeRight(0.0047f, true);
    const int length = static_cast<int>(16.0f * kRate + 0.015f * kRate * 8.0f + 1.0f);
    XFadeDelay lineA(kBlock, kRate, length, 0.5f, 0.1f, 0.015f, 0.1f, 80.0f),
        lineB(kBlock, kRate, length, 0.5f, 0.1f, 0.015f, 0.1f, 80.0f);
    lineA.setGlide(false);
    lineB.setGlide(false);
    lineA.setDelay(0.003f * kRate * 8.0f, true);
    lineB.setDelay(0.0047f * kRate * 8.0f, true);
    SVLpf filterA = delay.getOutputFilter(0), filterB = delay.getOutputFilter(1);
    delay.setFeedback(0.7f, true);
    delay.setMix(0.6f, true);
    delay.setRate(0.4f, true);
    delay.setDepth(0.3f, true);
    delay.setPanA(0.2f, true);
    delay.setPanB(0.9f, true);
    // The block gains as the delay's smoothers hold them, each set at once.
    const float blockRate = kRate / kBlock;
    MNTaper taper("t35", 0.5f);
    float d = 0.0f, w = 0.0f;
    taper.calc(0.6f, d, w);
    SmoothedValue fb(blockRate), dry(blockRate), wet(blockRate), aLeft(blockRate), aRight(blockRate), bLeft(blockRate),
        bRight(blockRate);
    fb.setTarget(0.7f, true);
    dry.setTarget(d, true);
    wet.setTarget(w, true);
    aLeft.setTarget(1.0f - 0.2f, true);
    aRight.setTarget(0.2f, true);
    bLeft.setTarget(1.0f - 0.9f, true);
    bRight.setTarget(0.9f, true);
    UpDownSampler leftPath(kBlock, kFactor, 8), rightPath(kBlock, kFactor, 8), feedbackA(kBlock, kFactor, 8),
        feedbackB(kBlock, kFactor, 8);
    constexpr int kBlocks = 200;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    const std::vector<float> noiseL = delaytest::noise(total, 93u), noiseR = delaytest::noise(total, 94u);
    const std::size_t up = static_cast<std::size_t>(kFactor * kBlock);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock), wetA(kBlock), wetB(kBlock),
        backA(kBlock, 0.0f), backB(kBlock, 0.0f), filteredA(kBlock), filteredB(kBlock);
    std::vector<float> upL(up), upR(up), upA(up), upB(up), outA(up), outB(up);
    const auto upConvert = [&](UpDownSampler& path, const std::vector<float>& in, std::vector<float>& to) {
        path.getUpsampler().upsample(in.data(), to.data(), kBlock, kFactor);
        path.getUpFilter()->process(to.data(), to.data() + up, to.data());
    };
    const auto downConvert = [&](UpDownSampler& path, std::vector<float>& from, std::vector<float>& to) {
        path.getDownFilter()->process(from.data(), from.data() + up, from.data());
        path.getDownsampler().downsample(from.data(), to.data(), kBlock, kFactor);
    };
    for (int b = 0; b < kBlocks; ++b) {
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        const bool playing = b % 50 < 10;
        for (std::size_t i = 0; i < l.size(); ++i) {
            l[i] = playing ? noiseL[at + i] : 0.0f;
            r[i] = playing ? 0.5f * noiseR[at + i] : 0.0f;
        }
        delay.process(l.data(), r.data(), outL.data(), outR.data());
        const float g = fb.process(), gd = dry.process(), gw = wet.process();
        // Handed on each block, as the delay hands them: the rate and depth scaled for the path.
        for (XFadeDelay* line : {&lineA, &lineB}) {
            line->setModRateHz((0.1f + 9.9f * 0.4f) * (1.0f / kFactor));
            line->setModDepth(0.3f * (kFactor / 8.0f));
            line->setFeedback(g);
        }
        filterA.setFreq(16000.0f);
        filterB.setFreq(16000.0f);
        upConvert(leftPath, l, upL);
        upConvert(rightPath, r, upR);
        upConvert(feedbackA, backA, upA);
        upConvert(feedbackB, backB, upB);
        for (std::size_t i = 0; i < up; ++i) {
            outA[i] = lineA.process(upL[i] + g * upB[i]);
            outB[i] = lineB.process(upR[i] + g * upA[i]);
            upA[i] = outA[i];
            upB[i] = outB[i];
        }
        downConvert(leftPath, outA, wetA);
        downConvert(rightPath, outB, wetB);
        downConvert(feedbackA, upA, backA);
        downConvert(feedbackB, upB, backB);
        filterA.process(wetA.data(), wetA.data() + kBlock, filteredA.data());
        filterB.process(wetB.data(), wetB.data() + kBlock, filteredB.data());
        const float al = aLeft.process(), ar = aRight.process(), bl = bLeft.process(), br = bRight.process();
        for (std::size_t j = 0; j < l.size(); ++j) {
            ASSERT_EQ(outL[j], (bl * filteredB[j] + al * filteredA[j]) * gw + gd * l[j])
                << "block " << b << " sample " << j;
            ASSERT_EQ(outR[j], (br * filteredB[j] + ar * filteredA[j]) * gw + gd * r[j])
                << "block " << b << " sample " << j;
        }
    }
    EXPECT_NE(backA[0], 0.0f);
    EXPECT_NE(backB[0], 0.0f);
}

// At "X2" (factor 4) the block is its steps through the factor's converters, bit for bit: the input
// and the previous block's feedback each repeated four times and up-filtered by their own (4, 6)
// converter, 4N line steps with the line output written over the feedback, the line output and the
// working-rate feedback each down-filtered by the same converter and every fourth sample kept from
// the first; the feedback a line hears is its output of a block before, down and up again.
TEST(MultiplyDelayMono, TheBlockAtX2IsItsStepsThroughTheFactorsConverters) {
    constexpr int kFactor = 4;
    MultiplyDelayMono delay(kBlock, kRate);
    delay.setMultiply(2);
    ASSERT_EQ(delay.getPath(), 1);
    delay.setDelayTime(0.004f, true);
    const int length = static_cast<int>(16.0f * kRate + 0.015f * kRate * 8.0f + 1.0f);
    XFadeDelay line(kBlock, kRate, length, 0.5f, 0.1f, 0.015f, 0.1f, 80.0f);
    line.setGlide(false);
    line.setDelay(0.004f * kRate * 8.0f, true);
    SVLpf filter = delay.getOutputFilter(0);
    delay.setFeedback(0.8f, false);
    delay.setMix(0.7f, false);
    delay.setRate(0.3f, false);
    delay.setDepth(0.5f, false);
    const float blockRate = kRate / kBlock;
    SmoothedValue fb(blockRate), dry(blockRate), wet(blockRate), rate(TimeConstantSec{0.001f}, kRate),
        depth(TimeConstantSec{0.001f}, kRate), cutoff(0.0f, SmoothedValue::kDefaultCutoffHz, kBlock / kRate);
    fb.setTarget(0.8f);
    MNTaper taper("t35", 0.5f);
    float d = 0.0f, w = 0.0f;
    taper.calc(0.7f, d, w);
    dry.setTarget(d);
    wet.setTarget(w);
    rate.setTarget((0.1f + 9.9f * 0.3f) * (1.0f / kFactor)); // the rate scale 1/4
    depth.setTarget(0.5f * (kFactor / 8.0f));                 // the depth scale 4/8
    cutoff.setTarget(16000.0f);
    UpDownSampler inputPath(kBlock, kFactor, 6), feedbackPath(kBlock, kFactor, 6);
    constexpr int kBlocks = 200;
    const std::vector<float> noise = delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 307u);
    const std::size_t up = static_cast<std::size_t>(kFactor * kBlock);
    std::vector<float> x(kBlock), out(kBlock), wetBase(kBlock), back(kBlock, 0.0f), filtered(kBlock);
    std::vector<float> upX(up), upF(up), lineOut(up);
    for (int b = 0; b < kBlocks; ++b) {
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = b % 50 < 10 ? noise[at + i] : 0.0f;
        }
        delay.process(x.data(), out.data());
        const float g = fb.process(), gd = dry.process(), gw = wet.process();
        rate.process();
        depth.process();
        cutoff.process();
        filter.setFreq(cutoff.getCurrent());
        line.setModRateHz(rate.getCurrent());
        line.setModDepth(depth.getCurrent());
        line.setFeedback(g);
        inputPath.getUpsampler().upsample(x.data(), upX.data(), kBlock, kFactor);
        inputPath.getUpFilter()->process(upX.data(), upX.data() + up, upX.data());
        feedbackPath.getUpsampler().upsample(back.data(), upF.data(), kBlock, kFactor);
        feedbackPath.getUpFilter()->process(upF.data(), upF.data() + up, upF.data());
        for (std::size_t i = 0; i < up; ++i) {
            lineOut[i] = line.process(upX[i] + g * upF[i]);
            upF[i] = lineOut[i];
        }
        inputPath.getDownFilter()->process(lineOut.data(), lineOut.data() + up, lineOut.data());
        inputPath.getDownsampler().downsample(lineOut.data(), wetBase.data(), kBlock, kFactor);
        feedbackPath.getDownFilter()->process(upF.data(), upF.data() + up, upF.data());
        feedbackPath.getDownsampler().downsample(upF.data(), back.data(), kBlock, kFactor);
        filter.process(wetBase.data(), wetBase.data() + kBlock, filtered.data());
        for (std::size_t j = 0; j < x.size(); ++j) {
            ASSERT_EQ(out[j], gd * x[j] + gw * filtered[j]) << "block " << b << " sample " << j;
        }
    }
    EXPECT_NE(back[0], 0.0f);
}

// Across Multiply changes, bit for bit against the steps written out for both forms: every block
// converts each line's input and previous feedback up at factors 2, 4 and 8 whatever the active
// one, and the primers take the new wet and feedback up at all three, the other factors' results
// going down through the matching converters, so a change meets every converter where the blocks
// before left it. The lines keep their content through each change; Lo-Fi moves the cutoff with
// the factor. The stereo form runs in "CrissCross" with the inputs apart.
TEST(MultiplyDelay, AMultiplyChangeMeetsEachConverterWhereTheBlocksBeforeLeftIt) {
    constexpr int kBlocks = 300;
    const int order[] = {8, 6, 10}; // factors 2, 4, 8
    // Block, Multiply: a factor held for only two blocks hands on converter states that differ from a
    // stale filter's before they can die away.
    const int schedule[][2] = {{0, 3}, {60, 1}, {62, 3}, {120, 0}, {122, 2}, {124, 3}, {180, 0}, {240, 1}, {242, 0}};
    const auto expectSteps = [&](int lines, auto&& setAll, auto&& processBlock) {
        const int length = static_cast<int>(16.0f * kRate + 0.015f * kRate * 8.0f + 1.0f);
        std::deque<XFadeDelay> line;
        // Per line and factor: the input path, the feedback converter, the wet and feedback primers.
        std::deque<UpDownSampler> converters;
        for (int n = 0; n < lines; ++n) {
            line.emplace_back(kBlock, kRate, length, 0.5f, 0.1f, 0.015f, 0.1f, 80.0f);
            line.back().setGlide(false);
            line.back().setDelay((n == 0 ? 0.004f : 0.0063f) * kRate * 8.0f, true);
            for (int k = 0; k < 3; ++k) {
                for (int kind = 0; kind < 4; ++kind) {
                    converters.emplace_back(kBlock, 2 << k, order[k]);
                }
            }
        }
        const auto conv = [&](int n, int k, int kind) -> UpDownSampler& {
            return converters[static_cast<std::size_t>((n * 3 + k) * 4 + kind)];
        };
        std::vector<SVLpf> filter;
        const float blockRate = kRate / kBlock;
        SmoothedValue fb(blockRate), dry(blockRate), wet(blockRate), rate(TimeConstantSec{0.001f}, kRate),
            depth(TimeConstantSec{0.001f}, kRate), cutoff(0.0f, SmoothedValue::kDefaultCutoffHz, kBlock / kRate),
            aLeft(blockRate), aRight(blockRate), bLeft(blockRate), bRight(blockRate);
        MNTaper taper("t35", 0.5f);
        float d = 0.0f, w = 0.0f;
        taper.calc(0.7f, d, w);
        fb.setTarget(0.6f, true);
        dry.setTarget(d, true);
        wet.setTarget(w, true);
        rate.setTarget(0.1f + 9.9f * 0.3f, true);
        depth.setTarget(0.5f, true);
        aLeft.setTarget(1.0f - 0.2f, true);
        aRight.setTarget(0.2f, true);
        bLeft.setTarget(1.0f - 0.9f, true);
        bRight.setTarget(0.9f, true);
        filter = setAll();
        const std::vector<float> noise[] = {delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 401u),
                                            delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 402u)};
        const std::size_t n8 = static_cast<std::size_t>(8 * kBlock);
        std::vector<std::vector<float>> in(2, std::vector<float>(kBlock)), wetBase(2, std::vector<float>(kBlock, 0.0f)),
            back(2, std::vector<float>(kBlock, 0.0f)), filtered(2, std::vector<float>(kBlock)),
            out(2, std::vector<float>(kBlock)), x(2, std::vector<float>(n8)), f(2, std::vector<float>(n8)),
            lineOut(2, std::vector<float>(n8));
        std::vector<float> upIn(n8), scratch(kBlock);
        const auto upConvert = [&](UpDownSampler& s, const std::vector<float>& from, std::vector<float>& to, int k) {
            s.getUpsampler().upsample(from.data(), to.data(), kBlock, k);
            s.getUpFilter()->process(to.data(), to.data() + k * kBlock, to.data());
        };
        const auto downConvert = [&](UpDownSampler& s, std::vector<float>& from, std::vector<float>& to, int k) {
            s.getDownFilter()->process(from.data(), from.data() + k * kBlock, from.data());
            s.getDownsampler().downsample(from.data(), to.data(), kBlock, k);
        };
        int factor = 8;
        for (int b = 0; b < kBlocks; ++b) {
            for (const auto& change : schedule) {
                if (change[0] == b && b > 0) {
                    factor = 8 >> (3 - change[1]);
                    processBlock.setMultiply(change[1]);
                    rate.setTarget((0.1f + 9.9f * 0.3f) * (1.0f / static_cast<float>(factor)));
                    depth.setTarget(0.5f * (static_cast<float>(factor) / 8.0f));
                    cutoff.setTarget(1500.0f * static_cast<float>(factor));
                }
            }
            if (b == 0) {
                rate.setTarget((0.1f + 9.9f * 0.3f) * (1.0f / 8.0f));
                depth.setTarget(0.5f);
                cutoff.setTarget(12000.0f);
            }
            const std::size_t at = static_cast<std::size_t>(b) * kBlock;
            for (int n = 0; n < 2; ++n) {
                for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                    in[static_cast<std::size_t>(n)][i] = b % 60 < 12 ? (n == 0 ? 1.0f : 0.5f) * noise[n][at + i] : 0.0f;
                }
            }
            processBlock(in, out);
            const float g = fb.process(), gd = dry.process(), gw = wet.process();
            rate.process();
            depth.process();
            cutoff.process();
            const int steps = factor * kBlock;
            for (int n = 0; n < lines; ++n) {
                const auto s = static_cast<std::size_t>(n);
                filter[s].setFreq(cutoff.getCurrent());
                line[s].setModRateHz(rate.getCurrent());
                line[s].setModDepth(depth.getCurrent());
                line[s].setFeedback(g);
                for (int k = 0; k < 3; ++k) {
                    const int fk = 2 << k;
                    upConvert(conv(n, k, 0), in[s], upIn, fk);
                    if (fk == factor) {
                        std::copy(upIn.begin(), upIn.begin() + steps, x[s].begin());
                    }
                    upConvert(conv(n, k, 1), back[s], fk == factor ? f[s] : lineOut[s], fk);
                }
                if (factor == 1) {
                    std::copy(in[s].begin(), in[s].end(), x[s].begin());
                    std::copy(back[s].begin(), back[s].end(), f[s].begin());
                }
            }
            for (std::size_t i = 0; i < static_cast<std::size_t>(steps); ++i) {
                if (lines == 1) {
                    lineOut[0][i] = f[0][i] = line[0].process(x[0][i] + g * f[0][i]);
                } else {
                    const float fA = f[0][i], fB = f[1][i];
                    lineOut[0][i] = f[0][i] = line[0].process(x[0][i] + g * fB);
                    lineOut[1][i] = f[1][i] = line[1].process(x[1][i] + g * fA);
                }
            }
            for (int n = 0; n < lines; ++n) {
                const auto s = static_cast<std::size_t>(n);
                if (factor == 1) {
                    std::copy(lineOut[s].begin(), lineOut[s].begin() + kBlock, wetBase[s].begin());
                    std::copy(f[s].begin(), f[s].begin() + kBlock, back[s].begin());
                } else {
                    const int k = factor == 2 ? 0 : (factor == 4 ? 1 : 2);
                    downConvert(conv(n, k, 0), lineOut[s], wetBase[s], factor);
                    downConvert(conv(n, k, 1), f[s], back[s], factor);
                }
                for (int k = 0; k < 3; ++k) {
                    const int fk = 2 << k;
                    upConvert(conv(n, k, 2), wetBase[s], upIn, fk);
                    if (fk != factor) {
                        downConvert(conv(n, k, 0), upIn, scratch, fk);
                    }
                    upConvert(conv(n, k, 3), back[s], upIn, fk);
                    if (fk != factor) {
                        downConvert(conv(n, k, 1), upIn, scratch, fk);
                    }
                }
                filter[s].process(wetBase[s].data(), wetBase[s].data() + kBlock, filtered[s].data());
            }
            if (lines == 1) {
                for (std::size_t j = 0; j < static_cast<std::size_t>(kBlock); ++j) {
                    ASSERT_EQ(out[0][j], gd * in[0][j] + gw * filtered[0][j])
                        << "X" << 8 / factor << " block " << b << " sample " << j;
                }
            } else {
                const float al = aLeft.process(), ar = aRight.process(), bl = bLeft.process(), br = bRight.process();
                for (std::size_t j = 0; j < static_cast<std::size_t>(kBlock); ++j) {
                    ASSERT_EQ(out[0][j], (bl * filtered[1][j] + al * filtered[0][j]) * gw + gd * in[0][j])
                        << "X" << 8 / factor << " block " << b << " sample " << j;
                    ASSERT_EQ(out[1][j], (br * filtered[1][j] + ar * filtered[0][j]) * gw + gd * in[1][j])
                        << "X" << 8 / factor << " block " << b << " sample " << j;
                }
            }
            if (b % 60 == 59) {
                EXPECT_GT(std::fabs(back[0][0]) + std::fabs(back[0][1]), 0.0f) << "the line sounds at block " << b;
            }
        }
    };
    const auto setCommon = [](auto& delay) {
        delay.setFeedback(0.6f, true);
        delay.setMix(0.7f, true);
        delay.setRate(0.3f, true);
        delay.setDepth(0.5f, true);
        delay.setQuality(1);
        delay.setMultiply(3);
    };

    MultiplyDelay stereo(kBlock, kRate);
    struct StereoBlock {
        MultiplyDelay& delay;
        void setMultiply(int v) { delay.setMultiply(v); }
        void operator()(std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out) {
            delay.process(in[0].data(), in[1].data(), out[0].data(), out[1].data());
        }
    };
    {
        SCOPED_TRACE("stereo");
        expectSteps(
            2,
            [&] {
                stereo.setDelayTimeLeft(0.004f, true);
                stereo.setDelayTimeRight(0.0063f, true);
                stereo.setPanA(0.2f, true);
                stereo.setPanB(0.9f, true);
                stereo.setStereoMode(2);
                setCommon(stereo);
                return std::vector<SVLpf>{stereo.getOutputFilter(0), stereo.getOutputFilter(1)};
            },
            StereoBlock{stereo});
    }

    MultiplyDelayMono mono(kBlock, kRate);
    struct MonoBlock {
        MultiplyDelayMono& delay;
        void setMultiply(int v) { delay.setMultiply(v); }
        void operator()(std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out) {
            delay.process(in[0].data(), out[0].data());
        }
    };
    {
        SCOPED_TRACE("mono");
        expectSteps(
            1,
            [&] {
                mono.setDelayTime(0.004f, true);
                setCommon(mono);
                return std::vector<SVLpf>{mono.getOutputFilter(0)};
            },
            MonoBlock{mono});
    }
}

// Each flagged setter stands at once with the init flag and glides (a time: cross-fades) without it,
// read from the glides as they stand and both outputs after each block: every setter of the stereo
// delay, and the mono delay's time and feedback.
TEST(MultiplyDelay, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    struct Row {
        const char* name;
        void (*set)(MultiplyDelay&, bool);
    };
    const Row rows[] = {
        {"setDelayTimeLeft", [](MultiplyDelay& d, bool f) { d.setDelayTimeLeft(0.02f, f); }},
        {"setDelayTimeRight", [](MultiplyDelay& d, bool f) { d.setDelayTimeRight(0.02f, f); }},
        {"setPanA", [](MultiplyDelay& d, bool f) { d.setPanA(0.9f, f); }},
        {"setPanB", [](MultiplyDelay& d, bool f) { d.setPanB(0.1f, f); }},
        {"setFeedback", [](MultiplyDelay& d, bool f) { d.setFeedback(0.8f, f); }},
        {"setMix", [](MultiplyDelay& d, bool f) { d.setMix(0.2f, f); }},
        {"setRate", [](MultiplyDelay& d, bool f) { d.setRate(0.8f, f); }},
        {"setDepth", [](MultiplyDelay& d, bool f) { d.setDepth(0.8f, f); }},
    };
    const auto make = [] {
        auto d = std::make_unique<MultiplyDelay>(kBlock, kRate);
        d->setMultiply(3);
        d->setDelayTimeLeft(0.05f, true);
        d->setDelayTimeRight(0.07f, true);
        d->setPanA(0.3f, true);
        d->setPanB(0.7f, true);
        d->setFeedback(0.3f, true);
        d->setMix(0.7f, true);
        d->setRate(0.3f, true);
        d->setDepth(0.3f, true);
        return d;
    };
    const auto runStereo = [](MultiplyDelay& d, int b) {
        std::vector<float> l = delaytest::noise(kBlock, 20u + static_cast<unsigned>(b)), r = l, outL(kBlock),
                           outR(kBlock);
        d.process(l.data(), r.data(), outL.data(), outR.data());
        std::vector<float> all{d.getFeedbackNow(), d.getDryNow(),       d.getWetNow(),       d.getRateNow(),
                               d.getDepthNow(),    d.getPanNow(0, 0),   d.getPanNow(0, 1),   d.getPanNow(1, 0),
                               d.getPanNow(1, 1)};
        all.insert(all.end(), outL.begin(), outL.end());
        all.insert(all.end(), outR.begin(), outR.end());
        return all;
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.name, make, row.set, runStereo, 100, 0, -1.0, 4);
    }
    const auto makeMono = [] {
        auto d = std::make_unique<MultiplyDelayMono>(kBlock, kRate);
        d->setMultiply(3);
        d->setDelayTime(0.05f, true);
        d->setFeedback(0.3f, true);
        d->setMix(0.7f, true);
        return d;
    };
    const auto runMono = [](MultiplyDelayMono& d, int b) {
        std::vector<float> in = delaytest::noise(kBlock, 20u + static_cast<unsigned>(b)), out(kBlock);
        d.process(in.data(), out.data());
        out.push_back(d.getFeedbackNow());
        return out;
    };
    initflag::expectJumpsAndGlideArrives(
        "mono setDelayTime", makeMono, [](MultiplyDelayMono& d, bool f) { d.setDelayTime(0.02f, f); }, runMono, 100, 0,
        -1.0, 4);
    initflag::expectJumpsAndGlideArrives(
        "mono setFeedback", makeMono, [](MultiplyDelayMono& d, bool f) { d.setFeedback(0.8f, f); }, runMono, 100, 0,
        -1.0, 4);
}

} // namespace
