#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "modulation/UniVibe/UniVibe.h"
#include "modulation/UniVibe/UniVibePhaseStage.h"
#include "modulation/UniVibe/UniVibeStage.h"
#include "tables/ModulationTables.h"
#include "tables/UniVibeCurves.h"

// Every setter takes the value and the init flag; the two switches take a whole number and may also
// be called with it alone, as the unit calls them.
static_assert(std::is_same_v<decltype(&UniVibe::setRate), void (UniVibe::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&UniVibe::setSpeed), void (UniVibe::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&UniVibe::setIntensity), void (UniVibe::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&UniVibe::setVolume), void (UniVibe::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&UniVibe::setMode), void (UniVibe::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&UniVibe::setInputBufferMode), void (UniVibe::*)(int, bool)>);
static_assert(std::is_void_v<decltype(std::declval<UniVibe&>().setMode(0))>);
static_assert(std::is_void_v<decltype(std::declval<UniVibe&>().setInputBufferMode(0))>);
// The four stage waveform tables, stage 1 (the first the signal meets) to stage 4.
static_assert(UniVibe::stageWaveforms[0] == &tables::kUniVibeStage1Curves &&
              UniVibe::stageWaveforms[1] == &tables::kUniVibeStage2Curves &&
              UniVibe::stageWaveforms[2] == &tables::kUniVibeStage3Curves &&
              UniVibe::stageWaveforms[3] == &tables::kUniVibeStage4Curves);
