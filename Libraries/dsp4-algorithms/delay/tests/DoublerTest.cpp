#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "InitFlagChecks.h"

#include "delay/Doubler/Doubler.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/OnsetDetector.h"
#include "dsp4-math/RandomRamp.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SmoothedValue.h"

// Every setter takes the value and the init flag.
static_assert(std::is_same_v<decltype(&Doubler::setDry), void (Doubler::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Doubler::setWet), void (Doubler::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Doubler::setSpread), void (Doubler::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Doubler::setVariation), void (Doubler::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Doubler::setLayers), void (Doubler::*)(int, bool)>);

namespace {

// The onset detectors' settings: fast 0.012 s up and 0.03 s down, slow 0.15 s and 0.19 s, the
// threshold in dB, the -55 dB floor, 3 dB of hysteresis and an input gain of 0 dB.
void expectDetectorSettings(const OnsetDetector& d, float thresholdDb, const char* name) {
    EXPECT_EQ(d.getFastAttackSec(), 0.012f) << name;
    EXPECT_EQ(d.getFastReleaseSec(), 0.03f) << name;
    EXPECT_EQ(d.getSlowAttackSec(), 0.15f) << name;
    EXPECT_EQ(d.getSlowReleaseSec(), 0.19f) << name;
    EXPECT_EQ(d.getThresholdDb(), thresholdDb) << name;
    EXPECT_EQ(d.getFloorDb(), -55.0f) << name;
    EXPECT_EQ(d.getHysteresisDb(), 3.0f) << name;
    EXPECT_EQ(d.getInputGain(), 1.0f) << name;
}

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kPi = 3.14159265f;
constexpr float kDriftMaxSec = 0.00015f;
constexpr float kInf = std::numeric_limits<float>::infinity();

float sine(int i, float hz, float amplitude) {
    return amplitude * std::sin(2.0f * kPi * hz * static_cast<float>(i) / kRate);
}

// Levels under the detector's -55 dB floor never trigger an onset, so the wet voices stay
// silent and the outputs show the dry mix law alone: one layer puts 1.0199·dry·L on W and the
// (silent) wet right voice on Z; two layers give K = 0.944·0.7079·1.0199·dry·L and the same for
// R; spread s gives n = s/2 + 1/2, outL = Z(1 - n) + W·n and outR = Z·n + W(1 - n).
TEST(Doubler, BeforeAnyOnsetTheOutputsFollowTheDryMixLaw) {
    struct Case {
        int layers;
        float spread;
        float dry;
        float expectedLeftOfL, expectedLeftOfR; // outL = a·L + b·R
        float expectedRightOfL, expectedRightOfR;
    };
    const float single = 1.0199f;
    const float pair = 0.944f * 0.7079f * 1.0199f;
    const Case cases[] = {
        {0, 1.0f, 1.0f, single, 0.0f, 0.0f, 0.0f},                               // hard left and right
        {0, 0.0f, 1.0f, 0.5f * single, 0.0f, 0.5f * single, 0.0f},               // both in the middle
        {2, 1.0f, 1.0f, single, 0.0f, 0.0f, 0.0f},                               // 2 is one layer
        {1, 1.0f, 1.0f, pair, 0.0f, 0.0f, pair},                                 // each side doubled
        {1, 0.5f, 1.0f, 0.75f * pair, 0.25f * pair, 0.25f * pair, 0.75f * pair}, // 0.75 K + 0.25 O
        {1, 2.0f, 1.0f, 1.5f * pair, -0.5f * pair, -0.5f * pair, 1.5f * pair},   // spread not limited
        {1, 1.0f, 1.5f, pair, 0.0f, 0.0f, pair},                                 // dry limited to 1
        {1, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f},                                // and to 0
        {1, 1.0f, -kInf, 0.0f, 0.0f, 0.0f, 0.0f},                                // an infinity too
        {1, 1.0f, kInf, pair, 0.0f, 0.0f, pair},
    };
    const float inL = 3e-4f;
    const float inR = -1e-4f;
    for (const Case& c : cases) {
        Doubler doubler(kBlock, kRate, 0.01f);
        doubler.setLayers(c.layers, true);
        doubler.setSpread(c.spread, true);
        doubler.setDry(c.dry, true);
        doubler.setWet(1.0f, true);
        float outL = 0.0f;
        float outR = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            doubler.processSample(inL, inR, outL, outR);
        }
        const float wantL = c.expectedLeftOfL * inL + c.expectedLeftOfR * inR;
        const float wantR = c.expectedRightOfL * inL + c.expectedRightOfR * inR;
        // The wanted mix comes from the printed coefficients, products the doubler forms in its own steps.
        EXPECT_NEAR(outL, wantL, 1e-4f * 3e-4f) << "layers " << c.layers << " spread " << c.spread << " dry " << c.dry;
        EXPECT_NEAR(outR, wantR, 1e-4f * 3e-4f) << "layers " << c.layers << " spread " << c.spread << " dry " << c.dry;
        EXPECT_EQ(doubler.getTapDelaySec(0), 0.0f) << "no onset, no jump";
    }
}

// The wet level and the variation are held to 0..1 past either end (the dry level's limits are
// heard in the layer table above).
TEST(Doubler, TheWetLevelAndTheVariationAreHeldToTheirRange) {
    const struct {
        float value;
        float held;
    } rows[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.4f, 0.4f}};
    for (const auto& row : rows) {
        Doubler doubler(kBlock, kRate, 0.01f);
        doubler.setWet(row.value, true);
        doubler.setVariation(row.value, true);
        EXPECT_EQ(doubler.getWetBlockSmoother().getTarget(), row.held) << row.value;
        EXPECT_EQ(doubler.getWetBlockSmoother().getCurrent(), row.held) << row.value;
        EXPECT_EQ(doubler.getWetSampleSmoother().getTarget(), row.held) << row.value;
        EXPECT_EQ(doubler.getWetSampleSmoother().getCurrent(), row.held) << row.value;
        EXPECT_EQ(doubler.getVariation(), row.held) << row.value;
    }
}

