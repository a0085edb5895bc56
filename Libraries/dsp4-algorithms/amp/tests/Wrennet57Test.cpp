#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/Wrennet57/Wrennet57.h"
#include "tables/Wrennet57Tables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void initialise(Wrennet57& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setBias(0.5f, true);
    amp.setSag(1, true);
}

TEST(Wrennet57, TheBiasKnobMovesTheOutputTubeAndSettingsHoldTheirLimits) {
    // The knob is not clamped: below 0 the lower segment goes on, above 1 the upper one.
    const struct { float knob, bias; } cases[] = {
        {0.5f, 0.622466f}, {0.0f, 0.0f},           {1.0f, 0.92f},         {-2.0f, -2.489864f},
        {2.0f, 1.515068f}, {0.25f, 0.311233f}, {0.75f, 0.771233f}}; // and between the three settings
    Wrennet57 amp(kBlock, kRate, 1.0f);
    EXPECT_NEAR(amp.powerAmp().bias(), 0.622466f, 5e-7f) << "as constructed";
    for (const auto& c : cases) {
        amp.setBias(c.knob, false);
        EXPECT_NEAR(amp.powerAmp().bias(), c.bias, 5e-7f) << c.knob;
    }
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](auto adjust) {
        Wrennet57 a(kBlock, kRate, 1.0f);
        initialise(a);
        adjust(a);
        return amptest::playStereo(a, in, kBlock);
    };
    // The three rows play apart, so a setting past either end shows the row it takes.
    const std::vector<float> rows[] = {run([](Wrennet57& a) { a.setSag(0, true); }),
                                       run([](Wrennet57& a) { a.setSag(1, true); }),
                                       run([](Wrennet57& a) { a.setSag(2, true); })};
    EXPECT_NE(rows[0], rows[1]);
    EXPECT_NE(rows[1], rows[2]);
    EXPECT_EQ(run([](Wrennet57& a) { a.setSag(5, true); }), rows[2]);
    EXPECT_EQ(run([](Wrennet57& a) { a.setSag(-1, true); }), rows[0]);
    amptest::expectKnobsHeldAtBothEnds<Wrennet57>({{"gain", &Wrennet57::setGain, 0.0f, 1.0f},
                                                   {"bass", &Wrennet57::setBass, 0.0f, 1.0f},
                                                   {"mid", &Wrennet57::setMid, 0.0f, 1.0f},
                                                   {"treb", &Wrennet57::setTreb, 0.0f, 1.0f}},
                                                  run);
    EXPECT_NE(run([](Wrennet57& a) { a.setMid(0.0f, true); }), run([](Wrennet57& a) { a.setMid(1.0f, true); }));

    // Gain and the three tone knobs jump with the immediate flag and glide without it; bias and sag
    // take effect alike either way.
    using Setter = void (Wrennet57::*)(float, bool);
    const std::vector<float> longer = noise(kBlock * 700, 4u);
    const auto runLonger = [&](auto adjust) {
        Wrennet57 a(kBlock, kRate, 1.0f);
        initialise(a);
        adjust(a);
        return amptest::playStereo(a, longer, kBlock);
    };
    const char* names[] = {"gain", "bass", "mid", "treb"};
    int k = 0;
    for (const Setter knob : {&Wrennet57::setGain, &Wrennet57::setBass, &Wrennet57::setMid, &Wrennet57::setTreb}) {
        const std::vector<float> jumped = runLonger([&](Wrennet57& a) { (a.*knob)(1.0f, true); });
        const std::vector<float> glided = runLonger([&](Wrennet57& a) { (a.*knob)(1.0f, false); });
        EXPECT_NE(glided, jumped) << names[k];
        EXPECT_NEAR(glided.back(), jumped.back(), 1e-3f * (1.0f + std::fabs(jumped.back()))) << names[k];
        ++k;
    }
    EXPECT_EQ(run([](Wrennet57& a) { a.setBias(0.8f, false); }), run([](Wrennet57& a) { a.setBias(0.8f, true); }));
    EXPECT_EQ(run([](Wrennet57& a) { a.setSag(2, false); }), run([](Wrennet57& a) { a.setSag(2, true); }));
}

