#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "InitFlagChecks.h"
#include "SetterFuzz.h"

#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoAbsSine.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "modulation/Flanger2p0/Flanger2p0Mono.h"
#include "modulation/Flanger2p0/Flanger2p0Stereo.h"

namespace {

// The setters' forms: every control setter of both forms takes the value and the immediate flag
// (the units' init handlers pass true, their set handlers false; the manual setter takes the flag and
// glides either way). A flag going, on either form, fails to build here.
using Flanger2p0MonoBase = Flanger2p0Core<1>;
using Flanger2p0StereoBase = Flanger2p0Core<2>;
static_assert(std::is_same_v<decltype(&Flanger2p0Mono::setRate), void (Flanger2p0MonoBase::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Flanger2p0Mono::setDepth), void (Flanger2p0MonoBase::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Flanger2p0Mono::setFeedback), void (Flanger2p0MonoBase::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Flanger2p0Mono::setManual), void (Flanger2p0MonoBase::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Flanger2p0Mono::setMix), void (Flanger2p0MonoBase::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Flanger2p0Stereo::setRate), void (Flanger2p0StereoBase::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Flanger2p0Stereo::setDepth), void (Flanger2p0StereoBase::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Flanger2p0Stereo::setFeedback), void (Flanger2p0StereoBase::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Flanger2p0Stereo::setManual), void (Flanger2p0StereoBase::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Flanger2p0Stereo::setMix), void (Flanger2p0StereoBase::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Flanger2p0Stereo::setLRPhase), void (Flanger2p0Stereo::*)(float, bool)>);

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

struct Sweep {
    float lowest = 1e9f;
    float highest = -1e9f;
    double hz = 0.0;
};

// The read delay of channel k over some seconds after the glides settle (taken once a block, the
// delay of the block's next sample): its ends and its rate.
Sweep sweepOf(Flanger2p0Stereo& flanger, int k, float seconds) {
    std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
    for (int b = 0; b < static_cast<int>(3.0f * kRate / kBlock); ++b) {
        flanger.process(zero.data(), zero.data(), l.data(), r.data());
    }
    Sweep s;
    std::vector<int> troughs;
    float previous = 0.0f, last = flanger.getNextDelay(k);
    const int blocks = static_cast<int>(seconds * kRate / kBlock);
    for (int b = 0; b < blocks; ++b) {
        flanger.process(zero.data(), zero.data(), l.data(), r.data());
        const float d = flanger.getNextDelay(k);
        s.lowest = std::min(s.lowest, d);
        s.highest = std::max(s.highest, d);
        if (b > 1 && last < previous && last <= d) {
            troughs.push_back(b);
        }
        previous = last;
        last = d;
    }
    if (troughs.size() >= 2) {
        s.hz = double(troughs.size() - 1) / ((troughs.back() - troughs.front()) * double(kBlock) / kRate);
    }
    return s;
}

// The delay sweeps depth x min(L/2 - 23, 86 / rate) samples, from 23 samples up with manual 1 and
// down from the line's end with manual 0; the rectified sine gives one trough per period.
TEST(Flanger2p0, TheSweepWindowFollowsRateDepthAndManual) {
    const float L = 662.0f, limit = 308.0f;
    struct Case {
        float rateHz;
        float depthKnob;
        float manualKnob;
        float lowest;
        float highest;
    };
    const float fullDepth = 1.0f; // "t40"(1)
    const Case cases[] = {
        {0.25f, 1.0f, 1.0f, 23.0f, 23.0f + 2.0f * limit * fullDepth},
        {8.6f, 1.0f, 1.0f, 23.0f, 23.0f + 2.0f * 10.0f},       // 86 / 8.6 = 10 samples
        {2.0f, 1.0f, 0.0f, L - 1.0f - 2.0f * 43.0f, L - 1.0f}, // 86 / 2 = 43 samples
        {1.0f, 0.0f, 0.0f, L - 1.0f, L - 1.0f},                // depth 0: 23 + (L - 24) x 1
        {1.0f, 0.0f, 1.0f, 23.0f, 23.0f},
        {16.0f, 1.0f, 1.0f, 23.0f, 23.0f + 2.0f * 86.0f / 16.0f}, // the rate is not held to 12 Hz
        // A manual knob past 0..1 takes the base delay past the window; the read is held to
        // 23 .. L samples.
        {1.0f, 0.0f, 3.0f, 23.0f, 23.0f},
        {1.0f, 0.0f, -2.0f, L, L},
        // At depth 1 and 1 Hz (A = 86, low edge 109) manual 1.5 gives m = "t40"(-0.5), a base delay
        // below the edge: the sweep's lower part is held at 23 samples, its top is b + A.
        {1.0f, 1.0f, 1.5f, 23.0f, (L - 86.0f - 1.0f - 109.0f) * StandardTaper("t40").calc(-0.5f) + 109.0f + 86.0f},
    };
    for (const Case& c : cases) {
        Flanger2p0Stereo flanger(kBlock, kRate);
        flanger.setRate(c.rateHz, true);
        flanger.setDepth(c.depthKnob, true);
        flanger.setManual(c.manualKnob, true);
        flanger.setLRPhase(0.0f, true);
        const Sweep s = sweepOf(flanger, 0, std::max(4.0f, 3.0f / c.rateHz));
        EXPECT_NEAR(s.lowest, c.lowest, 1.0f) << c.rateHz << " " << c.manualKnob;
        EXPECT_NEAR(s.highest, c.highest, 1.0f) << c.rateHz << " " << c.manualKnob;
        if (c.depthKnob > 0.0f) {
            EXPECT_NEAR(s.hz, c.rateHz, 0.03 * c.rateHz) << c.rateHz;
        }
    }
}

// A manual knob past either end takes the base delay out of the line (depth 0, so the delay is the
// base delay): the read is held at exactly the line's length L = 662 samples above and at 23 below,
// on both sides of the stereo form and on the mono one. The line is read ahead of the sample's
// write, so an impulse comes back from it one sample past the held delay, and not a sample sooner.
TEST(Flanger2p0, TheReadDelayIsHeldToTheLinesLengthAboveAnd23Below) {
    for (const auto& [knob, held] : {std::pair<float, int>{-2.0f, 662}, {3.0f, 23}}) {
        Flanger2p0Mono mono(kBlock, kRate);
        Flanger2p0Stereo stereo(kBlock, kRate);
        mono.setDepth(0.0f, true);
        stereo.setDepth(0.0f, true);
        mono.setManual(knob, true);
        stereo.setManual(knob, true);
        std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock), mono0(kBlock), mono1(kBlock);
        for (int b = 0; b < static_cast<int>(kRate) / kBlock; ++b) { // the manual glide (0.15 s) gets there
            mono.process(in.data(), mono0.data());
            stereo.process(in.data(), in.data(), outL.data(), outR.data());
        }
        EXPECT_EQ(mono.getNextDelay(0), static_cast<float>(held)) << knob;
        EXPECT_EQ(stereo.getNextDelay(0), static_cast<float>(held)) << knob;
        EXPECT_EQ(stereo.getNextDelay(1), static_cast<float>(held)) << knob;
        in[0] = 1.0f;
        std::vector<float> left, right, single;
        for (int b = 0; b * kBlock < held + 2; ++b) {
            mono.process(in.data(), mono0.data());
            stereo.process(in.data(), in.data(), outL.data(), outR.data());
            left.insert(left.end(), outL.begin(), outL.end());
            right.insert(right.end(), outR.begin(), outR.end());
            single.insert(single.end(), mono0.begin(), mono0.end());
            in[0] = 0.0f;
        }
        for (const std::vector<float>* out : {&left, &right, &single}) {
            for (int n = 1; n <= held; ++n) {
                ASSERT_EQ((*out)[static_cast<std::size_t>(n)], 0.0f) << knob << " sample " << n;
            }
            EXPECT_NE((*out)[static_cast<std::size_t>(held + 1)], 0.0f) << knob;
        }
    }
}