// A phase stage: built from (block size, rate, stage weight, low gain, high gain); the corner in Hz
// alone; one sample in, one out, and a block from input to output.
static_assert(std::is_constructible_v<UniVibePhaseStage, int, float, float, float, float>);
static_assert(
    std::is_same_v<decltype(&UniVibePhaseStage::setFrequency), void (UniVibePhaseStage::*)(float)> &&
    std::is_same_v<decltype(&UniVibePhaseStage::processSample), float (UniVibePhaseStage::*)(float)> &&
    std::is_same_v<decltype(&UniVibePhaseStage::processBlock), void (UniVibePhaseStage::*)(const float*, float*)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kPi = 3.14159265f;

TEST(UniVibePhaseStage, PassesItsLowGainAtDcAndItsHighGainAtNyquist) {
    struct Case {
        float weight;
        float lowGain;
        float highGain;
        float dcGain;
    };
    // The vibrato's four stages (alpha 0.995322, beta 0.004678: DC gain hg beta + lg alpha), then an
    // all-pass of weight 0.
    const Case cases[] = {{4.7e-10f, 1.02f, -1.21f, 1.0096f},
                          {4.7e-10f, 1.02f, -1.15f, 1.0098f},
                          {4.7e-10f, 1.08f, -1.29f, 1.0689f},
                          {4.7e-10f, 0.99f, -1.05f, 0.9805f},
                          {0.0f, 1.2f, -1.2f, 1.2f}};
    for (const Case& c : cases) {
        UniVibePhaseStage dc(8, kRate, c.weight, c.lowGain, c.highGain);
        UniVibePhaseStage nyquist(8, kRate, c.weight, c.lowGain, c.highGain);
        dc.setFrequency(500.0f);
        nyquist.setFrequency(500.0f);
        float y = 0.0f, z = 0.0f;
        for (int n = 0; n < 20000; ++n) {
            y = dc.processSample(1.0f);
            z = nyquist.processSample(n % 2 == 0 ? 1.0f : -1.0f);
        }
        EXPECT_NEAR(y, c.dcGain, 5e-5f) << c.lowGain << " " << c.highGain;
        EXPECT_NEAR(std::fabs(z), std::fabs(c.highGain), 2e-3f) << c.highGain;
    }
    // With the vibrato's weight, alpha is 0.995322 and beta 0.004678, each to half a unit of its last
    // digit: the DC gain lg alpha + hg beta, read where the stage settles fast (a 10 kHz corner), is
    // held to |lg - hg| x 5e-7. The Nyquist gain is hg itself, sign included.
    const float stageGains[4][2] = {{1.02f, -1.21f}, {1.02f, -1.15f}, {1.08f, -1.29f}, {0.99f, -1.05f}};
    for (const auto& g : stageGains) {
        UniVibePhaseStage dc(8, kRate, 4.7e-10f, g[0], g[1]);
        UniVibePhaseStage nyquist(8, kRate, 4.7e-10f, g[0], g[1]);
        dc.setFrequency(10000.0f);
        nyquist.setFrequency(10000.0f);
        float y = 0.0f, z = 0.0f, x = 0.0f;
        for (int n = 0; n < 2000; ++n) {
            y = dc.processSample(1.0f);
            x = n % 2 == 0 ? 1.0f : -1.0f;
            z = nyquist.processSample(x);
        }
        const double expectedDc = g[0] * 0.995322 + g[1] * 0.004678;
        EXPECT_NEAR(y, expectedDc, std::fabs(g[0] - g[1]) * 5e-7) << g[0] << " " << g[1];
        EXPECT_NEAR(z / x, g[1], 5e-5f) << g[1];
    }
}

// A stage as built sits at its 1000 Hz corner; a corner change between samples changes only the
// coefficients, so the two history values carry on. Against the stage's sample built here from its
// figures: t = tan(fc x 6.2831855 x 1 / (2 fs)), a0 = t + 1, a1 = t - 1, b0 = (t beta + 1) hg + t alpha lg,
// b1 = (t beta - 1) hg + t alpha lg, y = (x b0 + b1 x' - a1 y') / a0, at the stage's own rate fs
// (44.1, 48 and 96 kHz).
TEST(UniVibePhaseStage, StartsAtItsThousandHertzCornerAndKeepsItsHistoryAcrossCornerChanges) {
    const float weight = 4.7e-10f, lowGain = 1.08f, highGain = -1.29f;
    const float alpha = 1e-7f / (weight + 1e-7f), beta = weight / (weight + 1e-7f);
    for (const float fs : {kRate, 48000.0f, 96000.0f}) {
        const float halfPeriod = 1.0f / (2.0f * fs);
        float b0 = 0.0f, b1 = 0.0f, a0 = 0.0f, a1 = 0.0f;
        const auto tune = [&](float hz) {
            const float t = std::tan(hz * 6.2831855f * halfPeriod);
            a0 = t + 1.0f;
            a1 = t - 1.0f;
            b0 = (t * beta + 1.0f) * highGain + t * alpha * lowGain;
            b1 = (t * beta - 1.0f) * highGain + t * alpha * lowGain;
        };
        tune(1000.0f);
        UniVibePhaseStage stage(kBlock, fs, weight, lowGain, highGain);
        float previousInput = 0.0f, previousOutput = 0.0f;
        for (int n = 0; n < 600; ++n) {
            if (n == 200 || n == 400) {
                const float hz = n == 200 ? 3000.0f : 250.0f;
                stage.setFrequency(hz);
                tune(hz);
            }
            const float x = std::sin(0.05f * static_cast<float>(n)) + (n % 7 == 0 ? 0.3f : 0.0f);
            const float y = (x * b0 + b1 * previousInput - a1 * previousOutput) / a0;
            previousInput = x;
            previousOutput = y;
            ASSERT_EQ(stage.processSample(x), y) << fs << " " << n;
        }
    }
    // The block form is the sample form over blockSize samples, its history carried on.
    UniVibePhaseStage blocks(kBlock, kRate, weight, lowGain, highGain);
    UniVibePhaseStage samples(kBlock, kRate, weight, lowGain, highGain);
    std::vector<float> in(kBlock), out(kBlock);
    for (int b = 0; b < 4; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = std::sin(0.11f * static_cast<float>(b * kBlock + i));
        }
        blocks.processBlock(in.data(), out.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[static_cast<std::size_t>(i)], samples.processSample(in[static_cast<std::size_t>(i)])) << b;
        }
    }
}

// 2000 blocks of a 1 kHz tone; returns the output peak over the second half, once the glides have
// settled, both outputs equal.
float peakOf(UniVibe& vibe, float amplitude) {
    std::vector<float> r(kBlock), l(kBlock);
    const auto run = [&](float* block) {
        vibe.process(block, block, l.data(), r.data());
        EXPECT_EQ(l, r);
        std::copy(l.begin(), l.end(), block);
    };
    const std::vector<float> out =
        dspmeasure::sineThrough(run, kBlock, kRate, 1000.0, amplitude, 2000.0 * kBlock / kRate);
    return dspmeasure::peakOf(out, out.size() / 2);
}

