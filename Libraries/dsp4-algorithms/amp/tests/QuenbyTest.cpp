#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/Quenby/Quenby.h"
#include "amp/common/AmpBlockHelpers.h"
#include "tables/Jcm800Tables.h"
#include "tables/PowerAmpCouplingConstants.h"
#include "tables/QuenbyTables.h"
#include "tables/tests/ToneTableChecks.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

void initialise(Quenby& amp) {
    for (auto setter : {&Quenby::setGain, &Quenby::setGain2, &Quenby::setBass, &Quenby::setMid, &Quenby::setTreb,
                        &Quenby::setBias, &Quenby::setMasterVolume}) {
        (amp.*setter)(0.5f, true);
    }
    amp.setSag(1, true);
}

TEST(QuenbyToneStack, TheGridMeetsTheAmpsRecordsAndExtents) {
    struct Node {
        int bass, mid, treble;
        tonetable::Record values;
    };
    const Node nodes[] = {
        {0, 0, 0, {0.13505f, 0.00705f, 0.002f, 324.0f, 1776.0f}},
        {2, 2, 2, {0.22611f, 0.06611f, 0.31811f, 272.0f, 3320.0f}},
        {4, 4, 4, {0.51416f, 0.11816f, 0.78616f, 96.0f, 2800.0f}},
        {4, 0, 0, {0.53873f, 0.004f, 0.002f, 92.0f, 2004.0f}},
        {0, 4, 0, {0.1473f, 0.1433f, 0.1753f, 616.0f, 2128.0f}},
        {0, 0, 4, {0.13486f, 0.004f, 0.91886f, 320.0f, 3956.0f}},
        {2, 0, 2, {0.22177f, 0.004f, 0.24577f, 200.0f, 3440.0f}},
        {2, 4, 2, {0.23137f, 0.12737f, 0.37937f, 400.0f, 3252.0f}},
    };
    const float* table = tables::kQuenbyTonestackTable.data();
    for (const Node& n : nodes) {
        tonetable::expectRecord(table, n.bass, n.mid, n.treble, n.values, "Quenby");
    }
    tonetable::expectExtents(table,
                             {{0, 0.134f, 0.625f, 5e-4f},
                              {1, 0.002f, 0.148f, 5e-4f},
                              {2, 0.002f, 0.937f, 5e-4f},
                              {3, 72.0f, 1708.0f, 0.5f},
                              {4, 1544.0f, 4080.0f, 0.5f}},
                             "Quenby");
}

// The output voicing uses its input block as its second buffer: the input ends holding the 60 Hz
// high-pass and 2700 Hz shelf of what came in, and running in place gives the same output.
TEST(QuenbyVoicingEQ, LeavesTheShelfInItsInputAndRunsInPlace) {
    std::vector<float> in(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = std::sin(0.05f * static_cast<float>(i)) + 0.3f * std::sin(1.3f * static_cast<float>(i));
    }
    std::vector<float> shelved(in.size());
    BqHpf highPass(-0.01f, 60.0f, 0.74f, kRate);
    BqHighShelf shelf(3.2f, 2700.0f, 0.71f, kRate);
    highPass.process(in.data(), in.data() + kBlock, shelved.data());
    shelf.process(shelved.data(), shelved.data() + kBlock, shelved.data());

    QuenbyVoicingEQ apart(kBlock, kRate), inPlace(kBlock, kRate);
    std::vector<float> first = in, out(in.size()), second = in;
    apart.process(first.data(), first.data() + kBlock, out.data());
    inPlace.process(second.data(), second.data() + kBlock, second.data());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_FLOAT_EQ(first[i], shelved[i]) << i;
        EXPECT_FLOAT_EQ(second[i], out[i]) << i;
    }
}

TEST(Quenby, WorkedValuesOfItsControls) {
    Quenby amp(kBlock, kRate, 1.0f);
    EXPECT_EQ(peakOf(stereoamp::runNoise(amp, 20)), 0.0f) << "a new Quenby is silent until its master volume is set";
    amp.setMasterVolume(1.0f, true);
    EXPECT_GT(peakOf(stereoamp::runNoise(amp, 2)), 1e-3f);
    struct BiasCase {
        float knob, offset;
    };
    for (const BiasCase c : {BiasCase{0.0f, 0.26667f}, BiasCase{0.5f, 0.0f}, BiasCase{1.0f, -0.26667f}}) {
        amp.setBias(c.knob, false);
        EXPECT_NEAR(amp.powerAmp().biasOffset(), c.offset, 1e-5f) << c.knob;
        EXPECT_EQ(amp.powerAmp().biasOffsetB(), amp.powerAmp().biasOffset()) << "both halves, bias " << c.knob;
    }
    struct SagCase {
        int index, actsAs;
    };
    for (const SagCase c : {SagCase{-1, 0}, SagCase{7, 2}, SagCase{1, 1}}) {
        Quenby a(kBlock, kRate, 1.0f), b(kBlock, kRate, 1.0f);
        a.setSag(c.index, false);
        b.setSag(c.actsAs, false);
        EXPECT_EQ(a.supply().threshold(), b.supply().threshold()) << c.index;
        EXPECT_EQ(a.supply().knee(), b.supply().knee()) << c.index;
    }
    // The bias has no smoothing: init true and false give the same sound.
    Quenby jump(kBlock, kRate, 1.0f), glide(kBlock, kRate, 1.0f);
    initialise(jump);
    initialise(glide);
    jump.setBias(0.9f, true);
    glide.setBias(0.9f, false);
    EXPECT_EQ(stereoamp::runNoise(jump, 10), stereoamp::runNoise(glide, 10));
}