// The depth and manual knobs pass "t40" (0.40 at half travel), the exponential (2.25^x - 1) / 1.25:
// 0.179796 at a quarter and 0.669694 at three quarters; the manual takes it of 1 - knob. Rates above
// 86 / 308, about 0.28 Hz, narrow the sweep range below its limit.
TEST(Flanger2p0, TheKnobTapersAndTheRateWhereTheSweepNarrows) {
    Flanger2p0Stereo flanger(kBlock, kRate);
    flanger.setDepth(0.5f, true);
    EXPECT_NEAR(flanger.getSmoother(1).getTarget(), 0.40f, 5e-3f);
    flanger.setManual(0.5f, true);
    EXPECT_NEAR(flanger.getSmoother(2).getTarget(), 0.40f, 5e-3f);
    const struct {
        float knob;
        float depth;  // "t40"(knob)
        float manual; // "t40"(1 - knob)
    } tapers[] = {{0.25f, 0.179796f, 0.669694f}, {0.75f, 0.669694f, 0.179796f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}};
    for (const auto& t : tapers) {
        Flanger2p0Mono mono(kBlock, kRate);
        mono.setDepth(t.knob, true);
        mono.setManual(t.knob, true);
        EXPECT_NEAR(mono.getSmoother(1).getTarget(), t.depth, 5e-7f) << t.knob;
        // With the flag the depth stands at its target at once (from 0.6 as built).
        EXPECT_EQ(mono.getSmoother(1).getCurrent(), mono.getSmoother(1).getTarget()) << t.knob;
        EXPECT_NEAR(mono.getSmoother(2).getTarget(), t.manual, 5e-7f) << t.knob;
    }
    EXPECT_NEAR(86.0f / 308.0f, 0.28f, 5e-3f);
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (const float hz : {0.275f, 0.285f}) {
        flanger.setRate(hz, true);
        flanger.process(in.data(), in.data(), outL.data(), outR.data());
        EXPECT_EQ(flanger.getSweepRange(), std::min(308.0f, 86.0f / hz)) << hz;
    }
    EXPECT_LT(flanger.getSweepRange(), 308.0f);
}

