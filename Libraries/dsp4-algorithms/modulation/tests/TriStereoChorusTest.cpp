#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "modulation/TriStereoChorus/TriStereoChorus.h"
#include "modulation/TriStereoChorusLite/TriStereoChorusLite.h"

#include "dsp4-math/BbdDelay.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"

// Only the feedback takes the init flag; the other controls take the value alone, the switches a bool.
static_assert(std::is_same_v<decltype(&TriStereoChorus::setRate), void (TriStereoChorus::*)(float)>);
static_assert(std::is_same_v<decltype(&TriStereoChorus::setSparkle), void (TriStereoChorus::*)(float)>);
static_assert(std::is_same_v<decltype(&TriStereoChorusLite::setRate), void (TriStereoChorusLite::*)(float)>);
static_assert(std::is_same_v<decltype(&TriStereoChorusLite::setSparkle), void (TriStereoChorusLite::*)(float)>);
static_assert(std::is_same_v<decltype(&TriStereoChorus::setFeedback), void (TriStereoChorusVoices::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TriStereoChorus::setIntensityLeft), void (TriStereoChorusVoices::*)(float)>);
static_assert(std::is_same_v<decltype(&TriStereoChorus::setIntensityCenter), void (TriStereoChorusVoices::*)(float)>);
static_assert(std::is_same_v<decltype(&TriStereoChorus::setIntensityRight), void (TriStereoChorusVoices::*)(float)>);
static_assert(std::is_same_v<decltype(&TriStereoChorus::setPresetMode), void (TriStereoChorusVoices::*)(bool)>);
static_assert(std::is_same_v<decltype(&TriStereoChorus::setManualMode), void (TriStereoChorusVoices::*)(bool)>);
static_assert(std::is_same_v<decltype(&TriStereoChorus::setStereo), void (TriStereoChorusVoices::*)(bool)>);

namespace {

constexpr float kRate = 44100.0f;

// The delay of a 1024-stage line at a clock, in samples.
float bucketDelayAt(float rate, float clockHz) {
    return rate * 1024.0f / (2.0f * clockHz);
}

float bucketDelay(float clockHz) {
    return bucketDelayAt(kRate, clockHz);
}

// The bucket-brigade form as built: three lines of 1024 stages (512 buckets) clocked at 50,000,
// 100,000 and 150,000 Hz until the first sample sweeps them, without hiss (-120 dB, held at 0).
TEST(TriStereoChorus, TheBucketLinesStartAtTheirClocksWithoutHiss) {
    const TriStereoChorus chorus(64, kRate);
    const float clocks[3] = {50000.0f, 100000.0f, 150000.0f};
    EXPECT_EQ(TriStereoChorus::kMaxClockHz, 256000.0f); // the lines' clock limit, from 5 kHz
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(chorus.getClock(v), clocks[v]) << v;
        EXPECT_EQ(chorus.getLine(v).getBucketCount(), 1024 / 2) << v;
        EXPECT_EQ(chorus.getLine(v).getNoiseAmount(), 0.0f) << v;
    }
}