// Volume 0 is -60 dB, not silence; each volume step of the taper is its level in the table below.
TEST(UniVibe, TheVolumeRunsFromMinus60DbToUnity) {
    struct Case {
        float knob;
        float db;
    };
    const Case cases[] = {{0.0f, -60.0f}, {0.5f, -5.0f}, {0.25f, -32.5f}, {1.0f, 0.0f}};
    UniVibe full(kBlock, kRate);
    full.setVolume(1.0f, true);
    const float reference = peakOf(full, 0.5f);
    for (const Case& c : cases) {
        UniVibe vibe(kBlock, kRate);
        vibe.setVolume(c.knob, true);
        EXPECT_NEAR(20.0f * std::log10(peakOf(vibe, 0.5f) / reference), c.db, 0.3f) << c.knob;
    }
    // The knob is held to 0..1 (NaN as 0): past the ends the volume glide's target is that end's
    // gain, 10^(-60/20) or 1.
    UniVibe vibe(kBlock, kRate);
    const struct {
        float knob;
        float gain;
    } rows[] = {{0.0f, 0.001f}, {-1.0f, 0.001f}, {std::numeric_limits<float>::quiet_NaN(), 0.001f}, {1.0f, 1.0f},
                {2.0f, 1.0f}, {0.5f, 0.56234133f}};
    for (const auto& row : rows) {
        vibe.setVolume(row.knob, false);
        EXPECT_NEAR(vibe.getGlide(2).getTarget(), row.gain, 5e-7f * row.gain) << row.knob;
    }
}

// The LFO sweeps each stage along its curve: the corners move at the grid's rate; a rate of 8.3 Hz
// or more is the top speed.
TEST(UniVibe, TheStageCornersSweepAtTheGridsRate) {
    struct Case {
        float rateHz;
        float expectedHz;
    };
    const Case cases[] = {{8.3f, 8.3f}, {20.0f, 8.3f}, {0.0f, 0.8f}};
    for (const Case& c : cases) {
        UniVibe vibe(kBlock, kRate);
        vibe.setIntensity(1.0f, true);
        vibe.setRate(c.rateHz, true); // always glides
        std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
        for (int b = 0; b < static_cast<int>(kRate / kBlock); ++b) {
            vibe.process(zero.data(), zero.data(), l.data(), r.data());
        }
        int wraps = 0;
        float last = vibe.getPhase();
        float lowest = 1e9f, highest = 0.0f;
        const int blocks = static_cast<int>(5.0f * kRate / kBlock);
        for (int b = 0; b < blocks; ++b) {
            vibe.process(zero.data(), zero.data(), l.data(), r.data());
            wraps += vibe.getPhase() < last ? 1 : 0;
            last = vibe.getPhase();
            lowest = std::min(lowest, vibe.getStageFrequency(0));
            highest = std::max(highest, vibe.getStageFrequency(0));
        }
        EXPECT_NEAR(wraps / 5.0f, c.expectedHz, 0.25f) << c.rateHz;
        EXPECT_GT(highest, 2.0f * lowest) << c.rateHz;
    }
}

// A rate in Hz is the speed knob at rate / 8.3, always gliding: setRate (hz, either flag) runs bit
// for bit as setSpeed (hz / 8.3, false) between the ends too, and not as the jump of that knob.
TEST(UniVibe, ARateIsTheSpeedKnobAtRateOver8Point3AndAlwaysGlides) {
    const auto play = [](const auto& set) {
        UniVibe vibe(kBlock, kRate);
        vibe.setIntensity(0.7f, true);
        vibe.setSpeed(0.2f, true);
        set(vibe);
        std::vector<float> in(kBlock), l(kBlock), r(kBlock), out;
        for (int b = 0; b < 40; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.02f * static_cast<float>(b * kBlock + i));
            }
            vibe.process(in.data(), in.data(), l.data(), r.data());
            out.insert(out.end(), l.begin(), l.end());
            out.push_back(vibe.getPhase());
        }
        return out;
    };
    for (const float hz : {1.0f, 2.075f, 4.15f, 6.5f}) {
        const auto byKnob = play([hz](UniVibe& v) { v.setSpeed(hz / 8.3f, false); });
        for (const bool immediate : {true, false}) {
            EXPECT_EQ(play([hz, immediate](UniVibe& v) { v.setRate(hz, immediate); }), byKnob)
                << hz << " " << immediate;
        }
        EXPECT_NE(play([hz](UniVibe& v) { v.setSpeed(hz / 8.3f, true); }), byKnob) << hz;
        EXPECT_NE(play([hz](UniVibe& v) { v.setSpeed(hz / 8.0f, false); }), byKnob) << hz;
    }
}