// The layer weights glide per sample with a 0.01 s time constant, the block-rate dry level with
// 0.0032 s; the smoothers' own weights are held by TheDriftAndTheGlidesAreBuiltWithTheirTimes.
TEST(Doubler, TheLayerWeightsAndTheDryLevelGlideAtTheirRates) {
    Doubler doubler(kBlock, kRate, 0.01f);
    doubler.setLayers(0, true);
    doubler.setDry(1.0f, true);
    EXPECT_FLOAT_EQ(doubler.getSingleLayerWeight(), 1.0f);
    EXPECT_FLOAT_EQ(doubler.getDoubleLayerWeight(), 0.0f);
    doubler.setLayers(1, false);
    doubler.setDry(0.0f, false);
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int k = 1; k <= 6; ++k) {
        doubler.process(silence.data(), silence.data(), outL.data(), outR.data());
        // Two steps a sample (each sample weighs both sides of the cross-fade), one step a block.
        const auto weight = [&](double tau) { return 1.0 - std::exp(-2.0 * k * kBlock / (tau * kRate)); };
        const auto dry = [&](double tau) { return std::exp(-static_cast<double>(k) * kBlock / (tau * kRate)); };
        EXPECT_GE(doubler.getDoubleLayerWeight(), std::min(weight(0.0095), weight(0.0105)) - 1e-6) << k;
        EXPECT_LE(doubler.getDoubleLayerWeight(), std::max(weight(0.0095), weight(0.0105)) + 1e-6) << k;
        EXPECT_GE(doubler.getDryLevel(), std::min(dry(0.00315), dry(0.00325)) - 1e-6) << k;
        EXPECT_LE(doubler.getDryLevel(), std::max(dry(0.00315), dry(0.00325)) + 1e-6) << k;
    }
}

// The structures' trims: +0.17 dB dry (1.0199) and +2 dB wet (1.2589) for one layer; -3 dB dry
// (0.7079), 0.971 wet and -0.5 dB out (0.944) for the pair.
TEST(Doubler, TheTrimsAreTheirFigures) {
    const Doubler::Trims trims = Doubler(kBlock, kRate, 0.01f).getTrims();
    EXPECT_EQ(trims.dry, 1.0199f);
    EXPECT_EQ(trims.wet, 1.2589f);
    EXPECT_EQ(trims.pairDry, 0.7079f);
    EXPECT_EQ(trims.pairWet, 0.971f);
    EXPECT_EQ(trims.pairOutput, 0.944f);
}

// Construction sets one layer, dry, wet and spread 1 and base delays of 0.01 s as targets only:
// every smoother starts at 0 and rises, so the first samples of either form are the one-layer dry
// law at the first steps of those glides (W = layer weight x 1.0199 dry x L, the silent wet voice on
// Z, outL = W·h and outR = W(1 - h) with h = spread/2 + 1/2), and the base delays an early attack
// reads are still on their way up from 0.
TEST(Doubler, ConstructionSetsItsLevelsAsTargetsThatRiseFromZero) {
    const Doubler built(kBlock, kRate, 0.01f);
    const struct {
        const SmoothedValue& smoother;
        float target;
        const char* name;
    } smoothers[] = {
        {built.getDryBlockSmoother(), 1.0f, "dry, block"},       {built.getWetBlockSmoother(), 1.0f, "wet, block"},
        {built.getDrySampleSmoother(), 1.0f, "dry, sample"},     {built.getWetSampleSmoother(), 1.0f, "wet, sample"},
        {built.getDepthSmoother(), 0.01f, "base delay A"},       {built.getDepthBSmoother(), 0.01f, "base delay B"},
        {built.getSpreadBlockSmoother(), 1.0f, "spread, block"}, {built.getSpreadSampleSmoother(), 1.0f, "spread, sample"},
        {built.getLayerSmoother(), 1.0f, "single layer"},
    };
    for (const auto& s : smoothers) {
        EXPECT_EQ(s.smoother.getTarget(), s.target) << s.name;
        EXPECT_EQ(s.smoother.getCurrent(), 0.0f) << s.name;
    }
    EXPECT_EQ(built.getDoubleLayerWeight(), 0.0f);

    // The same glides from 0, stepped as the doubler steps them.
    const auto rising = [](float rate, float seconds) {
        SmoothedValue s(TimeConstantSec{seconds}, rate);
        s.setTarget(1.0f);
        return s;
    };
    const float inL = 3e-4f;
    const float inR = -1e-4f;
    {
        Doubler sample(kBlock, kRate, 0.01f);
        SmoothedValue dry = rising(kRate, 0.0032f);
        SmoothedValue spread = rising(kRate, 0.0032f);
        SmoothedValue layer = rising(kRate, 0.01f);
        for (int i = 0; i < 8; ++i) {
            float outL = 1.0f;
            float outR = 1.0f;
            sample.processSample(inL, inR, outL, outR);
            const float d = dry.process() * 1.0199f;
            const float h = spread.process() * 0.5f + 0.5f;
            const float w = layer.process() * (d * inL);
            layer.process();
            EXPECT_EQ(outL, w * h) << i;
            EXPECT_EQ(outR, w * (1.0f - h)) << i;
        }
    }
    {
        Doubler block(kBlock, kRate, 0.01f);
        SmoothedValue dry = rising(kRate / static_cast<float>(kBlock), 0.0032f);
        SmoothedValue spread = rising(kRate / static_cast<float>(kBlock), 0.0032f);
        SmoothedValue layer = rising(kRate, 0.01f);
        std::vector<float> l(kBlock, inL), r(kBlock, inR), blockL(kBlock), blockR(kBlock);
        for (int b = 0; b < 3; ++b) {
            block.process(l.data(), r.data(), blockL.data(), blockR.data());
            const float d = dry.process() * 1.0199f;
            const float h = spread.process() * 0.5f + 0.5f;
            for (int i = 0; i < kBlock; ++i) {
                const float w = layer.process() * (d * inL);
                layer.process();
                EXPECT_EQ(blockL[i], w * h) << b << " " << i;
                EXPECT_EQ(blockR[i], w * (1.0f - h)) << b << " " << i;
            }
        }
    }
}

