#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "InitFlagChecks.h"

#include "AllocationCounter.h"

#include "dsp4-math/AllpassChain.h"
#include "dsp4-math/LfoSawtooth.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/SteppedLFO.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"
#include "modulation/PhaserPH3/PhaserPH3.h"

// The knobs take the value and the init flag; the stage count and the mode their index alone.
static_assert(std::is_same_v<decltype(&PhaserPH3::setRate), void (PhaserPH3::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PhaserPH3::setDepth), void (PhaserPH3::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PhaserPH3::setResonance), void (PhaserPH3::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PhaserPH3::setNumStages), void (PhaserPH3::*)(int)>);
static_assert(std::is_same_v<decltype(&PhaserPH3::setMode), void (PhaserPH3::*)(int)>);
// Its two voices are MultiStagePhaser chains, switched by their stage count.
static_assert(std::is_same_v<decltype(std::declval<const PhaserPH3&>().getVoice(0)), const MultiStagePhaser&>);
static_assert(std::is_same_v<decltype(&MultiStagePhaser::setStageCount), void (MultiStagePhaser::*)(int)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// The fade's step a sample, 1 / (0.25 fs) / 1.1, the float nearest the quotient. (A float step in it
// does not show in the fade's position, which sums it onto figures near 1.)
float fadeStep(float rate) {
    return static_cast<float>(1.0 / (0.25 * static_cast<double>(rate)) / 1.1);
}

// At depth 0 the sweep stops: every section rests at its rest frequency and Q, so each setting is a
// fixed chain (mix 0.5), and the phaser gives 1.2 times it. Setting 1 has four sections with four rests
// and two Q values, setting 2 five; setting 3 runs two three-section chains in series. With a
// resonance each chain carries its own feedback of 0.85 x rate factor x resonance (the second chain
// of setting 3 too).
TEST(PhaserPH3, AtDepthZeroTheOutputIsTheLiftedRestingChain) {
    struct Case {
        int setting;
        std::vector<float> restHz;
        std::vector<float> restQ;
        bool twoInSeries;
    };
    const Case cases[] = {
        {0, {375.0f, 375.0f}, {0.45f, 0.45f}, false},
        {1, {384.0f, 900.0f, 900.0f, 3500.0f}, {0.5f, 0.5f, 0.07f, 0.07f}, false},
        {2, {375.0f, 750.0f, 1300.0f, 4500.0f, 11000.0f}, {0.55f, 0.55f, 0.63f, 0.85f, 1.35f}, false},
        {3, {1000.0f, 1100.0f, 4500.0f}, {0.5f, 0.5f, 0.3f}, true},
    };
    for (const float resonance : {0.0f, 0.6f}) {
        for (const Case& c : cases) {
            PhaserPH3 phaser(kBlock, kRate);
            phaser.setNumStages(c.setting);
            std::vector<float> block(kBlock, 0.0f);
            for (int b = 0; b < 500; ++b) { // past the fade out and back in (0.55 s)
                phaser.process(block.data());
            }
            phaser.setRate(3.0f, true);
            phaser.setDepth(0.0f, true);
            phaser.setResonance(resonance, true);
            MultiStagePhaser chains[2] = {{12, 80.0f, 0.707f, 0.5f, 0.0f, kBlock, kRate},
                                          {12, 80.0f, 0.707f, 0.5f, 0.0f, kBlock, kRate}};
            for (MultiStagePhaser& chain : chains) {
                // The rate position the feedback reads is the last block's: 0, where the rate factor is 1.
                chain.setFeedback(0.85f * 1.0f * resonance, true);
                chain.setStageCount(static_cast<int>(c.restHz.size()));
                for (std::size_t i = 0; i < c.restHz.size(); ++i) {
                    chain.setStageQ(static_cast<int>(i), c.restQ[i]);
                    chain.setStageFreq(static_cast<int>(i), c.restHz[i]);
                }
            }
            float worst = 0.0f;
            std::uint32_t seed = 7;
            for (int b = 0; b < 40; ++b) {
                for (float& v : block) {
                    seed = seed * 1664525u + 1013904223u;
                    v = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
                }
                std::vector<float> expected(block);
                for (float& v : expected) {
                    v = chains[0].process(v);
                    if (c.twoInSeries) {
                        v = chains[1].process(v);
                    }
                    v *= 1.2f;
                }
                phaser.process(block.data());
                for (int i = 0; i < kBlock; ++i) {
                    worst = std::max(
                        worst, std::fabs(block[static_cast<std::size_t>(i)] - expected[static_cast<std::size_t>(i)]));
                }
            }
            EXPECT_EQ(worst, 0.0f) << "setting " << c.setting << ", resonance " << resonance;
        }
    }
}

// The sine mode of the first setting against its parts built from the figures, sample for sample,
// while the depth glides (four one-poles of 35 Hz at the block rate) and the rate glides (one of
// 49.73592 Hz): the sine from 0.0001 Hz between 0 and 1 at the rate map's rate, through "t30"; the
// depth scaled by the rate factor (below 1 once the rate passes 11.05 Hz); each section's Q 0.45 + (0.5 - 0.45) v D and frequency between
// 375 + (80 - 375) D and 375 + (4200 - 375) D at v; the chain (mix 0.5) lifted by 1.2.
// Also from a fresh phaser whose depth is only given a target: the depth glides up from 0 (all four
// states) at 35 Hz a block.
TEST(PhaserPH3, TheSineSweepFollowsItsLawWhileDepthAndRateGlide) {
    const float blockRate = kRate / static_cast<float>(kBlock);
    for (const bool depthAtOnce : {true, false}) {
        SCOPED_TRACE(depthAtOnce);
        PhaserPH3 phaser(kBlock, kRate);
        phaser.setResonance(0.0f, true);
        phaser.setRate(3.0f, true);
        phaser.setDepth(0.8f, depthAtOnce);
        SmoothedValue rate(0.0f, 49.73592f, blockRate);
        SmoothedValue4 depth(0.0f, 35.0f, blockRate);
        rate.setTarget((3.0f - 0.1f) / 21.9f, true);
        depth.setTarget(0.8f, depthAtOnce);
        TaperPiecewiseLinear rateMap, rateFactor;
        rateMap.init(tables::endpoints(tables::kPhaserPH3StandardRateTaper));
        rateFactor.init(tables::endpoints(tables::kPhaserPH3RateScaleTaper));
        LfoSine sine(0.0001f, 0.0f, kRate, 0.5f, 0.5f);
        const StandardTaper t30("t30");
        AllpassChain chain(12, 80.0f, 0.707f, 0.5f, 0.0f, kBlock, kRate);
        chain.setActiveStages(2);
        std::vector<float> block(kBlock);
        double worst = 0.0;
        std::uint32_t seed = 3;
        for (int b = 0; b < 600; ++b) {
            if (b == 150) {
                phaser.setDepth(0.3f, false);
                depth.setTarget(0.3f);
            } else if (b == 300) {
                phaser.setRate(8.0f, false);
                rate.setTarget((8.0f - 0.1f) / 21.9f);
            } else if (b == 450) {
                // Past half the rate's travel, where the rate factor falls below 1 and takes the
                // depth down with it.
                phaser.setRate(18.0f, false);
                rate.setTarget((18.0f - 0.1f) / 21.9f);
            }
            for (float& v : block) {
                seed = seed * 1664525u + 1013904223u;
                v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            }
            std::vector<float> expected(block);
            const float r = rate.process();
            sine.setFreq(rateMap.calc(r));
            const float d = depth.process() * rateFactor.calc(r);
            for (float& v : expected) {
                const float m = t30.calc(sine.process());
                for (int i = 0; i < 2; ++i) {
                    chain.setStageQ(i, 0.45f + (0.5f - 0.45f) * m * d);
                    const float lo = 375.0f + (80.0f - 375.0f) * d;
                    const float hi = 375.0f + (4200.0f - 375.0f) * d;
                    chain.setStageFreq(i, std::min(kRate * 0.5f, lo + (hi - lo) * m));
                }
                v = chain.process(v) * 1.2f;
            }
            phaser.process(block.data());
            for (int i = 0; i < kBlock; ++i) {
                worst = std::max(worst, static_cast<double>(std::fabs(block[static_cast<std::size_t>(i)] -
                                                                      expected[static_cast<std::size_t>(i)])));
            }
        }
        EXPECT_EQ(worst, 0.0);
        // The rate's glide is the one-pole of 49.73592 Hz at the block rate (49.7 Hz would differ).
        EXPECT_EQ(phaser.getRateGlideWeight(), SmoothedValue(49.73592f, blockRate).getInputWeight());
        EXPECT_NE(phaser.getRateGlideWeight(), SmoothedValue(49.7f, blockRate).getInputWeight());
    }
}

// A switch from the sine mode to a sweep mode, sample for sample against its parts built from the
// figures: silence while the effect fades out (0.275 s), then noise through the two sweep voices of
// the first setting's second row (sections at 200 and 2000 Hz at rest, sweeping 20..2000 Hz and
// 200..15000 Hz at full depth, Q 1 and 1.5 at rest, 1 at the peak; the depth through the sweep
// curve), the second voice half a period from the first (falling in mode 1, rising in mode 2), each
// weighed by sin^2(pi d), and the fade back in an equal-power mix sin((1 - p) pi / 2) dry +
// cos((1 - p) pi / 2) wet, the whole lifted by 1.2. The sawtooth takes the rate of the map in use at
// the block's start.
TEST(PhaserPH3, TheSweepModesCrossFadeTwoVoicesHalfAPeriodApartAndFadeInAtEqualPower) {
    const float blockRate = kRate / static_cast<float>(kBlock);
    const float rest[2] = {200.0f, 2000.0f}, low[2] = {20.0f, 200.0f}, high[2] = {2000.0f, 15000.0f};
    const float restQ[2] = {1.0f, 1.5f}, peakQ[2] = {1.0f, 1.0f};
    const float pi = 3.14159265f;
    const float step = fadeStep(kRate);
    int fadeOut = 0; // samples until the switch, the last of them included
    for (float p = 1.0f; p > 0.0f; p -= step) {
        ++fadeOut;
    }
    for (const int mode : {1, 2}) {
        PhaserPH3 phaser(kBlock, kRate);
        phaser.setResonance(0.0f, true);
        phaser.setRate(0.5f, true);
        // Mode 1 at depth 0.5, which the sweep curve (0, 0.75, 1) takes to 0.75 at the switch, gliding
        // there from the 0.5 set in the sine mode (four 35 Hz one-poles); mode 2 at 1, which it keeps.
        const float knob = mode == 1 ? 0.5f : 1.0f;
        const float curved = mode == 1 ? 0.75f : 1.0f;
        phaser.setDepth(knob, true);
        SmoothedValue4 depth(0.0f, 35.0f, blockRate);
        depth.setTarget(knob, true);
        SmoothedValue rate(0.0f, 49.73592f, blockRate);
        rate.setTarget((0.5f - 0.1f) / 21.9f, true);
        TaperPiecewiseLinear sineMap, sweepMap;
        sineMap.init(tables::endpoints(tables::kPhaserPH3StandardRateTaper));
        sweepMap.init(tables::endpoints(tables::kPhaserPH3FallRiseRateTaper));
        LfoSawtooth saw(0.0001f, 0.0f, kRate, 0.5f, 0.5f, mode == 1 ? 0.0f : 1.0f);
        const StandardTaper t30("t30");
        AllpassChain voices[2] = {{12, 80.0f, 0.707f, 0.5f, 0.0f, kBlock, kRate},
                                  {12, 80.0f, 0.707f, 0.5f, 0.0f, kBlock, kRate}};
        for (AllpassChain& voice : voices) {
            voice.setActiveStages(2);
        }
        phaser.setMode(mode);
        float p = 0.0f; // the fade-in's position
        int fadeInSamples = 0;
        std::vector<float> block(kBlock), expected(kBlock);
        double worst = 0.0;
        double loudest = 0.0;
        std::uint32_t seed = 11;
        // Out and back in (2 x 0.275 s), then the depth knob turned in the sweep mode: 0.25, which
        // the sweep curve takes to 0.375.
        for (int b = 0; b < 480; ++b) {
            if (b == 420) {
                phaser.setDepth(0.25f, false);
            }
            const float r = rate.process();
            saw.setFreq((b * kBlock >= fadeOut ? sweepMap : sineMap).calc(r));
            if (b * kBlock >= fadeOut) {
                depth.setTarget(b >= 420 ? 0.375f : curved);
            }
            const float D = depth.process();
            for (int i = 0; i < kBlock; ++i) {
                float x = 0.0f;
                float y = 0.0f;
                if (b * kBlock + i >= fadeOut) {
                    seed = seed * 1664525u + 1013904223u;
                    x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
                    const float d0 = saw.process();
                    for (int v = 0; v < 2; ++v) {
                        float d = d0;
                        if (mode == 1) {
                            d -= 0.5f * static_cast<float>(v);
                            d = d < 0.0f ? d + 1.0f : d;
                        } else {
                            d += 0.5f * static_cast<float>(v);
                            d = d > 1.0f ? d - 1.0f : d;
                        }
                        const float m = t30.calc(d);
                        for (int s = 0; s < 2; ++s) {
                            voices[v].setStageQ(s, restQ[s] + (peakQ[s] - restQ[s]) * m * D);
                            const float lo = rest[s] + (low[s] - rest[s]) * D;
                            const float hi = rest[s] + (high[s] - rest[s]) * D;
                            voices[v].setStageFreq(s, std::min(kRate * 0.5f, lo + (hi - lo) * m));
                        }
                        const float window = std::sin(pi * d);
                        y += window * window * voices[v].process(x);
                    }
                    if (p != 1.0f) {
                        const float angle = (1.0f - p) * pi * 0.5f;
                        y = std::sin(angle) * x + std::cos(angle) * y;
                        p = std::min(p + step, 1.0f);
                        ++fadeInSamples;
                    }
                }
                block[static_cast<std::size_t>(i)] = x;
                expected[static_cast<std::size_t>(i)] = y * 1.2f;
            }
            phaser.process(block.data());
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                worst = std::max(worst, static_cast<double>(std::fabs(block[k] - expected[k])));
                loudest = std::max(loudest, static_cast<double>(std::fabs(expected[k])));
            }
        }
        EXPECT_EQ(phaser.getMode(), mode);
        EXPECT_EQ(phaser.getStageCount(), 2);
        EXPECT_EQ(phaser.getCrossfade(), 1.0f) << "faded back in";
        EXPECT_EQ(fadeInSamples, fadeOut) << "in and out take the same steps";
        EXPECT_GT(loudest, 0.3);
        EXPECT_EQ(worst, 0.0) << "mode " << mode;
    }
}

