#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/Ac30Tb/Ac30Tb.h"
#include "amp/Ac30Tb/Ac30TbPowAmp.h"
#include "dsp4-math/VectorOps.h"
#include "tables/Ac30TbTables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr double kPi = 3.14159265358979323846;

void initialise(Ac30Tb& amp) {
    amp.setGain(0.5f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setCut(0.3f, true);
    amp.setBias(0.5f, true);
    amp.setMasterVolume(0.7f, true);
    amp.setSag(1, false);
}

TEST(Ac30Tb, BiasMidAndMasterBehaveAsStated) {
    Ac30Tb amp(kBlock, kRate, 1.0f);
    amp.setBias(0.25f, false);
    EXPECT_NEAR(amp.powerAmp().biasC(), 0.39025f, 1e-5f);
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](auto adjust) {
        Ac30Tb a(kBlock, kRate, 1.0f);
        initialise(a);
        adjust(a);
        return amptest::playStereo(a, in, kBlock);
    };
    EXPECT_EQ(run([](Ac30Tb& a) { a.setMid(1.2f, true); }), run([](Ac30Tb& a) { a.setMid(1.0f, true); }));
    EXPECT_EQ(run([](Ac30Tb& a) { a.setMid(-0.5f, true); }), run([](Ac30Tb& a) { a.setMid(0.0f, true); }));
    EXPECT_NE(run([](Ac30Tb& a) { a.setMid(0.0f, true); }), run([](Ac30Tb& a) { a.setMid(1.0f, true); }));
    EXPECT_EQ(run([](Ac30Tb& a) { a.setSag(7, false); }), run([](Ac30Tb& a) { a.setSag(2, false); }));
    Ac30Tb fresh(kBlock, kRate, 1.0f), told(kBlock, kRate, 1.0f);
    told.setMasterVolume(0.5f, true);
    const std::vector<float> silence = amptest::playStereo(fresh, in, kBlock);
    EXPECT_EQ(amptest::rms(silence, 0, silence.size()), 0.0) << "a new Ac30Tb is silent until its master volume is set";
    const std::vector<float> sound = amptest::playStereo(told, in, kBlock);
    EXPECT_GT(amptest::rms(sound, 0, sound.size()), 1e-3);
}

// The power amp has no per-sample form: its per-sample call hands the sample back as it came and
// leaves the block path untouched.
TEST(Ac30TbPowAmp, TheSampleFormReturnsItsInputAndChangesNothing) {
    constexpr int kN = 64;
    Ac30TbPowAmp used(kN, 44100.0f), fresh(kN, 44100.0f);
    used.setMasterVolume(0.7f, true);
    fresh.setMasterVolume(0.7f, true);
    for (const float x : {0.0f, 0.25f, -3.0f, 1e6f}) {
        EXPECT_EQ(used.processSample(x), x);
    }
    const std::vector<float> in = noise(kN, 21u);
    std::vector<float> a(kN), b(kN);
    used.process(in.data(), a.data());
    fresh.process(in.data(), b.data());
    EXPECT_EQ(a, b);
}

TEST(Ac30Tb, BrightOffKeepsTheLowPassedFirstStageAndOnFades) {
    // A quiet 8 kHz tone through the preamp alone (linear at this level): bright off passes the first
    // stage's output through the 3184.7 Hz one-pole, whose gain at 8 kHz (three times the base rate) is
    // about 0.39; bright on bypasses it.
    std::vector<float> tone(kBlock * 300);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.001f * static_cast<float>(std::sin(2.0 * kPi * 8000.0 * static_cast<double>(i) / kRate));
    }
    const auto level = [&](bool bright, bool immediate, std::size_t from) {
        Ac30TbPreamp preamp(kBlock, kRate);
        preamp.setGain(1.0f, true);
        preamp.setBright(bright, immediate);
        std::vector<float> x = tone;
        for (std::size_t i = 0; i < x.size(); i += kBlock) {
            preamp.process(x.data() + i);
        }
        return amptest::rms(x, from, from + kBlock);
    };
    const double ratio = level(false, true, tone.size() - kBlock) / level(true, true, tone.size() - kBlock);
    EXPECT_NEAR(ratio, 0.39, 0.05);
    EXPECT_LT(level(true, false, 0), 0.9 * level(true, true, 0)) << "without immediate the switch fades";
}

TEST(Ac30Tb, PlaysSettlesToSilenceAndAThirteenSampleBlockMatches) {
    Ac30Tb amp(kBlock, kRate, 1.0f);
    initialise(amp);
    amptest::expectPlaysAndSettlesToSilence(amp, kBlock, amptest::Stereo{}, 1e-3, 1e-4);

    const std::vector<float> in = noise(13 * 40, 6u);
    Ac30Tb blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-4f);
}