// The LFO rate is the rate grid blended at the intensity and speed positions, and the phase runs
// 64 points a cycle: one block advances it by 64 x rate x 64 / fs. Speed 0.5 sits at position 3.6
// (its two tapers give 0.45 there, times 8), between the columns of 1.45 and 2.2 Hz (2.18 in
// intensity row 0); intensity 0.1 sits at row position 0.75 (0.15 x 5); speed 1 (and 2, held to 1)
// is 8.3 Hz.
TEST(UniVibe, ThePhaseRunsAtTheBlendedGridRate) {
    struct Case {
        float intensity;
        float speed;
        double rateHz;
    };
    const Case cases[] = {{0.0f, 0.5f, 0.4 * 1.45 + 0.6 * 2.18},
                          {1.0f, 0.5f, 0.4 * 1.45 + 0.6 * 2.2},
                          {0.1f, 0.5f, 0.25 * (0.4 * 1.45 + 0.6 * 2.18) + 0.75 * (0.4 * 1.45 + 0.6 * 2.2)},
                          {0.5f, 1.0f, 8.3},
                          {0.5f, 2.0f, 8.3},
                          {0.5f, 0.0f, 0.8}};
    for (const Case& c : cases) {
        UniVibe vibe(kBlock, kRate);
        vibe.setIntensity(c.intensity, true);
        vibe.setSpeed(c.speed, true);
        std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
        vibe.process(zero.data(), zero.data(), l.data(), r.data());
        const double perBlock = kBlock * c.rateHz * 64.0 / kRate;
        // The grid's rate in double, against the float increment the block adds up 64 times: they
        // come within 8e-7 of a block's advance.
        EXPECT_NEAR(vibe.getPhase(), perBlock, 3e-6 * perBlock) << c.intensity << " " << c.speed;
    }
}

// The stage corners blend four grid cells' curves: rows i and i + 1 by the intensity's fraction
// and columns j and j + 1 by the speed's, except that for speed positions 3.12 .. 5.12 and intensity
// positions 3 .. 5 the rows are 3 and 5 (row 4 skipped) weighted 1 - (5 - a) x 0.5.
TEST(UniVibe, TheStageCornersBlendTheirGridCellsAndSkipRowFourMidSpeed) {
    struct Case {
        float intensityKnob;
        float speedKnob;
        float a; // the grid positions the knobs give through their tapers
        float b;
        int row0;
        int row1;
        float rowWeight;
    };
    const Case cases[] = {
        {0.9f, 0.5f, 3.5f, 3.6f, 3, 5, 0.25f},   // inside the window: rows 3 and 5
        {0.5f, 0.5f, 2.8f, 3.6f, 2, 3, 0.8f},    // intensity below it
        {0.9f, 0.9f, 3.5f, 6.944f, 3, 4, 0.5f},  // speed above it
    };
    for (const Case& c : cases) {
        UniVibe vibe(1, kRate);
        vibe.setIntensity(c.intensityKnob, true);
        vibe.setSpeed(c.speedKnob, true);
        const float in = 0.0f;
        float l = 0.0f, r = 0.0f;
        for (int n = 0; n < 700; ++n) {
            vibe.process(&in, &in, &l, &r);
        }
        // The blend bit for bit, from the positions the glides hold (the knobs' figures, to five
        // places) and the row weight the positions give.
        const float a = vibe.getGlide(0).getCurrent();
        const float b = vibe.getGlide(1).getCurrent();
        EXPECT_NEAR(a, c.a, 1e-5f);
        EXPECT_NEAR(b, c.b, 1e-5f);
        const float rowWeight = c.row1 == 5 ? 1.0f - (5.0f - a) * 0.5f : a - static_cast<float>(c.row0);
        EXPECT_NEAR(rowWeight, c.rowWeight, 1e-5f);
        const int j = static_cast<int>(b);
        const float fb = b - static_cast<float>(j);
        for (int n = 0; n < 200; ++n) {
            const float phase = vibe.getPhase();
            vibe.process(&in, &in, &l, &r);
            float c00[4], c01[4], c10[4], c11[4];
            tables::uniVibeCellAt(c.row0 * tables::kUniVibeColumns + j, phase, c00);
            tables::uniVibeCellAt(c.row0 * tables::kUniVibeColumns + j + 1, phase, c01);
            tables::uniVibeCellAt(c.row1 * tables::kUniVibeColumns + j, phase, c10);
            tables::uniVibeCellAt(c.row1 * tables::kUniVibeColumns + j + 1, phase, c11);
            for (int k = 0; k < 4; ++k) {
                const float expected = (1.0f - rowWeight) * ((1.0f - fb) * c00[k] + fb * c01[k]) +
                                       rowWeight * ((1.0f - fb) * c10[k] + fb * c11[k]);
                ASSERT_EQ(vibe.getStageFrequency(k), expected)
                    << c.intensityKnob << " " << c.speedKnob << " stage " << k << " at " << n;
            }
        }
    }
}

