#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/SuperDorrick/SuperDorrick.h"
#include "amp/SuperDorrick/SuperDorrickVintage.h"
#include "amp/SuperDorrickKV/SuperDorrickKVVintageACD.h"
#include "tables/SuperDorrickTables.h"
#include "tables/tests/ToneTableChecks.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

template <typename Amp> void initialise(Amp& amp) {
    for (auto setter : {&Amp::setGain, &Amp::setBass, &Amp::setMid, &Amp::setTreb, &Amp::setMasterVolume}) {
        (amp.*setter)(0.5f, true);
    }
}

void initialiseOverdrive(SuperDorrick& amp) {
    initialise(amp);
    amp.setBlend(0.5f, true);
    amp.setMidFreq(1000.0f, true);
}

TEST(SuperDorrickChain, PowerAmpRestsAtZeroAndSaturatesUnevenly) {
    SuperDorrickPowerAmp power(kBlock, kRate);
    struct Case {
        float input, lo, hi;
    };
    // Silence gives 0; a large positive input settles near +50.4, a large negative one near -45.8.
    for (const Case c : {Case{0.0f, -1e-5f, 1e-5f}, Case{10.0f, 46.0f, 54.0f}, Case{-10.0f, -50.0f, -42.0f}}) {
        std::vector<float> x(kBlock, c.input);
        for (int b = 0; b < 10; ++b) {
            std::fill(x.begin(), x.end(), c.input);
            power.process(x.data(), x.data() + kBlock, x.data());
        }
        EXPECT_GT(x.back(), c.lo) << c.input;
        EXPECT_LT(x.back(), c.hi) << c.input;
    }
    // The curves meet the amp's values at the bias point.
    const PiecewiseCubic curve1(tables::kSuperDorrickPowerCurve1Rows, tables::kSuperDorrickPowerCurve1Breakpoints, 1.0f,
                                -143.3f, 42.6f);
    const PiecewiseCubic curve2(tables::kSuperDorrickPowerCurve2Rows, tables::kSuperDorrickPowerCurve2Breakpoints, 1.0f,
                                -146.75f, 46.49f);
    EXPECT_NEAR(curve1.calc(-53.974f), 5.5709f, 1e-3f);
    EXPECT_NEAR(curve2.calc(-53.974f), -8.2962f, 1e-3f);
    for (int row : {7, -1}) {
        SuperDorrickPowerSupply a(kRate), b(kRate);
        a.selectSetting(row);
        b.selectSetting(row < 0 ? 0 : 2);
        EXPECT_EQ(a.threshold(), b.threshold()) << row;
    }
}

TEST(SuperDorrick, WorkedValuesOfItsControls) {
    struct Master {
        float knob, gain;
    };
    for (const Master m : {Master{1.0f, 22.387211f}, Master{0.0f, 0.0891251f}, Master{1.2f, 22.387211f}}) {
        SuperDorrick amp(kBlock, kRate, 1.0f);
        amp.setMasterVolume(m.knob, false);
        EXPECT_NEAR(amp.chain().masterTarget(), m.gain, 1e-4f * m.gain) << m.knob;
    }
    struct Blend {
        float knob, target;
    };
    for (const Blend b : {Blend{2.0f, 1.0f}, Blend{-1.0f, 0.0f}, Blend{0.3f, 0.3f}}) {
        SuperDorrick amp(kBlock, kRate, 1.0f);
        amp.setBlend(b.knob, false);
        EXPECT_EQ(amp.preamp().blendTarget(), b.target) << b.knob;
    }
    struct MidFreq {
        float hz, used;
    };
    for (const MidFreq f : {MidFreq{100.0f, 220.0f}, MidFreq{5000.0f, 3330.0f}, MidFreq{800.0f, 800.0f}}) {
        SuperDorrick amp(kBlock, kRate, 1.0f);
        amp.setMidFreq(f.hz, false);
        EXPECT_EQ(amp.tonestack().midFreqTarget(), f.used) << f.hz;
    }
}

