#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/Silvertone/Silvertone.h"
#include "amp/common/AmpBlockHelpers.h"
#include "tables/SilvertoneTables.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

void initialise(Silvertone& amp) {
    for (auto setter : {&Silvertone::setGain, &Silvertone::setBass, &Silvertone::setMid, &Silvertone::setTreb,
                        &Silvertone::setBias}) {
        (amp.*setter)(0.5f, true);
    }
    amp.setSag(1, true);
}

TEST(SilvertoneToneStack, TheGridMeetsTheAmpsRows) {
    struct Node {
        int bass, mid, treble;
        float values[5];
    };
    // The amp's high gain of 1 is held at 0.99999 in the grid (the stack is passive).
    const Node nodes[] = {
        {0, 0, 0, {0.0875651f, 0.891573f, 0.0400004f, 434.0f, 454.0f}},
        {2, 2, 2, {0.0859809f, 0.161982f, 0.215982f, 492.0f, 1320.0f}},
        {4, 4, 4, {0.546717f, 0.284714f, 1.0f, 92.0f, 1560.0f}},
        {4, 0, 0, {0.461586f, 0.0250002f, 0.00300003f, 108.0f, 1536.0f}},
        {0, 4, 0, {0.0856116f, 0.239613f, 0.0400004f, 404.0f, 568.0f}},
        {0, 0, 4, {0.0493398f, 0.169341f, 1.0f, 420.0f, 1300.0f}},
        {2, 2, 0, {0.10355f, 0.0335492f, 0.00300003f, 368.0f, 1192.0f}},
        {2, 2, 4, {0.0830931f, 0.143094f, 1.0f, 180.0f, 1300.0f}},
    };
    for (const Node& n : nodes) {
        const std::size_t start = static_cast<std::size_t>((25 * n.bass + 5 * n.mid + n.treble) * 5);
        for (std::size_t c = 0; c < 5; ++c) {
            EXPECT_NEAR(tables::kSilvertoneTonestackTable[start + c], n.values[c], 2e-5f * std::max(1.0f, n.values[c]))
                << n.bass << n.mid << n.treble << " column " << c;
        }
    }
}

// Bit for bit against its steps on copies of its stages, built and set as the amp builds and sets
// them: the mean of two different inputs at the input scale, the preamp, the 10 Hz DC blocker, the
// tone table per sample, the power amp, the applied sag and -3 dB per sample, the shelf and the
// three peaks, the middle band (its gains stepping per block) and +8.75 dB; the knobs glide from
// block 8 on.
TEST(Silvertone, TheBlockIsItsStepsBitForBit) {
    const float level = 3.0f;
    Silvertone amp(kBlock, kRate, level);
    SilvertonePreamp preamp(kBlock, kRate);
    SilvertonePowerSupply supply(kRate);
    ThreeDli tone(tables::kSilvertoneTonestackTable.data(), kBlock, kRate);
    SilvertonePowerAmp power(kBlock, kRate);
    BqHighShelf shelf(3.01f, 3030.0f, 4.0f, kRate);
    BqPeak lowPeak(0.01f, 102.0f, 0.39f, kRate), midPeak(0.01f, 1060.0f, 0.52f, kRate),
        highPeak(0.01f, 2270.0f, 0.71f, kRate);
    ThreeBandTone midBand({100.0f, 2000.0f, 0.5f, 0.5f, 0.5f, 0.01f, 0.999f, 0.5f, 0.5f, 0.5f, 0.5f}, kBlock, kRate);
    OnePoleLag dcBlocker(10.0f, kRate, 0.0f);
    tone.setControl1(0.5f);
    tone.setControl2(0.5f);
    tone.setControl3(0.5f);
    tone.snapGains();
    const auto set = [&](float gain, float bass, float mid, float treb, bool immediate) {
        amp.setGain(gain, immediate);
        amp.setBass(bass, immediate);
        amp.setMid(mid, immediate);
        amp.setTreb(treb, immediate);
        preamp.setGain(gain, immediate);
        ampblocks::setTone(tone, 1, bass, immediate);
        ampblocks::setTone(tone, 2, mid, immediate);
        midBand.setControl2(mid, immediate);
        if (immediate) {
            midBand.snapGains();
        }
        ampblocks::setTone(tone, 3, treb, immediate);
    };
    set(0.6f, 0.3f, 0.7f, 0.4f, true);
    amp.setBias(0.3f, true);
    power.setBias(0.3f);
    amp.setSag(2, true);
    supply.setSag(2);
    for (int b = 0; b < 60; ++b) {
        if (b == 8) {
            set(0.9f, 0.8f, 0.2f, 0.9f, false);
        }
        const std::vector<float> inL = stereoamp::noiseBlock(b), inR = stereoamp::noiseBlock(b + 400);
        std::vector<float> outL(kBlock), outR(kBlock), x(kBlock), p(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            x[k] = (0.5f * inL[k] + 0.5f * inR[k]) * (level / 4.2426f);
        }
        float* const w = x.data();
        preamp.process(w);
        dcBlocker.processHighPass(w, w + kBlock, w);
        for (float& v : x) {
            v = tone.processSmoothed(v);
        }
        power.process(w, p.data());
        for (int i = 0; i < kBlock; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            x[k] = supply.apply(p[k], supply.process(p[k])) * Silvertone::kEqGain;
        }
        shelf.process(w, w + kBlock, w);
        lowPeak.process(w, w + kBlock, w);
        midPeak.process(w, w + kBlock, w);
        highPeak.process(w, w + kBlock, w);
        midBand.processBlock(w, w + kBlock, w);
        for (float& v : x) {
            v *= Silvertone::kOutputGain;
        }
        ASSERT_EQ(outL, x) << "block " << b;
        ASSERT_EQ(outR, x) << "block " << b;
    }
}

