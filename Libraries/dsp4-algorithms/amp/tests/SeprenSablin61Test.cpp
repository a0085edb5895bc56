#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "LogCapture.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/SeprenSablin61/SeprenSablin61.h"
#include "amp/common/AmpBlockHelpers.h"
#include "dsp4-math/ThreeBandTone.h"
#include "tables/SeprenSablin61Tables.h"
#include "tables/fitted/SeprenSablin61StagesCurves.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void initialise(SeprenSablin61& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setBias(0.5f, true);
    amp.setSag(1, true);
    amp.setTone(0.5f, true);
    amp.setBrightSw(false, true);
}

TEST(SeprenSablin61, BiasSagToneAndTheBrightSwitchBehaveAsStated) {
    SeprenSablin61 amp(kBlock, kRate, 1.0f);
    EXPECT_FLOAT_EQ(amp.thresholdA(), 25.99977f) << "as constructed";
    EXPECT_FLOAT_EQ(amp.thresholdB(), 25.99977f) << "as constructed";
    const struct {
        float knob, threshold;
    } cases[] = {{0.0f, 23.99977f}, {1.0f, 27.99977f}, {0.5f, 25.99977f}, {9.0f, 59.99977f}, // linear beyond 1
                 {-1e38f, 59.99977f},                           // threshold would overflow to -inf: kept
                 {-std::numeric_limits<float>::infinity(), 59.99977f}};
    for (const auto& c : cases) {
        amp.setBias(c.knob, false);
        EXPECT_FLOAT_EQ(amp.thresholdA(), c.threshold) << c.knob;
        EXPECT_FLOAT_EQ(amp.thresholdB(), c.threshold) << c.knob;
    }
    // NaN and +infinity pass unchanged (the shift then never engages).
    amp.setBias(std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_TRUE(std::isnan(amp.thresholdA()) && std::isnan(amp.thresholdB()));
    amp.setBias(std::numeric_limits<float>::infinity(), false);
    EXPECT_EQ(amp.thresholdA(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(amp.thresholdB(), std::numeric_limits<float>::infinity());
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](auto adjust) {
        SeprenSablin61 a(kBlock, kRate, 1.0f);
        initialise(a);
        adjust(a);
        return amptest::playStereo(a, in, kBlock);
    };
    EXPECT_EQ(run([](SeprenSablin61& a) { a.setSag(5, true); }), run([](SeprenSablin61& a) { a.setSag(2, true); }));
    EXPECT_EQ(run([](SeprenSablin61& a) { a.setSag(-1, true); }), run([](SeprenSablin61& a) { a.setSag(0, true); }));
    // The interpolator and tone-stage knobs snap with the immediate flag and glide without it.
    const std::vector<float> longer = noise(kBlock * 700, 4u);
    const auto runLonger = [&](auto adjust) {
        SeprenSablin61 a(kBlock, kRate, 1.0f);
        initialise(a);
        adjust(a);
        return amptest::playStereo(a, longer, kBlock);
    };
    using Setter = void (SeprenSablin61::*)(float, bool);
    const struct {
        const char* name;
        Setter knob;
    } knobs[] = {{"gain", &SeprenSablin61::setGain}, {"tone", &SeprenSablin61::setTone},
                 {"bass", &SeprenSablin61::setBass}, {"mid", &SeprenSablin61::setMid},
                 {"treb", &SeprenSablin61::setTreb}};
    for (const auto& k : knobs) {
        const std::vector<float> snapped = runLonger([&](SeprenSablin61& a) { (a.*k.knob)(1.0f, true); });
        const std::vector<float> glided = runLonger([&](SeprenSablin61& a) { (a.*k.knob)(1.0f, false); });
        EXPECT_NE(glided, snapped) << k.name;
        EXPECT_NEAR(glided.back(), snapped.back(), 1e-3f * (1.0f + std::fabs(snapped.back()))) << k.name;
    }
    // Sag and bias take effect at once with or without the immediate flag.
    EXPECT_EQ(run([](SeprenSablin61& a) { a.setSag(2, false); }), run([](SeprenSablin61& a) { a.setSag(2, true); }));
    EXPECT_EQ(run([](SeprenSablin61& a) { a.setBias(0.8f, false); }),
              run([](SeprenSablin61& a) { a.setBias(0.8f, true); }));
    amptest::expectKnobsHeldAtBothEnds<SeprenSablin61>({{"gain", &SeprenSablin61::setGain, 0.0f, 1.0f},
                                                        {"tone", &SeprenSablin61::setTone, 0.0f, 1.0f},
                                                        {"bass", &SeprenSablin61::setBass, 0.0f, 1.0f},
                                                        {"mid", &SeprenSablin61::setMid, 0.0f, 1.0f},
                                                        {"treb", &SeprenSablin61::setTreb, 0.0f, 1.0f}},
                                                       run);
    EXPECT_NE(run([](SeprenSablin61& a) { a.setMid(0.0f, true); }),
              run([](SeprenSablin61& a) { a.setMid(1.0f, true); }));
    EXPECT_NE(run([](SeprenSablin61& a) { a.setBrightSw(false, true); }),
              run([](SeprenSablin61& a) { a.setBrightSw(true, true); }));
    // Without the immediate flag (as the unit always passes it) the bright weight glides from off to
    // on: the first block still plays the plain network, the end plays as the switch taken at once.
    const std::vector<float> jumped = run([](SeprenSablin61& a) { a.setBrightSw(true, true); });
    const std::vector<float> glided = run([](SeprenSablin61& a) { a.setBrightSw(true, false); });
    const std::vector<float> off = run([](SeprenSablin61&) {});
    const auto departure = [&](const std::vector<float>& a, std::size_t from, std::size_t to) {
        float most = 0.0f;
        for (std::size_t i = from; i < to; ++i) {
            most = std::max(most, std::fabs(a[i] - off[i]));
        }
        return most;
    };
    const std::size_t start = 16;
    ASSERT_GT(departure(jumped, 0, start), 0.0f);
    EXPECT_LT(departure(glided, 0, start), 0.25f * departure(jumped, 0, start)) << "the glide starts from off";
    EXPECT_NEAR(glided.back(), jumped.back(), 1e-4f * (1.0f + std::fabs(jumped.back())));
}

// The amp beside its own stages, built and set alike: the preamp, the power amp with the bias's
// threshold 23.99977 + 4 x bias, the sag, and the three-band tone on twice the sagged sample, divided
// by sqrt(825) and scaled by 0.42316994, sample by sample on one mono block (the input level is 1).
struct SeprenSablin61WithStages : SeprenSablin61 {
    SeprenSablin61WithStages(int blockSize, float sampleRate, float inputLevel)
        : SeprenSablin61(blockSize, sampleRate, inputLevel), preamp(blockSize, sampleRate),
          powerAmp(sampleRate, blockSize), supply(sampleRate),
          tone(ampblocks::toneBlock(tables::kSeprenSablin61Tone), blockSize, sampleRate) {
        tone.snapGains();
    }
    void set() {
        setGain(0.8f, true);
        setTone(0.3f, true);
        setBass(0.6f, true);
        setMid(0.4f, true);
        setTreb(0.7f, true);
        setBias(0.7f, true);
        setSag(2, true);
        setBrightSw(true, true);
        preamp.setGain(0.8f, true);
        preamp.setTone(0.3f, true);
        tone.setControl1(0.6f, true);
        tone.setControl2(0.4f, true);
        tone.setControl3(0.7f, true);
        powerAmp.setThreshold(23.99977f + 0.7f * 4.0f);
        supply.setSag(2);
        preamp.setBright(true, true);
    }
    void playStages(float* x) {
        for (int i = 0; i < kBlock; ++i) {
            float y = powerAmp.process(preamp.process(x[i]));
            y = supply.apply(y, supply.process(y));
            x[i] = tone.processSmoothed(2.0f * y) / std::sqrt(825.0f) * 0.42316994f;
        }
    }
    SeprenSablin61Preamp preamp;
    SeprenSablin61PowerAmp powerAmp;
    SeprenSablin61PowerSupply supply;
    ThreeBandTone tone;
};

// The preamp rebuilt from its parts with the bright switch off, its two channel networks in view.
struct PreampSteps {
    static PiecewiseCubic curve(const tables::FittedPiecewiseCubic<8>& c) {
        return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    }
    float process(float x) {
        float v = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const float b = ampblocks::highPassSample(coupling, stage1.calc(up.process(x)));
            const float n = normal.processSmoothed(lowPass.process(b));
            const float r = bright.processSmoothed(b);
            v = down.process(stage2.calc(1.0f * n + 0.0f * r));
        }
        return ampblocks::highPassSample(outHighPass, v);
    }
    OnePoleLpf lowPass{1696.0f, 3.0f * kRate};
    OnePoleLag coupling{10.0f, 3.0f * kRate, 0.0f};
    OnePoleLag outHighPass{10.0f, kRate, 0.0f};
    ThreeDli normal{tables::kSeprenSablin61NormalTable.data(), kBlock, 3.0f * kRate};
    ThreeDli bright{tables::kSeprenSablin61BrightTable.data(), kBlock, 3.0f * kRate};
    PiecewiseCubic stage1 = curve(tables::kSeprenSablin61PreampStage1Curve);
    PiecewiseCubic stage2 = curve(tables::kSeprenSablin61PreampStage2Curve);
    UpDownSampler::UpSampleFilter36 up, down;
};

// Gain is the third control and tone the second of both channel networks; the flag snaps both.
TEST(SeprenSablin61, ThePreampsGainAndToneAreItsNetworksThirdAndSecondControls) {
    SeprenSablin61Preamp preamp(kBlock, kRate);
    PreampSteps steps;
    const auto set = [&](float gain, float tone, bool immediate) {
        preamp.setGain(gain, immediate);
        preamp.setTone(tone, immediate);
        for (ThreeDli* network : {&steps.normal, &steps.bright}) {
            network->setControl3(gain);
            network->setControl2(tone);
            if (immediate) {
                network->snapGains();
            }
        }
    };
    set(0.9f, 0.15f, true);
    const std::vector<float> in = noise(kBlock * 40, 21u);
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (i == in.size() / 2) {
            set(0.2f, 0.8f, false);
        }
        ASSERT_EQ(preamp.process(in[i]), steps.process(in[i])) << "sample " << i;
    }
}