TEST(SuperDorrick, OutputsAreTheNegatedChainAndTheVintageFormsDifferByTheirFinalGains) {
    SuperDorrick amp(kBlock, kRate, 1.0f);
    initialiseOverdrive(amp);
    EXPECT_GT(peakOf(stereoamp::runNoise(amp, 40)), 1e-3f);
    SuperDorrickVintage vintage(kBlock, kRate, 1.0f);
    SuperDorrickKVVintageACD kv(kBlock, kRate, 1.0f);
    initialise(vintage);
    initialise(kv);
    const std::vector<float> a = stereoamp::runNoise(vintage, 20), b = stereoamp::runNoise(kv, 20);
    EXPECT_GT(peakOf(a), 1e-3f);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_NEAR(b[i], a[i] * (SuperDorrickKVVintageACD::kFinalGain / SuperDorrickVintage::kFinalGain),
                    1e-5f * std::max(1.0f, std::fabs(b[i])))
            << i;
    }
    struct Gain {
        float knob, gain;
    };
    for (const Gain g : {Gain{0.0f, 0.01f}, Gain{1.0f, 1.0f}}) {
        SuperDorrickVintage v(kBlock, kRate, 1.0f);
        v.setGain(g.knob, true);
        EXPECT_NEAR(v.preamp().gainTarget(), g.gain, 1e-6f) << g.knob;
        v.setMasterVolume(g.knob, true);
        EXPECT_NEAR(v.chain().masterTarget(), g.knob == 0.0f ? 0.0316228f : 3.39625f, 1e-4f) << g.knob;
    }
}

TEST(SuperDorrickVintageTone, BothGridsMeetTheirRowsAndCrossoverSpans) {
    struct Row {
        int bass, mid, treble;
        tonetable::Record deep, notDeep;
    };
    const Row rows[] = {
        {0,
         0,
         0,
         {0.009904f, 0.0033516f, 0.0033516f, 280.0f, 2000.0f},
         {0.0090073f, 0.0019082f, 0.0019082f, 280.0f, 2000.0f}},
        {2,
         2,
         2,
         {0.554762f, 0.250076f, 0.397505f, 132.0f, 1672.0f},
         {0.410878f, 0.169509f, 0.417977f, 124.0f, 1624.0f}},
        {4, 4, 4, {0.669261f, 0.344918f, 0.819966f, 68.0f, 2100.0f}, {0.583729f, 0.246521f, 0.995476f, 60.0f, 1956.0f}},
        {4, 0, 0, {0.79313f, 0.003277f, 0.0016389f, 92.0f, 1056.0f}, {0.659358f, 0.0053252f, 9e-07f, 68.0f, 2176.0f}},
        {0, 4, 0, {0.43977f, 1.0f, 0.459428f, 2148.0f, 2164.0f}, {0.316619f, 0.330817f, 0.380511f, 840.0f, 1820.0f}},
        {0, 0, 4, {8e-07f, 8e-07f, 0.607384f, 612.0f, 2148.0f}, {0.0071f, 9e-07f, 0.899931f, 624.0f, 2056.0f}},
    };
    for (const Row& r : rows) {
        tonetable::expectRecord(tables::kSuperDorrickVintageDeepTable.data(), r.bass, r.mid, r.treble, r.deep, "deep");
        tonetable::expectRecord(tables::kSuperDorrickVintageNotDeepTable.data(), r.bass, r.mid, r.treble, r.notDeep,
                                "not deep");
    }
    tonetable::expectExtents(tables::kSuperDorrickVintageDeepTable.data(),
                             {{3, 68.0f, 2148.0f, 0.5f}, {4, 424.0f, 2472.0f, 0.5f}}, "deep");
    tonetable::expectExtents(tables::kSuperDorrickVintageNotDeepTable.data(),
                             {{3, 56.0f, 1676.0f, 0.5f}, {4, 1336.0f, 2620.0f, 0.5f}}, "not deep");
}

TEST(SuperDorrick, ControlsMoveTheSound) {
    stereoamp::expectEachChangeMovesTheSound<SuperDorrick>(
        initialiseOverdrive,
        {{"gain", [](SuperDorrick& a) { a.setGain(1.0f, true); }},
         {"blend", [](SuperDorrick& a) { a.setBlend(1.0f, true); }},
         {"bass", [](SuperDorrick& a) { a.setBass(1.0f, true); }},
         {"mid", [](SuperDorrick& a) { a.setMid(1.0f, true); }},
         {"treble", [](SuperDorrick& a) { a.setTreb(0.0f, true); }},
         {"bright", [](SuperDorrick& a) { a.setBrightSw(true, true); }},
         {"deep", [](SuperDorrick& a) { a.setDeep(true, true); }}},
        1e-4);
    // The middle's frequency moves a boosted middle.
    SuperDorrick low(kBlock, kRate, 1.0f), high(kBlock, kRate, 1.0f);
    for (SuperDorrick* a : {&low, &high}) {
        initialiseOverdrive(*a);
        a->setMid(1.0f, true);
    }
    high.setMidFreq(3000.0f, true);
    EXPECT_GT(maxDifference(stereoamp::runNoise(low, 40), stereoamp::runNoise(high, 40)), 1e-4);
    // The interface's middle-frequency setter is not this amp's: the middle stays where it was.
    SuperDorrick asWas(kBlock, kRate, 1.0f), throughInterface(kBlock, kRate, 1.0f);
    for (SuperDorrick* a : {&asWas, &throughInterface}) {
        initialiseOverdrive(*a);
        a->setMid(1.0f, true);
    }
    static_cast<IStandardAmpAlgorithmInterface&>(throughInterface).setMidfreq(3000.0f, true);
    EXPECT_EQ(stereoamp::runNoise(asWas, 40), stereoamp::runNoise(throughInterface, 40));
}