// The Lite form as built (both sweeps on, stereo) and with the preset sweep alone, bit for bit
// against its parts built from the figures, the line fed x + f x the voice's last output with f
// gliding from 0 to 0.3: per voice a 0.23 Hz sine of 1 weighted 0.88 with both
// sweeps on (else 1) plus a 5.1 Hz sine of 0.18, smoothed at 0.5 Hz; a 0.4 Hz manual sine of 0.5
// smoothed at 1 Hz; the delay mapped onto its range; the allpass line of 1200 samples, a -2 dB
// 3000 Hz Q 0.6 low shelf, a 13,000 Hz low-pass and the clock filter at fs x 128 / delay; the
// -9.6 dB 7200 Hz shelves on voices 2 + 3 (left) and 1 + 2 (right). The manual sweep alone maps
// (m + 1) x 0.5 onto its range. With neither sweep the lines run at delay 0 and the clock filters
// stay at their 12,500 Hz start.
TEST(TriStereoChorus, TheLiteVoicesRunTheirStepsFromTheirFigures) {
    constexpr int kBlock = 64;
    // At 48 kHz too, where the delay ranges and the clock filters' fs x 128 differ from 44.1 kHz's.
    for (const float rate : {kRate, 48000.0f}) {
        for (const auto& [presetOn, manualOn] :
             {std::pair{true, true}, std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
            TriStereoChorusLite lite(kBlock, rate);
            lite.setPresetMode(presetOn);
            lite.setManualMode(manualOn);
            lite.setFeedback(0.3f, false);
            SmoothedValue feedback(rate);
            feedback.setTarget(0.3f);
            const float weight = presetOn && manualOn ? 0.88f : 1.0f;
            std::vector<LfoSine> slow, fast, manual;
            std::vector<OnePoleLpfWithZero> presetSmooth, manualSmooth;
            std::vector<FractionalDelay> lines;
            std::vector<SVLowShelf> shelves;
            std::vector<SVLpf> lowPasses;
            std::vector<OnePoleLpf> clocks;
            for (int v = 0; v < 3; ++v) {
                const float phase = 120.0f * static_cast<float>(v);
                slow.emplace_back(0.23f, phase, rate, 1.0f, 0.0f);
                fast.emplace_back(5.1f, phase, rate, 0.18f, 0.0f);
                manual.emplace_back(0.4f, phase, rate, 0.5f, 0.0f);
                presetSmooth.emplace_back(0.5f, rate, kBlock);
                manualSmooth.emplace_back(1.0f, rate, kBlock);
                lines.emplace_back(1200, FractionalDelay::kAllpass);
                shelves.emplace_back(-2.0f, 3000.0f, 0.6f, rate);
                lowPasses.emplace_back(0.0f, 13000.0f, 0.707f, rate);
                clocks.emplace_back(12500.0f, rate);
            }
            SVHighShelf sparkleLeft(-9.6f, 7200.0f, 0.707f, rate), sparkleRight(-9.6f, 7200.0f, 0.707f, rate);
            const float bothMin = bucketDelayAt(rate, 118000.0f), bothMax = bucketDelayAt(rate, 20000.0f);
            const float presetMin = bucketDelayAt(rate, 75000.0f), presetMax = bucketDelayAt(rate, 32000.0f);
            const float manualMin = bucketDelayAt(rate, 105000.0f), manualMax = bucketDelayAt(rate, 35000.0f);
            float state[3] = {};
            for (int n = 0; n < 30000; ++n) {
                const float x = 0.4f * std::sin(0.021f * static_cast<float>(n)) + 0.1f * std::sin(0.43f * static_cast<float>(n));
                float out[2];
                lite.process(x, out);
                const float f = feedback.process();
                float y[3];
                for (std::size_t v = 0; v < 3; ++v) {
                    const float s0 = slow[v].process();
                    const float f0 = fast[v].process();
                    const float p = presetSmooth[v].process(f0 + weight * s0);
                    const float m = manualSmooth[v].process(manual[v].process());
                    const float delay = presetOn && manualOn ? (m + p + 2.18f) * (bothMax - bothMin) / 4.36f + bothMin
                                        : presetOn           ? (p + 1.18f) * (presetMax - presetMin) / 2.36f + presetMin
                                        : manualOn           ? (m + 1.0f) * (manualMax - manualMin) * 0.5f + manualMin
                                                             : 0.0f;
                    if (presetOn || manualOn) {
                        clocks[v].setFreqFast(rate * 128.0f / delay);
                    }
                    float w = lines[v].process(x + f * state[v], delay);
                    shelves[v].processInPlace(&w, 1);
                    lowPasses[v].processInPlace(&w, 1);
                    w = clocks[v].process(w);
                    y[v] = w;
                    state[v] = w;
                }
                float left = y[1] + y[2];
                float right = y[0] + y[1];
                sparkleLeft.processInPlace(&left, 1);
                sparkleRight.processInPlace(&right, 1);
                ASSERT_EQ(out[0], left) << rate << " " << presetOn << manualOn << " sample " << n;
                ASSERT_EQ(out[1], right) << rate << " " << presetOn << manualOn << " sample " << n;
            }
        }
    }
}

// The bucket-brigade form under each sweep mode and in mono, sample for sample against its parts
// built from the figures: the same preset and manual sweeps as the Lite (each voice at its own
// depth); each voice's clock mapped onto its range (none set with neither sweep, so the lines keep
// the 50,000, 100,000 and 150,000 Hz they were built at) and applied within 256,000 Hz; the line
// step with its clock/4 output filter on x + f x the voice's last output, f gliding from 0 to 0.6;
// the sparkle shelves on voices 2 + 3 (left) and 1 + 2 (right), or their average on both in mono.
TEST(TriStereoChorus, TheBucketBrigadeVoicesRunTheirStepsFromTheirFigures) {
    constexpr int kBlock = 64;
    const struct {
        bool preset, manual, stereo;
    } cases[] = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, true}, {true, true, false}};
    const float depths[3] = {0.9f, 0.3f, 0.6f};
    const float builtClocks[3] = {50000.0f, 100000.0f, 150000.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "preset " << c.preset << ", manual " << c.manual << ", stereo " << c.stereo);
        TriStereoChorus bbd(kBlock, kRate);
        bbd.setPresetMode(c.preset);
        bbd.setManualMode(c.manual);
        bbd.setStereo(c.stereo);
        bbd.setIntensityLeft(depths[0]);
        bbd.setIntensityCenter(depths[1]);
        bbd.setIntensityRight(depths[2]);
        bbd.setFeedback(0.6f, false);
        const float weight = c.preset && c.manual ? 0.88f : 1.0f;
        SmoothedValue feedback(kRate);
        feedback.setTarget(0.6f);
        std::vector<LfoSine> slow, fast, manual;
        std::vector<OnePoleLpfWithZero> presetSmooth, manualSmooth;
        std::vector<BbdDelay> lines;
        for (int v = 0; v < 3; ++v) {
            const float phase = 120.0f * static_cast<float>(v);
            slow.emplace_back(0.23f, phase, kRate, 1.0f, 0.0f);
            fast.emplace_back(5.1f, phase, kRate, 0.18f, 0.0f);
            manual.emplace_back(0.4f, phase, kRate, depths[v], 0.0f);
            presetSmooth.emplace_back(0.5f, kRate, kBlock);
            manualSmooth.emplace_back(1.0f, kRate, kBlock);
            lines.emplace_back(1024, builtClocks[v], kBlock, kRate, 0.0f, 0.0f, 0.0f, -120.0f);
            lines.back().setDepth(-120.0f);
        }
        SVHighShelf sparkleLeft(-9.6f, 7200.0f, 0.707f, kRate), sparkleRight(-9.6f, 7200.0f, 0.707f, kRate);
        float state[3] = {};
        for (int n = 0; n < 20000; ++n) {
            const float x = 0.4f * std::sin(0.021f * static_cast<float>(n)) + 0.1f * std::sin(0.43f * static_cast<float>(n));
            float out[2];
            bbd.process(x, out);
            const float f = feedback.process();
            float y[3];
            for (std::size_t v = 0; v < 3; ++v) {
                const float s0 = slow[v].process();
                const float f0 = fast[v].process();
                const float p = presetSmooth[v].process(f0 + weight * s0);
                const float m = manualSmooth[v].process(manual[v].process());
                if (c.preset || c.manual) {
                    const float clock = c.preset && c.manual ? (m + p + 2.18f) * 98000.0f / 4.36f + 20000.0f
                                        : c.preset       ? (p + 1.18f) * 43000.0f / 2.36f + 32000.0f
                                                         : (m + 1.0f) * 70000.0f * 0.5f + 35000.0f;
                    lines[v].setClockRate(clock, 256000.0f);
                }
                y[v] = lines[v].processFiltered(x + f * state[v]);
                state[v] = y[v];
            }
            float left = y[1] + y[2];
            float right = y[0] + y[1];
            sparkleLeft.processInPlace(&left, 1);
            sparkleRight.processInPlace(&right, 1);
            if (!c.stereo) {
                left = right = 0.5f * left + 0.5f * right;
            }
            ASSERT_EQ(out[0], left) << n;
            ASSERT_EQ(out[1], right) << n;
        }
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(bbd.getClock(v), lines[static_cast<std::size_t>(v)].getClockRate()) << v;
        }
    }
}

