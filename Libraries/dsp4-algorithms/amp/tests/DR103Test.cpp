#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/DR103/DR103.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/StandardTaper.h"
#include "tables/DR103Tables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void initialise(DR103& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setPresence(0.5f, true);
    amp.setMasterVolume(0.7f, true);
    amp.setBias(0.5f, true);
    amp.setSag(1, false);
}

TEST(DR103, TheBiasKnobMovesBothOutputTubes) {
    const struct {
        float knob;
        float bias;
    } cases[] = {{0.5f, 0.0f},       {0.0f, 0.266667f}, {1.0f, -0.266667f},
                 {0.25f, 0.133333f}, {-1.0f, 0.8f}, // below 0 the lower segment goes on
                 {7.0f, -3.466667f}};               // beyond 1 the upper one
    DR103 amp(kBlock, kRate, 1.0f);
    for (const auto& c : cases) {
        amp.setBias(c.knob, false);
        EXPECT_NEAR(amp.powerAmp().biasA(), c.bias, 1e-5f) << c.knob;
        EXPECT_NEAR(amp.powerAmp().biasB(), c.bias, 1e-5f) << c.knob;
    }
    amp.setBias(std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_NEAR(amp.powerAmp().biasA(), -3.466667f, 1e-5f) << "NaN leaves the bias where it was";
}

TEST(DR103, TheStatedCurvesRestWhereTheirStagesRemoveThem) {
    // The first triode rests at bias 2 (-1.9452) / 12 + 1 and the upper output tube at 0.
    const PiecewiseCubic triode(tables::kDR103PreampStage1Rows, tables::kDR103PreampBreakpoints.data(), 0.668344f,
                                1.0f);
    const PiecewiseCubic tube(tables::kDR103PowerStageARows, tables::kDR103PowerBreakpoints.data(), 0.841395f, 1.0f);
    EXPECT_NEAR(triode.calc(2.0f * -1.9452f / 12.0f + 1.0f), -0.153299f, 1e-4f);
    EXPECT_NEAR(tube.calc(0.0f), -0.111678f, 1e-5f);
    EXPECT_NEAR(triode.calc(-1.0f), 0.665002f, 1e-5f);
    EXPECT_NEAR(tube.calc(1.0f), -0.837188f, 1e-5f);
}

TEST(DR103, SilenceKeepsTheSagGainAtOneAndSettlesToSilence) {
    DR103 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> out = amptest::playStereo(amp, std::vector<float>(kBlock * 100, 0.0f), kBlock);
    EXPECT_EQ(amp.lastSagGain(), 1.0f);
    for (float y : out) {
        EXPECT_LT(std::fabs(y), 1e-6f);
    }
    // A master volume of 0 silences the power amp exactly from the next block on.
    DR103 muted(kBlock, kRate, 1.0f);
    initialise(muted);
    muted.setMasterVolume(0.0f, true);
    const std::vector<float> quiet = amptest::playStereo(muted, noise(kBlock * 20, 4u), kBlock);
    EXPECT_EQ(quiet, std::vector<float>(quiet.size(), 0.0f));
}

TEST(DR103, ANewAmpIsSilentUntilItsMasterVolumeIsSet) {
    DR103 fresh(kBlock, kRate, 1.0f), told(kBlock, kRate, 1.0f);
    told.setMasterVolume(0.5f, true);
    const std::vector<float> in = noise(kBlock * 40, 4u);
    const std::vector<float> silent = amptest::playStereo(fresh, in, kBlock);
    EXPECT_EQ(silent, std::vector<float>(silent.size(), 0.0f)) << "the master starts at 0";
    const std::vector<float> sound = amptest::playStereo(told, in, kBlock);
    EXPECT_GT(amptest::rms(sound, 0, sound.size()), 1e-3);
}

// Until its unit first sets them a new amp's power supply is on its middle row (the unit reports
// sag 0) and its preamp volume network is at 0 (the unit reports gain 0.5).
TEST(DR103, ANewAmpStartsOnTheMiddleSupplyRowWithItsVolumeNetworkAtZero) {
    const std::vector<float> in = noise(kBlock * 40, 9u);
    const auto run = [&](float gain, auto adjust) {
        DR103 amp(kBlock, kRate, 1.0f);
        amp.setMasterVolume(1.0f, true);
        if (gain >= 0.0f) {
            amp.setGain(gain, true);
        }
        adjust(amp);
        return amptest::playStereo(amp, in, kBlock);
    };
    const auto none = [](DR103&) {};
    // The supply, driven hard enough to sag.
    const std::vector<float> loud = run(1.0f, none);
    EXPECT_EQ(loud, run(1.0f, [](DR103& a) { a.setSag(1, false); }));
    EXPECT_NE(loud, run(1.0f, [](DR103& a) { a.setSag(0, false); }));
    EXPECT_NE(loud, run(1.0f, [](DR103& a) { a.setSag(2, false); }));
    // The holds of the sag row land on the end rows, which this level tells apart from the middle one.
    EXPECT_EQ(run(1.0f, [](DR103& a) { a.setSag(-2, false); }), run(1.0f, [](DR103& a) { a.setSag(0, false); }));
    EXPECT_EQ(run(1.0f, [](DR103& a) { a.setSag(3, false); }), run(1.0f, [](DR103& a) { a.setSag(2, false); }));
    // The volume network, left as built.
    const std::vector<float> fresh = run(-1.0f, none);
    EXPECT_EQ(fresh, run(0.0f, none));
    EXPECT_NE(fresh, run(0.5f, none));
}

// The master volume knob reaches the power amp through the "t30" taper: the amp at a knob plays
// what the amp at full master (a level of 1) plays on the input times the taper at that knob.
TEST(DR103PowerAmp, TheMasterKnobGoesThroughTheT30Taper) {
    const StandardTaper t30("t30");
    ASSERT_EQ(t30.calc(1.0f), 1.0f);
    const std::vector<float> in = noise(kBlock * 8, 21u);
    for (float knob : {0.25f, 0.5f, 0.8f}) {
        DR103PowerAmp tapered(kBlock, kRate), full(kBlock, kRate);
        tapered.setMasterVolume(knob, true);
        full.setMasterVolume(1.0f, true);
        const float level = t30.calc(knob);
        std::vector<float> scaled(in.size()), a(in.size()), b(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            scaled[i] = in[i] * level;
        }
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            tapered.process(in.data() + at, a.data() + at);
            full.process(scaled.data() + at, b.data() + at);
        }
        EXPECT_EQ(a, b) << knob;
    }
}

