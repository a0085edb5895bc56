#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "SetterForms.h"
#include "AllocationCounter.h"

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "modulation/DimensionChorus/DimensionChorus.h"

namespace {

using setter_forms::takes;

// The setters take the init flag where the model has one, the value alone elsewhere.
static_assert(takes<decltype(&DimensionChorus::setMix), float, bool>);
static_assert(takes<decltype(&DimensionChorus::setMode), int>);
static_assert(takes<decltype(&DimensionChorus::setDryGainDb), float>);
static_assert(takes<decltype(&DimensionChorus::setWetGainDb), float>);

constexpr float kRate = 44100.0f;

// A delay in samples is fs times the time, to the float nearest it (at 44.1 kHz 7.65 ms is
// 337.365 samples: the float 337.36499, not the 337.36502 that a product rounded in float gives).
float samplesOf(double ms) {
    return static_cast<float>(static_cast<double>(kRate) * ms / 1000.0);
}

// Each mode sweeps its delay range at its rate, the two sides in opposite directions; an unknown
// mode (10, just past the table, or any other) is mode 0. A mode set twice plays as set once.
TEST(DimensionChorus, EachModeSweepsItsRangeAtItsRateOppositeOnTheTwoSides) {
    struct Case {
        int mode;
        double maxMs;
        double minMs;
        float rateHz;
    };
    // Every button and pair of buttons, then two indices outside the table.
    const Case cases[] = {{0, 7.65, 4.73, 0.2765f}, {1, 9.22, 4.17, 0.2622f},  {2, 8.14, 4.71, 0.5547f},
                          {3, 8.71, 4.69, 0.7715f}, {4, 8.47, 4.33, 0.2627f},  {5, 8.01, 4.53, 0.3691f},
                          {6, 8.71, 4.87, 0.3991f}, {7, 8.72, 4.47, 0.3566f},  {8, 8.77, 4.40, 0.3838f},
                          {9, 8.42, 5.03, 0.6234f}, {10, 7.65, 4.73, 0.2765f}, {12, 7.65, 4.73, 0.2765f},
                          {-1, 7.65, 4.73, 0.2765f}};
    EXPECT_EQ(samplesOf(7.65), 337.36499f);
    {
        // As built, before any setter: button 1.
        const DimensionChorus built(64, kRate);
        EXPECT_EQ(built.getMaxDelay(), samplesOf(cases[0].maxMs));
        EXPECT_EQ(built.getMinDelay(), samplesOf(cases[0].minMs));
        EXPECT_NEAR(built.getRateHz(), cases[0].rateHz, 5e-5f);
    }
    for (const Case& c : cases) {
        DimensionChorus chorus(64, kRate);
        chorus.setMix(0.5f, true);
        chorus.setMode(c.mode);
        EXPECT_EQ(chorus.getMaxDelay(), samplesOf(c.maxMs)) << c.mode;
        EXPECT_EQ(chorus.getMinDelay(), samplesOf(c.minMs)) << c.mode;
        EXPECT_NEAR(chorus.getRateHz(), c.rateHz, 5e-5f) << c.mode;
        float out[2];
        int rising = 0;
        float last = chorus.getDelayL();
        const float mid = 0.5f * (chorus.getMaxDelay() + chorus.getMinDelay());
        const int samples = static_cast<int>(4.0f / c.rateHz * kRate);
        for (int n = 0; n < samples; ++n) {
            chorus.process(0.0f, 0.0f, out);
            // Each side's delay rounds on its own, so their sum meets max + min only to rounding.
            ASSERT_NEAR(chorus.getDelayL() + chorus.getDelayR(), chorus.getMaxDelay() + chorus.getMinDelay(), 1e-2f);
            rising += last < mid && chorus.getDelayL() >= mid ? 1 : 0;
            last = chorus.getDelayL();
        }
        EXPECT_NEAR(rising, 4, 1) << c.mode;
    }
    DimensionChorus once(64, kRate), twice(64, kRate);
    for (DimensionChorus* chorus : {&once, &twice}) {
        chorus->setMix(0.7f, true);
        chorus->setMode(6);
    }
    twice.setMode(6);
    float a[2], b[2];
    for (int n = 0; n < 5000; ++n) {
        const float x = std::sin(0.07f * static_cast<float>(n));
        once.process(x, -0.5f * x, a);
        twice.process(x, -0.5f * x, b);
        ASSERT_EQ(a[0], b[0]) << n;
        ASSERT_EQ(a[1], b[1]) << n;
    }
}

// The mix and the gains start at 0, so the first output is silent whatever comes in; from a
// silent state silence stays silence at any mix; mix 0 keeps each side to its own input.
TEST(DimensionChorus, SilenceAndTheDryOnlyMix) {
    float out[2];
    DimensionChorus fresh(64, kRate);
    fresh.process(0.3f, 0.3f, out);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    DimensionChorus chorus(64, kRate);
    chorus.setMix(0.2f, true);
    chorus.setMix(0.8f, false);
    for (int n = 0; n < 20000; ++n) {
        chorus.process(0.0f, 0.0f, out);
        ASSERT_EQ(out[0], 0.0f);
        ASSERT_EQ(out[1], 0.0f);
    }
    DimensionChorus dry(64, kRate);
    dry.setMix(0.0f, true);
    for (int n = 0; n < 20000; ++n) {
        dry.process(std::sin(0.05f * static_cast<float>(n)), 0.0f, out);
        ASSERT_EQ(out[1], 0.0f);
    }
}

// The mix curves: above 0.5 the wet gain falls to -4.4 dB at 1 with the dry gain at 1, below it the
// dry gain to -0.7 dB at 0 with the wet gain at 1; a move from 0.2 to 0.8 leaves only the wet cut.
TEST(DimensionChorus, TheMixSetsTheGainsByItsCurves) {
    const struct {
        std::vector<float> mixes;
        float dry;
        float wet;
    } cases[] = {{{0.5f}, 1.0f, 1.0f},
                 {{1.0f}, 1.0f, std::pow(10.0f, -4.4f / 20.0f)},
                 {{0.0f}, std::pow(10.0f, -0.7f / 20.0f), 1.0f},
                 {{0.2f, 0.8f}, 1.0f, std::pow(10.0f, -2.64f / 20.0f)},
                 {{0.25f}, std::pow(10.0f, -0.35f / 20.0f), 1.0f}};
    for (const auto& c : cases) {
        DimensionChorus chorus(64, kRate);
        for (float m : c.mixes) {
            chorus.setMix(m, false);
        }
        EXPECT_NEAR(chorus.getDryGainTarget(), c.dry, 1e-6f) << c.mixes.back();
        EXPECT_NEAR(chorus.getWetGainTarget(), c.wet, 1e-6f) << c.mixes.back();
    }
    // The two gains set in dB, each alone: 10^(dB / 20) as the target.
    DimensionChorus chorus(64, kRate);
    chorus.setMix(0.5f, true);
    chorus.setDryGainDb(-6.0f);
    EXPECT_NEAR(chorus.getDryGainTarget(), 0.501187f, 5e-7f);
    EXPECT_EQ(chorus.getWetGainTarget(), 1.0f);
    chorus.setWetGainDb(3.0f);
    EXPECT_NEAR(chorus.getWetGainTarget(), 1.412538f, 5e-7f);
    EXPECT_NEAR(chorus.getDryGainTarget(), 0.501187f, 5e-7f);
    // A level whose gain is no finite number keeps the last gain (in the smoother it would stay for
    // good); -infinity dB is a gain of 0 and is taken.
    for (const float db : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 800.0f}) {
        chorus.setDryGainDb(db);
        chorus.setWetGainDb(db);
        EXPECT_NEAR(chorus.getDryGainTarget(), 0.501187f, 5e-7f) << db;
        EXPECT_NEAR(chorus.getWetGainTarget(), 1.412538f, 5e-7f) << db;
    }
    chorus.setDryGainDb(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(chorus.getDryGainTarget(), 0.0f);
}

// The delayed signal enters each side's sum lifted by 2.3068 ahead of the wet gain, so mix 1 drives
// the wet path at 2.3068 x 10^(-4.4/20), about 1.38998.
TEST(DimensionChorus, TheWetLift) {
    EXPECT_NEAR(dimensionchorus::kWetLift, 2.3068, 5e-5);
    DimensionChorus chorus(64, kRate);
    chorus.setMix(1.0f, false);
    EXPECT_NEAR(dimensionchorus::kWetLift * chorus.getWetGainTarget(), 1.38998, 5e-6);
}

// The cross-feed high-pass at 13,450 Hz has its pole at 0.147 at 44.1 kHz: it passes little but the
// top of the band from one side's output to the other's.
TEST(DimensionChorus, TheCrossFeedHighPassPoleIs0147) {
    EXPECT_NEAR(OnePoleHpf(13450.0f, 44100.0f, 64).pole(), 0.147f, 5e-4f);
}

// One sample through a state-variable section.
float step(SVCore& f, float x) {
    f.processInPlace(&x, 1);
    return x;
}

// At mix 0 the left output is, bit for bit, the dry path alone: the de-emphasis (-14.8 dB, 1550 Hz, Q 0.46) of the
// dry shelf (-10 dB, 440 Hz, Q 0.43) plus the pre-emphasis (+14.4 dB, 1550 Hz, Q 0.46), times the
// dry gain gliding from 0 to -0.7 dB.
TEST(DimensionChorus, MixZeroIsTheDeEmphasisedShelvedDryPath) {
    DimensionChorus chorus(64, kRate);
    chorus.setMix(0.0f, true);
    SVHighShelf pre(14.4f, 1550.0f, 0.46f, kRate);
    SVHighShelf shelf(-10.0f, 440.0f, 0.43f, kRate);
    SVHighShelf de(-14.8f, 1550.0f, 0.46f, kRate);
    SmoothedValue dry(0.0f, SmoothedValue::kDefaultCutoffHz, kRate);
    dry.setTarget(std::pow(10.0f, -0.7f / 20.0f));
    float out[2];
    for (int n = 0; n < 4000; ++n) {
        const float x = std::sin(0.13f * static_cast<float>(n)) + 0.3f * std::sin(0.011f * static_cast<float>(n));
        chorus.process(x, 0.0f, out);
        const float gd = dry.process();
        const float p = step(pre, x);
        const float s = step(shelf, x);
        const float expected = step(de, (s + p) * gd);
        ASSERT_EQ(out[0], expected) << n;
    }
}

// The two sides of the chorus written out stage by stage, with the right side's presence shelf and
// mode 0's triangle (4.73..7.65 ms at 0.2765 Hz).
struct DimensionSides {
    struct Side {
        SVHighShelf pre{14.4f, 1550.0f, 0.46f, kRate};
        SVHighShelf shelf{-10.0f, 440.0f, 0.43f, kRate};
        SVLpf before{0.0f, 16000.0f, 0.85f, kRate};
        FractionalDelay line{2048, FractionalDelay::kAllpass};
        SVLpf after{0.0f, 16000.0f, 0.85f, kRate};
        SVHighShelf cut{-3.0f, 15000.0f, 0.707f, kRate};
        SVHighShelf lift{7.0f, 18000.0f, 0.707f, kRate};
        OnePoleHpf highPass{260.0f, kRate, 64};
        SVHighShelf de{-14.8f, 1550.0f, 0.46f, kRate};
        OnePoleHpf crossFeed{13450.0f, kRate, 64};
    } left, right;
    SVHighShelf presence{0.66f, 2500.0f, 0.707f, kRate};
    LfoTriangle sweep{1.0f, 0.0f, kRate, 1.0f, 0.0f};
    float lo = samplesOf(4.73);
    float hi = samplesOf(7.65);