// Each mode sweeps the Lite delays and the bucket-brigade clocks within their ranges; with neither
// the Lite delays are 0.
TEST(TriStereoChorus, EachModeSweepsWithinItsRange) {
    struct Case {
        bool preset;
        bool manual;
        float lowClock;
        float highClock;
    };
    const Case cases[] = {
        {true, false, 32000.0f, 75000.0f}, {false, true, 35000.0f, 105000.0f}, {true, true, 20000.0f, 118000.0f}};
    for (const Case& c : cases) {
        TriStereoChorus bbd(64, kRate);
        TriStereoChorusLite lite(64, kRate);
        const auto setUp = [&c](auto& v) {
            v.setPresetMode(c.preset);
            v.setManualMode(c.manual);
            v.setRate(0.5f); // 0.4 Hz, which the 1 Hz smoother passes
            v.setIntensityLeft(1.0f);
            v.setIntensityCenter(1.0f);
            v.setIntensityRight(1.0f);
        };
        setUp(bbd);
        setUp(lite);
        float lowClock = 1e9f, highClock = 0.0f, lowDelay = 1e9f, highDelay = 0.0f;
        for (int n = 0; n < static_cast<int>(12.0f * kRate); ++n) {
            float out[2];
            bbd.process(0.0f, out);
            lite.process(0.0f, out);
            for (int v = 0; v < 3; ++v) {
                lowClock = std::min(lowClock, bbd.getClock(v));
                highClock = std::max(highClock, bbd.getClock(v));
                lowDelay = std::min(lowDelay, lite.getDelay(v));
                highDelay = std::max(highDelay, lite.getDelay(v));
            }
        }
        EXPECT_GE(lowClock, c.lowClock - 500.0f);
        EXPECT_LE(highClock, c.highClock + 500.0f);
        EXPECT_LT(highClock - lowClock, c.highClock - c.lowClock + 1000.0f);
        EXPECT_GT(highClock - lowClock, 0.3f * (c.highClock - c.lowClock));
        EXPECT_GE(lowDelay, bucketDelay(c.highClock) - 1.0f);
        EXPECT_LE(highDelay, bucketDelay(c.lowClock) + 1.0f);
    }
    TriStereoChorusLite still(64, kRate);
    still.setPresetMode(false);
    still.setManualMode(false);
    float out[2];
    still.process(1.0f, out);
    EXPECT_EQ(still.getDelay(0), 0.0f);

    // With neither the bucket-brigade lines keep their last clocks: the built clocks on a chorus
    // switched off before its first sample, the swept clocks on one switched off after a sweep.
    TriStereoChorus idle(64, kRate);
    TriStereoChorus swept(64, kRate);
    for (int n = 0; n < 3000; ++n) {
        swept.process(0.1f, out);
    }
    const float builtClocks[3] = {50000.0f, 100000.0f, 150000.0f};
    float sweptClocks[3];
    for (int v = 0; v < 3; ++v) {
        sweptClocks[v] = swept.getClock(v);
        EXPECT_NE(sweptClocks[v], builtClocks[v]) << v;
    }
    for (TriStereoChorus* chorus : {&idle, &swept}) {
        chorus->setPresetMode(false);
        chorus->setManualMode(false);
        for (int n = 0; n < 3000; ++n) {
            chorus->process(0.1f, out);
        }
    }
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(idle.getClock(v), builtClocks[v]) << v;
        EXPECT_EQ(swept.getClock(v), sweptClocks[v]) << v;
    }
}