TEST(SeprenSablin61, PlaysTheInputsMeanSettlesToSilenceAndAThirteenSampleBlockMatches) {
    SeprenSablin61 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    amptest::expectPlaysAndSettlesToSilence(amp, kBlock, amptest::Stereo{}, 1e-3, 1e-4);
    // The two inputs enter at half gain each: the left alone plays as half of it on both, and as the
    // amp's stages on that half.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<SeprenSablin61WithStages>(
        [](SeprenSablin61WithStages& a) { a.set(); },
        [](SeprenSablin61WithStages& a, float* block) { a.playStages(block); });

    const std::vector<float> in = noise(13 * 40, 6u);
    SeprenSablin61 blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-5f);
}

// The bright switch traces the call's kind first, then the state it leaves.
TEST(SeprenSablin61, TheBrightSwitchTracesItsCallThenItsState) {
    struct Case {
        bool on;
        bool immediate;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {true, false, {"bright enabled, set", "bright enabled"}},
        {false, false, {"bright disabled, set", "bright disabled"}},
        {true, true, {"bright enabled, init", "bright enabled"}},
        {false, true, {"bright disabled, init", "bright disabled"}},
    };
    for (const Case& c : cases) {
        SeprenSablin61 amp(kBlock, kRate, 1.0f);
        vlx::testing::LogCapture capture;
        amp.setBrightSw(c.on, c.immediate);
        std::vector<std::string> texts;
        for (const vlx::testing::LogRecord& record : capture.records()) {
            if (record.level == "Debug" && record.source == "RUVO_SeprenSablin61") {
                texts.push_back(record.text);
            }
        }
        EXPECT_EQ(texts, c.texts) << c.on << " " << c.immediate;
    }
}