TEST(Silvertone, WorkedValuesOfItsControls) {
    Silvertone amp(kBlock, kRate, 1.0f);
    // Both power tubes, each half of the push-pull pair. 0.17946 is 2b/A + 1 = 0.179455 rounded up; the
    // float sum lands at 0.17945498, 5.02e-6 below it, so these rows allow the last digit's unit.
    EXPECT_NEAR(amp.powerAmp().biasOffset(), 0.17946f, 1e-5f) << "built as at bias 0.5";
    EXPECT_NEAR(amp.powerAmp().biasOffsetB(), 0.17946f, 1e-5f) << "built as at bias 0.5";
    struct BiasCase {
        float knob, offset;
    };
    for (const BiasCase c : {BiasCase{0.0f, 0.0f}, BiasCase{0.5f, 0.17946f}, BiasCase{1.0f, 0.6f}}) {
        amp.setBias(c.knob, false);
        EXPECT_NEAR(amp.powerAmp().biasOffset(), c.offset, 1e-5f) << c.knob;
        EXPECT_NEAR(amp.powerAmp().biasOffsetB(), c.offset, 1e-5f) << c.knob;
    }
    struct SagCase {
        int index;
        int actsAs;
    };
    for (const SagCase c : {SagCase{-1, 0}, SagCase{7, 2}, SagCase{1, 1}}) {
        Silvertone a(kBlock, kRate, 1.0f), b(kBlock, kRate, 1.0f);
        a.setSag(c.index, false);
        b.setSag(c.actsAs, false);
        EXPECT_EQ(a.supply().threshold(), b.supply().threshold()) << c.index;
        EXPECT_EQ(a.supply().knee(), b.supply().knee()) << c.index;
    }
    // Knobs outside 0..1 act as the nearest end.
    struct EndCase {
        const char* name;
        void (Silvertone::*setter)(float, bool);
        float beyond, end;
    };
    for (const EndCase& c :
         {EndCase{"gain", &Silvertone::setGain, 1.2f, 1.0f}, EndCase{"bass", &Silvertone::setBass, -0.4f, 0.0f},
          EndCase{"mid", &Silvertone::setMid, 3.0f, 1.0f}, EndCase{"treble", &Silvertone::setTreb, -2.0f, 0.0f}}) {
        Silvertone beyond(kBlock, kRate, 1.0f), end(kBlock, kRate, 1.0f);
        initialise(beyond);
        initialise(end);
        (beyond.*c.setter)(c.beyond, true);
        (end.*c.setter)(c.end, true);
        EXPECT_EQ(stereoamp::runNoise(beyond, 20), stereoamp::runNoise(end, 20)) << c.name;
    }
}