// A switch to the stepped mode, sample for sample against its parts built from the figures: silence
// while the effect fades out, then noise through the first setting's single voice (375 Hz at rest,
// 80..4200 Hz, Q 0.45..0.5) swept by the stepped oscillator (13 steps from 0.0001 Hz, between 0 and
// 1, through "t30"; 11 at the rate position 0.4) at the stepped rate map's rate (0.0001, 0.14, 0.6,
// 3.93, 22 Hz: 0.416 Hz there, where the sine map gives 0.46 Hz) from the first
// block after the switch, the depth scaled by the rate factor, the fade back in at equal power, the
// whole lifted by 1.2.
TEST(PhaserPH3, TheSteppedModeSweepsItsStepsAtTheSteppedRate) {
    const float blockRate = kRate / static_cast<float>(kBlock);
    const float pi = 3.14159265f;
    const float step = fadeStep(kRate);
    int fadeOut = 0;
    for (float p = 1.0f; p > 0.0f; p -= step) {
        ++fadeOut;
    }
    PhaserPH3 phaser(kBlock, kRate);
    phaser.setResonance(0.0f, true);
    phaser.setRate(8.86f, true); // position 0.4, where the stepped and sine maps differ
    phaser.setDepth(0.9f, true);
    phaser.setMode(3);
    SmoothedValue rate(0.0f, 49.73592f, blockRate);
    rate.setTarget((8.86f - 0.1f) / 21.9f, true);
    SmoothedValue4 depth(0.0f, 35.0f, blockRate);
    depth.setTarget(0.9f, true);
    TaperPiecewiseLinear steppedMap, rateFactor;
    steppedMap.init(tables::endpoints(tables::kPhaserPH3StepRateTaper));
    rateFactor.init(tables::endpoints(tables::kPhaserPH3RateScaleTaper));
    SteppedLFO stepped(0.0001f, 0.0f, kRate, 0.5f, 0.5f, 13);
    stepped.setSteps(11); // 13 + (11 - 13) x 0.6 = 11.8, truncated, odd
    const StandardTaper t30("t30");
    AllpassChain chain(12, 80.0f, 0.707f, 0.5f, 0.0f, kBlock, kRate);
    chain.setActiveStages(2);
    float p = 0.0f;
    std::vector<float> block(kBlock), expected(kBlock);
    double worst = 0.0;
    double loudest = 0.0;
    float lowestV = 1.0f, highestV = 0.0f;
    std::uint32_t seed = 5;
    for (int b = 0; b < 1600; ++b) { // about a turn at 0.416 Hz
        const float r = rate.process();
        if (b * kBlock >= fadeOut) {
            stepped.setFreq(steppedMap.calc(r));
        }
        const float d = depth.process() * rateFactor.calc(r);
        for (int i = 0; i < kBlock; ++i) {
            float x = 0.0f;
            float y = 0.0f;
            if (b * kBlock + i >= fadeOut) {
                seed = seed * 1664525u + 1013904223u;
                x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
                const float m = t30.calc(stepped.process());
                lowestV = std::min(lowestV, m);
                highestV = std::max(highestV, m);
                for (int k = 0; k < 2; ++k) {
                    chain.setStageQ(k, 0.45f + (0.5f - 0.45f) * m * d);
                    const float lo = 375.0f + (80.0f - 375.0f) * d;
                    const float hi = 375.0f + (4200.0f - 375.0f) * d;
                    chain.setStageFreq(k, std::min(kRate * 0.5f, lo + (hi - lo) * m));
                }
                y = chain.process(x);
                if (p != 1.0f) {
                    const float angle = (1.0f - p) * pi * 0.5f;
                    y = std::sin(angle) * x + std::cos(angle) * y;
                    p = std::min(p + step, 1.0f);
                }
            }
            block[static_cast<std::size_t>(i)] = x;
            expected[static_cast<std::size_t>(i)] = y * 1.2f;
        }
        phaser.process(block.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            worst = std::max(worst, static_cast<double>(std::fabs(block[k] - expected[k])));
            loudest = std::max(loudest, static_cast<double>(std::fabs(expected[k])));
        }
    }
    EXPECT_EQ(phaser.getMode(), 3);
    EXPECT_EQ(phaser.getStepCount(), 11);
    EXPECT_GT(loudest, 0.3);
    EXPECT_LT(lowestV, 0.1f) << "the steps reach down";
    EXPECT_GT(highestV, 0.9f) << "and up";
    EXPECT_EQ(worst, 0.0);
}