// The bucket-brigade clock of each sweep mode at the ends and the middle of its sweep, to the
// printed hertz: preset 32,000..75,000 over p = -1.18..1.18, manual 35,000..105,000 over
// m = -1..1, both 20,000..118,000 over m + p = -2.18..2.18.
TEST(TriStereoChorus, EachSweepModeMapsItsSweepOntoItsClockRange) {
    using Sweep = TriStereoChorusVoices::Sweep;
    const struct {
        Sweep mode;
        float preset;
        float manual;
        double clockHz;
    } cases[] = {
        {Sweep::preset, -1.18f, 0.7f, 32000.0},  {Sweep::preset, 0.0f, 0.7f, 53500.0},
        {Sweep::preset, 1.18f, -0.7f, 75000.0},  {Sweep::manual, 0.9f, -1.0f, 35000.0},
        {Sweep::manual, 0.9f, 0.0f, 70000.0},    {Sweep::manual, -0.9f, 1.0f, 105000.0},
        {Sweep::both, -1.18f, -1.0f, 20000.0},   {Sweep::both, 0.0f, 0.0f, 69000.0},
        {Sweep::both, 1.18f, 1.0f, 118000.0},    {Sweep::both, 0.18f, -0.18f, 69000.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(TriStereoChorus::clockHz(c.mode, c.preset, c.manual), c.clockHz, 0.5)
            << static_cast<int>(c.mode) << " p " << c.preset << " m " << c.manual;
    }
}

// A voice's depth reaches only the side that hears it: voice 1 the right, voice 3 the left.
// The sparkle law reached through the choruses' own setter helper.
struct SparkleProbe : TriStereoChorusLite {
    using TriStereoChorusVoices::sparkleDbOf;
};

// The figures of the controls and ranges to their printed digits: the Lite's delay ranges (the
// delays of a 1024-stage line at 75/32, 105/35 and 118/20 kHz), the rate taper's endpoints and the
// sparkle's -9.6 dB at 0 and +28 dB at 1.
TEST(TriStereoChorus, TheRangesRateEndpointsAndSparkleEndsHoldTheirDigits) {
    const TriStereoChorusLite lite(64, kRate);
    const struct {
        TriStereoChorusVoices::Sweep sweep;
        float shortest;
        float longest;
    } ranges[] = {{TriStereoChorusVoices::Sweep::preset, 301.056f, 705.6f},
                  {TriStereoChorusVoices::Sweep::manual, 215.04f, 645.12f},
                  {TriStereoChorusVoices::Sweep::both, 191.3492f, 1128.96f}};
    for (const auto& r : ranges) {
        EXPECT_NEAR(lite.getDelayRange(r.sweep).first, r.shortest, 1e-3f);
        EXPECT_NEAR(lite.getDelayRange(r.sweep).second, r.longest, 1e-3f);
    }
    EXPECT_EQ(lite.getDelayRange(TriStereoChorusVoices::Sweep::none).second, 0.0f);
    const std::vector<float> endpoints{0.01f, 0.044f, 0.4f, 1.6f, 6.66f};
    EXPECT_EQ(lite.getRateEndpoints(), endpoints);
    EXPECT_EQ(TriStereoChorus(64, kRate).getRateEndpoints(), endpoints);
    const TaperLogarithmic taper(30.0f);
    float db = 0.0f;
    ASSERT_TRUE(SparkleProbe::sparkleDbOf(taper, 0.0f, db));
    EXPECT_NEAR(db, -9.6f, 1e-4f);
    ASSERT_TRUE(SparkleProbe::sparkleDbOf(taper, 1.0f, db));
    EXPECT_NEAR(db, 28.0f, 1e-4f);
    // Between the ends the gain follows the taper: taper(sparkle) x 37.6 - 9.6 dB.
    for (const float knob : {0.25f, 0.5f, 0.8f}) {
        ASSERT_TRUE(SparkleProbe::sparkleDbOf(taper, knob, db));
        EXPECT_EQ(db, taper.calc(knob) * 37.6f - 9.6f) << knob;
        EXPECT_GT(std::fabs(db - (knob * 37.6f - 9.6f)), 0.1f) << knob; // not the knob itself
    }
}

// The manual rate runs the rate taper 0.01, 0.044, 0.4, 1.6, 6.66 Hz over quarters of the knob, the
// knob held to 0..1; a voice depth is held to 0.001..1 and the feedback to 0..1, on both choruses.
template <typename Chorus> void expectControlLawsAndRanges(const char* name) {
    SCOPED_TRACE(name);
    Chorus chorus(64, kRate);
    EXPECT_FLOAT_EQ(chorus.getManualLfo(0).getFreq(), 0.4f); // as built
    EXPECT_EQ(chorus.getManualLfo(2).getAmplitude(), 0.5f);
    const struct {
        float knob;
        float hz;
    } rates[] = {{0.0f, 0.01f},   {0.125f, 0.027f}, {0.25f, 0.044f}, {0.375f, 0.222f}, {0.5f, 0.4f},
                 {0.625f, 1.0f},  {0.75f, 1.6f},    {0.875f, 4.13f}, {1.0f, 6.66f},    {2.0f, 6.66f},
                 {-1.0f, 0.01f}};
    for (const auto& r : rates) {
        chorus.setRate(r.knob);
        for (int v = 0; v < 3; ++v) {
            EXPECT_NEAR(chorus.getManualLfo(v).getFreq(), r.hz, 5e-6f * r.hz + 1e-7f) << r.knob << " voice " << v;
        }
    }
    for (const auto& [knob, depth] : {std::pair{0.0f, 0.001f}, std::pair{-1.0f, 0.001f}, std::pair{0.3f, 0.3f},
                                      std::pair{2.0f, 1.0f}}) {
        chorus.setIntensityLeft(knob);
        chorus.setIntensityCenter(knob);
        chorus.setIntensityRight(knob);
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(chorus.getManualLfo(v).getAmplitude(), depth) << knob << " voice " << v;
        }
    }
    EXPECT_EQ(chorus.getFeedbackSmoother().getCurrent(), 0.0f); // as built
    // Without the flag the feedback glides from 0 through the 49.73592 Hz one-pole, one step a
    // sample: after 100 samples it stands where 100 steps of that pole put it.
    {
        Chorus gliding(64, kRate);
        gliding.setFeedback(1.0f, false);
        SmoothedValue reference(0.0f, 49.73592f, kRate);
        reference.setTarget(1.0f);
        for (int n = 0; n < 100; ++n) {
            float out[2];
            gliding.process(0.0f, out);
            reference.process();
        }
        EXPECT_EQ(gliding.getFeedbackSmoother().getCurrent(), reference.getCurrent());
        EXPECT_NEAR(gliding.getFeedbackSmoother().getCurrent(), 1.0 - std::exp(-2.0 * 3.14159265358979 * 49.73592 * 100.0 / kRate), 1e-5);
    }
    for (const auto& [knob, held] : {std::pair{0.5f, 0.5f}, std::pair{2.0f, 1.0f}, std::pair{-1.0f, 0.0f}}) {
        chorus.setFeedback(knob, true);
        EXPECT_EQ(chorus.getFeedbackSmoother().getTarget(), held) << knob;
        EXPECT_EQ(chorus.getFeedbackSmoother().getCurrent(), held) << knob;
    }
}