// A picked note on the left input loads tap pair 1 at the attack; an impulse on the right input
// then comes out of the wet right voice after that tap's delay (plus at most the drift), and
// every tap stays within its range: 10 ms + 10·v ms plus up to (1 + v)·7.5 ms on the right line,
// 10 ms + 9.5·v ms plus up to (1 + v)·5.625 ms on the left line.
TEST(Doubler, APickedNoteMovesTheWetVoiceToAFreshDelayInItsRange) {
    for (float variation : {0.0f, 0.5f, 1.0f, 2.0f}) {
        Doubler doubler(kBlock, kRate, 0.01f);
        doubler.setLayers(0, true);
        doubler.setSpread(1.0f, true);
        doubler.setDry(0.0f, true);
        doubler.setWet(1.0f, true);
        doubler.setVariation(variation, true);
        const float v = variation > 1.0f ? 1.0f : variation;
        const int impulseAt = 8000;
        std::vector<float> right;
        float tapRight = 0.0f;
        for (int note = 0; note < 6; ++note) {
            // A note of 0.3 s after 0.3 s of silence: one attack each.
            const float before = doubler.getTapDelaySec(note % 2 == 0 ? 0 : 1);
            right.clear();
            for (int i = 0; i < 26460; ++i) {
                const float l = i >= 13230 ? sine(i, 220.0f, 0.5f) : 0.0f;
                const float r = i == 13230 + impulseAt ? 1.0f : 0.0f;
                float outL = 0.0f;
                float outR = 0.0f;
                doubler.processSample(l, r, outL, outR);
                right.push_back(outR);
            }
            const int tap = note % 2 == 0 ? 0 : 1;
            tapRight = doubler.getTapDelaySec(tap);
            const float tapLeft = doubler.getTapDelaySec(tap + 2);
            EXPECT_NE(tapRight, before) << "variation " << variation << " note " << note;
            EXPECT_GE(tapRight, 0.01f + 0.01f * v - 1e-6f) << variation;
            EXPECT_LE(tapRight, 0.01f + 0.01f * v + (1.0f + v) * 0.0075f) << variation;
            EXPECT_GE(tapLeft, 0.01f + 0.00950000063f * v - 1e-6f) << variation;
            EXPECT_LE(tapLeft, 0.01f + 0.00950000063f * v + (1.0f + v) * 0.75f * 0.0075f) << variation;

            int peak = 0;
            for (int i = 1; i < static_cast<int>(right.size()); ++i) {
                if (std::fabs(right[i]) > std::fabs(right[peak])) {
                    peak = i;
                }
            }
            const float delaySamples = static_cast<float>(peak - (13230 + impulseAt));
            EXPECT_GE(delaySamples, tapRight * kRate - 1.0f) << variation << " note " << note;
            EXPECT_LE(delaySamples, (tapRight + kDriftMaxSec) * kRate + 1.0f) << variation << " note " << note;
            EXPECT_GT(std::fabs(right[peak]), 0.5f) << "the crossfade reached the new tap";
        }
    }
}

// The first attack loads tap pair 1 from the base delays and the first two draws of the
// offsets' uniform source: right 10 + 10·v ms + U1 (1 + v), left 10 + 9.5·v ms + U2 (1 + v) 0.75,
// the left slope being 0.00950000063, the float just above 0.0095: at variation 1 and 0.9 its base
// delay sums to 19.5000004 ms and 18.5500011 ms, one float above the nearest float's sums.
TEST(Doubler, TheFirstAttackLoadsTheTapsFromTheBaseDelaysExactly) {
    // 2 is taken as 1 and -1 as 0; NaN leaves the depths as built (targets 0.01 s, variation 0),
    // rising from 0 with 3.2 ms a sample: the attack reads them where that glide stands.
    for (float setting : {1.0f, 0.9f, 0.0f, 2.0f, -1.0f, std::nanf("")}) {
        const bool asBuilt = std::isnan(setting);
        const float v = asBuilt ? 0.0f : std::clamp(setting, 0.0f, 1.0f);
        SmoothedValue baseA(TimeConstantSec{0.0032f}, kRate);
        SmoothedValue baseB(TimeConstantSec{0.0032f}, kRate);
        baseA.setTarget(0.01f + 0.01f * v, !asBuilt);
        baseB.setTarget(0.01f + 0.00950000063f * v, !asBuilt);
        Doubler doubler(kBlock, kRate, 0.01f);
        doubler.setVariation(setting, true);
        float a = 0.0f;
        float b = 0.0f;
        for (int i = 0; i < 4410; ++i) {
            float outL = 0.0f;
            float outR = 0.0f;
            doubler.processSample(0.0f, 0.0f, outL, outR);
            a = baseA.process();
            b = baseB.process();
        }
        for (int i = 0; i < 4410 && doubler.getTapDelaySec(0) == 0.0f; ++i) {
            float outL = 0.0f;
            float outR = 0.0f;
            doubler.processSample(sine(i, 220.0f, 0.5f), 0.0f, outL, outR);
            a = baseA.process();
            b = baseB.process();
        }
        if (!asBuilt) { // set at once, the bases stand at their figures
            EXPECT_EQ(a, 0.01f + 0.01f * v) << v;
            EXPECT_EQ(b, 0.01f + 0.00950000063f * v) << v;
        }
        RandomUniform draws(0.0f, 0.0075f);
        const float u1 = draws.next();
        const float u2 = draws.next();
        EXPECT_EQ(doubler.getTapDelaySec(0), a + u1 * (v + 1.0f)) << setting;
        EXPECT_EQ(doubler.getTapDelaySec(2), b + u2 * (v + 1.0f) * 0.75f) << setting;
    }
}

// A tenth of a second of silence, then a 220 Hz sine of the amplitude until an onset loads the
// first voice (a tenth of a second at most): the samples of the sine played.
int playToTheFirstOnset(Doubler& doubler, float amplitude, float& outL, float& outR) {
    for (int i = 0; i < 4410; ++i) {
        doubler.processSample(0.0f, 0.0f, outL, outR);
    }
    int i = 0;
    for (; i < 4410 && doubler.getTapDelaySec(0) == 0.0f; ++i) {
        doubler.processSample(sine(i, 220.0f, amplitude), 0.0f, outL, outR);
    }
    return i;
}