// The stepped mode's step count: 13 at 0.1 Hz, 3 at the top, an even count from the map raised by
// one.
TEST(PhaserPH3, TheStepCountFollowsTheRateAndIsOdd) {
    struct Case {
        float rateHz;
        int steps;
    };
    // Position p = (rate - 0.1) / 21.9 on 13, 13, 11, 3, 3: 0.625 is halfway from 11 to 3, i.e. 7;
    // 0.6 gives 7.8 -> 7; 0.55 gives 9.4 -> 9; 0.5375 gives 9.8 -> 9; 0.5125 gives 10.6 -> 10 -> 11.
    const Case cases[] = {{0.1f, 13},
                          {22.0f, 3},
                          {0.1f + 21.9f * 0.625f, 7},
                          {0.1f + 21.9f * 0.5125f, 11},
                          {0.1f + 21.9f * 0.55f, 9},
                          {50.0f, 3},
                          {std::numeric_limits<float>::quiet_NaN(), 13}};
    // Before any rate arrives the stepped oscillator holds the 13 steps it is built with.
    EXPECT_EQ(PhaserPH3(kBlock, kRate).getStepCount(), 13);
    for (const Case& c : cases) {
        PhaserPH3 phaser(kBlock, kRate);
        phaser.setMode(3);
        phaser.setRate(c.rateHz, true);
        EXPECT_EQ(phaser.getStepCount(), c.steps) << c.rateHz;
        EXPECT_EQ(phaser.getStepCount() % 2, 1) << c.rateHz;
    }
}