// The vintage channels have no blend and no middle frequency: the interface's setters for them
// leave the sound as it was.
template <typename Amp> void expectNoBlendNorMiddleFrequency(const char* name) {
    Amp asWas(kBlock, kRate, 1.0f), throughInterface(kBlock, kRate, 1.0f);
    for (Amp* a : {&asWas, &throughInterface}) {
        initialise(*a);
        a->setMid(1.0f, true);
    }
    IStandardAmpAlgorithmInterface& amp = throughInterface;
    amp.setBlend(1.0f, true);
    amp.setMidfreq(3000.0f, true);
    EXPECT_EQ(stereoamp::runNoise(asWas, 40), stereoamp::runNoise(throughInterface, 40)) << name;
}

TEST(SuperDorrickVintage, HasNoBlendNorMiddleFrequency) {
    expectNoBlendNorMiddleFrequency<SuperDorrickVintage>("SuperDorrickVintage");
    expectNoBlendNorMiddleFrequency<SuperDorrickKVVintageACD>("SuperDorrickKVVintageACD");
}

// The overdrive amp beside its own stages, built alike: the input scale, the preamp, the tone section
// and the output chain with the negated final gain, run on one mono block.
struct SuperDorrickWithStages : SuperDorrick {
    SuperDorrickWithStages(int blockSize, float sampleRate, float level)
        : SuperDorrick(blockSize, sampleRate, level), inputScale(level), preampStage(blockSize, sampleRate),
          toneStage(blockSize, sampleRate),
          outputStage(blockSize, sampleRate, -SuperDorrick::kFinalGain, SuperDorrickPowerSupply(sampleRate)),
          spare(static_cast<std::size_t>(blockSize)) {}
    // The amp's settings of initialiseOverdrive, the blend, middle frequency and master read back.
    void setStagesAsTheAmp() {
        preampStage.setGain(0.5f, true);
        preampStage.setBlend(preamp().blendTarget(), true);
        toneStage.setBass(0.5f);
        toneStage.setMid(0.5f);
        toneStage.setTreb(0.5f);
        toneStage.setMidFreq(tonestack().midFreqTarget());
        outputStage.setMasterGain(chain().masterTarget(), true);
    }
    void playStages(float* block) {
        for (int i = 0; i < kBlock; ++i) {
            block[i] *= inputScale;
        }
        preampStage.process(block);
        toneStage.process(block);
        outputStage.process(block, block, spare.data());
    }
    float inputScale;
    SuperDorrickPreamp preampStage;
    SuperDorrickTonestack toneStage;
    SuperDorrickOutputChain outputStage;
    std::vector<float> spare;
};

// A vintage amp beside its own stages, built alike: the input scale, the first preamp stage, the tone
// section, x-0.97162795 (-0.25 dB inverted), the second preamp stage and the output chain with the
// amp's final gain and supply.
template <typename Vintage, typename Supply> struct VintageWithStages : Vintage {
    VintageWithStages(int blockSize, float sampleRate, float level)
        : Vintage(blockSize, sampleRate, level), inputScale(level), preampStage(blockSize, sampleRate, "stages"),
          toneStage(blockSize, sampleRate), outputStage(blockSize, sampleRate, Vintage::kFinalGain, Supply(sampleRate)),
          spare(static_cast<std::size_t>(blockSize)) {}
    // The amp's settings of initialise, the master read back.
    void setStagesAsTheAmp() {
        preampStage.setGain(0.5f, true);
        toneStage.setBass(0.5f);
        toneStage.setMid(0.5f);
        toneStage.setTreb(0.5f);
        outputStage.setMasterGain(this->chain().masterTarget(), true);
    }
    void playStages(float* block) {
        for (int i = 0; i < kBlock; ++i) {
            block[i] *= inputScale;
        }
        preampStage.processFirstStage(block);
        toneStage.process(block);
        for (int i = 0; i < kBlock; ++i) {
            block[i] *= -0.97162795f;
        }
        preampStage.processSecondStage(block);
        outputStage.process(block, block, spare.data());
    }
    float inputScale;
    SuperDorrickVintagePreAmp preampStage;
    SuperDorrickVintageTonestack toneStage;
    SuperDorrickOutputChain outputStage;
    std::vector<float> spare;
};