// A second onset while the voices still cross-fade reloads the voice that is fading out and turns
// the fade round: a soft note loads the first voice, which starts rising; a loud note 15 ms later
// loads the other voice, leaves the first voice's delays as they were and sends the first voice's
// gain back towards 0 before it has reached 1.
TEST(Doubler, ASecondOnsetDuringTheCrossfadeReloadsTheFadingVoiceAndTurnsTheFade) {
    Doubler doubler(kBlock, kRate, 0.01f);
    doubler.setVariation(0.5f, true);
    float outL = 0.0f;
    float outR = 0.0f;
    int i = playToTheFirstOnset(doubler, 0.05f, outL, outR);
    ASSERT_NE(doubler.getTapDelaySec(0), 0.0f) << "the first note loads the first voice";
    const float first[2] = {doubler.getTapDelaySec(0), doubler.getTapDelaySec(2)};
    EXPECT_EQ(doubler.getTapDelaySec(1), 0.0f);
    EXPECT_EQ(doubler.getCrossfadeSmoother().getTarget(), 1.0f);
    const int loud = i + static_cast<int>(0.015f * kRate);
    for (; i < loud; ++i) {
        doubler.processSample(0.0f, 0.0f, outL, outR);
    }
    for (; i < loud + 2205 && doubler.getTapDelaySec(1) == 0.0f; ++i) {
        doubler.processSample(sine(i, 220.0f, 0.9f), 0.0f, outL, outR);
    }
    ASSERT_NE(doubler.getTapDelaySec(1), 0.0f) << "the loud note loads the other voice";
    EXPECT_LT(doubler.getCrossfadeSmoother().getCurrent(), 0.99f) << "while the first voice still rose";
    EXPECT_EQ(doubler.getCrossfadeSmoother().getTarget(), 0.0f);
    EXPECT_EQ(doubler.getTapDelaySec(0), first[0]);
    EXPECT_EQ(doubler.getTapDelaySec(2), first[1]);
}

// The voice cross-fade steps twice a sample (once for the right voice, once more for the left):
// n samples after the attack that loads the first voice its gain has risen to 1 - e^(-2n / (tau fs))
// with the constructor's tau of 0.01 s, held between 0.0095 s and 0.0105 s.
TEST(Doubler, TheVoiceCrossfadeStepsTwiceASample) {
    Doubler doubler(kBlock, kRate, 0.01f);
    float outL = 0.0f;
    float outR = 0.0f;
    int i = playToTheFirstOnset(doubler, 0.5f, outL, outR);
    ASSERT_NE(doubler.getTapDelaySec(0), 0.0f);
    for (int n = 1; n <= 400; ++n, ++i) {
        if (n % 50 == 0) {
            const auto risen = [&](double tau) { return 1.0 - std::exp(-2.0 * n / (tau * kRate)); };
            EXPECT_GE(doubler.getCrossfadeSmoother().getCurrent(), risen(0.0105) - 1e-6) << n;
            EXPECT_LE(doubler.getCrossfadeSmoother().getCurrent(), risen(0.0095) + 1e-6) << n;
        }
        doubler.processSample(sine(i, 220.0f, 0.5f), 0.0f, outL, outR);
    }
    EXPECT_EQ(doubler.getTapDelaySec(1), 0.0f) << "one attack only";
    EXPECT_EQ(doubler.getCrossfadeBSmoother().getCurrent(), 0.0f) << "the second voice rests at 0";

    // Silence lets the detector re-arm; the next attack loads the second voice, whose gain then
    // rises from 0 by the same law, two steps a sample.
    for (int n = 0; n < 22050; ++n) {
        doubler.processSample(0.0f, 0.0f, outL, outR);
    }
    for (int j = 0; j < 4410 && doubler.getTapDelaySec(1) == 0.0f; ++j) {
        doubler.processSample(sine(j, 220.0f, 0.5f), 0.0f, outL, outR);
        i = j + 1;
    }
    ASSERT_NE(doubler.getTapDelaySec(1), 0.0f) << "the second attack loads the second voice";
    EXPECT_EQ(doubler.getCrossfadeBSmoother().getTarget(), 1.0f);
    for (int n = 1; n <= 400; ++n, ++i) {
        doubler.processSample(sine(i, 220.0f, 0.5f), 0.0f, outL, outR);
        if (n % 50 == 0) {
            const auto risen = [&](double tau) { return 1.0 - std::exp(-2.0 * n / (tau * kRate)); };
            EXPECT_GE(doubler.getCrossfadeBSmoother().getCurrent(), risen(0.0105) - 1e-6) << n;
            EXPECT_LE(doubler.getCrossfadeBSmoother().getCurrent(), risen(0.0095) + 1e-6) << n;
        }
    }
}

// The right line reads its taps by linear interpolation: once an attack has loaded the first voice
// and its fade has come to rest, the right output of a doubler set at once to one layer, wet 1,
// spread 1 and variation 0 is 1.2589 times the fade's gain times a linear line of the right input
// read at (drift + tap) fs, sample for sample.
TEST(Doubler, TheRightVoiceReadsALinearLineAtTheDriftingTap) {
    Doubler doubler(kBlock, kRate, 0.01f);
    doubler.setLayers(0, true);
    doubler.setWet(1.0f, true);
    doubler.setSpread(1.0f, true);
    doubler.setVariation(0.0f, true);
    FractionalDelay line(static_cast<std::size_t>(120.0f * kRate), FractionalDelay::kLinear);
    RandomRamp drift(kRate, static_cast<int>(std::lround(1.8f * kRate)), 0.29f, 0.25f, 0.0f, 0.00015f);
    float outL = 0.0f;
    float outR = 0.0f;
    int checked = 0;
    for (int n = 0; n < 44100; ++n) {
        const float l = n >= 4410 ? sine(n, 220.0f, 0.5f) : 0.0f;
        const float r = n >= 4410 ? sine(n, 1234.5f, 0.01f) : 0.0f;
        doubler.processSample(l, r, outL, outR);
        const float wobble = drift.process();
        const float echo = line.process(r, (wobble + doubler.getTapDelaySec(0)) * kRate);
        if (n >= 4410 + 22050) { // the fade to the loaded voice is over
            // The fade rests where its one-pole stops moving, a hair under 1; the other voice's at 0.
            const float gain = doubler.getCrossfadeSmoother().getCurrent();
            ASSERT_EQ(outR, 1.2589f * (gain * echo)) << n;
            ++checked;
        }
    }
    EXPECT_NE(doubler.getTapDelaySec(0), 0.0f);
    EXPECT_EQ(doubler.getTapDelaySec(1), 0.0f) << "one attack only";
    EXPECT_GT(checked, 10000);
}

