#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/Or120/Or120.h"
#include "tables/Jcm800Tables.h"
#include "tables/Or120Tables.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

// The units load the master volume with every preset; without it the amp is silent.
std::vector<float> noiseAfter(const std::function<void(Or120&)>& settings) {
    return stereoamp::afterSettings<Or120>([&](Or120& a) {
        a.setMasterVolume(0.7f, true);
        settings(a);
    });
}

TEST(Or120, SettersTakeTheirRowsAndBiasPoints) {
    struct Case {
        const char* name;
        std::function<void(Or120&)> set, same;
    };
    const std::vector<Case> cases = {
        {"sag -1 is row 0", [](Or120& a) { a.setSag(-1, true); }, [](Or120& a) { a.setSag(0, true); }},
        {"sag 5 is row 2", [](Or120& a) { a.setSag(5, true); }, [](Or120& a) { a.setSag(2, true); }},
        // Bias and sag take effect at once, with the init flag or without it.
        {"sag without the flag", [](Or120& a) { a.setSag(2, false); }, [](Or120& a) { a.setSag(2, true); }},
        {"bias without the flag", [](Or120& a) { a.setBias(0.9f, false); }, [](Or120& a) { a.setBias(0.9f, true); }},
        {"bass -3 is 0", [](Or120& a) { a.setBass(-3.0f, true); }, [](Or120& a) { a.setBass(0.0f, true); }},
        {"gain NaN is 0", [](Or120& a) { a.setGain(NAN, true); }, [](Or120& a) { a.setGain(0.0f, true); }},
        {"bias 0.5 is the built bias", [](Or120& a) { a.setBias(0.5f, true); }, [](Or120&) {}},
        // The amp's own start, before its unit sends a value: the middle sag row and the gain at 0.
        {"sag 1 is the built row", [](Or120& a) { a.setSag(1, true); }, [](Or120&) {}},
        {"gain 0 is the built gain", [](Or120& a) { a.setGain(0.0f, true); }, [](Or120&) {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noiseAfter(c.set), noiseAfter(c.same)) << c.name;
    }
    EXPECT_NE(noiseAfter([](Or120& a) { a.setSag(0, true); }), noiseAfter([](Or120&) {}));
    amptest::expectKnobsHeldAtBothEnds<Or120>({{"gain", &Or120::setGain, 0.0f, 1.0f},
                                               {"bass", &Or120::setBass, 0.0f, 1.0f},
                                               {"mid", &Or120::setMid, 0.0f, 1.0f},
                                               {"treb", &Or120::setTreb, 0.0f, 1.0f}},
                                              [](auto adjust) { return noiseAfter(adjust); });

    struct BiasCase {
        float knob;
        float offset;
    };
    for (const BiasCase& c : {BiasCase{0.0f, 0.2666667f}, BiasCase{0.5f, 0.0f}, BiasCase{1.0f, -0.2666667f}}) {
        Or120 amp(kBlock, kRate, 1.0f);
        amp.setBias(c.knob, true);
        EXPECT_NEAR(amp.powerAmp().biasOffset(), c.offset, 1e-6f) << "bias " << c.knob;
        EXPECT_EQ(amp.powerAmp().biasOffsetB(), amp.powerAmp().biasOffset()) << "both halves, bias " << c.knob;
    }
}

TEST(Or120, MasterVolumeMutesAndGainDrives) {
    Or120 silent(kBlock, kRate, 1.0f);
    EXPECT_EQ(peakOf(stereoamp::runNoise(silent, 50)), 0.0f) << "silent until the master volume is set";
    silent.setMasterVolume(2.0f, true);
    EXPECT_NEAR(silent.powerAmp().masterTarget(), 6.44445f, 1e-5f) << "the taper goes on past 1";
    // A quiet 200 Hz tone, where gain 0 leaves the voicing's lows and mids at -60 dB.
    const auto level = [](float gain) {
        Or120 amp(kBlock, kRate, 1.0f);
        amp.setMasterVolume(0.7f, true);
        amp.setGain(gain, true);
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
        float peak = 0.0f;
        for (int b = 0; b < 300; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] =
                    0.002f * std::sin(2.0f * 3.14159265f * 200.0f * (b * kBlock + i) / kRate);
            }
            amp.process(in.data(), in.data(), outL.data(), outR.data());
            if (b >= 250) {
                peak = std::max(peak, peakOf(outL));
            }
        }
        return peak;
    };
    EXPECT_GT(level(1.0f), 3.0f * level(0.0f)) << "gain 0 holds the voicing at -60 dB lows and mids";
    EXPECT_GT(level(0.0f), 0.0f);
}