template <typename Amp> void expectPlaysTheMeanThroughItsStages(const std::function<void(Amp&)>& settings) {
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Amp>(
        [&](Amp& a) {
            settings(a);
            a.setStagesAsTheAmp();
        },
        [](Amp& a, float* block) { a.playStages(block); });
}

// Each amp plays the mean of its inputs: the left input alone gives what half of it on both inputs
// gives, and what the amp's stages give from that half.
TEST(SuperDorrick, PlaysTheInputsMeanThroughItsStages) {
    expectPlaysTheMeanThroughItsStages<SuperDorrickWithStages>(initialiseOverdrive);
    using Vintage = VintageWithStages<SuperDorrickVintage, SuperDorrickPowerSupply>;
    using KV = VintageWithStages<SuperDorrickKVVintageACD, SuperDorrickKVPowerSupply>;
    expectPlaysTheMeanThroughItsStages<Vintage>(initialise<SuperDorrickVintage>);
    expectPlaysTheMeanThroughItsStages<KV>(initialise<SuperDorrickKVVintageACD>);
}

template <typename Amp> void expectFamilyProperties(const std::function<void(Amp&)>& settings) {
    stereoamp::expectSilenceSettles<Amp>(settings);
    stereoamp::expectOddBlockEqualsSampleBySample<Amp>(settings, 1e-4f);
    stereoamp::expectImmediateJumpsAndGlideArrives<Amp>(
        "master", settings, [](Amp& a, bool immediate) { a.setMasterVolume(0.8f, immediate); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Amp>("bright", settings,
                                                        [](Amp& a, bool immediate) { a.setBrightSw(true, immediate); });
    stereoamp::expectHostileSettersBounded<Amp>(
        [](Amp& a, float v) {
            for (auto setter : {&Amp::setGain, &Amp::setBass, &Amp::setMid, &Amp::setTreb, &Amp::setMasterVolume}) {
                (a.*setter)(v, v > 0.5f);
            }
            a.setBrightSw(v > 0.5f, false);
            a.setDeep(v<0.5f, v> 1.0f);
        },
        40.0f);
}

TEST(SuperDorrick, FamilyProperties) {
    expectFamilyProperties<SuperDorrick>(initialiseOverdrive);
    expectFamilyProperties<SuperDorrickVintage>(initialise<SuperDorrickVintage>);
    // The KV form is the same amp; its own fuzz covers its wiring (its mix: PlaysTheInputsMeanThroughItsStages).
    stereoamp::expectHostileSettersBounded<SuperDorrickKVVintageACD>(
        [](SuperDorrickKVVintageACD& a, float v) {
            a.setGain(v, true);
            a.setMasterVolume(v, true);
            a.setDeep(v > 0.5f, true);
        },
        40.0f);
}

// Bass (84.4 Hz, -14.1 .. +14.1 dB), middle (at 1 kHz, -15 .. +15 dB) and treble (a shelf above
// 1300 Hz, -15 .. +15 dB) of the overdrive channel's tone section, the deep switch off: the table is
// that section's response, met through the whole amp at a level where it is linear enough.
TEST(SuperDorrick, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<SuperDorrick>(
        {{"bass",
          &SuperDorrick::setBass,
          {{100.0, -14.29, -0.66, 12.98},
           {500.0, -6.03, -3.69, -1.36},
           {2000.0, -2.01, -1.83, -1.65},
           {5000.0, -0.43, -0.40, -0.38}}},
         {"mid",
          &SuperDorrick::setMid,
          {{100.0, -1.40, -0.66, 0.09},
           {500.0, -12.40, -3.69, 5.02},
           {2000.0, -10.51, -1.83, 6.84},
           {5000.0, -2.74, -0.40, 1.93}}},
         {"treble",
          &SuperDorrick::setTreb,
          {{100.0, -0.69, -0.66, -0.62},
           {500.0, -4.89, -3.69, -2.49},
           {2000.0, -13.12, -1.83, 9.46},
           {5000.0, -14.95, -0.40, 14.14}}}},
        [](SuperDorrick& amp) { initialiseOverdrive(amp); }, amptest::Stereo{}, kBlock, kRate, 1e-3);
}

// One of the vintage channel's stacks (the fixed low peak and its three-knob grid) with every knob at
// 0.5 but `control` (1 bass, 2 middle, 3 treble) at `knob`: its gain in dB at hz at the amp's rate.
double vintageStackDb(bool deep, int control, float knob, double hz) {
    SuperDorrickVintageTonestackStack stack(kBlock, kRate, deep);
    stack.tone().setControl1(control == 1 ? knob : 0.5f);
    stack.tone().setControl2(control == 2 ? knob : 0.5f);
    stack.tone().setControl3(control == 3 ? knob : 0.5f);
    stack.tone().snapGains();
    return amptest::stageGainDb([&](float* block) { stack.process(block); }, kBlock, kRate, hz);
}

// The vintage channel's bass, middle and treble set the grid of the stack the deep switch picks: the
// tables are each stack's response at the grid's own points, met through the vintage amp (its KV form
// differs only by its final gain) with the switch off and on, at a level where it is linear enough.
TEST(SuperDorrickVintage, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    using Amp = SuperDorrickVintage;
    const std::vector<amptest::ToneKnob<Amp>> notDeep = {{"bass",
                                                          &Amp::setBass,
                                                          {{100.0, -26.80, -9.32, -9.48},
                                                           {500.0, -29.20, -14.43, -22.06},
                                                           {2000.0, -21.32, -10.05, -31.76},
                                                           {5000.0, -18.15, -8.54, -36.69}}},
                                                         {"mid",
                                                          &Amp::setMid,
                                                          {{100.0, -24.05, -9.32, -8.22},
                                                           {500.0, -33.69, -14.43, -10.90},
                                                           {2000.0, -54.64, -10.05, -12.92},
                                                           {5000.0, -47.36, -8.54, -13.94}}},
                                                         {"treble",
                                                          &Amp::setTreb,
                                                          {{100.0, -15.58, -9.32, -17.37},
                                                           {500.0, -23.82, -14.43, -17.71},
                                                           {2000.0, -32.81, -10.05, -5.52},
                                                           {5000.0, -39.15, -8.54, -2.72}}}};
    const std::vector<amptest::ToneKnob<Amp>> deep = {{"deep bass",
                                                       &Amp::setBass,
                                                       {{100.0, -39.76, -5.08, -5.30},
                                                        {500.0, -29.05, -10.46, -19.14},
                                                        {2000.0, -19.64, -8.76, -30.91},
                                                        {5000.0, -17.01, -7.67, -28.58}}},
                                                      {"deep mid",
                                                       &Amp::setMid,
                                                       {{100.0, -41.98, -5.08, -4.28},
                                                        {500.0, -42.28, -10.46, -5.36},
                                                        {2000.0, -31.23, -8.76, -8.59},
                                                        {5000.0, -29.12, -7.67, -11.92}}},
                                                      {"deep treble",
                                                       &Amp::setTreb,
                                                       {{100.0, -11.91, -5.08, -29.62},
                                                        {500.0, -18.93, -10.46, -17.20},
                                                        {2000.0, -30.59, -8.76, -7.25},
                                                        {5000.0, -35.83, -7.67, -4.56}}}};
    for (const bool isDeep : {false, true}) {
        const auto& knobs = isDeep ? deep : notDeep;
        for (int control = 1; control <= 3; ++control) {
            const auto& knob = knobs[static_cast<std::size_t>(control - 1)];
            const auto networkDb = [&](float k, double hz) { return vintageStackDb(isDeep, control, k, hz); };
            amptest::expectStageResponseTable(knob.name, knob.rows, networkDb, 0.01);
        }
        amptest::expectToneKnobTables<Amp>(
            knobs,
            [&](Amp& amp) {
                initialise(amp);
                amp.setDeep(isDeep, true);
            },
            amptest::Stereo{}, kBlock, kRate, 1e-3);
    }
}

// The level the amp is built with scales its input and nothing else.
TEST(SuperDorrick, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<SuperDorrick>([](SuperDorrick& a) { stereoamp::turnUp(a); });
}

// The level the amp is built with scales its input and nothing else.
TEST(SuperDorrickVintage, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<SuperDorrickVintage>([](SuperDorrickVintage& a) { stereoamp::turnUp(a); });
}

// The level the amp is built with scales its input and nothing else.
TEST(SuperDorrickKVVintageACD, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<SuperDorrickKVVintageACD>([](SuperDorrickKVVintageACD& a) { stereoamp::turnUp(a); });
}

} // namespace
