#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/Ga15Rvt/Ga15Rvt.h"
#include "amp/common/AmpBlockHelpers.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "tables/Ga15RvtTables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void initialise(Ga15Rvt& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setBias(0.5f, true);
    amp.setSag(1, true);
    amp.setReverbLevel(0.5f, true);
}

TEST(Ga15Rvt, TheStatedCurvesHoldTheirEndsAndRest) {
    const PiecewiseCubic triode(tables::kGa15RvtTriodeRows, tables::kGa15RvtTriodeBreakpoints.data(), 1.0f, 5.0f);
    const struct {
        float x, y, tolerance;
    } cases[] = {{-1.6f, 69.2f, 0.05f}, {-100.0f, 69.2f, 0.05f}, {0.0f, 0.0f, 1e-6f},
                 {1.25f, -69.5f, 0.1f}, {5.0f, -123.0f, 0.1f},   {100.0f, -123.0f, 0.1f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(triode.calc(c.x), c.y, c.tolerance) << c.x;
    }
    const PiecewiseCubic powerA(tables::kGa15RvtPowerARows, tables::kGa15RvtPowerABreakpoints.data(), 1.0f, 80.0f);
    const PiecewiseCubic powerB(tables::kGa15RvtPowerBRows, tables::kGa15RvtPowerBBreakpoints.data(), 1.0f, 80.0f);
    EXPECT_NEAR(powerA.calc(0.0f), -3.638f, 1e-3f);
    EXPECT_NEAR(powerB.calc(0.0f), 3.650f, 1e-3f);
    EXPECT_NEAR(powerA.calc(80.0f), -18.35f, 0.05f);
    EXPECT_NEAR(powerB.calc(80.0f), 18.35f, 0.05f);
}

TEST(Ga15Rvt, BiasSagAndReverbLevelBehaveAsStated) {
    Ga15Rvt amp(kBlock, kRate, 1.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float bias, threshold;
    } cases[] = {{0.0f, 9.4984436f},  {1.0f, 13.4984436f},
                 {2.0f, 17.4984436f}, // taken past the knob's range
                 {-1.0f, 5.4984436f}, {inf, inf}, // unclamped: the shift never engages
                 {-inf, inf},         {-1e38f, inf}}; // a -infinity threshold keeps the last one
    // Both output tubes start on the threshold of bias 0.5 and follow the bias alike.
    EXPECT_FLOAT_EQ(amp.threshold(), 11.4984436f) << "as constructed";
    EXPECT_FLOAT_EQ(amp.thresholdB(), 11.4984436f) << "as constructed";
    for (const auto& c : cases) {
        amp.setBias(c.bias, false);
        EXPECT_FLOAT_EQ(amp.threshold(), c.threshold) << c.bias;
        EXPECT_FLOAT_EQ(amp.thresholdB(), c.threshold) << c.bias;
    }
    amp.setBias(0.25f, false);
    EXPECT_FLOAT_EQ(amp.threshold(), 10.4984436f) << "between the ends";
    EXPECT_FLOAT_EQ(amp.thresholdB(), 10.4984436f) << "between the ends";
    amp.setBias(std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_TRUE(std::isnan(amp.threshold())) << "NaN passes as it comes";
    EXPECT_TRUE(std::isnan(amp.thresholdB())) << "NaN passes as it comes";
    amp.setReverbChannelOnly(true);
    EXPECT_TRUE(amp.reverbChannelOnly());

    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](auto adjust) {
        Ga15Rvt a(kBlock, kRate, 1.0f);
        initialise(a);
        adjust(a);
        return amptest::playStereo(a, in, kBlock);
    };
    EXPECT_EQ(run([](Ga15Rvt& a) { a.setSag(5, true); }), run([](Ga15Rvt& a) { a.setSag(2, true); }));
    EXPECT_EQ(run([](Ga15Rvt& a) { a.setSag(-1, true); }), run([](Ga15Rvt& a) { a.setSag(0, true); }));
    // Sag and bias take effect at once with or without the immediate flag.
    EXPECT_EQ(run([](Ga15Rvt& a) { a.setSag(2, false); }), run([](Ga15Rvt& a) { a.setSag(2, true); }));
    EXPECT_EQ(run([](Ga15Rvt& a) { a.setBias(0.8f, false); }), run([](Ga15Rvt& a) { a.setBias(0.8f, true); }));
    amptest::expectKnobsHeldAtBothEnds<Ga15Rvt>({{"gain", &Ga15Rvt::setGain, 0.0f, 1.0f},
                                                 {"bass", &Ga15Rvt::setBass, 0.0f, 1.0f},
                                                 {"mid", &Ga15Rvt::setMid, 0.0f, 1.0f},
                                                 {"treb", &Ga15Rvt::setTreb, 0.0f, 1.0f}},
                                                run);
    // The reverb-channel-only switch is kept but changes no sample.
    EXPECT_EQ(run([](Ga15Rvt& a) { a.setReverbChannelOnly(true); }), run([](Ga15Rvt&) {}));
    const std::vector<float> dry = run([](Ga15Rvt& a) { a.setReverbLevel(0.0f, true); });
    const std::vector<float> wet = run([](Ga15Rvt& a) { a.setReverbLevel(1.0f, true); });
    const std::vector<float> gliding = run([](Ga15Rvt& a) {
        a.setReverbLevel(0.0f, true);
        a.setReverbLevel(1.0f, false);
    });
    EXPECT_NE(dry, wet);
    EXPECT_NE(run([](Ga15Rvt& a) { a.setReverbLevel(2.0f, true); }), wet) << "a level past 1 is taken";
    EXPECT_NEAR(gliding[0], dry[0], 1e-6f) << "the level glides from where it was";
    EXPECT_NEAR(gliding.back(), wet.back(), 1e-3f * (1.0f + std::fabs(wet.back())));
}

// The amp beside its own stages, built and set alike: the triode, the middle-band tone and the tone
// table on twice the triode's output, the reverb-level path added back before the power amp, the sag
// and the output scale 0.018636169, sample by sample on one mono block (the input level is 1).
struct Ga15RvtWithStages : Ga15Rvt {
    Ga15RvtWithStages(int blockSize, float sampleRate, float inputLevel)
        : Ga15Rvt(blockSize, sampleRate, inputLevel), preamp(blockSize, sampleRate), toneStack(blockSize, sampleRate),
          reverbPath(blockSize, sampleRate), powerAmp(blockSize, sampleRate), supply(sampleRate),
          midTone(blockSize, sampleRate) {}
    void set() {
        setGain(0.8f, true);
        setBass(0.3f, true);
        setMid(0.7f, true);
        setTreb(0.6f, true);
        setBias(0.7f, true);
        setSag(2, true);
        setReverbLevel(0.6f, true);
        // Gain and treble are the tone table's second and third controls, bass reversed its first.
        for (const auto& [control, value] : {std::pair{2, 0.8f}, std::pair{1, 1.0f - 0.3f}, std::pair{3, 0.6f}}) {
            ampblocks::setTone(toneStack, control, value, true);
        }
        midTone.setControl2(0.7f, true);
        midTone.snapGains();
        powerAmp.setBias(0.7f);
        supply.setSag(2);
        reverbPath.setLevel(0.6f, true);
    }
    void playStages(float* x) {
        for (int i = 0; i < kBlock; ++i) {
            const float a = preamp.process(x[i]);
            const float b = reverbPath.process(a);
            const float t = toneStack.processSmoothed(midTone.processSmoothed(2.0f * a));
            x[i] = supply.process(powerAmp.process(t + b)) * 0.018636169f;
        }
    }
    Ga15RvtPreamp preamp;
    Ga15RvtTonestack toneStack;
    Ga15RvtReverbPath reverbPath;
    Ga15RvtPowerAmp powerAmp;
    Ga15RvtPowerSupply supply;
    Ga15RvtMidTone midTone;
};

TEST(Ga15Rvt, PlaysTheInputsMeanSettlesToSilenceAndAThirteenSampleBlockMatches) {
    Ga15Rvt amp(kBlock, kRate, 1.0f);
    initialise(amp);
    amptest::expectPlaysAndSettlesToSilence(amp, kBlock, amptest::Stereo{}, 1e-3, 1e-4);
    // The inputs mix as 0.5 inL + 0.5 inR: the left alone plays as half of it on both, and as the
    // amp's stages on that half.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Ga15RvtWithStages>(
        [](Ga15RvtWithStages& a) { a.set(); }, [](Ga15RvtWithStages& a, float* block) { a.playStages(block); });

    const std::vector<float> in = noise(13 * 40, 6u);
    Ga15Rvt blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-5f);
}