// The onset test is the detector of fast attack 0.012 s and release 0.03 s, slow attack 0.15 s and
// release 0.19 s, a 6 dB trigger margin, a -55 dB floor and 3 dB re-arm hysteresis, on L + R; the
// drift is a random ramp of 1.8 s segments (spread 0.29, slope limit 0.25) over 0..0.15 ms. Both
// against their own builds from those figures, sample for sample.
TEST(Doubler, TheOnsetTestAndTheDriftAreTheirFigures) {
    Doubler doubler(kBlock, kRate, 0.01f);
    TransientDetector detector(kBlock, kRate, 0.012f, 0.03f, 0.15f, 0.19f, 6.0f, -55.0f, 3.0f, 0.0f);
    RandomRamp drift(kRate, static_cast<int>(std::lround(1.8f * kRate)), 0.29f, 0.25f, 0.0f, 0.00015f);
    int onsets = 0;
    float outL = 0.0f;
    float outR = 0.0f;
    for (int n = 0; n < 8 * 44100; ++n) {
        // Plucks of falling loudness every half second, quiet ones under the floor among them.
        const int phase = n % 22050;
        const float level = (n / 22050) % 4 == 3 ? 0.0005f : 0.5f / static_cast<float>(1 + (n / 22050) % 4);
        const float x = level * std::exp(-static_cast<float>(phase) / 4000.0f) * sine(n, 196.0f, 1.0f);
        const float y = 0.7f * x;
        doubler.processSample(x, y, outL, outR);
        const bool expected = detector.detect(x + y);
        ASSERT_EQ(doubler.lastSampleWasOnset(), expected) << n;
        onsets += expected ? 1 : 0;
        drift.process();
        ASSERT_EQ(doubler.getDrift().getOutput(), drift.getOutput()) << n;
    }
    EXPECT_GE(onsets, 6);
}

TEST(Doubler, ASustainedNoteJumpsOnceAndSilenceNever) {
    Doubler doubler(kBlock, kRate, 0.01f);
    doubler.setVariation(0.5f, true);
    float outL = 0.0f;
    float outR = 0.0f;
    for (int i = 0; i < 44100; ++i) {
        doubler.processSample(0.0f, 0.0f, outL, outR);
    }
    EXPECT_EQ(doubler.getTapDelaySec(0), 0.0f);
    EXPECT_EQ(outL, 0.0f);
    EXPECT_EQ(outR, 0.0f);
    float previous[2] = {0.0f, 0.0f};
    int jumps = 0;
    for (int i = 0; i < 88200; ++i) {
        doubler.processSample(sine(i, 330.0f, 0.4f), sine(i, 330.0f, 0.4f), outL, outR);
        const float now[2] = {doubler.getTapDelaySec(0), doubler.getTapDelaySec(1)};
        if (now[0] != previous[0] || now[1] != previous[1]) {
            ++jumps;
            previous[0] = now[0];
            previous[1] = now[1];
        }
    }
    EXPECT_EQ(jumps, 1);
}

// After the attack that loads a tap, a steady input comes back from the wet voices at the wet
// trims: one layer gives the right output 1.2589·wet·R, two layers 0.944·0.971·1.2589·wet on each
// side (dry 0, spread 1, the crossfades and levels settled).
TEST(Doubler, TheWetVoicesCarryTheirTrimsOnceAnAttackHasLoadedATap) {
    struct Case {
        int layers;
        float wantL, wantR; // times the input level
        bool asBuilt;       // no setter: one layer, spread, dry and wet 1 from construction
    };
    const float pair = 0.944f * 0.971f * 1.2589f;
    // Layers 2 (any value but 1) is the single structure, as layers 0.
    for (const Case& c : {Case{0, 0.0f, 1.2589f, false}, Case{1, pair, pair, false}, Case{2, 0.0f, 1.2589f, false},
                          Case{0, 1.0199f, 1.2589f, true}}) {
        Doubler doubler(kBlock, kRate, 0.01f);
        if (!c.asBuilt) {
            doubler.setLayers(c.layers, true);
            doubler.setSpread(1.0f, true);
            doubler.setDry(0.0f, true);
            doubler.setWet(1.0f, true);
        }
        const float level = 0.1f;
        float outL = 0.0f;
        float outR = 0.0f;
        for (int i = 0; i < 4410; ++i) {
            doubler.processSample(0.0f, 0.0f, outL, outR);
        }
        for (int i = 0; i < 44100; ++i) {
            doubler.processSample(level, level, outL, outR);
        }
        ASSERT_NE(doubler.getTapDelaySec(0), 0.0f) << "the step is an attack";
        EXPECT_NEAR(outL, c.wantL * level, 5e-5f * level) << c.layers << (c.asBuilt ? " as built" : "");
        EXPECT_NEAR(outR, c.wantR * level, 5e-5f * level) << c.layers << (c.asBuilt ? " as built" : "");
    }
}

// The block form runs the same voices: with the levels fixed, a block through process equals
// the same samples through processSample of a twin, and process hands back the block's last right
// sample (the spread of 0.3 keeps the two sides apart).
TEST(Doubler, TheBlockFormMatchesThePerSampleFormAtSettledLevels) {
    Doubler block(kBlock, kRate, 0.01f);
    Doubler sample(kBlock, kRate, 0.01f);
    for (Doubler* d : {&block, &sample}) {
        d->setLayers(1, true);
        d->setDry(0.7f, true);
        d->setWet(0.6f, true);
        d->setSpread(0.3f, true);
        d->setVariation(0.4f, true);
    }
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const int n = b * kBlock + i;
            inL[i] = (b / 50) % 2 == 1 ? sine(n, 196.0f, 0.5f) : 0.0f;
            inR[i] = 0.5f * inL[i];
        }
        const float lastRight = block.process(inL.data(), inR.data(), outL.data(), outR.data());
        ASSERT_EQ(lastRight, outR[kBlock - 1]) << "block " << b;
        for (int i = 0; i < kBlock; ++i) {
            float l = 0.0f;
            float r = 0.0f;
            sample.processSample(inL[i], inR[i], l, r);
            ASSERT_EQ(outL[i], l) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], r) << "block " << b << " sample " << i;
        }
    }
}