// The delay ranges are those of a 1024-stage line at their clocks at the chorus's own rate:
// at 48 and 96 kHz they are longer in samples than at 44.1 kHz, by the ratio of the rates.
TEST(TriStereoChorus, TheLiteDelayRangesFollowTheSampleRate) {
    using Sweep = TriStereoChorusVoices::Sweep;
    const struct {
        float rate;
        Sweep sweep;
        float shortest;
        float longest;
    } rows[] = {{48000.0f, Sweep::preset, 327.68f, 768.0f},   {48000.0f, Sweep::manual, 234.05714f, 702.17143f},
                {48000.0f, Sweep::both, 208.27119f, 1228.8f},  {96000.0f, Sweep::preset, 655.36f, 1536.0f},
                {96000.0f, Sweep::manual, 468.11429f, 1404.3429f}, {96000.0f, Sweep::both, 416.54237f, 2457.6f}};
    for (const auto& row : rows) {
        const TriStereoChorusLite lite(64, row.rate);
        EXPECT_NEAR(lite.getDelayRange(row.sweep).first, row.shortest, 1e-3f) << row.rate;
        EXPECT_NEAR(lite.getDelayRange(row.sweep).second, row.longest, 1e-3f) << row.rate;
    }
}

TEST(TriStereoChorus, TheRateDepthAndFeedbackFollowTheirLawsWithinTheirRanges) {
    expectControlLawsAndRanges<TriStereoChorus>("bucket-brigade");
    expectControlLawsAndRanges<TriStereoChorusLite>("lite");
}