// As built the intensity sits at row position 2.8 and the speed at column position 3.6 (both knobs
// at 0.5 through their tapers) and the volume at -5 dB; all three glide once per block.
TEST(UniVibe, ANewVibeHoldsItsPositionsAndGlidesAtTheBlockRate) {
    for (const int blockSize : {1, 64}) {
        const UniVibe vibe(blockSize, kRate);
        // Set at once: the built positions stand as the glides' current values, not on the way there.
        EXPECT_EQ(vibe.getGlide(0).getCurrent(), vibe.getGlide(0).getTarget()) << blockSize;
        EXPECT_EQ(vibe.getGlide(1).getCurrent(), vibe.getGlide(1).getTarget()) << blockSize;
        EXPECT_NEAR(vibe.getGlide(0).getTarget(), 2.8f, 1e-6f) << blockSize;
        EXPECT_NEAR(vibe.getGlide(1).getTarget(), 3.6f, 1e-6f) << blockSize;
        EXPECT_EQ(vibe.getGlide(2).getCurrent(), std::pow(10.0f, -5.0f / 20.0f)) << blockSize;
        const SmoothedValue blockRate(0.0f, SmoothedValue::kDefaultCutoffHz, kRate / static_cast<float>(blockSize));
        for (int which = 0; which < 3; ++which) {
            EXPECT_EQ(vibe.getGlide(which).getInputWeight(), blockRate.getInputWeight()) << blockSize << " " << which;
        }
    }
    // One step a block: after three blocks of 64 each glide from its built value to the knobs at 1
    // stands where three steps of its block-rate one-pole put it.
    UniVibe vibe(kBlock, kRate);
    float start[3];
    for (int which = 0; which < 3; ++which) {
        start[which] = vibe.getGlide(which).getCurrent();
    }
    vibe.setIntensity(1.0f, false);
    vibe.setSpeed(1.0f, false);
    vibe.setVolume(1.0f, false);
    std::vector<float> zero(kBlock, 0.0f), l(kBlock), r(kBlock);
    for (int b = 0; b < 3; ++b) {
        vibe.process(zero.data(), zero.data(), l.data(), r.data());
    }
    for (int which = 0; which < 3; ++which) {
        SmoothedValue reference(start[which], SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
        reference.setTarget(vibe.getGlide(which).getTarget());
        for (int b = 0; b < 3; ++b) {
            reference.process();
        }
        EXPECT_NE(reference.getCurrent(), reference.getTarget()) << which;
        EXPECT_EQ(vibe.getGlide(which).getCurrent(), reference.getCurrent()) << which;
    }
}

TEST(UniVibe, ModeAndVoicingFollowTheirControls) {
    UniVibe vibe(kBlock, kRate);
    EXPECT_EQ(vibe.getMode(), 1);
    EXPECT_FLOAT_EQ(vibe.getModeGain(), 1.995f);
    vibe.setMode(0);
    EXPECT_EQ(vibe.getMode(), 0);
    EXPECT_FLOAT_EQ(vibe.getModeGain(), 1.139f);
    // A value past either of the switch's two positions changes nothing, from either position.
    for (const int from : {0, 1}) {
        for (const int outside : {2, -1}) {
            vibe.setMode(from);
            vibe.setMode(outside);
            EXPECT_EQ(vibe.getMode(), from) << outside;
            EXPECT_EQ(vibe.getModeGain(), from == 1 ? 1.995f : 1.139f) << outside;
        }
    }
    vibe.setMode(0);
    // Intensity 0 (with speed above 0.5) and speed 0 (whatever the intensity) leave the voicing flat.
    vibe.setSpeed(0.8f, true);
    vibe.setIntensity(0.0f, true);
    EXPECT_FLOAT_EQ(vibe.getEqGain(), 1.0f);
    vibe.setIntensity(1.0f, true);
    EXPECT_EQ(vibe.getEqGain(), std::pow(10.0f, -1.0f / 20.0f));
    vibe.setSpeed(0.0f, true);
    EXPECT_FLOAT_EQ(vibe.getEqGain(), 1.0f);
    // Below speed 0.5 the voicing c is scaled by 2 x speed x intensity: at speed 0.25 and full
    // intensity c = 1 x 0.5; at intensity 0.5 c = 0.5 (its taper) x 2 x 0.25 x 0.5 = 0.125.
    vibe.setSpeed(0.25f, true);
    EXPECT_EQ(vibe.getEqGain(), std::pow(10.0f, -0.5f / 20.0f));
    vibe.setIntensity(0.5f, true);
    EXPECT_EQ(vibe.getEqGain(), std::pow(10.0f, -0.125f / 20.0f));
    // The knobs are held to 0..1 before the voicing reads them: intensity 2 voices as 1 and -1 as 0;
    // speed -1 as 0 (flat), where an unheld -1 would lift the chain by 2 c.
    vibe.setSpeed(0.8f, true);
    vibe.setIntensity(2.0f, true);
    EXPECT_EQ(vibe.getEqGain(), std::pow(10.0f, -1.0f / 20.0f));
    vibe.setIntensity(-1.0f, true);
    EXPECT_FLOAT_EQ(vibe.getEqGain(), 1.0f);
    vibe.setIntensity(1.0f, true);
    vibe.setSpeed(-1.0f, true);
    EXPECT_FLOAT_EQ(vibe.getEqGain(), 1.0f);
    // Between the voicing taper's points: intensity 0.95 at full speed, c = (0.9 + 1) / 2.
    vibe.setSpeed(1.0f, true);
    vibe.setIntensity(0.95f, true);
    EXPECT_EQ(vibe.getEqGain(), std::pow(10.0f, -0.95f / 20.0f));
}

// The switches' init flag changes nothing: set with it either way, a vibe plays sample for sample as
// a twin given the position alone, the position taken (0) or ignored (2).
TEST(UniVibe, TheSwitchesIgnoreTheInitFlag) {
    struct Row {
        const char* name;
        void (UniVibe::*set)(int, bool);
        int value;
    };
    const Row rows[] = {{"mode 0", &UniVibe::setMode, 0},
                        {"mode 2", &UniVibe::setMode, 2},
                        {"input buffer mode 0", &UniVibe::setInputBufferMode, 0},
                        {"input buffer mode 2", &UniVibe::setInputBufferMode, 2}};
    std::vector<float> in(kBlock);
    for (const Row& row : rows) {
        for (const bool immediate : {true, false}) {
            UniVibe flagged(kBlock, kRate);
            UniVibe twin(kBlock, kRate);
            UniVibe left(kBlock, kRate);
            (flagged.*row.set)(row.value, immediate);
            if (row.set == &UniVibe::setMode) {
                twin.setMode(row.value);
            } else {
                twin.setInputBufferMode(row.value);
            }
            double moved = 0.0;
            for (int b = 0; b < 20; ++b) {
                for (int i = 0; i < kBlock; ++i) {
                    in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.07f * static_cast<float>(b * kBlock + i));
                }
                std::vector<float> fl(kBlock), fr(kBlock), tl(kBlock), tr(kBlock), ll(kBlock), lr(kBlock);
                flagged.process(in.data(), in.data(), fl.data(), fr.data());
                twin.process(in.data(), in.data(), tl.data(), tr.data());
                left.process(in.data(), in.data(), ll.data(), lr.data());
                ASSERT_EQ(fl, tl) << row.name << " " << immediate << " block " << b;
                ASSERT_EQ(fr, tr) << row.name << " " << immediate << " block " << b;
                for (int i = 0; i < kBlock; ++i) {
                    moved = std::max(moved, static_cast<double>(std::fabs(fl[static_cast<std::size_t>(i)] -
                                                                          ll[static_cast<std::size_t>(i)])));
                }
            }
            EXPECT_EQ(moved > 0.0, row.value == 0) << row.name << " " << immediate << ": taken or ignored";
        }
    }
}

