#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/SVTBlueLine/SVTBlueLine.h"
#include "amp/SVTBlueLine/SVTBlueLineKV.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

TEST(SVTPreampTubeCurve, BothStagesRestAtZeroAndInvert) {
    for (const tables::SVTTubeCurve* curve : {&tables::kSVTPreampTube1Curve, &tables::kSVTPreampTube2Curve}) {
        SVTPreampTubeCurve stage(*curve, 3);
        float x[3] = {0.0f, -0.1f, 0.1f};
        stage.process(x);
        EXPECT_NEAR(x[0], 0.0f, 1e-6f);
        EXPECT_GT(x[1], 0.0f);
        EXPECT_LT(x[2], 0.0f);
    }
}

TEST(SVTBlueLine, SettingsSelectTheirFrequenciesAndSwitches) {
    const auto run = [](const std::function<void(SVTBlueLine&)>& settings) {
        return stereoamp::afterSettings<SVTBlueLine>(settings);
    };
    const std::vector<float> fresh = run([](SVTBlueLine&) {});
    // A new amp runs with ultra-lo "off" and ultra-hi off, and its knobs at 0.5: those settings
    // given again change nothing.
    const SVTBlueLine built(kBlock, kRate, 1.0f);
    EXPECT_FALSE(built.preamp().ultraLoPlusOn());
    EXPECT_FALSE(built.preamp().ultraLoMinusOn());
    EXPECT_FALSE(built.preamp().ultraHiOn());
    EXPECT_EQ(run([](SVTBlueLine& a) {
                  a.setVolume(0.5f, true);
                  a.setBass(0.5f, true);
                  a.setMid(0.5f, true);
                  a.setTreb(0.5f, true);
                  a.setUltraHi(false, true);
              }),
              fresh);
    // The later mid setting "1" wins over the constructor's 800 Hz; strings other than "1", "2" and "3"
    // select 220 Hz, and only one-character strings match.
    struct Mid {
        const char* setting;
        bool likeFresh;
    };
    for (const Mid& m :
         {Mid{"1", true}, Mid{"4", true}, Mid{"12", true}, Mid{"", true}, Mid{"2", false}, Mid{"3", false}}) {
        const std::vector<float> got = run([&](SVTBlueLine& a) { a.setMidFreqLowMidHi(m.setting, false); });
        EXPECT_EQ(got == fresh, m.likeFresh) << "mid \"" << m.setting << "\"";
    }
    struct UltraLo {
        const char* setting;
        bool plus, minus;
    };
    for (const UltraLo& u : {UltraLo{"ultra-lo", true, false}, UltraLo{"bass-cut", false, true},
                             UltraLo{"off", false, false}, UltraLo{"Off", false, false}, UltraLo{"", false, false}}) {
        SVTBlueLine amp(kBlock, kRate, 1.0f);
        amp.setUltraLo("ultra-lo", true);
        amp.setUltraLo(u.setting, true);
        EXPECT_EQ(amp.preamp().ultraLoPlusOn(), u.plus) << u.setting;
        EXPECT_EQ(amp.preamp().ultraLoMinusOn(), u.minus) << u.setting;
        const std::vector<float> got = run([&](SVTBlueLine& a) { a.setUltraLo(u.setting, true); });
        EXPECT_EQ(got == fresh, !u.plus && !u.minus) << u.setting;
    }
    struct Sag {
        int index, actsAs;
    };
    for (const Sag s : {Sag{5, 2}, Sag{-1, 0}}) {
        SVTBlueLine a(kBlock, kRate, 1.0f), b(kBlock, kRate, 1.0f);
        a.devSetSag(s.index);
        b.devSetSag(s.actsAs);
        EXPECT_EQ(a.supply().threshold(), b.supply().threshold()) << s.index;
        EXPECT_EQ(a.supply().knee(), b.supply().knee()) << s.index;
    }
}

// The mid-frequency switch's three positions are 220, 800 and 3000 Hz; any other text is the
// low position. Each position sounds exactly as the mid band tuned to its frequency, and a band
// 10 Hz away sounds different, so the frequency is held to the hertz. The middle is turned up so
// that the band's centre is heard.
template <typename Amp> void expectMidPositionsAtTheirFrequencies(const char* name) {
    SCOPED_TRACE(name);
    const auto run = [](const std::function<void(Amp&)>& settings) {
        return stereoamp::afterSettings<Amp>([&](Amp& a) {
            a.setMid(1.0f, true);
            settings(a);
        });
    };
    struct Position {
        const char* setting;
        float hz;
    };
    for (const Position& p : {Position{"1", 220.0f}, Position{"2", 800.0f}, Position{"3", 3000.0f},
                              Position{"mid", 220.0f}}) {
        const std::vector<float> got = run([&](Amp& a) { a.setMidFreqLowMidHi(p.setting, false); });
        EXPECT_EQ(got, run([&](Amp& a) { a.devSetMidfreq(p.hz); })) << "position \"" << p.setting << "\"";
        EXPECT_NE(got, run([&](Amp& a) { a.devSetMidfreq(p.hz + 10.0f); })) << "position \"" << p.setting << "\"";
    }
}