TEST(DR103, OutOfRangeSettingsBehaveAsTheirLimits) {
    const std::vector<float> in = noise(kBlock * 40, 7u);
    const auto run = [&](auto adjust) {
        DR103 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        adjust(amp);
        return amptest::playStereo(amp, in, kBlock);
    };
    EXPECT_EQ(run([](DR103& a) { a.setSag(5, false); }), run([](DR103& a) { a.setSag(2, false); }));
    EXPECT_EQ(run([](DR103& a) { a.setSag(-1, false); }), run([](DR103& a) { a.setSag(0, false); }));
    EXPECT_EQ(run([](DR103& a) { a.setSag(2, false); }), run([](DR103& a) { a.setSag(2, true); }))
        << "the supply row changes at once either way";
    amptest::expectKnobsHeldAtBothEnds<DR103>({{"gain", &DR103::setGain, 0.0f, 1.0f},
                                               {"bass", &DR103::setBass, 0.0f, 1.0f},
                                               {"mid", &DR103::setMid, 0.0f, 1.0f},
                                               {"treb", &DR103::setTreb, 0.0f, 1.0f},
                                               {"presence", &DR103::setPresence, 0.0f, 1.0f}},
                                              run);
    // The master knob reaches its taper beyond its travel; a level the taper overflows is ignored.
    EXPECT_NE(run([](DR103& a) { a.setMasterVolume(3.0f, true); }),
              run([](DR103& a) { a.setMasterVolume(1.0f, true); }));
    EXPECT_EQ(run([](DR103& a) { a.setMasterVolume(1e30f, true); }), run([](DR103&) {}));
    EXPECT_EQ(run([](DR103& a) { a.setMasterVolume(std::numeric_limits<float>::quiet_NaN(), true); }),
              run([](DR103&) {}))
        << "a NaN knob keeps the master where it was";
    // Immediate jumps; otherwise the master glides (3.2 ms at the block rate) and arrives. After 40
    // blocks the glide's one-pole leaves e^-18 of its step; what the two runs still differ by is what
    // the rest of the chain keeps of the first blocks' difference, about 1e-4 of the output level. So the last block is
    // held to 1e-3 of its own peak level, not of each sample: a sample near a zero crossing would hold that residue to
    // a bound of 1e-3 alone.
    const std::vector<float> jumped = run([](DR103& a) { a.setMasterVolume(1.0f, true); });
    const std::vector<float> glided = run([](DR103& a) { a.setMasterVolume(1.0f, false); });
    EXPECT_NE(std::vector<float>(jumped.begin(), jumped.begin() + kBlock),
              std::vector<float>(glided.begin(), glided.begin() + kBlock));
    float peak = 0.0f;
    float worst = 0.0f;
    for (std::size_t i = jumped.size() - kBlock; i < jumped.size(); ++i) {
        peak = std::max(peak, std::fabs(jumped[i]));
        worst = std::max(worst, std::fabs(jumped[i] - glided[i]));
    }
    EXPECT_LT(worst, 1e-3f * peak);
}