// Both choruses' sparkle shelves sit at 7200 Hz, and each voice's preset sweep is a 0.23 Hz and a
// 5.1 Hz sine, started at the voice's phase (0, 120 or 240 degrees).
template <typename Chorus> void expectSparkleCornerAndPresetSines(const char* name) {
    Chorus chorus(64, kRate);
    // As built, before any setter: both shelves at -9.6 dB. Then the chorus's own sparkle taper,
    // ln(29 x + 1) / ln 30: at 0.5 the shelves take 37.6 x ln 15.5 / ln 30 - 9.6 = 20.6998 dB.
    for (int side = 0; side < 2; ++side) {
        EXPECT_NEAR(chorus.getSparkleShelf(side).getGainDb(), -9.6f, 5e-5f) << name << " side " << side;
    }
    chorus.setSparkle(0.5f);
    for (int side = 0; side < 2; ++side) {
        EXPECT_NEAR(chorus.getSparkleShelf(side).getGainDb(), 37.6 * std::log(15.5) / std::log(30.0) - 9.6, 5e-5)
            << name << " side " << side;
        EXPECT_NEAR(chorus.getSparkleShelf(side).getGainDb(), 20.6998f, 5e-5f) << name << " side " << side;
    }
    chorus.setSparkle(0.0f);
    const SVHighShelf::LaneForm expected = SVHighShelf(-9.6f, 7200.0f, 0.707f, kRate).getLaneForm();
    for (int side = 0; side < 2; ++side) {
        const SVHighShelf::LaneForm got = chorus.getSparkleShelf(side).getLaneForm();
        EXPECT_EQ(got.a1, expected.a1) << name << " side " << side;
        EXPECT_EQ(got.a2, expected.a2) << name << " side " << side;
        EXPECT_EQ(got.a3, expected.a3) << name << " side " << side;
        EXPECT_EQ(got.m1, expected.m1) << name << " side " << side;
        EXPECT_EQ(got.m2, expected.m2) << name << " side " << side;
    }
    const float phases[] = {0.0f, 120.0f, 240.0f};
    const float rates[] = {0.23f, 5.1f};
    for (int v = 0; v < 3; ++v) {
        for (int k = 0; k < 2; ++k) {
            const LfoSine stated(rates[k], phases[v], kRate, 1.0f, 0.0f);
            EXPECT_EQ(chorus.getPresetLfo(v, k).getFreq(), rates[k]) << name << " voice " << v;
            EXPECT_EQ(chorus.getPresetLfo(v, k).getPhase(), stated.getPhase()) << name << " voice " << v;
        }
    }
}

TEST(TriStereoChorus, SparkleShelvesSitAt7200HzAndThePresetSweepIsTwoSines) {
    expectSparkleCornerAndPresetSines<TriStereoChorus>("TriStereoChorus");
    expectSparkleCornerAndPresetSines<TriStereoChorusLite>("TriStereoChorusLite");
}

// The smoothed sweeps as the choruses step them, one sample a call.
struct SweepProbe : TriStereoChorusLite {
    using TriStereoChorusLite::TriStereoChorusLite;
    using TriStereoChorusVoices::step;
};

// With the preset and manual switches both on (as the chorus is built) the slow preset sine enters
// each voice's preset sweep at 0.88 of its swing; with the preset switch alone, whole. The sweep's
// smoother starts from rest, so its first output is one gain times its input: the first outputs of
// the two settings, with the sines' first values, give the weight.
TEST(TriStereoChorus, BothModesTakeTheSlowPresetSineAt088) {
    SweepProbe both(64, kRate);
    SweepProbe presetOnly(64, kRate);
    presetOnly.setManualMode(false);
    std::vector<LfoSine> sines;
    for (int v = 0; v < 3; ++v) {
        sines.push_back(both.getPresetLfo(v, 0));
        sines.push_back(both.getPresetLfo(v, 1));
    }
    float sweepBoth[3], sweepPreset[3], manual[3];
    both.step(sweepBoth, manual);
    presetOnly.step(sweepPreset, manual);
    int weighed = 0;
    for (int v = 0; v < 3; ++v) {
        const double slow = sines[static_cast<std::size_t>(2 * v)].process();
        const double fast = sines[static_cast<std::size_t>(2 * v + 1)].process();
        if (std::fabs(slow) < 0.1) {
            continue; // voice 1's slow sine starts at phase 0
        }
        const double weight = (sweepBoth[v] * (fast + slow) / sweepPreset[v] - fast) / slow;
        EXPECT_NEAR(weight, 0.88, 5e-4) << "voice " << v + 1;
        ++weighed;
    }
    EXPECT_EQ(weighed, 2);
}