// A stage setting or mode change fades the effect out, switches while dry and fades back in over
// about 0.275 s each; setting the current value does nothing.
TEST(PhaserPH3, SwitchesFadeOutSwitchAndFadeBackInButTheCurrentValueDoesNothing) {
    PhaserPH3 phaser(kBlock, kRate);
    std::vector<float> block(kBlock, 0.0f);
    phaser.setNumStages(0); // the current setting
    phaser.process(block.data());
    EXPECT_EQ(phaser.getCrossfade(), 1.0f);
    phaser.setNumStages(2);
    int blocks = 0;
    while (phaser.getStageCount() != 5 && blocks < 10000) {
        phaser.process(block.data());
        ++blocks;
    }
    EXPECT_NEAR(blocks * kBlock / kRate, 0.275f, 0.01f);
    EXPECT_LT(phaser.getCrossfade(), 0.01f);
    blocks = 0;
    while (phaser.getCrossfade() < 1.0f && blocks < 10000) {
        phaser.process(block.data());
        ++blocks;
    }
    EXPECT_NEAR(blocks * kBlock / kRate, 0.275f, 0.01f);
    // Setting 3 runs 3 stages in the single-voice modes and 6 in the sweep modes.
    phaser.setNumStages(3);
    phaser.setMode(1);
    for (int b = 0; b < 1000; ++b) {
        phaser.process(block.data());
    }
    EXPECT_EQ(phaser.getStageCount(), 6);
    EXPECT_EQ(phaser.getMode(), 1);
    phaser.setMode(0);
    for (int b = 0; b < 1000; ++b) {
        phaser.process(block.data());
    }
    EXPECT_EQ(phaser.getStageCount(), 3);
}