    DimensionSides() { sweep.setFreq(0.2765f); }

    // A new mode's sweep rate and range; the triangle goes on from where it stands.
    void setMode(float hz, double loMs, double hiMs) {
        sweep.setFreq(hz);
        lo = samplesOf(loMs);
        hi = samplesOf(hiMs);
    }

    // One sample of both wet paths from the pre-emphasised inputs: the low-passes either side of the
    // swept line (the sides opposite), the wet shelves, the high-pass and, on the right, the presence.
    void wet(float pL, float pR, float& wL, float& wR) {
        const float t = sweep.process();
        const float dL = lo + (t + 1.0f) * (hi - lo) * 0.5f;
        const float dR = lo + (1.0f - t) * (hi - lo) * 0.5f;
        wL = step(left.after, left.line.process(step(left.before, pL), dL));
        wL = left.highPass.process(step(left.lift, step(left.cut, wL)));
        wR = step(right.after, right.line.process(step(right.before, pR), dR));
        wR = step(presence, right.highPass.process(step(right.lift, step(right.cut, wR))));
    }
};

// At mix 1 each output is, bit for bit, the de-emphasised wet path plus the other side's cross-feed, built here
// from its stages as listed: the pre-emphasis, a 16 kHz Q 0.85 low-pass either side of the
// 2048-sample line swept by mode 0's triangle (4.73..7.65 ms at 0.2765 Hz, the sides opposite), the
// wet shelves (-3 dB at 15 kHz, then +7 dB at 18 kHz, Q 0.707), the 260 Hz high-pass, on the right
// the +0.66 dB 2500 Hz presence shelf, the 2.3068 lift times the wet gain gliding to -4.4 dB, and the
// 13,450 Hz high-pass of each output fed to the other side on the next sample.
TEST(DimensionChorus, MixOneIsTheDeEmphasisedWetPathWithTheCrossFeed) {
    DimensionChorus chorus(64, kRate);
    chorus.setMix(1.0f, true);
    DimensionSides sides;
    auto& left = sides.left;
    auto& right = sides.right;
    SmoothedValue wet(0.0f, SmoothedValue::kDefaultCutoffHz, kRate);
    wet.setTarget(std::pow(10.0f, -4.4f / 20.0f));
    float feedL = 0.0f;
    float feedR = 0.0f;
    float out[2];
    for (int n = 0; n < 6000; ++n) {
        const float xL = std::sin(0.13f * static_cast<float>(n)) + 0.3f * std::sin(0.011f * static_cast<float>(n));
        const float xR = 0.6f * std::sin(0.047f * static_cast<float>(n));
        chorus.process(xL, xR, out);
        const float gw = wet.process();
        float wL = 0.0f;
        float wR = 0.0f;
        sides.wet(step(left.pre, xL), step(right.pre, xR), wL, wR);
        const float outL = step(left.de, wL * 2.3068f * gw + feedR);
        const float outR = step(right.de, wR * 2.3068f * gw + feedL);
        feedL = left.crossFeed.process(outL);
        feedR = right.crossFeed.process(outR);
        ASSERT_EQ(out[0], outL) << n;
        ASSERT_EQ(out[1], outR) << n;
    }
}

// From a fresh chorus, bit for bit: the mix glides from its start 0 to 0.8 with 3.2 ms, one step a
// sample, and the dry gain from 0 to 1 and the wet gain from 0 to 10^(-2.64/20) beside it, so both
// paths are heard while it moves. Half-way the mode goes to 3 (4.69..8.71 ms at 0.7715 Hz) at once,
// the triangle going on from where it stood.
TEST(DimensionChorus, TheMixGlidesFromZeroAndAModeChangeKeepsTheSweepsPhase) {
    DimensionChorus chorus(64, kRate);
    chorus.setMix(0.8f, false);
    EXPECT_EQ(chorus.getWetGainTarget(), std::pow(10.0f, -2.64f / 20.0f));
    EXPECT_EQ(chorus.getDryGainTarget(), 1.0f);
    DimensionSides sides;
    auto& left = sides.left;
    auto& right = sides.right;
    SmoothedValue mix(0.0f, SmoothedValue::kDefaultCutoffHz, kRate);
    SmoothedValue wet(0.0f, SmoothedValue::kDefaultCutoffHz, kRate);
    SmoothedValue dry(0.0f, SmoothedValue::kDefaultCutoffHz, kRate);
    mix.setTarget(0.8f);
    wet.setTarget(chorus.getWetGainTarget());
    dry.setTarget(1.0f);
    float feedL = 0.0f;
    float feedR = 0.0f;
    float out[2];
    for (int n = 0; n < 6000; ++n) {
        if (n == 3000) {
            chorus.setMode(3);
            sides.setMode(0.7715f, 4.69, 8.71);
        }
        const float xL = std::sin(0.13f * static_cast<float>(n)) + 0.3f * std::sin(0.011f * static_cast<float>(n));
        const float xR = 0.6f * std::sin(0.047f * static_cast<float>(n));
        chorus.process(xL, xR, out);
        const float m = mix.process();
        const float gw = wet.process();
        const float gd = dry.process();
        const float pL = step(left.pre, xL);
        const float pR = step(right.pre, xR);
        const float sL = step(left.shelf, xL);
        const float sR = step(right.shelf, xR);
        float wL = 0.0f;
        float wR = 0.0f;
        sides.wet(pL, pR, wL, wR);
        const float outL = step(left.de, (sL + pL) * gd * (1.0f - m) + (wL * 2.3068f * gw + feedR) * m);
        const float outR = step(right.de, (wR * 2.3068f * gw + feedL) * m + (pR + sR) * gd * (1.0f - m));
        feedL = left.crossFeed.process(outL);
        feedR = right.crossFeed.process(outR);
        ASSERT_EQ(out[0], outL) << n;
        ASSERT_EQ(out[1], outR) << n;
    }
}

// The mix is taken past 0..1 (a dry share below 0 and a wet one above 1), held just under
// 10^(14.8/20) = 5.4954 where the cross-feed loop's pole reaches the unit circle at half the
// sample rate, an infinity too (it plays as the end it lies past, gains and all); a NaN leaves the
// mix and the gains as they were.
TEST(DimensionChorus, TheMixPassesItsRangeAndANaNKeepsTheLastMix) {
    const auto run = [](float first, float second, int samples, float& peak) {
        DimensionChorus chorus(64, kRate);
        chorus.setMix(first, true);
        chorus.setMix(second, true);
        std::uint32_t seed = 12345u;
        float out[2];
        float last = 0.0f;
        peak = 0.0f;
        for (int n = 0; n < samples; ++n) {
            seed = seed * 1664525u + 1013904223u;
            const float x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
            chorus.process(x, -x, out);
            peak = std::max(peak, std::max(std::fabs(out[0]), std::fabs(out[1])));
            last = out[0];
        }
        return last;
    };
    const float hold = dimensionchorus::kMixHold;
    EXPECT_LT(hold, std::pow(10.0, 14.8 / 20.0));
    EXPECT_GT(hold, 5.4953f);
    float peak = 0.0f;
    const float atOne = run(1.0f, 1.0f, 4000, peak);
    EXPECT_NE(run(1.5f, 1.5f, 4000, peak), atOne);
    EXPECT_EQ(run(1.0f, std::numeric_limits<float>::quiet_NaN(), 4000, peak), atOne);
    // Mixes the loop carries pass as they come: 5 and -5 are not played as 4 and -4.
    EXPECT_NE(run(5.0f, 5.0f, 4000, peak), run(4.0f, 4.0f, 4000, peak));
    EXPECT_NE(run(-5.0f, -5.0f, 4000, peak), run(-4.0f, -4.0f, 4000, peak));
    EXPECT_EQ(run(hold, hold, 4000, peak), run(hold, 1e9f, 4000, peak));
    EXPECT_EQ(run(hold, hold, 4000, peak), run(hold, 5.5f, 4000, peak));
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(run(0.2f, inf, 4000, peak), run(hold, hold, 4000, peak));
    EXPECT_EQ(run(0.8f, -inf, 4000, peak), run(-hold, -hold, 4000, peak));
    for (const float mix : {5.0f, -5.0f}) {
        run(mix, mix, static_cast<int>(2.0f * kRate), peak);
        EXPECT_LT(peak, 100.0f) << mix;
    }
    // At the hold the loop still dies away once the input stops (a mix a float step under the
    // closed-form point would keep a ring at half the sample rate going for good).
    for (const float mix : {hold, -hold}) {
        DimensionChorus chorus(64, kRate);
        chorus.setMix(mix, true);
        std::uint32_t seed = 12345u;
        float out[2];
        float peaks[2] = {};
        for (int n = 0; n < static_cast<int>(14.0f * kRate); ++n) {
            seed = seed * 1664525u + 1013904223u;
            const float x = n < static_cast<int>(kRate) ? static_cast<float>(seed >> 8) / 8388608.0f - 1.0f : 0.0f;
            chorus.process(x, -x, out);
            const int second = n / static_cast<int>(kRate);
            if (second == 2 || second == 13) {
                float& p = peaks[second == 13 ? 1 : 0];
                p = std::max(p, std::max(std::fabs(out[0]), std::fabs(out[1])));
            }
        }
        EXPECT_TRUE(std::isfinite(peaks[1])) << mix;
        EXPECT_TRUE(peaks[1] < 0.75f * peaks[0] || peaks[1] < 1e-30f) << mix;
    }
}

// Under a constant input the cross-feed values die away, as the 13,450 Hz high-pass blocks a
// constant: at mix 1 (the wet path's 260 Hz high-pass blocking it too) each side settles to 0, and
// elsewhere to the dry path's constant alone, (x + x) x dry gain x (1 - mix), the shelves passing
// 0 Hz at unit gain.
TEST(DimensionChorus, UnderAConstantInputTheCrossFeedDiesAway) {
    const struct {
        float mix;
        float settled;
    } cases[] = {{1.0f, 0.0f},
                 {0.5f, 0.4f},
                 {0.8f, 0.8f * 0.2f},
                 {0.25f, 0.8f * 0.75f * std::pow(10.0f, -0.35f / 20.0f)}};
    for (const auto& c : cases) {
        DimensionChorus chorus(64, kRate);
        chorus.setMix(c.mix, true);
        float out[2] = {};
        for (int n = 0; n < static_cast<int>(kRate); ++n) {
            chorus.process(0.4f, 0.4f, out);
        }
        EXPECT_NEAR(out[0], c.settled, 1e-5f) << c.mix;
        EXPECT_NEAR(out[1], c.settled, 1e-5f) << c.mix;
    }
}

// An infinite mix plays as the held end, +-4: at -4 the dry share is five times the input's, so the
// bound here leaves room for that (the output peaks near 17 on these tones).
TEST(DimensionChorus, FuzzedSettersGiveBoundedFiniteOutputWithoutAllocating) {
    const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), -1.0f, 0.0f, 0.5f, 1.0f, 2.0f,
        std::numeric_limits<float>::infinity()};
    DimensionChorus chorus(64, kRate);
    float out[2];
    AllocationCounter allocations;
    for (float v : values) {
        chorus.setMix(v, true);
        chorus.setMode(std::isfinite(v) ? static_cast<int>(std::fmax(std::fmin(v, 20.0f), -20.0f)) : 0);
        for (int n = 0; n < 4000; ++n) {
            chorus.process(std::sin(0.3f * static_cast<float>(n)), std::cos(0.2f * static_cast<float>(n)), out);
            ASSERT_TRUE(std::isfinite(out[0]) && std::isfinite(out[1]) && std::fabs(out[0]) < 32.0f &&
                        std::fabs(out[1]) < 32.0f)
                << v;
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