// Each switch sets the slow weight anew from both switches: turned off and on again, either one
// brings the 0.88 of both back; with the other switch off, either one turned on again keeps the
// whole slow sine. The preset sweeps (worked out whichever switches are on) match those of a chorus
// set so from the start, sample for sample.
TEST(TriStereoChorus, EachSwitchSetsTheSlowWeightFromBoth) {
    const struct {
        const char* name;
        void (*toggle)(SweepProbe&);
        void (*reference)(SweepProbe&);
    } rows[] = {
        {"preset off and on", [](SweepProbe& c) { c.setPresetMode(false); c.setPresetMode(true); },
         [](SweepProbe&) {}},
        {"manual off and on", [](SweepProbe& c) { c.setManualMode(false); c.setManualMode(true); },
         [](SweepProbe&) {}},
        {"manual off, preset off and on",
         [](SweepProbe& c) { c.setManualMode(false); c.setPresetMode(false); c.setPresetMode(true); },
         [](SweepProbe& c) { c.setManualMode(false); }},
        {"preset off, manual off and on",
         [](SweepProbe& c) { c.setPresetMode(false); c.setManualMode(false); c.setManualMode(true); },
         [](SweepProbe& c) { c.setPresetMode(false); }},
    };
    for (const auto& row : rows) {
        SweepProbe toggled(64, kRate);
        SweepProbe reference(64, kRate);
        row.toggle(toggled);
        row.reference(reference);
        for (int n = 0; n < 2000; ++n) {
            float got[3], want[3], manual[3];
            toggled.step(got, manual);
            reference.step(want, manual);
            for (int v = 0; v < 3; ++v) {
                ASSERT_EQ(got[v], want[v]) << row.name << ", voice " << v + 1 << ", sample " << n;
            }
        }
    }
}

// Each voice's depth reaches only the sides that hear it, on both choruses: voice 1 (the left
// intensity) the right output alone, voice 3 (the right intensity) the left output alone, voice 2
// (the centre) both.
template <typename Chorus> void expectEachDepthReachesItsOwnSides(const char* name) {
    enum Voice { left, center, right };
    const struct {
        Voice voice;
        bool leftChanges;
        bool rightChanges;
    } rows[] = {{left, false, true}, {center, true, true}, {right, true, false}};
    const auto run = [](int voice, bool moved) {
        Chorus chorus(64, kRate);
        chorus.setPresetMode(false);
        chorus.setRate(0.8f);
        if (moved) {
            const auto setter = voice == left     ? &Chorus::setIntensityLeft
                                : voice == center ? &Chorus::setIntensityCenter
                                                  : &Chorus::setIntensityRight;
            (chorus.*setter)(0.0f);
        }
        std::vector<float> sides[2];
        for (int n = 0; n < 20000; ++n) {
            float y[2];
            chorus.process(std::sin(0.05f * static_cast<float>(n)), y);
            sides[0].push_back(y[0]);
            sides[1].push_back(y[1]);
        }
        return std::pair{sides[0], sides[1]};
    };
    for (const auto& row : rows) {
        const auto base = run(row.voice, false);
        const auto moved = run(row.voice, true);
        EXPECT_EQ(base.first != moved.first, row.leftChanges) << name << " voice " << row.voice + 1;
        EXPECT_EQ(base.second != moved.second, row.rightChanges) << name << " voice " << row.voice + 1;
    }
}

TEST(TriStereoChorus, AVoicesDepthChangesOnlyTheSideThatHearsIt) {
    expectEachDepthReachesItsOwnSides<TriStereoChorusLite>("lite");
    expectEachDepthReachesItsOwnSides<TriStereoChorus>("bucket-brigade");
    // Mono mode: both outputs carry the average 0.5 L + 0.5 R of a stereo twin's sides.
    TriStereoChorus bbd(64, kRate);
    TriStereoChorus twin(64, kRate);
    bbd.setStereo(false);
    for (int n = 0; n < 2000; ++n) {
        float y[2];
        float sides[2];
        bbd.process(std::sin(0.05f * static_cast<float>(n)), y);
        twin.process(std::sin(0.05f * static_cast<float>(n)), sides);
        ASSERT_EQ(y[0], y[1]);
        ASSERT_EQ(y[0], 0.5f * sides[0] + 0.5f * sides[1]) << n;
    }
}