// A switch fades the effect out by 1 / (0.25 fs) / 1.1 a sample: 0.275 s for the whole way.
TEST(PhaserPH3, TheFadeStepsBy1Over0Point275SecondsOfSamples) {
    PhaserPH3 phaser(kBlock, kRate);
    phaser.setNumStages(1);
    std::vector<float> block(kBlock, 0.0f);
    const float step = fadeStep(kRate);
    float expected = 1.0f;
    for (int b = 0; b < 100; ++b) {
        phaser.process(block.data());
        for (int i = 0; i < kBlock; ++i) {
            expected -= step;
        }
        ASSERT_EQ(phaser.getCrossfade(), expected) << b;
    }
    EXPECT_NEAR(1.0f / step / kRate, 0.275f, 5e-7f);
}

// A request that changes nothing (the current value, or a stage setting or mode outside 0..3,
// which is refused) starts no fade: the effect stays at full level and the setting stands.
TEST(PhaserPH3, ARequestThatChangesNothingStartsNoFade) {
    struct Case {
        const char* name;
        int stages; // -100 leaves the stage setting alone
        int mode;   // -100 leaves the mode alone
    };
    const Case cases[] = {{"current stage setting", 0, -100}, {"stage setting -1", -1, -100},
                          {"stage setting 4", 4, -100},       {"current mode", -100, 0},
                          {"mode -1", -100, -1},              {"mode 4", -100, 4}};
    for (const Case& c : cases) {
        PhaserPH3 phaser(kBlock, kRate);
        std::vector<float> block(kBlock, 0.0f);
        if (c.stages != -100) {
            phaser.setNumStages(c.stages);
        }
        if (c.mode != -100) {
            phaser.setMode(c.mode);
        }
        float lowest = 1.0f;
        for (int b = 0; b < 400; ++b) {
            phaser.process(block.data());
            lowest = std::min(lowest, phaser.getCrossfade());
        }
        EXPECT_EQ(lowest, 1.0f) << c.name;
        EXPECT_EQ(phaser.getStageCount(), 2) << c.name;
        EXPECT_EQ(phaser.getMode(), 0) << c.name;
    }
}