TEST(Ga15Rvt, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Ga15Rvt amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setBias(bad, false);
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        amp.setReverbLevel(bad, bad > 0.0f);
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad, 100.0f);
    }
}

// Bass (reversed: the table's first control is 1 - bass) and treble are controls of the tone table,
// whose second is the gain (0.6 here); middle sets the middle band of the mid splitter (200 .. 800 Hz,
// 0.01 .. 0.999): the table is that network's response, met at a level where the amp is linear enough
// and with the reverb, which goes round the stack, at 0.
TEST(Ga15Rvt, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Ga15Rvt>(
        {{"bass",
          &Ga15Rvt::setBass,
          {{100.0, -17.48, -22.45, -10.44},
           {500.0, -28.48, -25.75, -15.21},
           {2000.0, -18.01, -21.19, -15.07},
           {5000.0, -15.62, -20.30, -14.46}}},
         {"mid",
          &Ga15Rvt::setMid,
          {{100.0, -7.49, -6.00, -3.79},
           {500.0, -17.40, -5.96, -1.06},
           {2000.0, -7.49, -6.00, -4.10},
           {5000.0, -6.66, -6.01, -5.27}}},
         {"treble",
          &Ga15Rvt::setTreb,
          {{100.0, -12.62, -22.45, -12.94},
           {500.0, -20.25, -25.75, -14.87},
           {2000.0, -37.28, -21.19, -11.27},
           {5000.0, -52.88, -20.30, -9.41}}}},
        [](Ga15Rvt& amp) {
            initialise(amp);
            amp.setReverbLevel(0.0f, true);
        },
        amptest::Stereo{}, kBlock, kRate, 0.001);
}

// The level the amp is built with scales its input and nothing else.
TEST(Ga15Rvt, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Ga15Rvt>([](Ga15Rvt& a) { stereoamp::turnUp(a); });
}

} // namespace