// processSampleBlock against processSample, bit for bit, over blocks of uneven length: levels
// that glide, then rest, a change of layers mid-run (the layer gains move again) and picked
// notes whose onsets jump the taps and start the crossfades.
TEST(Doubler, TheSampleBlockFormMatchesProcessSample) {
    Doubler plain(kBlock, kRate, 0.01f);
    Doubler block(kBlock, kRate, 0.01f);
    for (Doubler* d : {&plain, &block}) {
        d->setLayers(1, false);
        d->setVariation(0.5f, false);
        d->setSpread(0.7f, false);
    }
    std::vector<float> inL(700);
    std::vector<float> inR(700);
    std::vector<float> blockL(700);
    std::vector<float> blockR(700);
    int n = 0;
    int round = 0;
    for (const int length : {64, 700, 13, 1, 500, 700, 700, 64, 300, 700, 700, 333}) {
        for (int i = 0; i < length; ++i, ++n) {
            // A note every 0.3 s, ringing down, and a quieter right channel.
            const float envelope = std::exp(-static_cast<float>(n % 13230) / 2000.0f);
            inL[static_cast<std::size_t>(i)] = sine(n, 196.0f, 0.5f * envelope);
            inR[static_cast<std::size_t>(i)] = sine(n, 247.0f, 0.3f * envelope);
        }
        if (round == 6) {
            for (Doubler* d : {&plain, &block}) {
                d->setLayers(0, false);
                d->setDry(0.6f, false);
                d->setWet(0.8f, false);
            }
        }
        block.processSampleBlock(inL.data(), inR.data(), length, blockL.data(), blockR.data());
        for (int i = 0; i < length; ++i) {
            float l = 0.0f;
            float r = 0.0f;
            plain.processSample(inL[static_cast<std::size_t>(i)], inR[static_cast<std::size_t>(i)], l, r);
            ASSERT_EQ(blockL[static_cast<std::size_t>(i)], l) << "round " << round << ", sample " << i;
            ASSERT_EQ(blockR[static_cast<std::size_t>(i)], r) << "round " << round << ", sample " << i;
        }
        ++round;
    }
    EXPECT_NE(block.getTapDelaySec(0), 0.0f) << "no onset moved a tap, so the crossfades went untested";
}

TEST(Doubler, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f, 1.0f, 0.5f, -3.0f, 4.0f, nan, inf, -inf, 1e30f};
    Doubler doubler(kBlock, kRate, 0.01f);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    int n = 0;
    for (float value : values) {
        for (int layers : {0, 1, -7}) {
            doubler.setDry(value, false);
            doubler.setWet(value, true);
            doubler.setVariation(value, false);
            doubler.setSpread(std::isfinite(value) && std::fabs(value) < 10.0f ? value : 1.0f, false);
            doubler.setLayers(layers, false);
            AllocationCounter allocations;
            for (int b = 0; b < 40; ++b) {
                for (int i = 0; i < kBlock; ++i, ++n) {
                    inL[i] = (n / 4410) % 2 == 1 ? sine(n, 150.0f, 1.0f) : 0.0f;
                    inR[i] = -inL[i];
                }
                doubler.process(inL.data(), inR.data(), outL.data(), outR.data());
                for (int i = 0; i < kBlock; ++i) {
                    ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << value << " layers " << layers;
                    ASSERT_LT(std::fabs(outL[i]) + std::fabs(outR[i]), 40.0f) << value << " layers " << layers;
                }
            }
            EXPECT_EQ(allocations.count(), 0u);
        }
    }
    // An infinite variation is held to its ends, a NaN one ignored.
    doubler.setVariation(kInf, true);
    EXPECT_EQ(doubler.getVariation(), 1.0f);
    doubler.setVariation(-kInf, true);
    EXPECT_EQ(doubler.getVariation(), 0.0f);
    doubler.setVariation(nan, true);
    EXPECT_EQ(doubler.getVariation(), 0.0f);
    // A non-finite spread is ignored as well.
    doubler.setSpread(nan, true);
    doubler.process(inL.data(), inR.data(), outL.data(), outR.data());
    EXPECT_TRUE(std::isfinite(outL[0]));
}

// Spreads at opposite ends of the float range, one after the other: the glide between them stays
// finite, so once the spread is set back the outputs are finite again (both forms, each with its own
// spread smoother).
TEST(Doubler, AGlideBetweenOppositeExtremeSpreadsRecovers) {
    const float most = std::numeric_limits<float>::max();
    for (bool perSample : {false, true}) {
        Doubler doubler(kBlock, kRate, 0.01f);
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        int n = 0;
        auto run = [&](int blocks) {
            for (int b = 0; b < blocks; ++b) {
                for (int i = 0; i < kBlock; ++i, ++n) {
                    inL[i] = sine(n, 150.0f, 0.5f);
                    inR[i] = -inL[i];
                }
                if (perSample) {
                    for (int i = 0; i < kBlock; ++i) {
                        doubler.processSample(inL[i], inR[i], outL[i], outR[i]);
                    }
                } else {
                    doubler.process(inL.data(), inR.data(), outL.data(), outR.data());
                }
            }
        };
        doubler.setSpread(most, true);
        run(4);
        doubler.setSpread(-most, false);
        run(300);
        doubler.setSpread(most, false);
        run(300);
        doubler.setSpread(0.5f, false);
        run(700);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << (perSample ? "per sample" : "block");
            ASSERT_LT(std::fabs(outL[i]) + std::fabs(outR[i]), 10.0f) << (perSample ? "per sample" : "block");
        }
    }
}