// A request a few samples into a fade-in fades out from there; that fade retraces the fade-in's
// steps onto 0 exactly, and the request still applies and fades back in.
TEST(PhaserPH3, ARequestEarlyInAFadeInIsStillApplied) {
    for (const int into : {1, 2, 3}) {
        PhaserPH3 phaser(1, 48000.0f);
        float sample = 0.0f;
        phaser.setNumStages(1);
        int n = 0;
        while (phaser.getStageCount() != 4 && n < 100000) {
            phaser.process(&sample);
            ++n;
        }
        ASSERT_EQ(phaser.getStageCount(), 4);
        for (int i = 0; i < into; ++i) {
            phaser.process(&sample);
        }
        phaser.setMode(1);
        for (int i = 0; i < 48000; ++i) {
            phaser.process(&sample);
        }
        EXPECT_EQ(phaser.getMode(), 1) << into;
        EXPECT_EQ(phaser.getCrossfade(), 1.0f) << into;
    }
}

// Resonance feeds back 0.85 x the rate factor (1 up to the middle of the rate range, 0.5 at the
// top) x the resonance, curved in the sweep modes; recomputed from the settings after a switch.
TEST(PhaserPH3, TheFeedbackFollowsResonanceRateAndMode) {
    struct Case {
        int mode;
        float rateHz;
        float resonance;
        float feedback;
    };
    const Case cases[] = {{0, 0.1f, 1.0f, 0.85f},
                          {0, 22.0f, 1.0f, 0.425f},
                          // Between the ends the rate factor is read at the rate's position (11.05 Hz
                          // is 0.5 of the travel, still 1; 16.525 Hz is 0.75, halfway down to 0.5).
                          {0, 11.05f, 1.0f, 0.85f},
                          {3, 16.525f, 1.0f, 0.85f * 0.75f},
                          {0, 0.1f, 0.5f, 0.425f},
                          {1, 0.1f, 0.5f, 0.85f * 0.75f},
                          {2, 0.1f, 0.25f, 0.85f * 0.375f},
                          // Passed on past 1 and below 0, the feedback held where the chain would grow
                          // (the largest float under 1); a feedback just under that passes as formed.
                          {0, 0.1f, 1.1f, 0.935f},
                          {0, 0.1f, -0.5f, -0.425f},
                          {0, 0.1f, 1.1762f, 0.85f * 1.1762f},
                          {3, 0.1f, 3.0f, 0.99999994f},
                          {0, 0.1f, -3.0f, -0.99999994f}};
    for (const Case& c : cases) {
        PhaserPH3 phaser(kBlock, kRate);
        phaser.setMode(c.mode);
        std::vector<float> block(kBlock, 0.0f);
        for (int b = 0; b < 1000; ++b) {
            phaser.process(block.data());
        }
        phaser.setRate(c.rateHz, true);
        phaser.process(block.data()); // the rate position the feedback reads is the last block's
        phaser.setResonance(c.resonance, true);
        EXPECT_NEAR(phaser.getFeedback(), c.feedback, 1e-4f) << c.mode << " " << c.rateHz;
        EXPECT_LT(std::fabs(phaser.getFeedback()), 1.0f) << c.resonance;
        for (int b = 0; b < 200; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                block[static_cast<std::size_t>(i)] = std::sin(0.05f * static_cast<float>(b * kBlock + i));
            }
            phaser.process(block.data());
            for (float y : block) {
                ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 64.0f) << c.mode << " " << c.resonance;
            }
        }
    }
    // A resonance set before a switch: the switch works the feedback again from that setting (0.5 on
    // the sweep curve is 0.75), so a way there and back gives the first value again rather than
    // taking the curve and the 0.85 over the feedback already formed (0.541875, then 0.460594).
    PhaserPH3 phaser(kBlock, kRate);
    phaser.setResonance(0.5f, true);
    std::vector<float> block(kBlock, 0.0f);
    for (const auto& [mode, feedback] : {std::pair<int, float>{1, 0.85f * 0.75f}, {0, 0.425f}, {2, 0.85f * 0.75f}}) {
        phaser.setMode(mode);
        for (int b = 0; b < 500; ++b) { // past the fade out (0.275 s)
            phaser.process(block.data());
        }
        ASSERT_EQ(phaser.getMode(), mode);
        EXPECT_EQ(phaser.getFeedback(), feedback) << mode;
    }
}

