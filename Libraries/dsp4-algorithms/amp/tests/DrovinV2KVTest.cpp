#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/DrovinV2KV/DrovinV2KV.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

void initialise(DrovinV2KV& amp) {
    for (auto setter : {&DrovinV2KV::setGain, &DrovinV2KV::setBass, &DrovinV2KV::setMid, &DrovinV2KV::setTreb,
                        &DrovinV2KV::setBias, &DrovinV2KV::setBlend}) {
        (amp.*setter)(0.5f, true);
    }
    amp.setMidfreq(700.0f, true);
}

TEST(DrovinV2KV, WorkedValuesOfGainAndBlend) {
    struct Case {
        float knob, gain, blend;
    };
    for (const Case& c : {Case{0.0f, 0.0316228f, 0.001f}, Case{0.5f, 0.0316228f + 0.9683772f * 0.3f, 0.5005f},
                          Case{1.0f, 1.0f, 1.0f}}) {
        DrovinV2KV amp(kBlock, kRate, 1.0f);
        amp.setGain(c.knob, true);
        amp.setBlend(c.knob, false);
        EXPECT_NEAR(amp.preamp().gainTarget(), c.gain, 1e-5f) << c.knob;
        EXPECT_NEAR(amp.preamp().blendTarget(), c.blend, 1e-6f) << c.knob;
    }
}

// The amp divides the level it is built with by 6.7741: the unit's level 1 scales the mono input by
// 1 / 6.7741.
TEST(DrovinV2KV, TheInputLevelIsDividedBy6point7741) {
    stereoamp::expectInputScaledByTheBuiltLevel<DrovinV2KV>(initialise, 6.7741f, 1.0f);
}

// The block against its stages: the mean of the inputs times 1 / 6.7741, the preamp, the tone stack,
// the power amp, x 4.818182, the same samples on both outputs.
TEST(DrovinV2KV, TheBlockIsItsStagesAtTheirFigures) {
    DrovinV2KV amp(kBlock, kRate, 1.0f);
    DrovinV2KVPreamp preamp(kBlock, kRate);
    DrovinV2KVTonestack tonestack(kBlock, kRate);
    DrovinV2KVPowerAmp powerAmp(kBlock, kRate);
    amp.setGain(0.8f, true);
    preamp.setGain(0.8f, true);
    amp.setBlend(0.6f, true);
    preamp.setBlend(0.6f, true);
    std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
    for (int b = 0; b < 30; ++b) {
        const std::vector<float> left = stereoamp::noiseBlock(b), right = stereoamp::noiseBlock(b + 100);
        amp.process(left.data(), right.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            w[i] = 0.5f * (left[i] + right[i]) * (1.0f / 6.7741f);
        }
        preamp.process(w.data());
        tonestack.process(w.data());
        powerAmp.process(w.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], w[i] * 4.818182f) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], outL[i]) << "block " << b << " sample " << i;
        }
    }
    EXPECT_GT(std::fabs(outL[0]) + std::fabs(outL[kBlock / 2]), 0.0f);
}

TEST(DrovinV2KV, UntilSetOnlyTheCleanPathPassesFourSamplesLate) {
    // Gain and blend at 0 (never set): the preamp passes the clean input four samples late; an impulse
    // at sample 0 reaches the output no earlier than sample 4.
    DrovinV2KVPreamp preamp(kBlock, kRate);
    std::vector<float> x(kBlock, 0.0f);
    x[0] = 1.0f;
    preamp.process(x.data());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(x[static_cast<std::size_t>(i)], 0.0f) << i;
    }
    EXPECT_GT(std::fabs(x[4]), 0.1f);
}

TEST(DrovinV2KV, TheOutputKeepsTheInputsPolarityAndTheControlsMoveIt) {
    stereoamp::expectEachChangeMovesTheSound<DrovinV2KV>(
        initialise,
        {{"gain", [](DrovinV2KV& a) { a.setGain(1.0f, true); }},
         {"blend", [](DrovinV2KV& a) { a.setBlend(0.0f, true); }},
         {"bass", [](DrovinV2KV& a) { a.setBass(1.0f, true); }},
         {"mid freq", [](DrovinV2KV& a) { a.setMidfreq(2000.0f, true); }},
         {"bias", [](DrovinV2KV& a) { a.setBias(1.0f, true); }},
         {"punch", [](DrovinV2KV& a) { a.setPunch(true, true); }},
         {"scoop", [](DrovinV2KV& a) { a.setScoop(true, true); }}},
        1e-3, 40, 0.05f);
}

TEST(DrovinV2KV, FamilyProperties) {
    stereoamp::expectSilenceSettles<DrovinV2KV>(initialise);
    stereoamp::expectOneInputPlaysAsHalfOnBoth<DrovinV2KV>(initialise,
                                                     [](DrovinV2KV& a, float* block) { a.processInPlace(block); });
    // The bands glide per block from their construction values: once settled, a 13-sample block gives
    // what 13 single samples give.
    stereoamp::expectSettledOddBlockEqualsSampleBySample<DrovinV2KV>(initialise);
    stereoamp::expectImmediateJumpsAndGlideArrives<DrovinV2KV>(
        "punch", [](DrovinV2KV& a, bool immediate) { a.setPunch(true, immediate); });
    stereoamp::expectImmediateJumpsAndGlideArrives<DrovinV2KV>(
        "blend", [](DrovinV2KV& a, bool immediate) { a.setBlend(1.0f, immediate); });
    stereoamp::expectHostileSettersBounded<DrovinV2KV>(
        [](DrovinV2KV& a, float v) {
            for (auto setter : {&DrovinV2KV::setGain, &DrovinV2KV::setBass, &DrovinV2KV::setMid, &DrovinV2KV::setTreb,
                                &DrovinV2KV::setBias, &DrovinV2KV::setBlend, &DrovinV2KV::setMidfreq}) {
                (a.*setter)(v, v > 0.5f);
            }
            a.setPunch(v > 0.5f, false);
            a.setScoop(v < 0.5f, true);
        },
        40.0f);
}

// Bass, middle and treble are the three bands of the parametric stack (82 Hz Q 0.6, the middle at
// 700 Hz Q 0.7, 4 kHz Q 0.5; -15 .. +15 dB behind a -15 dB pad): the table is that network's
// response, met at a level where the amp is linear enough.
TEST(DrovinV2KV, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<DrovinV2KV>(
        {{"bass",
          &DrovinV2KV::setBass,
          {{100.0, -28.83, -15.00, -1.17},
           {500.0, -16.53, -15.00, -13.47},
           {2000.0, -15.11, -15.00, -14.89},
           {5000.0, -15.02, -15.00, -14.98}}},
         {"mid",
          &DrovinV2KV::setMid,
          {{100.0, -15.91, -15.00, -14.09},
           {500.0, -26.56, -15.00, -3.44},
           {2000.0, -19.23, -15.00, -10.77},
           {5000.0, -15.81, -15.00, -14.19}}},
         {"treble",
          &DrovinV2KV::setTreb,
          {{100.0, -15.06, -15.00, -14.94},
           {500.0, -16.23, -15.00, -13.77},
           {2000.0, -24.02, -15.00, -5.98},
           {5000.0, -28.81, -15.00, -1.19}}}},
        [](DrovinV2KV& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 1e-3);
}

} // namespace