TEST(SVTBlueLine, MidPositionsSelectTwoHundredTwentyEightHundredAndThreeThousandHertz) {
    expectMidPositionsAtTheirFrequencies<SVTBlueLine>("SVTBlueLine");
    expectMidPositionsAtTheirFrequencies<SVTBlueLineKV>("SVTBlueLineKV");
}

// Bit for bit against its steps on copies of its stages, built and set as the amp builds and sets
// them (full master, sag 1, bias 0, the middle at 220 Hz): the mean of two different inputs at the
// input level, the preamp, the tone stack, the power amp, the sag and the inverted +1.33 dB; the
// volume glides, the bands move and the Ultra Hi switch turns on from block 8.
TEST(SVTBlueLine, TheBlockIsItsStepsBitForBit) {
    const float level = 3.0f;
    SVTBlueLine amp(kBlock, kRate, level);
    SVTPreamp preamp(kBlock, kRate);
    SVTBlueLineTonestack toneStack(kBlock, kRate);
    DrovinV2PowerAmp power(kBlock, kRate);
    SVTPowerSupply supply(kBlock, kRate);
    power.setMasterVolume(1.0f, true);
    supply.setSag(1);
    power.setBias(0.0f);
    toneStack.setMidFreq(800.0f);
    preamp.setGain(0.5f, true);
    toneStack.setBass(0.5f);
    toneStack.setMid(0.5f);
    toneStack.setTreble(0.5f);
    preamp.setUltraLo("0", true);
    toneStack.setMidFreq(220.0f);
    preamp.setUltraHi(false, true);

    amp.setVolume(0.7f, true);
    preamp.setGain(0.7f, true);
    for (int b = 0; b < 60; ++b) {
        if (b == 8) {
            amp.setVolume(0.3f, false);
            preamp.setGain(0.3f, false);
            amp.setBass(0.9f, false);
            toneStack.setBass(0.9f);
            amp.setMid(0.1f, false);
            toneStack.setMid(0.1f);
            amp.setTreb(0.8f, false);
            toneStack.setTreble(0.8f);
            amp.setUltraHi(true, false);
            preamp.setUltraHi(true, false);
        }
        const std::vector<float> inL = stereoamp::noiseBlock(b), inR = stereoamp::noiseBlock(b + 300);
        std::vector<float> outL(kBlock), outR(kBlock), x(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            x[static_cast<std::size_t>(i)] =
                0.5f * (inL[static_cast<std::size_t>(i)] + inR[static_cast<std::size_t>(i)]) * (level / 6.7741f);
        }
        preamp.process(x.data());
        toneStack.process(x.data());
        power.process(x.data());
        supply.process(x.data());
        for (float& y : x) {
            y = (-1.0f * 1.1648352f) * y;
        }
        ASSERT_EQ(outL, x) << "block " << b;
        ASSERT_EQ(outR, x) << "block " << b;
    }
}

TEST(SVTBlueLine, TheKVFormIsTheSameAmpWithTheOtherPolarity) {
    SVTBlueLine amp(kBlock, kRate, 1.0f);
    SVTBlueLineKV kv(kBlock, kRate, 1.0f);
    amp.setVolume(0.8f, true);
    kv.setVol(0.8f, true);
    amp.setUltraHi(true, true);
    kv.setUltraHi(true, true);
    const std::vector<float> a = stereoamp::runNoise(amp, 30), b = stereoamp::runNoise(kv, 30);
    EXPECT_GT(peakOf(a), 0.05f);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i], -b[i]) << i;
    }
}

TEST(SVTBlueLine, VolumeAtZeroIsSixtyDecibelsDownNotSilent) {
    const auto levelAt = [](float volume) {
        SVTBlueLine amp(kBlock, kRate, 1.0f);
        amp.setVolume(volume, true);
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
        float peak = 0.0f;
        for (int b = 0; b < 200; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = 0.05f * std::sin(6.2831853f * 400.0f * (b * kBlock + i) / kRate);
            }
            amp.process(in.data(), in.data(), outL.data(), outR.data());
            if (b > 150) {
                peak = std::max(peak, peakOf(outL));
            }
        }
        return peak;
    };
    const float quiet = levelAt(0.0f), low = levelAt(0.05f);
    EXPECT_GT(quiet, 0.0f);
    EXPECT_LT(quiet, low);
}