TEST(Ac30Tb, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Ac30Tb amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setBias(bad, false);
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        amp.setMasterVolume(bad, true);
        amp.setCut(bad, false);
        amp.setBrightSw(bad > 0.0f, false);
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad, 100.0f);
    }
}

// Bass and treble are the first and third controls of the tone table (its second rests at 0.5);
// middle sets the middle band of the mid splitter: the table is that network's response, met at a
// level where the amp is linear enough.
TEST(Ac30Tb, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Ac30Tb>(
        {{"bass",
          &Ac30Tb::setBass,
          {{100.0, -17.62, -9.22, -4.08},
           {500.0, -12.63, -13.12, -12.09},
           {2000.0, -9.24, -9.57, -9.89},
           {5000.0, -7.92, -7.97, -8.02}}},
         {"mid",
          &Ac30Tb::setMid,
          {{100.0, -9.40, -5.98, -2.00},
           {500.0, -28.48, -5.95, -0.25},
           {2000.0, -10.74, -5.98, -1.78},
           {5000.0, -7.96, -6.00, -3.85}}},
         {"treble",
          &Ac30Tb::setTreb,
          {{100.0, -9.12, -9.22, -9.31},
           {500.0, -13.36, -13.12, -11.61},
           {2000.0, -16.90, -9.57, -4.73},
           {5000.0, -20.72, -7.97, -2.77}}}},
        [](Ac30Tb& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 0.001);
}

// The amp beside its own stages, built and set alike: the preamp, the DC blocker, the tone and cut
// networks, the power amp under its supply, the voicing (-2 dB in), the mid control and the output
// gain of 4.24, run on one mono block already scaled by the level (1 / 4.2426 at level 1).
struct Ac30TbWithStages : Ac30Tb {
    Ac30TbWithStages(int blockSize, float sampleRate, float fullScale)
        : Ac30Tb(blockSize, sampleRate, fullScale), preamp(blockSize, sampleRate), supply(sampleRate),
          tone(tables::kAc30TbToneTable.data(), blockSize, sampleRate), powerAmp(blockSize, sampleRate),
          voicing(BqPeak(4.0f, 1120.0f, 0.6f, sampleRate), BqHpf(0.0f, 20.0f, 0.74f, sampleRate),
                  BqHighShelf(2.2f, 2700.0f, 0.71f, sampleRate), BqPeak(1.92f, 128.0f, 2.11f, sampleRate), blockSize),
          dcBlock(10.0f, sampleRate, 0.0f), cut(tables::kAc30TbCutTable, blockSize, sampleRate),
          mid(ampblocks::toneBlock(tables::kAc30TbMidTone), blockSize, sampleRate),
          power(static_cast<std::size_t>(blockSize)), gains(static_cast<std::size_t>(blockSize), 1.0f) {
        cut.calc(0.0f, sampleRate);
        mid.snapGains();
    }
    void playStages(float* x) {
        const int n = stereoamp::kBlock;
        for (int i = 0; i < n; ++i) {
            x[i] *= 1.0f / 4.2426f;
        }
        preamp.process(x);
        dcBlock.processHighPass(x, x + n, x);
        for (int i = 0; i < n; ++i) {
            x[i] = cut.process(tone.processSmoothed(x[i]));
        }
        powerAmp.process(x, power.data());
        supply.processBlock(power.data(), power.data() + n, gains.data());
        supply.applyBlock(gains.data(), power.data(), power.data() + n, x);
        scaleBlockFunction(x, x, 0.63095734f, n);
        voicing.process(x, x + n, x);
        mid.processBlock(x, x + n, x);
        for (int i = 0; i < n; ++i) {
            x[i] *= 4.24f;
        }
    }
    Ac30TbPreamp preamp;
    Ac30TbPowerSupply supply;
    ThreeDli tone;
    Ac30TbPowAmp powerAmp;
    FourBiquadCascade voicing;
    OnePoleLag dcBlock;
    OneDli cut;
    ThreeBandTone mid;
    std::vector<float> power;
    std::vector<float> gains;
};

// The amp plays the mean of its inputs: the left input alone gives what half of it on both inputs
// gives, and what the amp's stages give from that half.
TEST(Ac30Tb, PlaysTheInputsMeanThroughItsStages) {
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Ac30TbWithStages>(
        [](Ac30TbWithStages& a) {
            a.setGain(0.6f, true);
            a.setMasterVolume(0.7f, true);
            a.preamp.setGain(0.6f, true);
            a.powerAmp.setMasterVolume(0.7f, true);
        },
        [](Ac30TbWithStages& a, float* block) { a.playStages(block); });
}

} // namespace
