#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/OchrelKV/OchrelKV.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

void initialise(OchrelKV& amp) {
    for (auto setter :
         {&OchrelKV::setGain, &OchrelKV::setBass, &OchrelKV::setMid, &OchrelKV::setTreb, &OchrelKV::setBias}) {
        (amp.*setter)(0.5f, true);
    }
    amp.setMidfreq(700.0f, true);
    amp.setAuralEnhancer(0.5f, true);
}

TEST(OchrelKV, TheTriodesRestAtZero) {
    for (SymmetricTubeStage stage : {ochrel::triode1(kBlock, kRate), ochrel::triode2(kBlock, kRate)}) {
        std::vector<float> x(3 * kBlock, 0.0f);
        stage.process(x.data(), x.data() + x.size(), x.data());
        EXPECT_LT(peakOf(x), 1e-4f);
    }
}

TEST(OchrelKV, TheControlsMoveTheSoundAndTheOutputKeepsItsPolarity) {
    stereoamp::expectEachChangeMovesTheSound<OchrelKV>(
        initialise,
        {{"gain", [](OchrelKV& a) { a.setGain(1.0f, true); }},
         {"aural enhancer", [](OchrelKV& a) { a.setAuralEnhancer(1.0f, true); }},
         {"bass", [](OchrelKV& a) { a.setBass(1.0f, true); }},
         {"treble", [](OchrelKV& a) { a.setTreb(0.0f, true); }},
         {"bias", [](OchrelKV& a) { a.setBias(1.0f, true); }},
         {"transparency", [](OchrelKV& a) { a.setTransparency(true, true); }},
         {"turbo", [](OchrelKV& a) { a.setTurbo(true, true); }}},
        1e-4, 40, 1e-3f);
    // Gain 0 is about 19 dB below gain 1 in the clean range.
    OchrelKV quiet(kBlock, kRate, 1.0f), loud(kBlock, kRate, 1.0f);
    for (OchrelKV* a : {&quiet, &loud}) {
        initialise(*a);
    }
    quiet.setGain(0.0f, true);
    loud.setGain(1.0f, true);
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    float q = 0.0f, l = 0.0f;
    for (int b = 0; b < 100; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.01f * std::sin(6.2831853f * 500.0f * (b * kBlock + i) / kRate);
        }
        quiet.process(in.data(), in.data(), outL.data(), outR.data());
        q = b > 80 ? std::max(q, peakOf(outL)) : q;
        loud.process(in.data(), in.data(), outL.data(), outR.data());
        l = b > 80 ? std::max(l, peakOf(outL)) : l;
    }
    EXPECT_LT(q, l);
}

TEST(OchrelKV, FamilyProperties) {
    stereoamp::expectSilenceSettles<OchrelKV>(initialise);
    // The bands glide per block from their construction values: once settled, a 13-sample block gives
    // what 13 single samples give.
    stereoamp::expectSettledOddBlockEqualsSampleBySample<OchrelKV>(initialise);
    stereoamp::expectImmediateJumpsAndGlideArrives<OchrelKV>(
        "turbo", initialise, [](OchrelKV& a, bool immediate) { a.setTurbo(true, immediate); });
    stereoamp::expectImmediateJumpsAndGlideArrives<OchrelKV>(
        "gain", initialise, [](OchrelKV& a, bool immediate) { a.setGain(1.0f, immediate); });
    stereoamp::expectHostileSettersBounded<OchrelKV>(
        [](OchrelKV& a, float v) {
            for (auto setter : {&OchrelKV::setGain, &OchrelKV::setBass, &OchrelKV::setMid, &OchrelKV::setTreb,
                                &OchrelKV::setBias, &OchrelKV::setMidfreq}) {
                (a.*setter)(v, v > 0.5f);
            }
            a.setAuralEnhancer(v, false);
            a.setTransparency(v > 0.5f, false);
            a.setTurbo(v < 0.5f, true);
        },
        40.0f);
}

// Bass, middle and treble are the three bands of the parametric stack (82 Hz Q 1, the middle at 700 Hz
// Q 1, 4.5 kHz Q 0.5; -15 .. +15 dB behind a -15 dB pad): the table is that network's response, met at
// a level where the amp is linear enough.
TEST(OchrelKV, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<OchrelKV>(
        {{"bass",
          &OchrelKV::setBass,
          {{100.0, -27.34, -15.00, -2.66},
           {500.0, -15.62, -15.00, -14.38},
           {2000.0, -15.04, -15.00, -14.96},
           {5000.0, -15.01, -15.00, -14.99}}},
         {"mid",
          &OchrelKV::setMid,
          {{100.0, -15.47, -15.00, -14.53},
           {500.0, -24.73, -15.00, -5.27},
           {2000.0, -17.62, -15.00, -12.38},
           {5000.0, -15.42, -15.00, -14.58}}},
         {"treble",
          &OchrelKV::setTreb,
          {{100.0, -15.04, -15.00, -14.96},
           {500.0, -15.99, -15.00, -14.01},
           {2000.0, -22.87, -15.00, -7.13},
           {5000.0, -29.70, -15.00, -0.30}}}},
        [](OchrelKV& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 1e-3);
}

// The level the amp is built with scales its input and nothing else.
TEST(OchrelKV, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<OchrelKV>([](OchrelKV& a) { stereoamp::turnUp(a); });
}

// The power amp stays at full master: the amp plays as the KV bass chain of its preamp and tone
// stack whose power amp is set to a master of 1 at once, bit for bit, and the interface's master
// volume, which the amp does not implement, leaves it there.
TEST(OchrelKV, ThePowerAmpStaysAtFullMaster) {
    using Chain = KVBassChain<OchrelKVPreamp, OchrelKVTonestack>;
    OchrelKV amp(kBlock, kRate, 1.0f), turned(kBlock, kRate, 1.0f);
    Chain chain(kBlock, kRate, 1.0f, OchrelKV::kOutputGain);
    initialise(amp);
    initialise(turned);
    chain.preamp().setGain(0.5f, true);
    chain.preamp().setAuralEnhancer(0.5f, true);
    chain.tonestack().setBass(0.5f);
    chain.tonestack().setMid(0.5f);
    chain.tonestack().setTreble(0.5f);
    chain.tonestack().setMidFreq(700.0f);
    chain.powerAmp().setBias(0.5f);
    chain.powerAmp().setMasterVolume(1.0f, true);
    static_cast<IStandardAmpAlgorithmInterface&>(turned).setMasterVolume(0.2f, true);
    std::vector<float> outL(kBlock), outR(kBlock), chainL(kBlock), chainR(kBlock), turnedL(kBlock), turnedR(kBlock);
    float loudest = 0.0f;
    for (int b = 0; b < 40; ++b) {
        const std::vector<float> in = stereoamp::noiseBlock(b);
        amp.process(in.data(), in.data(), outL.data(), outR.data());
        chain.process(in.data(), in.data(), chainL.data(), chainR.data());
        turned.process(in.data(), in.data(), turnedL.data(), turnedR.data());
        ASSERT_EQ(outL, chainL) << "block " << b;
        ASSERT_EQ(outL, turnedL) << "block " << b;
        for (const float y : outL) {
            loudest = std::max(loudest, std::fabs(y));
        }
    }
    EXPECT_GT(loudest, 1e-3f) << "the amp is heard";
}

// The two inputs apart: the amp plays their mean (one input alone plays as half of it on both).
TEST(OchrelKV, ThePreampPlaysTheInputsMean) {
    stereoamp::expectOneInputPlaysAsHalfOnBoth<OchrelKV>(initialise);
}

} // namespace