// The drift: segments of 1.8 fs samples (rounded) spread by 29 %, slope limit 0.25, between 0 and
// 0.00015 s; the per-sample levels and depths glide with 0.0032 s at fs, the block levels with
// 0.0032 s at fs / N, the cross-fades with the time given to the constructor and the layers with
// 0.01 s.
TEST(Doubler, TheDriftAndTheGlidesAreBuiltWithTheirTimes) {
    const Doubler doubler(kBlock, kRate, 0.02f);
    const RandomRamp& drift = doubler.getDrift();
    EXPECT_EQ(drift.getBaseLength(), static_cast<int>(std::lround(1.8 * kRate)));
    // The segment is 1.8 fs to the nearest sample, whole at the usual rates; at 44101 Hz 1.8 fs is
    // 79381.8, taken as 79382 (79381 were it cut).
    EXPECT_EQ(Doubler(kBlock, 44101.0f, 0.02f).getDrift().getBaseLength(), 79382);
    EXPECT_EQ(drift.getSpread(), 0.29f);
    EXPECT_EQ(drift.getSlopeLimit(), 0.25f);
    EXPECT_EQ(drift.getMin(), 0.0f);
    EXPECT_EQ(drift.getMax(), 0.00015f);
    const auto weight = [](float seconds, float rate) { return SmoothedValue(TimeConstantSec{seconds}, rate).getInputWeight(); };
    EXPECT_EQ(doubler.getDrySampleSmoother().getInputWeight(), weight(0.0032f, kRate));
    EXPECT_EQ(doubler.getWetSampleSmoother().getInputWeight(), weight(0.0032f, kRate));
    EXPECT_EQ(doubler.getDepthSmoother().getInputWeight(), weight(0.0032f, kRate));
    EXPECT_EQ(doubler.getDepthBSmoother().getInputWeight(), weight(0.0032f, kRate));
    EXPECT_EQ(doubler.getDryBlockSmoother().getInputWeight(), weight(0.0032f, kRate / kBlock));
    EXPECT_EQ(doubler.getWetBlockSmoother().getInputWeight(), weight(0.0032f, kRate / kBlock));
    EXPECT_EQ(doubler.getCrossfadeSmoother().getInputWeight(), weight(0.02f, kRate));
    EXPECT_EQ(doubler.getCrossfadeBSmoother().getInputWeight(), weight(0.02f, kRate));
    EXPECT_EQ(doubler.getLayerSmoother().getInputWeight(), weight(0.01f, kRate));
    // The second layer gain glides with the same 0.01 s, two steps a sample: one sample after a
    // switch to two layers it stands where a 0.01 s smoother stands after two steps from 0.
    Doubler switched(kBlock, kRate, 0.02f);
    switched.setLayers(1, false);
    float outL = 0.0f;
    float outR = 0.0f;
    switched.processSample(0.0f, 0.0f, outL, outR);
    SmoothedValue layerGain2(TimeConstantSec{0.01f}, kRate);
    layerGain2.setTarget(1.0f, false);
    layerGain2.process();
    EXPECT_EQ(switched.getDoubleLayerWeight(), layerGain2.process());
    EXPECT_EQ(doubler.getSpreadBlockSmoother().getInputWeight(), weight(0.0032f, kRate / kBlock));
    EXPECT_EQ(doubler.getSpreadSampleSmoother().getInputWeight(), weight(0.0032f, kRate));
    EXPECT_NE(doubler.getSpreadSampleSmoother().getInputWeight(), weight(0.00325f, kRate));
    // Two lines of 120 s each.
    EXPECT_EQ(doubler.getLineLength(), static_cast<std::uint32_t>(120.0f * kRate));
    EXPECT_EQ(doubler.getLeftLineLength(), static_cast<std::uint32_t>(120.0f * kRate));
}

// The dry and wet levels are held to 0..1 in both the block and the per-sample smoother (1.5 is stored as 1,
// -1 as 0), taken at once or glided to; the spread is stored as it comes, so 2 stays 2 (then
// h = 1.5 weights the outputs beyond 1 and below 0).
TEST(Doubler, TheDryLevelIsHeldAndTheSpreadIsNot) {
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "immediate" : "glided");
        Doubler doubler(kBlock, kRate, 0.01f);
        for (const auto& [level, held] : {std::pair{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}}) {
            doubler.setDry(level, immediate);
            EXPECT_EQ(doubler.getDryBlockSmoother().getTarget(), held) << level;
            EXPECT_EQ(doubler.getDrySampleSmoother().getTarget(), held) << level;
            doubler.setWet(level, immediate); // the wet level is held the same way
            EXPECT_EQ(doubler.getWetBlockSmoother().getTarget(), held) << level;
        }
        doubler.setSpread(2.0f, immediate);
        EXPECT_EQ(doubler.getSpreadTarget(), 2.0f);
        EXPECT_EQ(doubler.getSpreadSampleSmoother().getTarget(), 2.0f);
    }

    // Before any onset the wet voices are silent, so with one layer W = 1.0199·L and Z = 0: at spread
    // 2 the left output is 1.5·W and the right one -0.5·W.
    Doubler spread(kBlock, kRate, 0.01f);
    spread.setLayers(0, true);
    spread.setDry(1.0f, true);
    spread.setSpread(2.0f, true);
    float outL = 0.0f;
    float outR = 0.0f;
    spread.processSample(1e-4f, 0.0f, outL, outR);
    // The figures multiplied as printed, in another order than the doubler's own steps.
    EXPECT_NEAR(outL, 1.5f * 1.0199f * 1e-4f, 1e-10f);
    EXPECT_NEAR(outR, -0.5f * 1.0199f * 1e-4f, 1e-10f);
}

TEST(Doubler, TheOnsetDetectorIsBuiltWithItsSettings) {
    const Doubler doubler(kBlock, kRate, 0.01f);
    expectDetectorSettings(doubler.getDetector(), 6.0f, "doubler");
}