// The master level starts at 0 and follows its target one step per block, by the 3.2 ms smoother
// counted at the block rate: 1 - exp(-2 pi 49.73592 N / fs) of the way per block, so a longer block
// takes a longer step. A setting with the init flag jumps there.
TEST(Or120, TheMasterLevelStepsOncePerBlockFromZero) {
    for (int n : {kBlock, 2 * kBlock}) {
        Or120 amp(n, kRate, 1.0f);
        EXPECT_EQ(amp.powerAmp().masterLevel(), 0.0f) << "as built";
        EXPECT_EQ(amp.powerAmp().masterTarget(), 0.0f) << "as built";
        amp.setMasterVolume(0.5f, false);
        const float target = amp.powerAmp().masterTarget();
        ASSERT_NEAR(target, 0.3f, 1e-6f) << "the t30 taper at half travel";
        EXPECT_EQ(amp.powerAmp().masterLevel(), 0.0f) << "a set moves nothing before the next block";
        const double k = 1.0 - std::exp(-2.0 * 3.141592653589793 * 49.73592 * n / static_cast<double>(kRate));
        int done = 0;
        for (int b : {1, 2, 5, 20}) {
            stereoamp::runNoise(amp, b - done, n);
            done = b;
            EXPECT_NEAR(amp.powerAmp().masterLevel(), target * (1.0 - std::pow(1.0 - k, b)), 2e-6)
                << "block size " << n << ", block " << b;
        }
        amp.setMasterVolume(1.0f, true);
        EXPECT_EQ(amp.powerAmp().masterLevel(), amp.powerAmp().masterTarget()) << "the init flag jumps";
    }
}

// The amp with its own copy of its mono chain, built like it: what process runs on the inputs' mean.
struct Or120WithStages : Or120 {
    Or120WithStages(int blockSize, float sampleRate, float level)
        : Or120(blockSize, sampleRate, level), inputLevel(level / kLevelForUnitScale), preamp(blockSize, sampleRate),
          dcBlocker(10.0f, sampleRate, 0.0f), tone(tables::kOr120ToneTable.data(), blockSize, sampleRate),
          supply(sampleRate), power(blockSize, sampleRate,
                                    PushPullPowerAmp4x::Voicing{10.0f, 10.0f, 21.501822f, tables::kJcm800PowerCurveA,
                                                                tables::kJcm800PowerCurveB,
                                                                tables::kJcm800CurveBreakpoints, 0.501187f, 10.0f}),
          lowPeak(3.46f, 128.0f, 2.11f, sampleRate), lowCut(-4.43f, 30.0f, 0.75f, sampleRate),
          midCut(-4.18f, 2150.0f, 0.19f, sampleRate), highShelf(3.2f, 2700.0f, 0.71f, sampleRate),
          scratch(static_cast<std::size_t>(blockSize)), powerOut(static_cast<std::size_t>(blockSize)),
          gains(static_cast<std::size_t>(blockSize)) {}
    void playStages(float* block) {
        float* const end = block + kBlock;
        float* const e = scratch.data();
        float* const p = powerOut.data();
        for (float* x = block; x != end; ++x) {
            *x *= inputLevel;
        }
        preamp.process(block, end, block);
        dcBlocker.processHighPass(block, end, block);
        for (float* x = block; x != end; ++x) {
            *x = tone.processSmoothed(*x);
        }
        power.process(block, p);
        supply.processBlock(p, p + kBlock, gains.data());
        supply.applyBlock(gains.data(), p, p + kBlock, block);
        lowPeak.process(block, end, e);
        lowCut.process(e, e + kBlock, block);
        midCut.process(block, end, e);
        highShelf.process(e, e + kBlock, block);
        for (float* x = block; x != end; ++x) {
            *x *= kOutputGain;
        }
    }
    float inputLevel;
    Or120Preamp preamp;
    OnePoleLag dcBlocker;
    ThreeDli tone;
    Or120PowerSupply supply;
    PushPullPowerAmp4x power;
    BqPeak lowPeak;
    BqHpf lowCut;
    BqPeak midCut;
    BqHighShelf highShelf;
    std::vector<float> scratch, powerOut, gains;
};