// Bit for bit against its steps on copies of its stages: the preamp and supply copied from a new amp's
// read-backs, the power amp, tone table, DC blocker and voicing built as the amp builds them, each
// set as the amp sets it. The mean of two different inputs at the input scale, the preamp, the 10 Hz
// DC blocker, the tone per sample, the power amp, the sag applied per sample, the voicing and
// +5.09 dB; the knobs glide from block 8 on.
TEST(Quenby, TheBlockIsItsStepsBitForBit) {
    const float level = 3.0f;
    Quenby amp(kBlock, kRate, level);
    QuenbyPreamp preamp = amp.preamp();
    // Jcm800's power tubes, coupled at 50 Hz into the grids and at 50 Hz out of the pair, as the amp
    // builds them.
    const PushPullPowerAmp4x::Voicing voicingOfPower{tables::quenby::kStage1CouplingHz,
                                                     tables::quenby::kStage2CouplingHz,
                                                     9.172235f,
                                                     tables::kJcm800PowerCurveA,
                                                     tables::kJcm800PowerCurveB,
                                                     tables::kJcm800CurveBreakpoints,
                                                     0.841395f,
                                                     50.0f};
    PushPullPowerAmp4x power(kBlock, kRate, voicingOfPower);
    QuenbyPowerSupply supply = amp.supply();
    OnePoleLag dcBlocker(10.0f, kRate, 0.0f);
    ThreeDli tone(tables::kQuenbyTonestackTable.data(), kBlock, kRate);
    QuenbyVoicingEQ voicing(kBlock, kRate);
    tone.setControl1(0.5f);
    tone.setControl2(0.5f);
    tone.setControl3(0.5f);
    tone.snapGains();
    const auto set = [&](float gain, float gain2, float bass, float mid, float treb, float master, bool immediate) {
        amp.setGain(gain, immediate);
        amp.setGain2(gain2, immediate);
        amp.setBass(bass, immediate);
        amp.setMid(mid, immediate);
        amp.setTreb(treb, immediate);
        amp.setMasterVolume(master, immediate);
        preamp.setGain(gain, immediate);
        preamp.setGain2(gain2, immediate);
        ampblocks::setTone(tone, 1, bass, immediate);
        ampblocks::setTone(tone, 2, mid, immediate);
        ampblocks::setTone(tone, 3, treb, immediate);
        power.setMasterVolume(master, immediate);
    };
    set(0.6f, 0.4f, 0.3f, 0.7f, 0.5f, 0.6f, true);
    amp.setSag(2, true);
    supply.selectSetting(2);
    amp.setBias(0.4f, true);
    power.setBias(0.4f);
    for (int b = 0; b < 60; ++b) {
        if (b == 8) {
            set(0.9f, 0.8f, 0.8f, 0.2f, 0.9f, 0.3f, false);
        }
        const std::vector<float> inL = stereoamp::noiseBlock(b), inR = stereoamp::noiseBlock(b + 200);
        std::vector<float> outL(kBlock), outR(kBlock), w(kBlock), p(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            w[k] = (inL[k] * 0.5f + inR[k] * 0.5f) * (level / 4.2426f);
        }
        preamp.process(w.data(), w.data() + kBlock, w.data());
        dcBlocker.processHighPass(w.data(), w.data() + kBlock, w.data());
        for (float& v : w) {
            v = tone.processSmoothed(v);
        }
        power.process(w.data(), p.data());
        for (int i = 0; i < kBlock; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            w[k] = supply.apply(p[k], supply.process(p[k]));
        }
        voicing.process(w.data(), w.data() + kBlock, w.data());
        for (float& v : w) {
            v *= Quenby::kOutputGain;
        }
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

TEST(Quenby, ASignalOnOneInputOnlyIsHalved) {
    Quenby oneSide(kBlock, kRate, 1.0f), bothHalf(kBlock, kRate, 1.0f);
    initialise(oneSide);
    initialise(bothHalf);
    std::vector<float> outL(kBlock), outR(kBlock), halfL(kBlock), halfR(kBlock);
    const std::vector<float> zeros(kBlock, 0.0f);
    for (int b = 0; b < 20; ++b) {
        const std::vector<float> in = stereoamp::noiseBlock(b);
        std::vector<float> half(in);
        for (float& x : half) {
            x *= 0.5f;
        }
        oneSide.process(in.data(), zeros.data(), outL.data(), outR.data());
        bothHalf.process(half.data(), half.data(), halfL.data(), halfR.data());
        ASSERT_EQ(outL, halfL) << b;
        ASSERT_EQ(outL, outR) << b;
    }
}

// The amp divides the level it is built with by 4.2426: the units' level 1 scales the mono input by
// 1 / 4.2426.
TEST(Quenby, TheInputLevelIsDividedBy4point2426) {
    stereoamp::expectInputScaledByTheBuiltLevel<Quenby>(initialise, 4.2426f, 1.0f);
}

TEST(Quenby, TheControlsMoveTheSound) {
    stereoamp::expectEachSetterMovesTheSound<Quenby>(initialise,
                                                     {{"gain", &Quenby::setGain, 1.0f},
                                                      {"gain2", &Quenby::setGain2, 0.0f},
                                                      {"bass", &Quenby::setBass, 1.0f},
                                                      {"mid", &Quenby::setMid, 0.0f},
                                                      {"treble", &Quenby::setTreb, 1.0f},
                                                      {"master", &Quenby::setMasterVolume, 1.0f},
                                                      {"bias", &Quenby::setBias, 1.0f}},
                                                     1e-3, 40, 0.05f);
}

TEST(Quenby, FamilyProperties) {
    stereoamp::expectSilenceSettles<Quenby>(initialise);
    // The power tubes' grid-bias shift steps once per block.
    stereoamp::expectOddBlockEqualsSampleBySample<Quenby>(
        [](Quenby& a) {
            initialise(a);
            a.setTreb(0.9f, false);
        },
        5e-3f);
    struct Glide {
        const char* name;
        void (Quenby::*setter)(float, bool);
        float value;
    };
    for (const Glide& g : {Glide{"master", &Quenby::setMasterVolume, 1.0f}, Glide{"gain", &Quenby::setGain, 1.0f},
                           Glide{"gain2", &Quenby::setGain2, 1.0f}, Glide{"bass", &Quenby::setBass, 1.0f},
                           Glide{"mid", &Quenby::setMid, 0.0f}, Glide{"treble", &Quenby::setTreb, 1.0f}}) {
        stereoamp::expectImmediateJumpsAndGlideArrives<Quenby>(
            g.name, initialise, [&](Quenby& a, bool immediate) { (a.*g.setter)(g.value, immediate); });
    }
    // Bias and sag take no glide: with the flag or without, the same sound from the first block.
    stereoamp::expectBiasAndSagIgnoreTheFlag<Quenby>(initialise);
    stereoamp::expectHostileSettersBounded<Quenby>(
        [](Quenby& a, float v) {
            for (auto setter : {&Quenby::setGain, &Quenby::setGain2, &Quenby::setBass, &Quenby::setMid,
                                &Quenby::setTreb, &Quenby::setBias, &Quenby::setMasterVolume}) {
                (a.*setter)(v, v > 0.5f);
            }
            a.setSag(v > 0.5f ? 7 : -1, false);
        },
        40.0f);
}

// Bass, middle and treble are the three controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own points, met
// at a level where the amp is linear enough.
TEST(Quenby, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Quenby>(
        {{"bass",
          &Quenby::setBass,
          {{100.0, -17.38, -13.48, -8.63},
           {500.0, -20.26, -19.26, -20.99},
           {2000.0, -25.64, -17.37, -31.33},
           {5000.0, -21.24, -13.15, -26.45}}},
         {"mid",
          &Quenby::setMid,
          {{100.0, -14.15, -13.48, -12.92},
           {500.0, -24.57, -19.26, -15.42},
           {2000.0, -22.00, -17.37, -14.22},
           {5000.0, -16.25, -13.15, -11.05}}},
         {"treble",
          &Quenby::setTreb,
          {{100.0, -12.03, -13.48, -12.01},
           {500.0, -19.58, -19.26, -22.31},
           {2000.0, -31.51, -17.37, -11.14},
           {5000.0, -36.85, -13.15, -6.08}}}},
        [](Quenby& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 1e-5);
}

} // namespace