TEST(Flanger2p0, ThePhaseSetsTheRightSweepApart) {
    // 360 degrees is not held to 180: it is the same sweep again.
    for (float degrees : {0.0f, 180.0f, 360.0f}) {
        Flanger2p0Stereo flanger(kBlock, kRate);
        flanger.setRate(1.0f, true);
        flanger.setDepth(1.0f, true);
        flanger.setManual(1.0f, true);
        flanger.setLRPhase(degrees, true);
        std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
        float largestGap = 0.0f;
        for (int b = 0; b < static_cast<int>(3.0f * kRate / kBlock); ++b) {
            flanger.process(zero.data(), zero.data(), l.data(), r.data());
            if (b > static_cast<int>(kRate / kBlock)) {
                largestGap = std::max(largestGap,
                                      std::fabs(flanger.getNextDelay(0) - flanger.getNextDelay(1)));
            }
        }
        if (degrees != 180.0f) {
            EXPECT_LT(largestGap, degrees == 0.0f ? 0.01f : 0.1f) << degrees;
        } else {
            // Half a period apart: one side at one end of its 2 x 43-sample sweep while the other is at
            // the other end.
            EXPECT_GT(largestGap, 160.0f);
        }
    }
}

// Feedback knob 1 recirculates the shelved echo at 0.7: against knob 0 nothing changes before
// the second pass through the 23-sample line, and the second echo appears there. The knob is
// taken past 0..1: over the second echo alone (before the third pass) the change scales with the
// knob, -1 turning it over and 1.2 lifting it by 1.2.
TEST(Flanger2p0, FeedbackRecirculatesTheShelvedEcho) {
    const auto response = [](float knob) {
        std::vector<float> result;
        Flanger2p0Mono flanger(kBlock, kRate);
        flanger.setRate(1.0f, true);
        flanger.setDepth(0.0f, true);
        flanger.setManual(1.0f, true); // a fixed 23-sample delay
        flanger.setFeedback(knob, true);
        std::vector<float> in(kBlock, 0.0f), out(kBlock);
        for (int b = 0; b < static_cast<int>(2.0f * kRate / kBlock); ++b) { // the manual always glides
            flanger.process(in.data(), out.data());
        }
        for (int b = 0; b < 2; ++b) {
            std::fill(in.begin(), in.end(), 0.0f);
            in[0] = b == 0 ? 1.0f : 0.0f;
            flanger.process(in.data(), out.data());
            result.insert(result.end(), out.begin(), out.end());
        }
        EXPECT_EQ(result[0], 1.0f) << knob; // the dry path at 1
        return result;
    };
    const std::vector<float> none = response(0.0f);
    const std::vector<float> full = response(1.0f);
    float before = 0.0f, second = 0.0f;
    for (std::size_t i = 0; i < 100; ++i) {
        const float difference = std::fabs(full[i] - none[i]);
        (i < 46 ? before : second) = std::max(i < 46 ? before : second, difference);
    }
    EXPECT_LT(before, 1e-6f);
    EXPECT_GT(second, 0.3f);
    for (const float knob : {-1.0f, 1.2f}) {
        const std::vector<float> other = response(knob);
        for (std::size_t i = 46; i < 69; ++i) {
            // Each echo passes the shelf's float steps and the knob's product apart, so the
            // differences scale to within their roundings (3.3e-6 at most), not bit for bit.
            EXPECT_NEAR(other[i] - none[i], knob * (full[i] - none[i]), 1e-5f) << knob << " sample " << i;
        }
    }
}