// The amp with its own copy of its mono chain, built and set like it: what process runs on the
// inputs' mean (input gain 1 / 4.2426 at level 1, output gain 32.121212).
struct DR103WithStages : DR103 {
    DR103WithStages(int blockSize, float sampleRate, float level)
        : DR103(blockSize, sampleRate, level), inputGain(level / 4.2426f), preamp(blockSize, sampleRate),
          tone(tables::kDR103ToneTable.data(), blockSize, sampleRate),
          presence(tables::kDR103PresenceTable, blockSize, sampleRate), supply(sampleRate),
          powerAmp(blockSize, sampleRate),
          outputEq(BqHpf(-12.6f, 30.0f, 0.7f, sampleRate), BqHighShelf(12.5f, 3010.0f, 4.0f, sampleRate),
                   BqPeak(-2.5f, 1040.0f, 0.39f, sampleRate), BqPeak(2.5f, 94.0f, 0.71f, sampleRate), blockSize),
          midContour(ampblocks::toneBlock(tables::kDR103MidContour), blockSize, sampleRate),
          dcBlocker(10.0f, sampleRate, 0.0f), powerOut(static_cast<std::size_t>(blockSize)),
          gains(static_cast<std::size_t>(blockSize), 1.0f) {}
    // As initialise sets the amp, in its order.
    void setStages() {
        preamp.setGain(0.6f, true);
        ampblocks::setTone(tone, 1, 0.5f, true);
        tone.setControl2(0.5f);
        midContour.setControl2(0.5f, true);
        tone.snapGains();
        ampblocks::setTone(tone, 3, 0.5f, true);
        presence.calc(0.5f, kRate);
        presence.snapGains();
        powerAmp.setMasterVolume(0.7f, true);
        powerAmp.setBias(0.5f);
        supply.selectSettings(1);
    }
    void playStages(float* block) {
        float* const end = block + kBlock;
        for (float* x = block; x != end; ++x) {
            *x *= inputGain;
        }
        preamp.process(block, block);
        dcBlocker.processHighPass(block, end, block);
        for (float* x = block; x != end; ++x) {
            *x = tone.processSmoothed(*x);
        }
        presence.processBlock(block, end, block);
        float* const p = powerOut.data();
        powerAmp.process(block, p);
        supply.processBlock(p, p + kBlock, gains.data());
        supply.applyBlock(gains.data(), p, p + kBlock, block);
        outputEq.process(block, end, block);
        midContour.processBlock(block, end, block);
        for (float* x = block; x != end; ++x) {
            *x *= 32.121212f;
        }
    }
    float inputGain;
    DR103Preamp preamp;
    ThreeDli tone;
    OneDli presence;
    DR103PowerSupply supply;
    DR103PowerAmp powerAmp;
    DR103OutputEq outputEq;
    ThreeBandTone midContour;
    OnePoleLag dcBlocker;
    std::vector<float> powerOut, gains;
};

// The amp plays the inputs' mean, one result on both outputs: what its own chain makes of half the
// input.
TEST(DR103, OneInputPlaysAsHalfOfItOnBoth) {
    stereoamp::expectOneInputPlaysAsHalfOnBoth<DR103WithStages>(
        [](DR103WithStages& amp) {
            initialise(amp);
            amp.setStages();
        },
        [](DR103WithStages& amp, float* block) { amp.playStages(block); });
}

TEST(DR103, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    std::vector<float> in = noise(13 * 40, 6u);
    for (float& x : in) {
        x *= 0.05f; // below the bias shift's onset, which steps once per block
    }
    DR103 blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    // The mid contour's low and high band gains rise from 0 one step per block, and a block of 13
    // holds each step for 13 samples: both amps first settle on silence.
    const std::vector<float> quiet(13 * 800, 0.0f);
    amptest::playStereo(blocks, quiet, 13);
    amptest::playStereo(samples, quiet, 1);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-4f);
}

TEST(DR103, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    DR103 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        AllocationCounter setterAllocations;
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setPresence(bad, true);
        amp.setMasterVolume(bad, false);
        amp.setBias(bad, false);
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        EXPECT_EQ(setterAllocations.count(), 0u) << "the setters allocate nothing";
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad, 100.0f);
    }
}

// Bass, middle and treble are the three controls of the tone table; middle also sets the middle band
// of the contour splitter (100 Hz .. 2 kHz, 0.01 .. 1): the table is the response of both, met at a
// level where the amp is linear enough.
TEST(DR103, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<DR103>(
        {{"bass",
          &DR103::setBass,
          {{100.0, -18.19, -11.97, -9.87},
           {500.0, -9.77, -17.33, -12.65},
           {2000.0, -5.76, -10.70, -7.58},
           {5000.0, -5.89, -9.81, -6.58}}},
         {"mid",
          &DR103::setMid,
          {{100.0, -17.07, -17.95, -9.90},
           {500.0, -35.71, -23.27, -10.60},
           {2000.0, -17.09, -16.67, -9.65},
           {5000.0, -14.03, -15.81, -10.45}}},
         {"treble",
          &DR103::setTreb,
          {{100.0, -8.03, -11.97, -7.40},
           {500.0, -11.83, -17.33, -4.92},
           {2000.0, -19.27, -10.70, -1.93},
           {5000.0, -18.84, -9.81, -1.35}}}},
        [](DR103& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 0.01);
}

// The level the amp is built with scales its input and nothing else.
TEST(DR103, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<DR103>([](DR103& a) { stereoamp::turnUp(a); });
}

} // namespace