TEST(SVTBlueLine, FamilyProperties) {
    stereoamp::expectSilenceSettles<SVTBlueLine>([](SVTBlueLine& a) { a.setVolume(1.0f, true); });
    // The bands glide per block from their construction values: once settled, a 13-sample block gives
    // what 13 single samples give.
    stereoamp::expectSettledOddBlockEqualsSampleBySample<SVTBlueLineKV>([](SVTBlueLineKV& a) {
        a.setVol(0.7f, true);
        a.setUltraLo("bass-cut", true);
    });
    // The switches cross-fade unless immediate; the Volume glides unless immediate.
    stereoamp::expectImmediateJumpsAndGlideArrives<SVTBlueLine>(
        "ultra-hi", [](SVTBlueLine& a, bool immediate) { a.setUltraHi(true, immediate); });
    stereoamp::expectImmediateJumpsAndGlideArrives<SVTBlueLine>(
        "ultra-lo", [](SVTBlueLine& a, bool immediate) { a.setUltraLo("ultra-lo", immediate); });
    stereoamp::expectImmediateJumpsAndGlideArrives<SVTBlueLine>(
        "volume", [](SVTBlueLine& a, bool immediate) { a.setVolume(0.9f, immediate); });
    // A new mid position always glides there, flag or not.
    SVTBlueLine flagged(kBlock, kRate, 1.0f), plain(kBlock, kRate, 1.0f), unchanged(kBlock, kRate, 1.0f);
    for (SVTBlueLine* a : {&flagged, &plain, &unchanged}) {
        a->setMid(1.0f, true);
        stereoamp::runNoise(*a, 20);
    }
    flagged.setMidFreqLowMidHi("3", true);
    plain.setMidFreqLowMidHi("3", false);
    const std::vector<float> moved = stereoamp::runNoise(flagged, 30);
    EXPECT_EQ(moved, stereoamp::runNoise(plain, 30));
    EXPECT_NE(moved, stereoamp::runNoise(unchanged, 30));
    stereoamp::expectHostileSettersBounded<SVTBlueLine>(
        [](SVTBlueLine& a, float v) {
            a.setVolume(v, true);
            a.setBass(v, true);
            a.setMid(v, false);
            a.setTreb(v, true);
            a.devSetBias(v);
            a.devSetMidfreq(v);
            a.setUltraHi(v > 0.5f, v > 1.0f);
            a.setUltraLo(v > 0.5f ? "ultra-lo" : "bass-cut", false);
            a.devSetSag(v > 0.5f ? 5 : -1);
        },
        40.0f);
}

// Bass, middle and treble are the three bands of the parametric stack (70 Hz Q 0.5, the middle at its
// low setting's 220 Hz Q 0.7, 4 kHz Q 0.25; -15 .. +15 dB behind a -15 dB pad): the table is that
// network's response, met at a level where the amp is linear enough.
TEST(SVTBlueLine, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<SVTBlueLine>(
        {{"bass",
          &SVTBlueLine::setBass,
          {{100.0, -27.68, -15.00, -2.32},
           {500.0, -16.58, -15.00, -13.42},
           {2000.0, -15.11, -15.00, -14.89},
           {5000.0, -15.02, -15.00, -14.98}}},
         {"mid",
          &SVTBlueLine::setMid,
          {{100.0, -21.29, -15.00, -8.71},
           {500.0, -21.00, -15.00, -9.00},
           {2000.0, -15.55, -15.00, -14.45},
           {5000.0, -15.09, -15.00, -14.91}}},
         {"treble",
          &SVTBlueLine::setTreb,
          {{100.0, -15.22, -15.00, -14.78},
           {500.0, -18.57, -15.00, -11.43},
           {2000.0, -27.45, -15.00, -2.55},
           {5000.0, -29.67, -15.00, -0.33}}}},
        [](SVTBlueLine& amp) { amp.setVolume(0.5f, true); }, amptest::Stereo{}, kBlock, kRate, 1e-3);
}

// The level the amp is built with scales its input and nothing else.
TEST(SVTBlueLine, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<SVTBlueLine>([](SVTBlueLine& a) { stereoamp::turnUp(a); });
}

// The level the amp is built with scales its input and nothing else.
TEST(SVTBlueLineKV, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<SVTBlueLineKV>([](SVTBlueLineKV& a) { stereoamp::turnUp(a); });
}

// The two inputs apart: both polarities play their inputs' mean (one input alone plays as half of it
// on both).
TEST(SVTBlueLine, BothFormsPlayTheInputsMean) {
    stereoamp::expectOneInputPlaysAsHalfOnBoth<SVTBlueLine>([](SVTBlueLine& a) {
        a.setGain(0.7f, true);
        a.setVolume(0.7f, true);
    });
    stereoamp::expectOneInputPlaysAsHalfOnBoth<SVTBlueLineKV>([](SVTBlueLineKV& a) {
        a.setGain(0.7f, true);
        a.setVol(0.7f, true);
    });
}

} // namespace