// As built: rate 0.3 Hz, depth 0.6 and manual 0.6, so the delay sweeps b -+ A with
// A = 0.6 x min(308, 86 / 0.3) = 172 and b = (662 - 172 - 1 - 195) x 0.6 + 195 = 371.4 samples.
// At DC the loop's shelf passes 10^(-10/20) = G, so a steady 1 in gives 1 + G / (1 - G F) out, with
// F the built feedback 0.5, 0.7 x knob once set.
TEST(Flanger2p0, TheBuiltSweepTheFeedbackAndTheLoopShelf) {
    Flanger2p0Stereo built(kBlock, kRate);
    const Sweep s = sweepOf(built, 0, 10.0f);
    EXPECT_NEAR(s.lowest, 199.4f, 0.5f);
    EXPECT_NEAR(s.highest, 543.4f, 0.5f);
    EXPECT_NEAR(s.hz, 0.3, 0.01);

    const double g = std::pow(10.0, -10.0 / 20.0);
    const struct {
        float knob; // NaN: left as built
        double feedback;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0.5}, {0.0f, 0.0}, {0.5f, 0.35}, {1.0f, 0.7}};
    for (const auto& c : cases) {
        Flanger2p0Mono flanger(kBlock, kRate);
        if (!std::isnan(c.knob)) {
            flanger.setFeedback(c.knob, true);
        }
        std::vector<float> in(kBlock, 1.0f), out(kBlock);
        for (int b = 0; b < static_cast<int>(3.0f * kRate / kBlock); ++b) {
            flanger.process(in.data(), out.data());
        }
        // The loop's settled DC gain against its law in double: the float shelf's large states at DC
        // leave it within 7e-5 of the law.
        EXPECT_NEAR(out.back(), 1.0 + g / (1.0 - g * c.feedback), 1e-4) << c.feedback;
    }
    // Past a knob of about +-1.43 the gain 0.7 x knob is held just inside +-1 (to within the float
    // steps the rows below check): beyond it the loop, whose shelf passes the top at unity, would
    // grow without bound.
    for (const auto& [knob, gain] : {std::pair{1.4f, 0.98f}, std::pair{2.0f, 1.0f}, std::pair{-2.0f, -1.0f},
                                     std::pair{-1.4f, -0.98f}}) {
        Flanger2p0Mono flanger(kBlock, kRate);
        flanger.setFeedback(knob, false);
        EXPECT_FLOAT_EQ(flanger.getSmoother(4).getTarget(), gain) << knob;
    }

    // Without feedback, at depth 0 and manual 1 (a fixed 23-sample delay), an impulse's echo is the
    // impulse response of the -10 dB low shelf at 200 Hz, Q 0.8, 23 samples on.
    Flanger2p0Mono flanger(kBlock, kRate);
    flanger.setDepth(0.0f, true);
    flanger.setManual(1.0f, true);
    flanger.setFeedback(0.0f, true);
    std::vector<float> in(kBlock, 0.0f), out(kBlock);
    // The manual always glides (0.15 s): 10 s leave no fraction of a sample in the delay.
    for (int b = 0; b < static_cast<int>(10.0f * kRate / kBlock); ++b) {
        flanger.process(in.data(), out.data());
    }
    std::vector<float> echo;
    for (int b = 0; b < 4; ++b) {
        std::fill(in.begin(), in.end(), 0.0f);
        in[0] = b == 0 ? 1.0f : 0.0f;
        flanger.process(in.data(), out.data());
        for (std::size_t i = 0; i < out.size(); ++i) {
            echo.push_back(out[i] - in[i]);
        }
    }
    // The line's read of a 23-sample delay returns the sample written 23 writes before this
    // sample's own write, which comes after the read: 24 samples back.
    // The shelf runs in direct form II, its output summed b0 w + b1 w1 + b2 w2: bit for bit.
    const std::size_t onset = 24;
    const BqLowShelf shelf(-10.0f, 200.0f, 0.8f, kRate);
    float c[BiQuad::kNumCoefficients];
    shelf.getCoefficients(c); // a1, a2, b2, b1, b0
    float w1 = 0.0f, w2 = 0.0f;
    for (std::size_t k = 0; k < echo.size(); ++k) {
        float h = 0.0f;
        if (k >= onset) {
            const float w = (k == onset ? 1.0f : 0.0f) - c[0] * w1 - c[1] * w2;
            h = c[4] * w + c[3] * w1 + c[2] * w2;
            w2 = w1;
            w1 = w;
        }
        ASSERT_EQ(echo[k], h) << k;
    }
}