// One sample at a time, bit for bit against the chain built from its figures: x the mean of the two inputs,
// the four stages at the corners the vibrato reports, vibrato y or chorus 0.58 x + 0.42 y, then
// the +2 dB shelves at 150 and 170 Hz and the bells at 2350, 3440, 250, 860 and 6250 Hz, their
// gains 2c, 1.6c, 0.6c, 0.5c, 2c and c with the voicing c (the 170 Hz shelf keeps +2 dB), the 10 Hz DC blocker, the 6 kHz
// high-cut (input buffer mode 1, as built; mode 0 leaves it out) and the gain: volume -5 dB x mode
// gain (1.995 chorus, 1.139 vibrato) x 10^(-c/20). A buffer mode past 1 leaves the switch as it is.
// The voicing as built (both knobs 0.5: c = 0.5) in every mode, and at two more points of its law, where
// a gain fixed at its c = 0.5 figure would show: intensity 0 above half speed (c = 0, every bell and the
// 150 Hz shelf at 0 dB), both knobs full (c = 1), and below half speed, where the whole chain and its
// gain take c scaled by 2 x speed x intensity (full intensity at speed 0.3: c = 1 x 2 x 0.3 x 1).
TEST(UniVibe, EachSampleIsTheStagesTheMixAndTheToneChain) {
    struct Case {
        int mode;
        int bufferMode;
        float intensity; // below 0: the knobs as built
        float speed;
        float c;
    };
    for (const auto& [mode, bufferMode, intensity, speed, c] :
         {Case{1, 1, -1.0f, -1.0f, 0.5f}, Case{0, 1, -1.0f, -1.0f, 0.5f}, Case{1, 0, -1.0f, -1.0f, 0.5f},
          Case{0, 0, -1.0f, -1.0f, 0.5f}, Case{1, 1, 0.0f, 0.8f, 0.0f}, Case{0, 1, 1.0f, 1.0f, 1.0f},
          Case{1, 1, 1.0f, 0.3f, 1.0f * 2.0f * 0.3f * 1.0f}}) {
        UniVibe vibe(1, kRate);
        vibe.setMode(mode);
        if (intensity >= 0.0f) {
            vibe.setIntensity(intensity, true);
            vibe.setSpeed(speed, true);
        }
        if (bufferMode == 0) {
            vibe.setInputBufferMode(0);
        }
        vibe.setInputBufferMode(2);
        vibe.setInputBufferMode(-1);
        const struct {
            float lowGain;
            float highGain;
        } stageGains[4] = {{1.02f, -1.21f}, {1.02f, -1.15f}, {1.08f, -1.29f}, {0.99f, -1.05f}};
        std::vector<UniVibeStage> stages;
        for (const auto& g : stageGains) {
            stages.emplace_back(1, kRate, 4.7e-10f, g.lowGain, g.highGain);
        }
        SVLowShelf shelf170(2.0f, 170.0f, 0.707f, kRate);
        SVLowShelf shelf150(2.0f, 150.0f, 0.707f, kRate);
        SVBell bell2350(1.6f, 2350.0f, 0.7f, kRate);
        SVBell bell3440(0.6f, 3440.0f, 1.4f, kRate);
        SVBell bell250(0.5f, 250.0f, 0.707f, kRate);
        SVBell bell860(2.0f, 860.0f, 0.89f, kRate);
        SVBell bell6250(1.0f, 6250.0f, 0.89f, kRate);
        shelf150.setGainDB(2.0f * c);
        bell2350.setGainDB(1.6f * c);
        bell3440.setGainDB(0.6f * c);
        bell250.setGainDB(0.5f * c);
        bell860.setGainDB(2.0f * c);
        bell6250.setGainDB(c);
        OnePoleLag dcBlocker(10.0f, kRate, 0.0f);
        OnePoleLpfWithZero highCut(6000.0f, kRate, 1);
        const float gain = std::pow(10.0f, -5.0f / 20.0f) * (mode == 1 ? 1.995f : 1.139f) * std::pow(10.0f, -c / 20.0f);
        for (int n = 0; n < 4000; ++n) {
            // The two inputs apart: the core runs on their mean.
            const float inL = 0.8f * std::sin(0.03f * static_cast<float>(n));
            const float inR = 0.4f * std::sin(0.45f * static_cast<float>(n)) - 0.1f;
            const float x = 0.5f * inL + 0.5f * inR;
            float l = 0.0f;
            float r = 0.0f;
            vibe.process(&inL, &inR, &l, &r);
            float y = x;
            for (int k = 0; k < 4; ++k) {
                stages[static_cast<std::size_t>(k)].setFreq(vibe.getStageFrequency(k));
                y = stages[static_cast<std::size_t>(k)].process(y);
            }
            float z = mode == 0 ? y : 0.58f * x + 0.42f * y;
            for (SVCore* filter : std::initializer_list<SVCore*>{&shelf150, &bell2350, &bell3440, &bell250, &bell860,
                                                                 &bell6250, &shelf170}) {
                z = filter->processSample(z);
            }
            dcBlocker.processHighPass(&z, &z + 1, &z);
            z = (bufferMode == 1 ? highCut.process(z) : z) * gain;
            ASSERT_EQ(l, z) << "mode " << mode << " buffer mode " << bufferMode << " voicing " << c << " at " << n;
            ASSERT_EQ(l, r);
        }
    }
}