TEST(Or120, FamilyProperties) {
    const auto settings = [](Or120& a) {
        a.setMasterVolume(0.8f, true);
        a.setGain(0.9f, true);
        a.setSag(2, true);
        a.setTreb(0.8f, false);
    };
    // The two inputs mix into one mono block, the same on both outputs: what the amp's own chain
    // makes of half the input.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Or120WithStages>(
        [&](Or120WithStages& a) {
            settings(a);
            a.power.setMasterVolume(0.8f, true);
            a.preamp.setGain(0.9f, true);
            a.supply.setSag(2);
            ampblocks::setTone(a.tone, 3, 0.8f, false);
        },
        [](Or120WithStages& a, float* block) { a.playStages(block); });
    stereoamp::expectSilenceSettles<Or120>(settings);
    // The grid-bias shift steps once per block, so a 13-sample block and 13 blocks of one differ by
    // that step alone (under 0.5 %).
    stereoamp::expectOddBlockEqualsSampleBySample<Or120>(settings, 5e-3f);
    stereoamp::expectImmediateJumpsAndGlideArrives<Or120>("master",
                                                          [](Or120& a, bool i) { a.setMasterVolume(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Or120>("gain", [](Or120& a, bool i) {
        a.setMasterVolume(0.7f, true);
        a.setGain(1.0f, i);
    });
    // The three tone controls jump with the init flag and glide without it.
    for (const auto& tone : {std::make_pair("bass", &Or120::setBass), std::make_pair("mid", &Or120::setMid),
                             std::make_pair("treb", &Or120::setTreb)}) {
        stereoamp::expectImmediateJumpsAndGlideArrives<Or120>(tone.first, [set = tone.second](Or120& a, bool i) {
            a.setMasterVolume(0.7f, true);
            (a.*set)(1.0f, i);
        });
    }
    stereoamp::expectHostileSettersBounded<Or120>([](Or120& a, float v) {
        a.setGain(v, true);
        a.setBass(v, true);
        a.setMid(v, false);
        a.setTreb(v, true);
        a.setBias(v, true);
        a.setMasterVolume(v, false);
        a.setSag(std::isfinite(v) ? static_cast<int>(std::fmax(-5.0f, std::fmin(v, 5.0f))) : 1, true);
    });
}

// Bass, middle and treble are the three controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own points, met
// at a level where the amp is linear enough (gain and master at 0.5: the amp is mute until its master
// is set).
TEST(Or120, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Or120>(
        {{"bass",
          &Or120::setBass,
          {{100.0, -10.03, -5.62, -4.65},
           {500.0, -9.12, -12.52, -12.59},
           {2000.0, -6.34, -6.87, -6.84},
           {5000.0, -5.29, -5.52, -5.46}}},
         {"mid",
          &Or120::setMid,
          {{100.0, -5.75, -5.62, -5.38},
           {500.0, -16.47, -12.52, -9.36},
           {2000.0, -10.04, -6.87, -5.40},
           {5000.0, -7.75, -5.52, -4.39}}},
         {"treble",
          &Or120::setTreb,
          {{100.0, -4.00, -5.62, -7.04},
           {500.0, -9.16, -12.52, -13.00},
           {2000.0, -11.56, -6.87, -2.65},
           {5000.0, -10.91, -5.52, -1.10}}}},
        [](Or120& amp) {
            amp.setGain(0.5f, true);
            amp.setMasterVolume(0.5f, true);
        },
        amptest::Stereo{}, kBlock, kRate, 0.001);
}

// The level the amp is built with scales its input and nothing else.
TEST(Or120, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Or120>([](Or120& a) { stereoamp::turnUp(a); });
}

} // namespace