// The feedback hold sits where the loop's largest gain reaches 1: the shelf's float coefficients
// pass half the sample rate at a gain a hair from 1 (1 + 6.3e-8 at 44.1 kHz, 1 + 1.6e-8 at 48 kHz,
// 1 - 4.6e-8 at 88.2 kHz), and the held gain is the largest float whose product with it stays below
// 1 (never above 1). A knob far past its range, either way, is held there; the block's gliding
// feedback arrives no further out; the knob's own range is untouched (knob 1: 0.7).
TEST(Flanger2p0, TheFeedbackIsHeldWhereTheLoopsLargestGainReachesOne) {
    const struct {
        float rate;
        float hold;
    } cases[] = {{44100.0f, 0.99999988f}, {48000.0f, 0.99999994f}, {88200.0f, 1.0f}, {96000.0f, 0.99999994f}};
    for (const auto& c : cases) {
        const BqLowShelf shelf(-10.0f, 200.0f, 0.8f, c.rate);
        float k[BiQuad::kNumCoefficients];
        shelf.getCoefficients(k); // a1, a2, b2, b1, b0
        const double top = std::fabs(double{k[4]} - k[3] + k[2]) / std::fabs(1.0 - k[0] + k[1]);
        EXPECT_LT(static_cast<double>(c.hold) * top, 1.0) << c.rate;
        if (c.hold < 1.0f) {
            EXPECT_GE(static_cast<double>(std::nextafter(c.hold, 2.0f)) * top, 1.0) << c.rate;
        }
        for (const float knob : {2.0f, -2.0f, 1e9f, -1e9f}) {
            Flanger2p0Mono flanger(kBlock, c.rate);
            flanger.setFeedback(knob, false);
            EXPECT_EQ(flanger.getSmoother(4).getTarget(), std::copysign(c.hold, knob)) << c.rate << " " << knob;
            std::vector<float> in(kBlock, 0.0f), out(kBlock);
            for (int b = 0; b < 2000; ++b) {
                flanger.process(in.data(), out.data());
            }
            EXPECT_LE(std::fabs(flanger.getSmoother(4).getCurrent()), c.hold) << c.rate << " " << knob;
        }
        Flanger2p0Mono flanger(kBlock, c.rate);
        flanger.setFeedback(1.0f, false);
        EXPECT_EQ(flanger.getSmoother(4).getTarget(), 0.7f) << c.rate;
    }
}

// As built, before any sample: a sweep of 0.6 samples around the middle of the line (331 of 662)
// over the full 308-sample range. The sweep and base-delay steps run on their own from the last
// smoothed values (rate 0.3 Hz, depth 1, manual 0): 86 / 0.3 samples wide, and the base delay at the
// low edge A + 23; setManual runs the base-delay step too.
TEST(Flanger2p0, TheBuiltSweepAndTheSweepStepsOnTheirOwn) {
    Flanger2p0Mono mono(kBlock, kRate);
    Flanger2p0Stereo stereo(kBlock, kRate);
    EXPECT_EQ(mono.getSweepAmplitude(), 0.6f);
    EXPECT_EQ(mono.getBaseDelay(), 331.0f);
    EXPECT_EQ(mono.getSweepRange(), 308.0f);
    EXPECT_EQ(stereo.getBaseDelay(), 331.0f);
    mono.setManual(0.3f, true);
    EXPECT_EQ(mono.getBaseDelay(), 0.6f + 23.0f);
    stereo.updateSweep();
    EXPECT_EQ(stereo.getSweepRange(), 86.0f / 0.3f);
    EXPECT_EQ(stereo.getSweepAmplitude(), 86.0f / 0.3f);
    EXPECT_EQ(stereo.getBaseDelay(), 331.0f) << "the sweep step leaves the base delay";
    stereo.updateBaseDelay();
    EXPECT_EQ(stereo.getBaseDelay(), 86.0f / 0.3f + 23.0f);
    // The manual knob takes the init flag and leaves it unused: its position glides either way.
    initflag::expectFlagIgnored(
        "manual", [] { return std::make_unique<Flanger2p0Stereo>(kBlock, kRate); },
        [](Flanger2p0Stereo& f, bool flag) { f.setManual(0.1f, flag); },
        [](Flanger2p0Stereo& f, int b) {
            std::vector<float> in(kBlock), l(kBlock), r(kBlock);
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
            }
            f.process(in.data(), in.data(), l.data(), r.data());
            l.insert(l.end(), r.begin(), r.end());
            return l;
        },
        10, 100);

    // The line is 15 ms rounded up and the sweep limit half of it less 23, truncated: at 22050 Hz
    // 330.75 gives 331 samples, 165.5 - 23 = 142.5 gives 142, and the base delay starts at 165.5.
    const struct {
        float rate;
        int length;
        float limit;
    } rates[] = {{22050.0f, 331, 142.0f}, {kRate, 662, 308.0f}, {48000.0f, 720, 337.0f}};
    for (const auto& r : rates) {
        const Flanger2p0Mono built(kBlock, r.rate);
        EXPECT_EQ(built.getLineLength(), r.length) << r.rate;
        EXPECT_EQ(built.getSweepRange(), r.limit) << r.rate;
        EXPECT_EQ(built.getBaseDelay(), 0.5f * static_cast<float>(r.length)) << r.rate;
    }
}