// The block against its steps written out, bit for bit, with the two inputs apart, from stages of
// our own built and set as the doubler builds and sets its own: once a block the dry, wet and spread
// levels; per sample the two base delays, the drift, the onset test on L + R and, on an onset, the
// idle voice's taps from two draws of the jitter (the second by three quarters) and the fade turned
// over; the right line storing the right input and the left the left, each read at both voices'
// drifting taps; the voice fade stepped for the right side and again for the left; the sounding
// layer's outputs under their trims, the other holding its last; the layer weights stepped for the
// left and again for the right; and the pan by the spread. Single, double and single layers again,
// with the levels and the variation gliding. The one-sample form likewise, its dry, wet and spread
// levels stepped every sample at the sample rate instead of once a block.
TEST(Doubler, TheBlockIsItsStepsWithTheInputsApartThroughBothLayers) {
    for (const bool perSample : {false, true}) {
        SCOPED_TRACE(perSample ? "one sample at a time" : "block");
        Doubler doubler(kBlock, kRate, 0.01f);
        SmoothedValue dry = perSample ? doubler.getDrySampleSmoother() : doubler.getDryBlockSmoother(),
                      wet = perSample ? doubler.getWetSampleSmoother() : doubler.getWetBlockSmoother(),
                      spread = perSample ? doubler.getSpreadSampleSmoother() : doubler.getSpreadBlockSmoother(),
                      baseA = doubler.getDepthSmoother(), baseB = doubler.getDepthBSmoother(),
                      fadeA = doubler.getCrossfadeSmoother(), fadeB = doubler.getCrossfadeBSmoother(),
                      single = doubler.getLayerSmoother();
        SmoothedValue pair(TimeConstantSec{0.01f}, kRate);
        pair.setImmediate(0.0f);
        FractionalDelay rightLine(static_cast<std::size_t>(120.0f * kRate), FractionalDelay::kLinear),
            leftLine(static_cast<std::size_t>(120.0f * kRate), FractionalDelay::kLinear);
        RandomRamp drift(kRate, static_cast<int>(std::lround(1.8f * kRate)), 0.29f, 0.25f, 0.0f, kDriftMaxSec);
        RandomUniform jitter(0.0f, 0.0075f);
        OnsetDetector detector(kBlock, kRate, 0.012f, 0.03f, 0.15f, 0.19f, 6.0f, -55.0f, 3.0f, 0.0f);
        doubler.setVariation(0.6f, false);
        baseA.setTarget(0.01f + 0.01f * 0.6f);
        baseB.setTarget(0.01f + 0.00950000063f * 0.6f);
        doubler.setSpread(0.3f, false);
        spread.setTarget(0.3f);
        doubler.setDry(0.8f, false);
        dry.setTarget(0.8f);
        doubler.setWet(0.9f, false);
        wet.setTarget(0.9f);
        int layers = 0, onsets = 0;
        bool nextIsSecond = false;
        float tapA1 = 0.0f, tapA2 = 0.0f, tapB1 = 0.0f, tapB2 = 0.0f;
        float singleLeft = 0.0f, singleRight = 0.0f, pairLeft = 0.0f, pairRight = 0.0f;
        constexpr int kBlocks = 600;
        RandomUniform noise(-0.5f, 0.5f, 7u, 11u, 13u);
        std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
        for (int b = 0; b < kBlocks; ++b) {
            if (b == 200 || b == 400) {
                layers = b == 200 ? 1 : 0;
                doubler.setLayers(layers, false);
                single.setTarget(layers == 1 ? 0.0f : 1.0f);
                pair.setTarget(layers == 1 ? 1.0f : 0.0f);
            }
            const bool playing = b % 50 < 12;
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                l[i] = playing ? noise.next() : 0.0f;
                r[i] = playing ? 0.5f * noise.next() : 0.0f;
            }
            if (perSample) {
                for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                    doubler.processSample(l[i], r[i], outL[i], outR[i]);
                }
            } else {
                doubler.process(l.data(), r.data(), outL.data(), outR.data());
            }
            float gd = 0.0f, gw = 0.0f, s = 0.0f;
            const auto stepLevels = [&] {
                gd = dry.process();
                gw = wet.process();
                s = spread.process();
            };
            if (!perSample) {
                stepLevels();
            }
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                if (perSample) {
                    stepLevels();
                }
                const float xL = l[i], xR = r[i];
                const float d1 = baseA.process(), d2 = baseB.process();
                const float t = drift.process();
                if (detector.process(xL + xR)) {
                    ++onsets;
                    const float r1 = jitter.next() * (0.6f + 1.0f);
                    const float r2 = jitter.next() * (0.6f + 1.0f) * 0.75f;
                    (nextIsSecond ? tapA2 : tapA1) = d1 + r1;
                    (nextIsSecond ? tapB2 : tapB1) = d2 + r2;
                    fadeA.setTarget(nextIsSecond ? 0.0f : 1.0f);
                    fadeB.setTarget(nextIsSecond ? 1.0f : 0.0f);
                    nextIsSecond = !nextIsSecond;
                }
                const float a1 = rightLine.process(xR, (t + tapA1) * kRate), b1 = rightLine.read((t + tapA2) * kRate);
                const float a2 = leftLine.process(xL, (t + tapB1) * kRate), b2 = leftLine.read((t + tapB2) * kRate);
                const float gA = fadeA.process(), gB = fadeB.process();
                const float wetR = gB * b1 + gA * a1;
                const float gA2 = fadeA.process(), gB2 = fadeB.process();
                const float wetL = gB2 * b2 + gA2 * a2;
                const float q = gd * 1.0199f, g = gw * 1.2589f;
                if (layers == 1) {
                    pairLeft = (xL * q * 0.7079f + g * 0.971f * wetL) * 0.944f;
                    pairRight = (xR * q * 0.7079f + g * 0.971f * wetR) * 0.944f;
                } else {
                    singleLeft = q * xL;
                    singleRight = g * wetR;
                }
                const float ws = single.process(), wd = pair.process();
                const float W = wd * pairLeft + ws * singleLeft;
                const float ws2 = single.process(), wd2 = pair.process();
                const float Z = ws2 * singleRight + wd2 * pairRight;
                const float h = s * 0.5f + 0.5f;
                ASSERT_EQ(outL[i], Z * (1.0f - h) + W * h) << "layers " << layers << " block " << b << " sample " << i;
                ASSERT_EQ(outR[i], Z * h + W * (1.0f - h)) << "layers " << layers << " block " << b << " sample " << i;
            }
        }
        EXPECT_GE(onsets, 6);
        EXPECT_EQ(doubler.getTapDelaySec(0), tapA1);
        EXPECT_EQ(doubler.getTapDelaySec(3), tapB2);
    }
}

} // namespace

// Each flagged setter jumps with the flag and glides without it, over a picked note that rings on
// through the wet voices.
TEST(Doubler, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    struct Row {
        const char* name;
        void (*set)(Doubler&, bool);
        int lookBlocks; // the variation's depths reach the taps at the next onset (block 207)
    };
    const Row rows[] = {
        {"setDry", [](Doubler& d, bool now) { d.setDry(0.2f, now); }, 1},
        {"setWet", [](Doubler& d, bool now) { d.setWet(0.2f, now); }, 1},
        {"setSpread", [](Doubler& d, bool now) { d.setSpread(0.1f, now); }, 1},
        {"setVariation", [](Doubler& d, bool now) { d.setVariation(1.0f, now); }, 120},
        {"setLayers", [](Doubler& d, bool now) { d.setLayers(0, now); }, 1},
    };
    auto make = [] {
        auto d = std::make_unique<Doubler>(kBlock, kRate, 0.01f);
        d->setLayers(1, true);
        d->setDry(0.8f, true);
        d->setWet(0.9f, true);
        d->setSpread(0.8f, true);
        d->setVariation(0.3f, true);
        return d;
    };
    auto run = [](Doubler& d, int b) {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const int n = b * kBlock + i;
            const float envelope = std::exp(-static_cast<float>(n % 13230) / 4000.0f);
            inL[static_cast<std::size_t>(i)] = sine(n, 196.0f, 0.5f * envelope);
            inR[static_cast<std::size_t>(i)] = sine(n, 247.0f, 0.3f * envelope);
        }
        d.processSampleBlock(inL.data(), inR.data(), kBlock, outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.name, make, row.set, run, 100, -1, -1.0, row.lookBlocks);
    }
}