// A section never sweeps past half the sample rate: at 32000 Hz and full depth the 17000 Hz end of the
// top section of the "10" setting (Standard) and the 18000 Hz end of the top section of the "8" setting
// (Fall) stop at 16000 Hz, which the sweep reaches; at 44100 Hz the same sweeps reach their ends.
TEST(PhaserPH3, TheSweepStopsAtHalfTheSampleRate) {
    struct Case {
        int mode;
        int setting;
        int section;
        float rateHz;
        float rate;
        float top;
    };
    const Case cases[] = {
        {0, 2, 4, 11.05f, 32000.0f, 16000.0f}, {1, 1, 3, 22.0f, 32000.0f, 16000.0f}, {1, 1, 3, 22.0f, kRate, 18000.0f}};
    for (const Case& c : cases) {
        PhaserPH3 phaser(kBlock, c.rate);
        phaser.setMode(c.mode);
        phaser.setNumStages(c.setting);
        phaser.setRate(c.rateHz, true);
        phaser.setDepth(1.0f, true);
        std::vector<float> block(kBlock, 0.0f);
        float highest = 0.0f;
        for (int b = 0; b < 1200; ++b) {
            phaser.process(block.data());
            for (int voice = 0; voice < 2; ++voice) {
                highest = std::max(highest, phaser.getSectionFreq(voice, c.section));
            }
        }
        EXPECT_LE(highest, c.top) << c.mode << " at " << c.rate;
        EXPECT_GT(highest, c.top * 0.998f) << c.mode << " at " << c.rate;
        if (c.rate == 32000.0f) {
            EXPECT_EQ(highest, 16000.0f) << c.mode;
        }
    }
}