// The glides as built: the rate 0.35 s and depth, manual and phase 0.15 s at the sample rate; the
// feedback and both gains 0.15 s at the block rate. The smoothers start at rate 0.3 Hz, depth and
// manual 0.6, phase 32 degrees, feedback 0.5 and both gains 1.
TEST(Flanger2p0, TheGlidesAndTheirStarts) {
    const auto weight = [](float seconds, float rate) { return SmoothedValue(TimeConstantSec{seconds}, rate).getInputWeight(); };
    const float controlRate = kRate / static_cast<float>(kBlock);
    const struct {
        const char* what;
        float seconds;
        float rate;
        float start;
    } rows[] = {{"rate", 0.35f, kRate, 0.3f},          {"depth", 0.15f, kRate, 0.6f},
                {"manual", 0.15f, kRate, 0.6f},        {"phase", 0.15f, kRate, 32.0f},
                {"feedback", 0.15f, controlRate, 0.5f}, {"wet", 0.15f, controlRate, 1.0f},
                {"dry", 0.15f, controlRate, 1.0f}};
    const Flanger2p0Stereo stereo(kBlock, kRate);
    const Flanger2p0Mono mono(kBlock, kRate);
    for (int k = 0; k < 7; ++k) {
        for (const SmoothedValue* s : {&stereo.getSmoother(k), &mono.getSmoother(k)}) {
            EXPECT_EQ(s->getInputWeight(), weight(rows[k].seconds, rows[k].rate)) << rows[k].what;
            EXPECT_NE(s->getInputWeight(), weight(rows[k].seconds - 0.005f, rows[k].rate)) << rows[k].what;
            EXPECT_NE(s->getInputWeight(), weight(rows[k].seconds + 0.005f, rows[k].rate)) << rows[k].what;
            EXPECT_EQ(s->getCurrent(), rows[k].start) << rows[k].what;
        }
    }
}

// The mix law: below 0.5 the wet gain follows "t35" of 2·mix and the dry gain stays 1; above, the
// wet gain stays 1 and the dry gain follows "t35" of 1 - 2·(mix - 0.5). "t35" is (b^x - 1)/(b - 1)
// with b = 3.44899, 0.35 at x = 0.5. The flag sets the gains at once.
TEST(Flanger2p0, TheMixSetsTheWetAndDryGainsByTheT35Taper) {
    const auto t35 = [](double x) { return (std::pow(3.44899, x) - 1.0) / (3.44899 - 1.0); };
    const struct {
        float mix;
        double wet;
        double dry;
    } rows[] = {{0.0f, 0.0, 1.0},         {0.1f, t35(0.2), 1.0}, {0.25f, 0.35, 1.0}, {0.5f, 1.0, 1.0},
                {0.75f, 1.0, 0.35},       {0.9f, 1.0, t35(0.2)}, {1.0f, 1.0, 0.0}};
    for (const auto& r : rows) {
        Flanger2p0Stereo stereo(kBlock, kRate);
        Flanger2p0Mono mono(kBlock, kRate);
        stereo.setMix(r.mix, true);
        mono.setMix(r.mix, true);
        EXPECT_NEAR(stereo.getSmoother(5).getCurrent(), r.wet, 5e-5) << "stereo wet at " << r.mix;
        EXPECT_NEAR(stereo.getSmoother(6).getCurrent(), r.dry, 5e-5) << "stereo dry at " << r.mix;
        EXPECT_NEAR(mono.getSmoother(5).getCurrent(), r.wet, 5e-5) << "mono wet at " << r.mix;
        EXPECT_NEAR(mono.getSmoother(6).getCurrent(), r.dry, 5e-5) << "mono dry at " << r.mix;
    }
}