// A voice's depth is held to 0.001 .. 1: 0, a negative depth and 0.001 sweep voice 1 alike, a
// depth just above the floor sweeps it further, and past 1 it plays as 1.
TEST(TriStereoChorus, AVoicesDepthIsHeldToItsRange) {
    const auto right = [](float depth) {
        TriStereoChorusLite lite(64, kRate);
        lite.setPresetMode(false);
        lite.setRate(0.8f);
        lite.setIntensityLeft(depth); // voice 1, heard on the right
        std::vector<float> out;
        for (int n = 0; n < 20000; ++n) {
            float y[2];
            lite.process(std::sin(0.05f * static_cast<float>(n)), y);
            out.push_back(y[1]);
        }
        return out;
    };
    const std::vector<float> floor = right(0.001f);
    EXPECT_EQ(right(0.0f), floor);
    EXPECT_EQ(right(-1.0f), floor);
    EXPECT_NE(right(0.0011f), floor);
    EXPECT_EQ(right(4.0f), right(1.0f));
    EXPECT_NE(right(0.999f), right(1.0f));
}

// Rate and feedback are held to 0..1: past either end a chorus plays as at that end.
TEST(TriStereoChorus, RateAndFeedbackAreHeldToTheirRange) {
    const auto run = [](float rate, float feedback) {
        TriStereoChorusLite lite(64, kRate);
        lite.setPresetMode(false);
        lite.setRate(rate);
        lite.setFeedback(feedback, true);
        std::vector<float> out;
        for (int n = 0; n < 20000; ++n) {
            float y[2];
            lite.process(std::sin(0.05f * static_cast<float>(n)), y);
            out.push_back(y[0]);
            out.push_back(y[1]);
        }
        return out;
    };
    EXPECT_EQ(run(2.0f, 0.3f), run(1.0f, 0.3f));
    EXPECT_EQ(run(-1.0f, 0.3f), run(0.0f, 0.3f));
    EXPECT_NE(run(0.0f, 0.3f), run(1.0f, 0.3f));
    EXPECT_EQ(run(0.5f, 1.5f), run(0.5f, 1.0f));
    EXPECT_EQ(run(0.5f, -1.0f), run(0.5f, 0.0f));
    EXPECT_NE(run(0.5f, 0.0f), run(0.5f, 1.0f));
}

// The sparkle is taken past 0..1 along its taper (2 lifts the top more than 1 does); one whose
// shelf gain has no finite value (below about -0.034, or a NaN) leaves the shelves as they were.
TEST(TriStereoChorus, TheSparklePassesItsRangeAlongItsTaper) {
    const auto level = [](float first, float second) {
        TriStereoChorusLite lite(64, kRate);
        lite.setSparkle(first);
        lite.setSparkle(second);
        double sum = 0.0;
        for (int n = 0; n < 8000; ++n) {
            float out[2];
            lite.process(0.1f * std::sin(2.2f * static_cast<float>(n)), out);
            if (n >= 4000) {
                sum += static_cast<double>(out[0]) * out[0];
            }
        }
        return sum;
    };
    EXPECT_GT(level(2.0f, 2.0f), 1.5 * level(1.0f, 1.0f));
    EXPECT_EQ(level(1.0f, -0.5f), level(1.0f, 1.0f));
    EXPECT_EQ(level(1.0f, std::numeric_limits<float>::quiet_NaN()), level(1.0f, 1.0f));
}

TEST(TriStereoChorus, FuzzedSettersGiveBoundedFiniteOutputWithoutAllocating) {
    const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), -1.0f, 0.0f, 0.5f, 1.0f, 2.0f,
        std::numeric_limits<float>::infinity()};
    TriStereoChorus bbd(64, kRate);
    TriStereoChorusLite lite(64, kRate);
    AllocationCounter allocations;
    for (float v : values) {
        for (int setter = 0; setter < 6; ++setter) {
            const auto set = [setter, v](auto& c) {
                switch (setter) {
                case 0:
                    c.setFeedback(v, true);
                    break;
                case 1:
                    c.setIntensityLeft(v);
                    break;
                case 2:
                    c.setIntensityCenter(v);
                    break;
                case 3:
                    c.setIntensityRight(v);
                    break;
                case 4:
                    c.setRate(v);
                    break;
                default:
                    c.setSparkle(v);
                    break;
                }
            };
            set(bbd);
            set(lite);
            for (int n = 0; n < 2000; ++n) {
                const float x = 0.5f * std::sin(0.3f * static_cast<float>(n));
                float a[2];
                float b[2];
                bbd.process(x, a);
                lite.process(x, b);
                ASSERT_TRUE(std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(b[0]) && std::isfinite(b[1]))
                    << setter << " " << v;
                // Two voices and +28 dB of sparkle at most, with feedback.
                ASSERT_LT(std::fabs(b[0]) + std::fabs(a[1]), 400.0f) << setter << " " << v;
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
