/*
 * Tests the Kdz3 amp from its tone table up to its complete signal path, and shares one bias and
 * sag check with three other amps. The central test rebuilds the amp from separate stages and
 * demands equal output, so it fixes the order of the stages, the input scale and the way each knob
 * reaches its stage. The others compare amps that differ in one setting, mostly over the same
 * seeded noise, or hold values read from the stages against worked numbers. Since amps carry state
 * between blocks, compared amps must receive the same history of calls.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "HostileSettings.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/Jcm800/Jcm800.h"
#include "amp/Kdz3/Kdz3.h"
#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/ToneControls.h"
#include "amp/Morvel65/Morvel65.h"
#include "amp/Umbrin/Umbrin.h"
#include "tables/Kdz3Tables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;

// The knobs go to 0.5 at once, while sag is a choice by index and so is set apart from the loop.
// The master volume has to be among the knobs, as the amp is silent until it is set.
void initialise(Kdz3& amp) {
    for (auto setter : {&Kdz3::setGain, &Kdz3::setBass, &Kdz3::setMid, &Kdz3::setTreb, &Kdz3::setBias,
                        &Kdz3::setMasterVolume, &Kdz3::setPresence}) {
        (amp.*setter)(0.5f, true);
    }
    amp.setSag(1, true);
}

std::vector<float> runNoise(Kdz3& amp, int blocks, float level, unsigned seed = 20u) {
    return amptest::playNoiseStereo(amp, kBlock, blocks, level, seed);
}

TEST(Kdz3ToneStack, TheGridMeetsItsTellingNodes) {
    // Each index counts grid steps from 0 to 4, so 2 is the middle of a knob's travel.
    struct Node {
        int bass, mid, treble;
        float values[5];
    };
    const Node nodes[] = {
        {0, 0, 0, {0.12305f, 0.01105f, 0.007f, 360.0f, 2060.0f}},
        {2, 2, 2, {0.341241f, 0.089241f, 0.209241f, 206.0f, 1484.0f}},
        {4, 4, 4, {0.753873f, 0.129873f, 0.345873f, 86.0f, 1160.0f}},
        {0, 4, 0, {0.208411f, 0.124411f, 0.136411f, 266.0f, 2120.0f}},
        {4, 0, 4, {0.978415f, 0.001f, 0.316415f, 64.0f, 1284.0f}},
        {0, 2, 4, {0.187945f, 0.139945f, 0.337945f, 404.0f, 1508.0f}},
        {4, 2, 0, {0.790784f, 0.054f, 0.076784f, 86.0f, 1058.0f}},
    };
    for (const Node& n : nodes) {
        // Treble varies fastest, then mid, then bass, with five values per node. Node 2, 2, 2
        // starts at (50 + 10 + 2) * 5 = 310, and the last node, 4, 4, 4, at 124 * 5 = 620.
        const std::size_t start = static_cast<std::size_t>((25 * n.bass + 5 * n.mid + n.treble) * 5);
        for (std::size_t c = 0; c < 5; ++c) {
            // The tolerance is absolute up to 1 and relative above it: 0.0001 for a value of
            // 0.341241, but 0.206 for 2060. One fixed tolerance could not suit both the small and
            // the large columns.
            EXPECT_NEAR(tables::kKdz3ToneStack[start + c], n.values[c], 1e-4f * std::max(1.0f, n.values[c]))
                << n.bass << n.mid << n.treble << " column " << c;
        }
    }
    // Only a few nodes have their values pinned above; this sweep at least requires each entry of
    // the whole table to be positive.
    for (std::size_t i = 0; i < tables::kKdz3ToneStack.size(); ++i) {
        EXPECT_GT(tables::kKdz3ToneStack[i], 0.0f) << i;
    }
}

TEST(Kdz3, WorkedValuesOfItsControls) {
    Kdz3 amp(kBlock, kRate, 1.0f);
    // The comparison is with exactly 0, so not even a small residue may pass before the master
    // volume is set. This has to run first, while the amp is untouched.
    EXPECT_EQ(peakOf(runNoise(amp, 10, 1.0f)), 0.0f) << "silent until the master volume is set";
    amp.setMasterVolume(0.5f, true);
    EXPECT_NEAR(amp.powerAmp().masterTarget(), 0.3f, 1e-6f);
    EXPECT_GT(peakOf(runNoise(amp, 2, 1.0f)), 1e-3f);
    amp.setBias(0.5f, true);
    EXPECT_EQ(amp.powerAmp().biasOffset(), 0.0f) << "bias 0.5 rests both halves at offset 0";
    EXPECT_EQ(amp.powerAmp().biasOffsetB(), 0.0f) << "bias 0.5 rests both halves at offset 0";
    amp.setBias(0.0f, true);
    // The expression comes to about 0.2667.
    EXPECT_NEAR(amp.powerAmp().biasOffset(), 2.0f * -11.0f / 30.0f + 1.0f, 1e-6f);
    EXPECT_EQ(amp.powerAmp().biasOffsetB(), amp.powerAmp().biasOffset()) << "both halves, bias 0";
    struct SagCase {
        int index;
        int actsAs;
    };
    // Indices beyond the ends act as the nearest valid one: 3 as 2 and -1 as 0. Threshold and knee
    // are compared with those of a second amp, so no supply constants are repeated here.
    for (const SagCase c : {SagCase{3, 2}, SagCase{-1, 0}}) {
        Kdz3 a(kBlock, kRate, 1.0f), b(kBlock, kRate, 1.0f);
        a.setSag(c.index, false);
        b.setSag(c.actsAs, false);
        EXPECT_EQ(a.supply().threshold(), b.supply().threshold()) << c.index;
        EXPECT_EQ(a.supply().knee(), b.supply().knee()) << c.index;
    }
}

// Bit for bit against its steps on copies of its stages, built and set as the amp builds and sets
// them: the mean of two different inputs at the input scale, the preamp, the 10 Hz DC blocker, the
// tone and then the presence per sample, the power amp, the applied sag per sample, the high-pass,
// middle peak, low peak and high shelf in that order and the output level; the knobs glide from
// block 6 on.
TEST(Kdz3, TheBlockIsItsStepsBitForBit) {
    // A level other than 1 makes the input scale take part in the comparison; here it is 3 /
    // 4.2426, about 0.7071.
    const float level = 3.0f;
    Kdz3 amp(kBlock, kRate, level);
    Kdz3Preamp preamp(kBlock, kRate);
    OnePoleLag dcBlocker(10.0f, kRate, 0.0f);
    Kdz3Tonestack tone(kBlock, kRate);
    Kdz3Presence presence(kBlock, kRate);
    Kdz3PowerSupply supply(kRate);
    Kdz3PowerAmp power(kBlock, kRate);
    BqHpf highPass(-4.43f, 30.0f, 0.75f, kRate);
    BqPeak peakMid(-4.18f, 2150.0f, 0.19f, kRate), peakLow(3.46f, 128.0f, 2.11f, kRate);
    BqHighShelf highShelf(3.2f, 2700.0f, 0.71f, kRate);
    // The separate tone stage gets its three controls first and the snap after them, so that the
    // snap takes in all three.
    tone.setControl1(0.5f);
    tone.setControl2(0.5f);
    tone.setControl3(0.5f);
    tone.snapGains();
    // Sends each knob to the amp and to the matching separate stage with the same flag. A change
    // made to one side only would let the smoothers drift apart and fail the comparison from that
    // block on.
    const auto set = [&](float gain, float bass, float mid, float treb, float pres, float master, bool immediate) {
        amp.setGain(gain, immediate);
        amp.setBass(bass, immediate);
        amp.setMid(mid, immediate);
        amp.setTreb(treb, immediate);
        amp.setPresence(pres, immediate);
        amp.setMasterVolume(master, immediate);
        preamp.setGain(gain, immediate);
        ampblocks::setTone(tone, 1, bass, immediate);
        ampblocks::setTone(tone, 2, mid, immediate);
        ampblocks::setTone(tone, 3, treb, immediate);
        setOneDliControl(presence, pres, kRate, immediate);
        power.setMasterVolume(master, immediate);
    };
    set(0.6f, 0.3f, 0.7f, 0.4f, 0.5f, 0.6f, true);
    // Bias and sag are set once, outside the knob helper: the separate stages take them without a
    // flag, and they stay put when the knobs start to glide.
    amp.setBias(0.3f, true);
    power.setBias(0.3f);
    amp.setSag(2, true);
    supply.setSag(2);
    for (int b = 0; b < 30; ++b) {
        // Blocks 0 to 5 compare settled knobs, and blocks 6 to 29 compare smoothers that were set
        // moving at the same sample on both sides.
        if (b == 6) {
            set(0.9f, 0.8f, 0.2f, 0.9f, 0.1f, 0.3f, false);
        }
        // Left seeds run from 70 to 99 and right seeds from 170 to 199, so no seed is used twice.
        // Different channels are needed to show that the mean is taken and not just one input.
        std::vector<float> inL = noise(kBlock, 70u + static_cast<unsigned>(b));
        std::vector<float> inR = noise(kBlock, 170u + static_cast<unsigned>(b));
        std::vector<float> outL(kBlock), outR(kBlock), x(kBlock), p(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            // The form of the sum matters as well as its value: halving each input first and
            // scaling last reproduces the rounding that an exact match relies on.
            x[i] = (inL[i] * 0.5f + inR[i] * 0.5f) * (level / 4.2426f);
        }
        // The stages work in place through this pointer into x, which stays valid because x is
        // never resized within the block.
        float* const w = x.data();
        preamp.process(w);
        dcBlocker.processHighPass(w, w + kBlock, w);
        for (float& v : x) {
            // Tone runs before presence on each sample, and both advance their smoothing sample by
            // sample, so gliding knobs stay in step with the amp.
            v = presence.process(tone.processSmoothed(v));
        }
        power.process(w, p.data());
        for (int i = 0; i < kBlock; ++i) {
            // The supply first takes in the power amp's sample, and the result is applied to that
            // same sample. The unsagged signal stays in p, so the supply never sees its own
            // effect.
            x[i] = supply.apply(p[i], supply.process(p[i]));
        }
        highPass.process(w, w + kBlock, w);
        peakMid.process(w, w + kBlock, w);
        peakLow.process(w, w + kBlock, w);
        highShelf.process(w, w + kBlock, w);
        for (float& v : x) {
            v *= Kdz3::kOutputLevel;
        }
        // Vector equality tolerates no rounding difference, and a NaN on both sides would also
        // fail, since NaN is unequal to itself.
        ASSERT_EQ(outL, x) << "block " << b;
        ASSERT_EQ(outR, x) << "block " << b;
    }
}

TEST(Kdz3, TheControlsMoveTheSound) {
    Kdz3 reference(kBlock, kRate, 1.0f);
    initialise(reference);
    const std::vector<float> base = runNoise(reference, 20, 1.0f);
    struct Case {
        const char* name;
        void (Kdz3::*setter)(float, bool);
        float value;
    };
    // Each value lies at an end of the range, away from the 0.5 that initialise sets, so the case
    // has to move its knob.
    const Case cases[] = {{"gain", &Kdz3::setGain, 0.0f},         {"bass", &Kdz3::setBass, 1.0f},
                          {"mid", &Kdz3::setMid, 0.0f},           {"treble", &Kdz3::setTreb, 1.0f},
                          {"presence", &Kdz3::setPresence, 1.0f}, {"master", &Kdz3::setMasterVolume, 1.0f},
                          {"bias", &Kdz3::setBias, 1.0f}};
    for (const Case& c : cases) {
        Kdz3 a(kBlock, kRate, 1.0f);
        initialise(a);
        (a.*c.setter)(c.value, true);
        const std::vector<float> got = runNoise(a, 20, 1.0f);
        double diff = 0.0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            diff = std::max(diff, double(std::fabs(got[i] - base[i])));
        }
        EXPECT_GT(diff, 1e-4) << c.name;
    }
}

TEST(Kdz3, SilenceSettlesToSilenceAndTheMasterGlidesUnlessImmediate) {
    Kdz3 jumped(kBlock, kRate, 1.0f), glided(kBlock, kRate, 1.0f);
    initialise(jumped);
    initialise(glided);
    jumped.setMasterVolume(1.0f, true);
    glided.setMasterVolume(1.0f, false);
    // 30 blocks last about 0.17 s, which is the time the master glide has to arrive.
    const std::vector<float> a = runNoise(jumped, 30, 0.5f), b = runNoise(glided, 30, 0.5f);
    double firstDiff = 0.0, lastDiff = 0.0;
    for (int i = 0; i < kBlock; ++i) {
        firstDiff = std::max(firstDiff, double(std::fabs(a[i] - b[i])));
        // Index k walks the last block while i walks the first, so one loop measures the
        // difference at the start of the glide and at its end.
        const std::size_t k = a.size() - kBlock + i;
        lastDiff = std::max(lastDiff, double(std::fabs(a[k] - b[k])));
    }
    EXPECT_GT(firstDiff, 1e-4);
    // The limit is 1 percent of the jumped amp's peak in that block, so it follows the loudness of
    // the output.
    EXPECT_LT(lastDiff, 0.01 * peakOf(a, a.size() - kBlock));
    // The run continues on the amp that has just played, so there is a tail to die away; 400
    // blocks give it about 2.3 s.
    const std::vector<float> quiet = runNoise(jumped, 400, 0.0f);
    EXPECT_LT(peakOf(quiet, quiet.size() - kBlock), 1e-5f);
}

// The gain, the three tone controls and the presence take the flag as the master does: with it the
// new value holds from the first sample, without it the knob moves there through its smoothing and
// ends where the jump went.
TEST(Kdz3, TheOtherKnobsJumpWhenImmediateAndOtherwiseGlide) {
    struct Case {
        const char* name;
        void (Kdz3::*setter)(float, bool);
        float value;
    };
    const Case cases[] = {{"gain", &Kdz3::setGain, 1.0f},
                          {"bass", &Kdz3::setBass, 1.0f},
                          {"mid", &Kdz3::setMid, 0.0f},
                          {"treble", &Kdz3::setTreb, 1.0f},
                          {"presence", &Kdz3::setPresence, 1.0f}};
    for (const Case& c : cases) {
        Kdz3 jumped(kBlock, kRate, 1.0f), glided(kBlock, kRate, 1.0f);
        initialise(jumped);
        initialise(glided);
        (jumped.*c.setter)(c.value, true);
        (glided.*c.setter)(c.value, false);
        // Twice as many blocks as in the master test, about 0.35 s, for these knobs to settle.
        const std::vector<float> a = runNoise(jumped, 60, 0.5f), b = runNoise(glided, 60, 0.5f);
        double firstDiff = 0.0, lastDiff = 0.0;
        for (int i = 0; i < kBlock; ++i) {
            firstDiff = std::max(firstDiff, double(std::fabs(a[i] - b[i])));
            const std::size_t k = a.size() - kBlock + i;
            lastDiff = std::max(lastDiff, double(std::fabs(a[k] - b[k])));
        }
        EXPECT_GT(firstDiff, 1e-4) << c.name << ": the glide is not the jump";
        EXPECT_LT(lastDiff, 0.01 * peakOf(a, a.size() - kBlock)) << c.name << ": the glide arrives";
    }
}

// The amp plays the inputs' mean and writes the one mono block to both outputs: a signal on the left
// input alone gives, bit for bit, what half of it on both inputs gives.
TEST(Kdz3, OneInputPlaysAsHalfOfItOnBoth) {
    Kdz3 oneSide(kBlock, kRate, 1.0f), bothHalf(kBlock, kRate, 1.0f);
    initialise(oneSide);
    initialise(bothHalf);
    std::vector<float> zeros(kBlock, 0.0f), outL(kBlock), outR(kBlock), halfL(kBlock), halfR(kBlock);
    float loudest = 0.0f;
    for (int b = 0; b < 20; ++b) {
        std::vector<float> in = noise(kBlock, 40u + static_cast<unsigned>(b)), half(in), halfToo(in);
        // Halving loses nothing in binary floating point at ordinary magnitudes, which allows an
        // exact comparison. For a sample of 0.8, one input gives 0.8 * 0.5 + 0 = 0.4 and two
        // halves give 0.2 + 0.2 = 0.4.
        for (std::size_t i = 0; i < in.size(); ++i) {
            half[i] = halfToo[i] = 0.5f * in[i];
        }
        oneSide.process(in.data(), zeros.data(), outL.data(), outR.data());
        bothHalf.process(half.data(), halfToo.data(), halfL.data(), halfR.data());
        ASSERT_EQ(outL, halfL) << "block " << b;
        ASSERT_EQ(outR, outL) << "block " << b;
        loudest = std::max(loudest, peakOf(outL));
    }
    // Two silent amps would also match, so the test asks for audible output as well.
    EXPECT_GT(loudest, 1e-3f);
}

TEST(Kdz3, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    Kdz3 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    std::vector<float> outR(kBlock);
    expectBoundedUnderHostileSettings(
        kBlock,
        [&](float bad) {
            for (auto setter : {&Kdz3::setGain, &Kdz3::setBass, &Kdz3::setMid, &Kdz3::setTreb, &Kdz3::setBias,
                                &Kdz3::setMasterVolume, &Kdz3::setPresence}) {
                (amp.*setter)(bad, bad > 0.5f);
            }
            // Both indices lie far outside the valid ones, on either side. NaN is not above 0.5
            // and so takes the negative one.
            amp.setSag(bad > 0.5f ? 9 : -9, false);
        },
        [&](float* l, float* r, float* out) { amp.process(l, r, out, outR.data()); });
}

// Bass, middle and treble are the three controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own points, met
// at a level where the amp is linear enough.
TEST(Kdz3, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    // Rows hold a frequency in Hz and the dB at knob 0, 0.5 and 1. The columns need not rise with
    // the knob: full bass adds -5.88 + 10.31 = 4.43 dB at 100 Hz but takes 3.32 dB away at 500 Hz,
    // and mid is louder at 100 Hz at both ends than in the middle.
    amptest::expectToneKnobTables<Kdz3>(
        {{"bass",
          &Kdz3::setBass,
          {{100.0, -15.30, -10.31, -5.88},
           {500.0, -17.87, -17.96, -21.28},
           {2000.0, -16.25, -16.16, -16.10},
           {5000.0, -14.72, -14.48, -14.60}}},
         {"mid",
          &Kdz3::setMid,
          {{100.0, -6.53, -10.31, -7.17},
           {500.0, -15.38, -17.96, -14.33},
           {2000.0, -19.84, -16.16, -14.70},
           {5000.0, -16.42, -14.48, -13.39}}},
         {"treble",
          &Kdz3::setTreb,
          {{100.0, -7.41, -10.31, -6.36},
           {500.0, -15.66, -17.96, -14.59},
           {2000.0, -24.77, -16.16, -12.32},
           {5000.0, -23.20, -14.48, -10.47}}}},
        [](Kdz3& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 1e-4);
}

// The bias and sag setters of the amps whose units pass the init flag to bias (and false to sag)
// take the flag and use it not: bias and sag act alike set at once or not.
template <typename Amp> void expectBiasAndSagIgnoreTheFlag(const char* name) {
    // Any type used here must be built from block size, rate and level, and offer the four knob
    // setters below along with setBias and setSag taking a flag. The trace adds the amp's name to
    // a failure.
    SCOPED_TRACE(name);
    // Every call builds a new amp and uses the same seed, so two calls with the same adjustment
    // differ in the flag alone.
    const auto play = [](void (*adjust)(Amp&, bool), bool immediate) {
        Amp amp(kBlock, kRate, 1.0f);
        for (auto setter : {&Amp::setGain, &Amp::setBass, &Amp::setMid, &Amp::setTreb}) {
            (amp.*setter)(0.5f, true);
        }
        adjust(amp, immediate);
        return amptest::playNoiseStereo(amp, kBlock, 12, 0.5f, 23u);
    };
    // The unary plus turns a lambda without captures into a plain function pointer, the type that
    // play takes.
    const auto bias = +[](Amp& a, bool immediate) { a.setBias(0.1f, immediate); };
    const auto sag = +[](Amp& a, bool immediate) { a.setSag(2, immediate); };
    EXPECT_EQ(play(bias, true), play(bias, false)) << "bias";
    EXPECT_EQ(play(sag, true), play(sag, false)) << "sag";
    EXPECT_NE(play(bias, true), play(sag, true)) << "bias and sag both act";
}

TEST(InterfaceAmps, BiasAndSagTakeTheFlagAndUseItNot) {
    expectBiasAndSagIgnoreTheFlag<Kdz3>("Kdz3");
    expectBiasAndSagIgnoreTheFlag<Umbrin>("Umbrin");
    expectBiasAndSagIgnoreTheFlag<Morvel65>("Morvel65");
    expectBiasAndSagIgnoreTheFlag<Jcm800>("Jcm800");
}

// The level the amp is built with scales its input and nothing else.
TEST(Kdz3, TheBuiltLevelScalesTheInput) {
    // The input is multiplied by level / 4.2426, so doubling the level and halving the input
    // cancel out: 0.8 at level 1 and 0.4 at level 2 reach the preamp as the same value.
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Kdz3>([](Kdz3& a) { stereoamp::turnUp(a); });
}

} // namespace