// Every control but the manual jumps with the init flag and glides without it, on both forms: the
// rate, depth and phase one step a sample, the feedback and the mix's two gains one a block. The
// values are taken as they come past 0..1: a depth of 1.5 is "t40"(1.5), a mix of 1.25 gives the dry
// gain "t35"(-0.5) and one of -0.25 the wet gain "t35"(-0.5).
TEST(Flanger2p0, TheGlidingControlsJumpWithTheFlagAndTakeTheirValuesAsGiven) {
    const StandardTaper t40("t40"), t35("t35");
    struct Row {
        const char* name;
        int smoother; // getSmoother's index
        void (*setStereo)(Flanger2p0Stereo&, bool);
        void (*setMono)(Flanger2p0Mono&, bool); // null: the stereo form alone
        float target;
    };
    const Row rows[] = {
        {"rate", 0, [](Flanger2p0Stereo& f, bool i) { f.setRate(2.0f, i); }, [](Flanger2p0Mono& f, bool i) { f.setRate(2.0f, i); },
         2.0f},
        {"depth", 1, [](Flanger2p0Stereo& f, bool i) { f.setDepth(1.5f, i); },
         [](Flanger2p0Mono& f, bool i) { f.setDepth(1.5f, i); }, t40.calc(1.5f)},
        {"phase", 3, [](Flanger2p0Stereo& f, bool i) { f.setLRPhase(120.0f, i); }, nullptr, 120.0f},
        {"feedback", 4, [](Flanger2p0Stereo& f, bool i) { f.setFeedback(0.9f, i); },
         [](Flanger2p0Mono& f, bool i) { f.setFeedback(0.9f, i); }, 0.7f * 0.9f},
        {"mix past 1, dry", 6, [](Flanger2p0Stereo& f, bool i) { f.setMix(1.25f, i); },
         [](Flanger2p0Mono& f, bool i) { f.setMix(1.25f, i); }, t35.calc(-0.5f)},
        {"mix below 0, wet", 5, [](Flanger2p0Stereo& f, bool i) { f.setMix(-0.25f, i); },
         [](Flanger2p0Mono& f, bool i) { f.setMix(-0.25f, i); }, t35.calc(-0.5f)},
    };
    const auto runStereo = [](Flanger2p0Stereo& f, int) {
        std::vector<float> in(kBlock, 0.25f), l(kBlock), r(kBlock);
        f.process(in.data(), in.data(), l.data(), r.data());
        return l;
    };
    const auto runMono = [](Flanger2p0Mono& f, int) {
        std::vector<float> in(kBlock, 0.25f), out(kBlock);
        f.process(in.data(), out.data());
        return out;
    };
    for (const Row& row : rows) {
        Flanger2p0Stereo stereo(kBlock, kRate);
        row.setStereo(stereo, false);
        EXPECT_FLOAT_EQ(stereo.getSmoother(row.smoother).getTarget(), row.target) << row.name;
        initflag::expectSmootherJumpsOrGlides(
            std::string("stereo ") + row.name, [] { return std::make_unique<Flanger2p0Stereo>(kBlock, kRate); },
            row.setStereo, [&row](const Flanger2p0Stereo& f) -> const SmoothedValue& { return f.getSmoother(row.smoother); },
            runStereo);
        if (row.setMono != nullptr) {
            initflag::expectSmootherJumpsOrGlides(
                std::string("mono ") + row.name, [] { return std::make_unique<Flanger2p0Mono>(kBlock, kRate); },
                row.setMono, [&row](const Flanger2p0Mono& f) -> const SmoothedValue& { return f.getSmoother(row.smoother); },
                runMono);
        }
    }
}

// The stereo block against its steps, bit for bit, from a fresh flanger whose controls are all on
// their way: rate (0.35 s), depth, manual and phase (0.15 s) one step a sample, feedback one step a
// block (0.15 s at the block rate), and the mix's wet and dry gains likewise once a block. The manual
// setter glides even with the flag. Each sample: the width min(308, 86 / rate) x depth, the window's
// base from the manual, each side's delay from its rectified sine held to 23..L, a linear read of its
// own 662-sample line, the low shelf in direct form II, the write of shelf x feedback + input, and
// shelf x wet + input x dry out.
TEST(Flanger2p0, TheStereoBlockIsItsStepsWhileTheControlsGlide) {
    Flanger2p0Stereo flanger(kBlock, kRate);
    flanger.setRate(2.5f, false);
    flanger.setDepth(0.7f, false);
    flanger.setManual(0.3f, true);
    EXPECT_EQ(flanger.getSmoother(2).getCurrent(), 0.6f) << "the manual glides whatever the flag";
    flanger.setLRPhase(90.0f, false);
    flanger.setFeedback(0.6f, false);
    flanger.setMix(0.3f, false); // the wet gain glides down to "t35"(0.6); at block 75 the dry one moves
    const StandardTaper t40("t40"), t35("t35");
    const float controlRate = kRate / static_cast<float>(kBlock);
    SmoothedValue rate(0.3f, TimeConstantSec{0.35f}, kRate), depth(0.6f, TimeConstantSec{0.15f}, kRate),
        manual(0.6f, TimeConstantSec{0.15f}, kRate), phase(32.0f, TimeConstantSec{0.15f}, kRate),
        feedback(0.5f, TimeConstantSec{0.15f}, controlRate), wet(1.0f, TimeConstantSec{0.15f}, controlRate),
        dry(1.0f, TimeConstantSec{0.15f}, controlRate);
    rate.setTarget(2.5f);
    depth.setTarget(t40.calc(0.7f));
    manual.setTarget(t40.calc(1.0f - 0.3f));
    phase.setTarget(90.0f);
    feedback.setTarget(0.7f * 0.6f);
    wet.setTarget(t35.calc(2.0f * 0.3f));
    dry.setTarget(t35.calc(1.0f));
    struct Side {
        BqLowShelf shelf{-10.0f, 200.0f, 0.8f, kRate};
        float w1 = 0.0f, w2 = 0.0f;
        FractionalDelay line{662, FractionalDelay::kLinear};
        float run(float y) {
            float c[BiQuad::kNumCoefficients]; // a1, a2, b2, b1, b0
            shelf.getCoefficients(c);
            const float w = y - c[0] * w1 - c[1] * w2;
            const float s = c[4] * w + c[3] * w1 + c[2] * w2;
            w2 = w1;
            w1 = w;
            return s;
        }
    } left, right;
    LfoAbsSine sweepL(0.3f, 0.0f, kRate, -1.0f, 0.0f), sweepR(0.3f, 32.0f, kRate, -1.0f, 0.0f);
    const auto held = [](float d) { return d < 23.0f ? 23.0f : std::min(662.0f, d); };
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 150; ++b) {
        if (b == 75) {
            flanger.setMix(0.8f, false);
            wet.setTarget(t35.calc(1.0f));
            dry.setTarget(t35.calc(1.0f - 2.0f * (0.8f - 0.5f)));
        }
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.031f * t);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.17f * t + 1.0f);
        }
        flanger.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float fb = feedback.process();
        const float gw = wet.process();
        const float gd = dry.process();
        for (int i = 0; i < kBlock; ++i) {
            const auto n = static_cast<std::size_t>(i);
            const float r = rate.process();
            sweepL.setFreq(r);
            sweepR.setFreq(r);
            sweepR.setPhase(phase.process());
            const float a = std::min(308.0f, 86.0f / r) * depth.process();
            const float m = manual.process();
            const float base = (662.0f - a - 1.0f - (a + 23.0f)) * m + (a + 23.0f);
            const float sL = left.run(left.line.read(held(sweepL.process() * a + base)));
            left.line.write(sL * fb + inL[n]);
            const float sR = right.run(right.line.read(held(sweepR.process() * a + base)));
            right.line.write(sR * fb + inR[n]);
            ASSERT_EQ(outL[n], sL * gw + inL[n] * gd) << b << " " << i;
            ASSERT_EQ(outR[n], sR * gw + inR[n] * gd) << b << " " << i;
        }
    }
}

