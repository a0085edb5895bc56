/*
 * Tests one mono-cored stereo amp by playing signals through it and comparing the results with
 * fixed numbers, with a second instance, or with a copy of its chain built from separate stages.
 * The copy derives from the amp, so one object holds both paths, and both must be given the same
 * settings before they are compared. Its signal runs through a tripled-rate preamp, the tone
 * network, a tripled-rate power stage, the supply, the trim and the middle tone. Filter states and
 * bias shifts carry over from block to block, so a comparison needs instances that have heard the
 * same input.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/Tolliver57/Tolliver57.h"
#include "amp/common/AmpBlockHelpers.h"
#include "dsp4-math/HoldUpsample.h"
#include "tables/Tolliver57Tables.h"
#include "tables/fitted/Tolliver57StagesCurves.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// These values are repeated as literals in setStages, so a change here must be made there too, or
// the amp and its copied chain drift apart.
void initialise(Tolliver57& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setBias(0.5f, true);
    amp.setSag(1, true);
    amp.setPresence(0.2f, true);
}

// The amp with its own copy of its mono chain, built like it and set as initialise sets it, in its
// order: what process runs on the inputs' mean. The preamp and the power amp are the amp's own
// steps over the block, at three times the rate.
struct Tolliver57WithStages : Tolliver57 {
    static PiecewiseCubic curve(const tables::FittedPiecewiseCubic<8>& c) {
        return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    }
    // Gives the share of the remaining distance a one-pole follower covers in one step. For
    // 0.0039669843 s, seconds * kRate is about 174.9, so the share is about 0.0057.
    static float coefficient(float seconds) { return 1.0f - std::exp(-1.0f / (seconds * kRate)); }

    // The block size and rate arguments reach the base amp, while the stages take kBlock and
    // kRate, so the struct has to be built with those same two constants.
    Tolliver57WithStages(int blockSize, float sampleRate, float level)
        : Tolliver57(blockSize, sampleRate, level), inputLevel(level), preampCoupling(10.0f, kRate3, 0.0f),
          preampDcBlocker(10.0f, kRate, 0.0f), gainNetwork(tables::kTolliver57GainTable, kBlock, kRate3),
          stage1(curve(tables::kTolliver57PreampStage1Curve)), stage2(curve(tables::kTolliver57PreampStage2Curve)),
          powerCoupling(10.0f, kRate3, 0.0f), splitter(curve(tables::kTolliver57SplitterCurve)),
          outputB(curve(tables::kTolliver57OutputBCurve)), outputC(curve(tables::kTolliver57OutputCCurve)),
          attackB(coefficient(0.005898984f)), releaseB(coefficient(0.02775f)), attackC(coefficient(0.0039669843f)),
          releaseC(coefficient(0.025818f)), presence(tables::kTolliver57PresenceTable, kBlock, kRate3), supply(kRate),
          tone(tables::kTolliver57ToneTable.data(), kBlock, kRate),
          midTone(ampblocks::toneBlock(tables::kTolliver57MidTone), kBlock, kRate), over(3 * kBlock) {
        gainNetwork.calc(0.0f, kRate3);
        gainNetwork.snapGains();
        presence.calc(0.8f, kRate3);
        presence.snapGains();
        midTone.snapGains();
        // With no input and no shift the two output curves still add up to this value. It is taken
        // once here, after both curves exist, so that playStages can subtract it and silence comes
        // out as 0.
        restingSum = outputB.calc(0.0f) + outputC.calc(0.0f);
    }
    void setStages() {
        gainNetwork.calc(0.6f, kRate3);
        gainNetwork.snapGains();
        tone.setControl1(0.5f);
        midTone.setControl2(0.5f, true);
        tone.setControl3(0.5f);
        // The bias law written out for knob 0.5: 45.99977 + 2 = 47.99977, which is also the
        // member's starting value.
        threshold = 45.99977f + 4.0f * 0.5f;
        ampblocks::setSagPreset(supply, tables::kTolliver57Sag, 1);
        // Presence runs backwards: knob 0.2 becomes 0.8. The constructor already snapped the
        // network to 0.8, so no snap is needed here.
        presence.calc(1.0f - 0.2f, kRate3);
    }
    float shifted(const PiecewiseCubic& c, float& shift, float attack, float release, float x) const {
        // Above the threshold the shift heads for half the excess. With the threshold at 47.99977
        // and x held at 57.99977, the step reaches zero at shift 5; x - shift is then still 5
        // above the threshold, so this branch stays active. Otherwise the shift decays towards 0
        // at the release rate.
        if (x - shift > threshold) {
            shift += (x - threshold - 2.0f * shift) * attack;
        } else {
            shift += (0.0f - shift) * release;
        }
        return c.calc(x - shift);
    }
    void playStages(float* block) {
        float* u = over.data();
        // The level is applied before the first curve, so it changes how hard the nonlinear stages
        // are driven and not just the loudness.
        holdEach<3>(u, kBlock, [this, block](int i) { return inputLevel * block[i]; });
        UpDownSampler::filterAround(preampUp, preampDown, u, 3 * kBlock, [this](float* chunk, int count) {
            stage1.calcBlock(chunk, chunk, count);
            // The step object works on a local copy of the filter state. Without the store after
            // the loop, the next chunk would start again from the old state.
            OnePoleLag::HighPassStep coupling(preampCoupling);
            for (int j = 0; j < count; ++j) {
                chunk[j] = stage2.calc(gainNetwork.process(coupling(chunk[j])));
            }
            coupling.store(preampCoupling);
        });
        OnePoleLag::HighPassStep dcBlocker(preampDcBlocker);
        for (int i = 0; i < kBlock; ++i) {
            // Keeps the last of each three oversampled values, index 3i + 2, and removes DC at the
            // base rate.
            block[i] = dcBlocker(u[3 * i + 2]);
        }
        dcBlocker.store(preampDcBlocker);
        for (int i = 0; i < kBlock; ++i) {
            block[i] = tone.processSmoothed(block[i]);
        }
        // The block now holds the tone network's output, so over can be refilled; the preamp's
        // values in it are no longer needed.
        holdEach<3>(u, kBlock, [this, block](int i) { return presence.process(block[i]); });
        UpDownSampler::filterAround(powerIn, powerOut, u, 3 * kBlock, [this](float* chunk, int count) {
            splitter.calcBlock(chunk, chunk, count);
            OnePoleLag::HighPassStep coupling(powerCoupling);
            for (int j = 0; j < count; ++j) {
                const float v = coupling(chunk[j]);
                // The two output curves get the same signal with opposite signs, and each side
                // keeps its own shift and time constants. A positive swing above the threshold
                // therefore moves shiftC while shiftB is released.
                const float g = shifted(outputC, shiftC, attackC, releaseC, v);
                const float o = shifted(outputB, shiftB, attackB, releaseB, -v);
                chunk[j] = o + g - restingSum;
            }
            coupling.store(powerCoupling);
        });
        // Starting at u + 2 keeps the same last-of-three phase as the preamp's reduction.
        Downsampler().downsample(u + 2, block, kBlock, 3);
        for (int i = 0; i < kBlock; ++i) {
            // The trim follows the supply, so the supply works on the untrimmed power-stage level.
            block[i] = midTone.processSmoothed(supply.process(block[i]) * kTrim);
        }
    }

    static constexpr float kRate3 = 3.0f * kRate;
    float inputLevel;
    OnePoleLag preampCoupling, preampDcBlocker;
    OneDli gainNetwork;
    PiecewiseCubic stage1, stage2;
    // The preamp and the power stage have separate filter pairs, because each filter carries
    // history that must not mix with the other's signal.
    UpDownSampler::UpSampleFilter36 preampUp, preampDown;
    OnePoleLag powerCoupling;
    PiecewiseCubic splitter, outputB, outputC;
    float attackB, releaseB, attackC, releaseC;
    float threshold = 47.99977f, shiftB = 0.0f, shiftC = 0.0f, restingSum;
    UpDownSampler::UpSampleFilter36 powerIn, powerOut;
    OneDli presence;
    Tolliver57PowerSupply supply;
    ThreeDli tone;
    ThreeBandTone midTone;
    // Scratch space for three values per sample, shared in turn by the preamp and the power stage.
    std::vector<float> over;
};

// The output trim is 10^-1.625 as its nearest float, times 2.
TEST(Tolliver57, TheTrimIsItsPowerOfTenTimesTwo) {
    // About 0.0474275. Doubling a float is exact here, so equality can be demanded without a
    // tolerance.
    EXPECT_EQ(Tolliver57::kTrim, static_cast<float>(std::pow(10.0, -1.625)) * 2.0f);
}

TEST(Tolliver57, BiasSagAndTheMiddleToneBehaveAsStated) {
    Tolliver57 amp(kBlock, kRate, 1.0f);
    EXPECT_FLOAT_EQ(amp.threshold(), 47.99977f) << "as constructed";
    // The threshold is 45.99977 + 4 * knob with no clamping: knob 9 gives 81.99977 and knob -2
    // gives 37.99977.
    const struct {
        float knob, threshold;
    } cases[] = {{0.0f, 45.99977f}, {1.0f, 49.99977f}, {0.5f, 47.99977f}, {9.0f, 81.99977f}, {-2.0f, 37.99977f}};
    for (const auto& c : cases) {
        // The threshold is read straight after a setter call with immediate off, so the bias must
        // take effect without a glide.
        amp.setBias(c.knob, false);
        EXPECT_FLOAT_EQ(amp.threshold(), c.threshold) << c.knob;
    }
    const std::vector<float> in = noise(kBlock * 40, 3u);
    // Builds a fresh amp per call, so no filter or sag state leaks between runs and outputs can be
    // compared sample for sample.
    const auto run = [&](auto adjust) {
        Tolliver57 a(kBlock, kRate, 1.0f);
        initialise(a);
        adjust(a);
        return amptest::playStereo(a, in, kBlock);
    };
    // A sag choice of 5 must play as 2, and a middle of -1 as 0. The inequalities below guard
    // against a knob that has no effect at all.
    EXPECT_EQ(run([](Tolliver57& a) { a.setSag(5, true); }), run([](Tolliver57& a) { a.setSag(2, true); }));
    EXPECT_EQ(run([](Tolliver57& a) { a.setMid(-1.0f, true); }), run([](Tolliver57& a) { a.setMid(0.0f, true); }));
    EXPECT_NE(run([](Tolliver57& a) { a.setMid(0.0f, true); }), run([](Tolliver57& a) { a.setMid(1.0f, true); }));
    EXPECT_NE(run([](Tolliver57& a) { a.setPresence(0.0f, true); }),
              run([](Tolliver57& a) { a.setPresence(1.0f, true); }));
}

TEST(Tolliver57, PlaysSettlesToSilenceAndAThirteenSampleBlockMatches) {
    Tolliver57 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    amptest::expectPlaysAndSettlesToSilence(amp, kBlock, amptest::Stereo{}, 1e-3, 1e-4);
    // The inputs mix as 0.5 inL + 0.5 inR: the left alone plays as half of it on both, on both outputs,
    // and as the amp's own chain plays that half.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Tolliver57WithStages>(
        [](Tolliver57WithStages& a) {
            initialise(a);
            a.setStages();
        },
        [](Tolliver57WithStages& a, float* block) { a.playStages(block); });

    const std::vector<float> in = noise(13 * 40, 6u);
    // The same 520 samples are played as 40 blocks of 13 and one at a time, which exposes state
    // lost at block edges.
    Tolliver57 blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-5f);
}

TEST(Tolliver57, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Tolliver57 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    // One amp takes all the values in turn, with the ordinary 0 and 1 last, so a NaN left in its
    // state by an earlier value would still show up.
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setBias(bad, false);
        // NaN compares false, so it selects -9; both choices lie outside the presets.
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        amp.setPresence(bad, false);
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad, 100.0f);
    }
}

// Bass and treble are the first and third controls of the tone table (its second rests at 0.5);
// middle sets the middle band of the mid splitter (200 Hz .. 1 kHz, 0.01 .. 0.999): the table is
// that network's response, met at a level where the amp is linear enough.
TEST(Tolliver57, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    // Bass and treble share their middle column (-12.79 at 100 Hz) because both describe the same
    // network with its knobs at 0.5. The mid rows belong to a different network, hence -6.00
    // there.
    amptest::expectToneKnobTables<Tolliver57>(
        {{"bass",
          &Tolliver57::setBass,
          {{100.0, -20.67, -12.79, -7.46},
           {500.0, -16.01, -17.25, -17.20},
           {2000.0, -15.19, -15.44, -15.69},
           {5000.0, -15.09, -15.12, -15.16}}},
         {"mid",
          &Tolliver57::setMid,
          {{100.0, -7.38, -6.00, -3.83},
           {500.0, -19.90, -5.96, -0.84},
           {2000.0, -8.03, -6.00, -3.57},
           {5000.0, -6.86, -6.01, -5.03}}},
         {"treble",
          &Tolliver57::setTreb,
          {{100.0, -12.15, -12.79, -14.47},
           {500.0, -18.47, -17.25, -12.07},
           {2000.0, -28.87, -15.44, -6.70},
           {5000.0, -36.51, -15.12, -6.04}}}},
        [](Tolliver57& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 0.01);
}

// The level the amp is built with scales its input and nothing else.
TEST(Tolliver57, TheBuiltLevelScalesTheInput) {
    // Holds because the level multiplies the input ahead of every nonlinear stage: 2 * 0.25 drives
    // the chain exactly as 1 * 0.5 does.
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Tolliver57>([](Tolliver57& a) { stereoamp::turnUp(a); });
}

} // namespace