TEST(SeprenSablin61, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    SeprenSablin61 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setBias(bad, false);
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        amp.setTone(bad, true);
        amp.setBrightSw(bad > 0.0f, bad < 0.0f);
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad, 100.0f);
    }
}

// Bass, middle and treble set the three bands of the output splitter (lows under 100 Hz, highs over
// 1 kHz, each band 0.01 .. 0.999, linear in the knob): the table is that network's response, met at a
// level where the amp is linear enough.
TEST(SeprenSablin61, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<SeprenSablin61>(
        {{"bass",
          &SeprenSablin61::setBass,
          {{100.0, -8.25, -5.94, -2.21},
           {500.0, -5.54, -5.94, -6.11},
           {2000.0, -5.81, -5.94, -6.08},
           {5000.0, -5.92, -5.94, -5.96}}},
         {"mid",
          &SeprenSablin61::setMid,
          {{100.0, -9.76, -5.94, -1.92},
           {500.0, -17.68, -5.94, -0.64},
           {2000.0, -7.74, -5.94, -3.59},
           {5000.0, -6.75, -5.94, -4.99}}},
         {"treble",
          &SeprenSablin61::setTreb,
          {{100.0, -5.99, -5.94, -5.83},
           {500.0, -6.91, -5.94, -4.09},
           {2000.0, -12.85, -5.94, -0.99},
           {5000.0, -19.61, -5.94, -0.43}}}},
        [](SeprenSablin61& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 0.01);
}

// The level the amp is built with scales its input and nothing else.
TEST(SeprenSablin61, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<SeprenSablin61>([](SeprenSablin61& a) { stereoamp::turnUp(a); });
}

} // namespace