// The amp beside its own stages, built alike: the input level (1 / 4.2426 at level 1), the preamp,
// the power amp, the sag, x0.2818383, the output equaliser, the tone block and x2.8229, run on one
// mono block.
struct Wrennet57WithStages : Wrennet57 {
    Wrennet57WithStages(int blockSize, float sampleRate, float level)
        : Wrennet57(blockSize, sampleRate, level), inputLevel(level / 4.2426f), preamp(blockSize, sampleRate),
          supply(sampleRate), powerAmp(blockSize, sampleRate),
          outputEq(BqHpf(-0.01f, 30.0f, 0.7f, sampleRate), BqHighShelf(0.01f, 3690.0f, 0.71f, sampleRate),
                   BqPeak(4.18f, 92.0f, 0.72f, sampleRate), BqPeak(-0.01f, 2150.0f, 0.19f, sampleRate), blockSize),
          tone(ampblocks::toneBlock(tables::kWrennet57Tone), blockSize, sampleRate),
          gains(static_cast<std::size_t>(blockSize)) {
        tone.snapGains();
    }
    void setStages(float gain, float toneKnob, float bias, int sag) {
        preamp.setGain(gain, true);
        tone.setControl1(toneKnob, true);
        tone.setControl2(toneKnob, true);
        tone.setControl3(toneKnob, true);
        powerAmp.setBias(bias);
        supply.setSag(sag);
    }
    void playStages(float* block) {
        float* const end = block + kBlock;
        for (float* x = block; x != end; ++x) {
            *x *= inputLevel;
        }
        preamp.process(block);
        powerAmp.process(block);
        supply.processBlock(block, end, gains.data());
        supply.applyBlock(gains.data(), block, end, block);
        for (float* x = block; x != end; ++x) {
            *x *= 0.2818383f;
        }
        outputEq.process(block, end, block);
        tone.processBlock(block, end, block);
        for (float* x = block; x != end; ++x) {
            *x *= 2.8229f;
        }
    }
    float inputLevel;
    Wrennet57Preamp preamp;
    Wrennet57PowerSupply supply;
    Wrennet57PowerAmp powerAmp;
    FourBiquadCascade outputEq;
    ThreeBandTone tone;
    std::vector<float> gains;
};

TEST(Wrennet57, PlaysTheInputsMeanAndSettlesToSilence) {
    Wrennet57 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    amptest::expectPlaysAndSettlesToSilence(amp, kBlock, amptest::Stereo{}, 1e-3, 1e-4);
    // The two inputs enter at half gain each: the left alone plays as half of it on both, and as the
    // amp's stages play that half.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Wrennet57WithStages>(
        [](Wrennet57WithStages& a) {
            initialise(a);
            a.setStages(0.6f, 0.5f, 0.5f, 1); // as initialise sets the amp
        },
        [](Wrennet57WithStages& a, float* block) { a.playStages(block); });
}

TEST(Wrennet57, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    std::vector<float> in = noise(13 * 40, 6u);
    for (float& x : in) {
        x *= 0.005f; // below the bias shift's onset, which steps once per block
    }
    Wrennet57 blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-4f);
}

TEST(Wrennet57, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Wrennet57 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setBias(bad, false);
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad, 100.0f);
    }
}

// Bass, middle and treble set the three bands of one splitter (lows under 200 Hz, highs over 2.3 kHz;
// bass and treble 0.004 .. 1, middle 0.01 .. 1, linear in the knob): the table is that network's
// response, met at a level where the amp is linear enough.
TEST(Wrennet57, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Wrennet57>(
        {{"bass",
          &Wrennet57::setBass,
          {{100.0, -12.43, -5.97, -0.74},
           {500.0, -6.11, -5.94, -4.82},
           {2000.0, -5.72, -5.95, -6.15},
           {5000.0, -5.91, -5.97, -6.03}}},
         {"mid",
          &Wrennet57::setMid,
          {{100.0, -7.11, -5.97, -3.92},
           {500.0, -18.99, -5.94, -0.51},
           {2000.0, -12.19, -5.95, -1.44},
           {5000.0, -8.39, -5.97, -3.49}}},
         {"treble",
          &Wrennet57::setTreb,
          {{100.0, -5.98, -5.97, -5.95},
           {500.0, -6.14, -5.94, -5.50},
           {2000.0, -8.34, -5.95, -2.89},
           {5000.0, -13.29, -5.97, -1.24}}}},
        [](Wrennet57& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 0.01);
}

// The level the amp is built with scales its input and nothing else.
TEST(Wrennet57, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Wrennet57>([](Wrennet57& a) { stereoamp::turnUp(a); });
}

} // namespace