TEST(PhaserPH3, EveryModeGivesBoundedFiniteOutputWithoutAllocating) {
    PhaserPH3 phaser(kBlock, kRate);
    std::vector<float> block(kBlock);
    AllocationCounter allocations;
    for (int mode : {0, 1, 2, 3}) {
        for (int stages : {0, 1, 2, 3}) {
            phaser.setMode(mode);
            phaser.setNumStages(stages);
            phaser.setRate(5.0f, false);
            phaser.setDepth(1.0f, false);
            phaser.setResonance(1.0f, false);
            for (int b = 0; b < 200; ++b) {
                for (int i = 0; i < kBlock; ++i) {
                    block[static_cast<std::size_t>(i)] = std::sin(0.05f * static_cast<float>(b * kBlock + i));
                }
                phaser.process(block.data());
                for (float y : block) {
                    ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 32.0f) << mode << " " << stages;
                }
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace

// The rate factor of the feedback is that of the rate position at the last block: a rate set at
// once does not change it before a block has run.
TEST(PhaserPH3, TheFeedbackReadsTheRateOfTheLastBlock) {
    PhaserPH3 phaser(kBlock, kRate);
    std::vector<float> block(kBlock, 0.0f);
    phaser.setRate(0.1f, true);
    phaser.process(block.data());
    phaser.setRate(22.0f, true);
    phaser.setResonance(1.0f, true);
    EXPECT_NEAR(phaser.getFeedback(), 0.85f, 1e-6f);
    phaser.process(block.data());
    phaser.setResonance(1.0f, true);
    EXPECT_NEAR(phaser.getFeedback(), 0.425f, 1e-6f);
}

// Rate, depth and resonance, each moved after a warm-up on a tone: with the flag the new value is
// heard in the next block, without it the knob is still on its way, and the glide arrives (the
// rate's leaves the sweep's phase behind).
TEST(PhaserPH3, ItsKnobsJumpWithTheFlagAndGlideWithout) {
    struct Row {
        const char* name;
        void (PhaserPH3::*set)(float, bool);
        float to;
        double arrived;
    };
    // The depth's and the resonance's twins stay apart by the rounding their glides left in the
    // stages' states (8.6e-7 and 2.0e-6 seen after 400 blocks; the resonance's meets 4000 blocks on).
    static constexpr Row rows[] = {{"rate", &PhaserPH3::setRate, 6.0f, -1.0},
                                   {"depth", &PhaserPH3::setDepth, 0.9f, 5e-6},
                                   {"resonance", &PhaserPH3::setResonance, 0.9f, 1e-5}};
    const auto make = [] {
        auto phaser = std::make_unique<PhaserPH3>(kBlock, kRate);
        phaser->setRate(1.0f, true);
        phaser->setDepth(0.3f, true);
        phaser->setResonance(0.3f, true);
        return phaser;
    };
    const auto run = [](PhaserPH3& phaser, int b) {
        std::vector<float> block(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            block[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
        }
        phaser.process(block.data());
        return block;
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(
            row.name, make, [&row](PhaserPH3& p, bool immediate) { (p.*row.set)(row.to, immediate); }, run, 600,
            400, row.arrived);
    }
}

// A depth past 0..1 goes on along the sections' law (each frequency moves from its rest value in
// proportion to the depth) until a section of the setting would reach 0 Hz or a Q of 0, where the
// block holds it: the second setting's fourth section (3500 Hz at rest, its sweep down to 250 Hz)
// reaches 0 Hz at a depth of 3500/3250 and its third section's Q of 0.07 reaches 0 at -0.07/0.93.
// The slowest sine rate keeps the sweep position still, so two depths compare at one position.
TEST(PhaserPH3, ADepthPastItsRangeFollowsTheLawUntilASectionWouldReachZero) {
    struct Case {
        int setting;
        float knob;
        bool onTheLaw; // else held: every section stays above 0 Hz and the output finite
    };
    const Case cases[] = {{0, 1.2f, true},  {2, 1.2f, true},   {1, -0.05f, true},
                          {1, 1.5f, false}, {1, -1.0f, false}, {3, 40.0f, false}};
    // A depth the sine sweep's first setting takes (1.2) met by a switch to the rising sweep, whose
    // sections reach 0 Hz from a depth of 200/180 on: the switch lands inside a block, and the rest
    // of that block runs the new sections on the block's depth.
    {
        PhaserPH3 phaser(kBlock, kRate);
        phaser.setRate(PhaserPH3::kMinRateHz, true);
        phaser.setDepth(1.2f, true);
        std::vector<float> block(kBlock, 0.0f);
        phaser.setMode(2);
        for (int b = 0; b < 400; ++b) {
            phaser.process(block.data());
            for (int voice = 0; voice < 2; ++voice) {
                for (int s = 0; s < phaser.getStageCount(); ++s) {
                    ASSERT_GT(phaser.getSectionFreq(voice, s), 0.0f) << "block " << b << " section " << s;
                }
            }
        }
    }
    const auto sectionsAt = [](int setting, float knob, bool& finite) {
        PhaserPH3 phaser(kBlock, kRate);
        phaser.setNumStages(setting);
        std::vector<float> block(kBlock, 0.0f);
        for (int b = 0; b < 20; ++b) { // through the switch's fade
            phaser.process(block.data());
        }
        phaser.setRate(PhaserPH3::kMinRateHz, true);
        phaser.setResonance(1.0f, true);
        phaser.setDepth(knob, true);
        finite = true;
        for (int b = 0; b < 300; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                block[static_cast<std::size_t>(i)] = std::sin(0.05f * static_cast<float>(b * kBlock + i));
            }
            phaser.process(block.data());
            for (float y : block) {
                finite = finite && std::isfinite(y);
            }
        }
        std::vector<float> freqs;
        for (int s = 0; s < phaser.getStageCount(); ++s) {
            freqs.push_back(phaser.getSectionFreq(0, s));
        }
        return freqs;
    };
    for (const Case& c : cases) {
        bool finite = false;
        const std::vector<float> at = sectionsAt(c.setting, c.knob, finite);
        EXPECT_TRUE(finite) << c.setting << " " << c.knob;
        if (c.onTheLaw) {
            bool unused = false;
            const std::vector<float> half = sectionsAt(c.setting, 0.5f * c.knob, unused);
            const std::vector<float> rest = sectionsAt(c.setting, 0.0f, unused);
            for (std::size_t s = 0; s < at.size(); ++s) {
                EXPECT_NEAR(at[s] - rest[s], 2.0f * (half[s] - rest[s]), 1e-3f * std::fabs(half[s] - rest[s]) + 1e-3f)
                    << c.setting << " " << c.knob << " section " << s;
            }
        } else {
            for (std::size_t s = 0; s < at.size(); ++s) {
                EXPECT_GT(at[s], 0.0f) << c.setting << " " << c.knob << " section " << s;
            }
        }
    }
}