// A block size of 0 or below runs no sample: the outputs stay as they were.
TEST(UniVibe, ABlockSizeBelowOneRunsNoSample) {
    for (const int blockSize : {0, -1, -64}) {
        UniVibe vibe(blockSize, kRate);
        vibe.setIntensity(1.0f, false);
        vibe.setVolume(1.0f, false);
        const std::vector<float> in(4, 0.5f);
        std::vector<float> left(4, 7.0f), right(4, 7.0f);
        for (int b = 0; b < 16; ++b) {
            vibe.process(in.data(), in.data(), left.data(), right.data());
        }
        EXPECT_EQ(left, std::vector<float>(4, 7.0f)) << blockSize;
        EXPECT_EQ(right, std::vector<float>(4, 7.0f)) << blockSize;
    }
}

TEST(UniVibe, FuzzedSettersGiveBoundedFiniteOutputWithoutAllocating) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, -inf, -1e9f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 8.3f, 1e9f, inf};
    UniVibe vibe(kBlock, kRate);
    std::vector<float> in(kBlock), l(kBlock), r(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = std::sin(0.3f * static_cast<float>(i));
    }
    AllocationCounter allocations;
    for (float v : values) {
        for (int setter = 0; setter < 4; ++setter) {
            for (bool immediate : {true, false}) {
                switch (setter) {
                case 0:
                    vibe.setRate(v, immediate);
                    break;
                case 1:
                    vibe.setSpeed(v, immediate);
                    break;
                case 2:
                    vibe.setIntensity(v, immediate);
                    break;
                default:
                    vibe.setVolume(v, immediate);
                    break;
                }
                for (int b = 0; b < 8; ++b) {
                    vibe.process(in.data(), in.data(), l.data(), r.data());
                    for (float y : l) {
                        ASSERT_TRUE(std::isfinite(y) && std::fabs(y) < 8.0f) << setter << " " << v;
                    }
                }
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace

namespace {

// The float knob nearest guess whose position through the two tapers, times scale, is exactly edge
// (NaN when none lies within 4096 floats of it).
float knobLandingOn(const TaperPiecewiseLinear& first, const TaperPiecewiseLinear& second, float scale, float edge,
                    float guess) {
    float up = guess;
    float down = guess;
    for (int k = 0; k < 4096; ++k) {
        if (second.calc(first.calc(up)) * scale == edge) {
            return up;
        }
        if (second.calc(first.calc(down)) * scale == edge) {
            return down;
        }
        up = std::nextafter(up, 2.0f);
        down = std::nextafter(down, -1.0f);
    }
    return std::numeric_limits<float>::quiet_NaN();
}

// The block's grid cells are the same rule as the curve sets' own lookup, whose window edges the
// tables' tests hold: over a grid of knobs bracketing every edge of the row-4 window (speed
// positions 3.12 and 5.12, intensity positions 3 and 5), and the speed knobs that land exactly on
// 3.12 and 5.12 (the window takes both), each sample's stage corners are the lookup's at the knobs'
// grid positions and the sample's phase. (At intensity position 3 both row rules give row 3 alone.)
TEST(UniVibe, TheBlocksCellsAreTheCurveLookupOnBothSidesOfTheWindow) {
    TaperPiecewiseLinear speedA, speedB, intensityA, intensityB;
    speedA.init({tables::kUniVibeSpeedTaperA.begin(), tables::kUniVibeSpeedTaperA.end()});
    speedB.init({tables::kUniVibeSpeedTaperB.begin(), tables::kUniVibeSpeedTaperB.end()});
    intensityA.init({tables::kUniVibeIntensityTaperA.begin(), tables::kUniVibeIntensityTaperA.end()});
    intensityB.init({tables::kUniVibeIntensityTaperB.begin(), tables::kUniVibeIntensityTaperB.end()});
    std::vector<float> intensities, speeds;
    for (int k = 0; k <= 40; ++k) {
        intensities.push_back(0.025f * static_cast<float>(k));
        speeds.push_back(0.025f * static_cast<float>(k));
    }
    // Speed positions 3.12 and 5.12, near the knobs 0.4267 and 0.7167.
    for (const auto& [edge, guess] : {std::pair{3.12f, 0.4266667f}, std::pair{5.12f, 0.7166667f}}) {
        const float knob = knobLandingOn(speedA, speedB, 8.0f, edge, guess);
        ASSERT_FALSE(std::isnan(knob)) << edge;
        speeds.push_back(knob);
    }
    int inside = 0, outside = 0;
    for (const float intensity : intensities) {
        for (const float speed : speeds) {
            const float a = intensityB.calc(intensityA.calc(intensity)) * 5.0f;
            const float b = speedB.calc(speedA.calc(speed)) * 8.0f;
            (b >= 3.12f && b <= 5.12f && a >= 3.0f && a < 5.0f ? inside : outside) += 1;
            UniVibe vibe(1, kRate);
            vibe.setIntensity(intensity, true);
            vibe.setSpeed(speed, true);
            const float in = 0.0f;
            float l = 0.0f, r = 0.0f;
            for (int n = 0; n < 3; ++n) {
                const float phase = vibe.getPhase();
                vibe.process(&in, &in, &l, &r);
                float expected[4];
                UniVibe::stageFrequencies(a, b, phase, expected);
                for (int k = 0; k < 4; ++k) {
                    ASSERT_EQ(vibe.getStageFrequency(k), expected[k])
                        << intensity << " " << speed << " stage " << k;
                }
            }
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_GT(outside, 20);
}

} // namespace