// The mid band's three gains rise from 0 one step per block, 1 - exp(-2 pi 10 N / fs) of the way
// (0.087 at N = 64): the first block already plays, at about a tenth of the settled level.
TEST(Silvertone, FadesInAsTheMidBandRisesFromZero) {
    Silvertone amp(kBlock, kRate, 1.0f);
    std::vector<float> out = stereoamp::runNoise(amp, 60);
    const float early = peakOf(std::vector<float>(out.begin(), out.begin() + kBlock));
    const float late = peakOf(out, out.size() - 10 * kBlock);
    EXPECT_GT(late, 0.05f);
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.2f * late);
}

TEST(Silvertone, TheControlsMoveTheSound) {
    stereoamp::expectEachSetterMovesTheSound<Silvertone>(initialise,
                                                         {{"gain", &Silvertone::setGain, 0.0f},
                                                          {"bass", &Silvertone::setBass, 1.0f},
                                                          {"mid", &Silvertone::setMid, 0.0f},
                                                          {"treble", &Silvertone::setTreb, 1.0f},
                                                          {"bias", &Silvertone::setBias, 1.0f}},
                                                         1e-3);
}

TEST(Silvertone, FamilyProperties) {
    stereoamp::expectSilenceSettles<Silvertone>(initialise);
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Silvertone>(initialise,
                                                     [](Silvertone& a, float* block) { a.processBlock(block, block); });
    // The mid band's gains step once per block (from 0 when built), so the glide settles first; the
    // drivers' grid-bias shift steps once per block too, and a 13-sample block then differs from 13
    // single samples by that step alone.
    stereoamp::expectSettledOddBlockEqualsSampleBySample<Silvertone>(
        [](Silvertone& a) {
            initialise(a);
            a.setMid(0.9f, false);
        },
        800, 5e-3f);
    struct Glide {
        const char* name;
        void (Silvertone::*setter)(float, bool);
        float value;
    };
    for (const Glide& g : {Glide{"mid", &Silvertone::setMid, 0.0f}, Glide{"bass", &Silvertone::setBass, 1.0f},
                           Glide{"gain", &Silvertone::setGain, 1.0f}, Glide{"treble", &Silvertone::setTreb, 1.0f}}) {
        stereoamp::expectImmediateJumpsAndGlideArrives<Silvertone>(
            g.name, [&](Silvertone& a, bool immediate) { (a.*g.setter)(g.value, immediate); });
    }
    // Bias and sag take no glide: with the flag or without, the same sound from the first block.
    stereoamp::expectBiasAndSagIgnoreTheFlag<Silvertone>(initialise);
    stereoamp::expectHostileSettersBounded<Silvertone>(
        [](Silvertone& a, float v) {
            for (auto setter : {&Silvertone::setGain, &Silvertone::setBass, &Silvertone::setMid, &Silvertone::setTreb,
                                &Silvertone::setBias}) {
                (a.*setter)(v, v > 0.5f);
            }
            a.setSag(v > 0.5f ? 7 : -1, false);
        },
        40.0f);
}

// Bass, middle and treble are the three controls of the tone table; middle also sets the middle band
// of the mid splitter (100 Hz .. 2 kHz, 0.01 .. 0.999): the table is the response of both, met at a
// level where the amp is linear enough.
TEST(Silvertone, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Silvertone>(
        {{"bass",
          &Silvertone::setBass,
          {{100.0, -19.40, -20.59, -14.23},
           {500.0, -11.03, -16.08, -22.95},
           {2000.0, -12.54, -13.84, -36.38},
           {5000.0, -13.48, -13.58, -37.10}}},
         {"mid",
          &Silvertone::setMid,
          {{100.0, -26.08, -26.57, -27.33},
           {500.0, -48.04, -22.03, -26.79},
           {2000.0, -30.52, -19.81, -30.44},
           {5000.0, -27.60, -19.58, -33.74}}},
         {"treble",
          &Silvertone::setTreb,
          {{100.0, -20.00, -20.59, -17.34},
           {500.0, -24.16, -16.08, -8.62},
           {2000.0, -33.97, -13.84, -2.15},
           {5000.0, -40.45, -13.58, -0.97}}}},
        [](Silvertone& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 0.01);
}

// The level the amp is built with scales its input and nothing else.
TEST(Silvertone, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Silvertone>([](Silvertone& a) { stereoamp::turnUp(a); });
}

} // namespace