// The stereo form's left chain alone is its left side and the mono form on the same input; the
// stereo form on one input is the stereo block with that input on both sides.
TEST(Flanger2p0, TheLeftChainAloneIsTheLeftSide) {
    Flanger2p0Stereo both(kBlock, kRate);
    Flanger2p0Stereo left(kBlock, kRate);
    Flanger2p0Stereo monoIn(kBlock, kRate);
    Flanger2p0Stereo sameOnBoth(kBlock, kRate);
    Flanger2p0Mono mono(kBlock, kRate);
    for (auto* f : {&both, &left, &monoIn, &sameOnBoth}) {
        f->setFeedback(0.8f, true);
        f->setLRPhase(90.0f, true);
    }
    mono.setFeedback(0.8f, true);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock), alone(kBlock), monoOut(kBlock),
        monoInL(kBlock), monoInR(kBlock);
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = std::sin(0.05f * t);
            inR[static_cast<std::size_t>(i)] = std::cos(0.011f * t);
        }
        both.process(inL.data(), inR.data(), outL.data(), outR.data());
        left.processMono(inL.data(), alone.data());
        mono.process(inL.data(), monoOut.data());
        ASSERT_EQ(alone, outL) << b;
        ASSERT_EQ(monoOut, outL) << b;
        monoIn.processMonoIn(inL.data(), monoInL.data(), monoInR.data());
        sameOnBoth.process(inL.data(), inL.data(), outL.data(), outR.data());
        ASSERT_EQ(monoInL, outL) << b;
        ASSERT_EQ(monoInR, outR) << b;
    }
    EXPECT_NE(outL, outR) << "the sides sweep 90 degrees apart";
}

TEST(Flanger2p0, FuzzedSettersGiveBoundedFiniteOutputWithoutAllocating) {
    Flanger2p0Stereo stereo(kBlock, kRate);
    Flanger2p0Mono mono(kBlock, kRate);
    std::vector<float> in(kBlock), out(3 * kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = std::sin(0.3f * static_cast<float>(i));
    }
    const auto set = [&](int setter, float v, bool immediate) {
        switch (setter) {
        case 0:
            stereo.setRate(v, immediate), mono.setRate(v, immediate);
            break;
        case 1:
            stereo.setDepth(v, immediate), mono.setDepth(v, immediate);
            break;
        case 2:
            stereo.setFeedback(v, immediate), mono.setFeedback(v, immediate);
            break;
        case 3:
            stereo.setManual(v, immediate), mono.setManual(v, immediate);
            break;
        case 4:
            stereo.setMix(v, immediate), mono.setMix(v, immediate);
            break;
        default:
            stereo.setLRPhase(v * 180.0f, immediate);
            break;
        }
    };
    const auto run = [&] {
        stereo.process(in.data(), in.data(), out.data(), out.data() + kBlock);
        mono.process(in.data(), out.data() + 2 * kBlock);
        return std::pair<const float*, int>(out.data(), 3 * kBlock);
    };
    modulationtest::expectBoundedUnderSetterFuzz(6, set, run, 8.0f, 8);
}

} // namespace
