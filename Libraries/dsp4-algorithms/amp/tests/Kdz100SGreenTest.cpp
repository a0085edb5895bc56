/*
 * Drives the Green amp with repeatable noise and checks its gain taper, its muting, the effect of
 * its knobs, its behaviour under extreme settings and its tone network. The whole-amp tests set
 * controls through one table of member pointers, play whole blocks and judge output peaks,
 * differences from a reference run or the preamp's stage gain. An amp keeps its state from one run
 * to the next, so the order of setter calls and runs is part of each test.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "HostileSettings.h"
#include "TestSignals.h"

#include "amp/Kdz100S/Kdz100SGreen.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;

using Setter = void (Kdz100SGreen::*)(float, bool);
// The knobs share one signature, so loops can visit them all. A knob missing here would be skipped
// by initialise, the sound test and the hostile test alike.
const Setter kControls[] = {&Kdz100SGreen::setGain,     &Kdz100SGreen::setBass,   &Kdz100SGreen::setMid,
                            &Kdz100SGreen::setTreb,     &Kdz100SGreen::setVolume, &Kdz100SGreen::setPresence,
                            &Kdz100SGreen::setResonance};

void initialise(Kdz100SGreen& amp) {
    for (Setter setter : kControls) {
        (amp.*setter)(0.5f, true);
    }
}

std::vector<float> runNoise(Kdz100SGreen& amp, int blocks, float level, unsigned seed = 35u) {
    return amptest::playNoiseStereo(amp, kBlock, blocks, level, seed);
}

TEST(Kdz100SGreen, TheGainTaperSetsTheStageGainFromTheFirstBlock) {
    struct Case {
        float knob;
        float stageGain;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Knobs outside 0 to 1 act as the nearest end, so -0.5 gives the gain of 0 and 2 that of 1;
    // NaN acts as 0.
    for (const Case c : {Case{0.0f, 0.0032450675f}, Case{1.0f, 0.96057117f}, Case{-0.5f, 0.0032450675f},
                         Case{2.0f, 0.96057117f}, Case{nan, 0.0032450675f}}) {
        Kdz100SGreen amp(kBlock, kRate);
        amp.setGain(c.knob, true);
        runNoise(amp, 1, 1.0f);
        EXPECT_FLOAT_EQ(amp.preamp().stageGain(), c.stageGain) << c.knob;
    }
    Kdz100SGreen fresh(kBlock, kRate);
    runNoise(fresh, 1, 1.0f);
    EXPECT_FLOAT_EQ(fresh.preamp().stageGain(), 0.040563345f) << "the construction's gain 0.2, not 0";
}

TEST(Kdz100SGreen, SilentUntilTheVolumeIsSetThenSilenceSettlesToSilence) {
    Kdz100SGreen amp(kBlock, kRate);
    amp.setGain(0.5f, true);
    const float muted = peakOf(runNoise(amp, 20, 1.0f));
    EXPECT_LT(muted, 1e-4f) << "the volume starts at 0; only the later stages' rest levels settle";
    initialise(amp);
    EXPECT_GT(peakOf(runNoise(amp, 20, 1.0f)), 100.0f * muted);
    const std::vector<float> quiet = runNoise(amp, 600, 0.0f);
    // 600 blocks of 256 samples are about 3.5 s of silence. Only the last block is measured, so
    // the tail may still sound before it.
    EXPECT_LT(peakOf(quiet, quiet.size() - kBlock), 1e-5f);
}

TEST(Kdz100SGreen, TheControlsAndTheImpedanceEqualiserMoveTheSound) {
    Kdz100SGreen reference(kBlock, kRate);
    initialise(reference);
    const std::vector<float> base = runNoise(reference, 20, 1.0f);
    for (Setter setter : kControls) {
        Kdz100SGreen a(kBlock, kRate);
        initialise(a);
        (a.*setter)(1.0f, true);
        // Both runs hear the same noise, so the difference comes from the one knob moved from 0.5
        // to 1.
        EXPECT_GT(maxDifference(runNoise(a, 20, 1.0f), base), 1e-5);
    }
    Kdz100SGreen withEq(kBlock, kRate);
    initialise(withEq);
    withEq.setSpeakerImpedanceEnable(true);
    EXPECT_GT(maxDifference(runNoise(withEq, 20, 1.0f), base), 1e-4);
}

TEST(Kdz100SGreen, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    Kdz100SGreen amp(kBlock, kRate);
    initialise(amp);
    std::vector<float> outR(kBlock);
    expectBoundedUnderHostileSettings(
        kBlock,
        [&](float bad) {
            // NaN compares false with 0.5, so it arrives with the flag off.
            for (auto setter : kControls) {
                (amp.*setter)(bad, bad > 0.5f);
            }
            amp.setSpeakerImpedanceEnable(bad > 0.5f);
        },
        [&](float* l, float* r, float* out) { amp.process(l, r, out, outR.data()); });
}

// Bass, middle and treble through their tapers into the Green channel's own passive network (third order,
// positions held to 0.0001 .. 0.999), the others at 0.5: what each knob at 0 and 1 adds over its middle
// is the network's response, in dB (the volume after it cancels).
TEST(Kdz100SGreenTonestack, KnobsShapeTheResponseAsTheNetworkDoes) {
    using Stack = Kdz100SGreenTonestack;
    // Each row is a frequency in Hz, then the dB at knob 0, 0.5 and 1. At 100 Hz, bass at 0 lies
    // -15.94 + 8.30 = -7.64 dB from its middle. The middle column repeats for all three knobs,
    // since there they all stand at 0.5.
    amptest::expectStackKnobTables<Stack>(
        {{"bass",
          &Stack::setBass,
          {{100.0, -15.94, -8.30, -7.13},
           {500.0, -14.74, -16.43, -17.01},
           {2000.0, -8.60, -8.83, -8.84},
           {5000.0, -5.37, -5.39, -5.39}}},
         {"mid",
          &Stack::setMid,
          {{100.0, -8.54, -8.30, -8.01},
           {500.0, -24.87, -16.43, -13.59},
           {2000.0, -10.66, -8.83, -7.84},
           {5000.0, -6.56, -5.39, -4.79}}},
         {"treble",
          &Stack::setTreb,
          {{100.0, -7.06, -8.30, -9.16},
           {500.0, -14.53, -16.43, -16.30},
           {2000.0, -16.42, -8.83, -5.41},
           {5000.0, -15.80, -5.39, -1.33}}}},
        [](Stack& stack) { stack.setVolume(1.0f, true); }, kBlock, kRate);
}

} // namespace
