#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/Sablin57/Sablin57.h"
#include "amp/Sablin65/Sablin65.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "tables/SablinTables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

template <typename Amp> void initialise(Amp& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setBias(0.5f, true);
    amp.setSag(1, false);
}

// A Sablin combo's chain on one mono block, its stages built as the amp builds its own: input gain,
// preamp, 10 Hz DC blocker, tone interpolator, power amp, sag and output equaliser, then the amp's
// output stages (`finish`).
template <class Preamp, class Supply, class PowerAmp> struct SablinStages {
    SablinStages(float level, const float* toneTable, FourBiquadCascade eq)
        : inputGain(level / 4.2426f), preamp(kBlock, kRate), dcBlocker(10.0f, kRate, 0.0f),
          tone(toneTable, kBlock, kRate), supply(kRate), powerAmp(kBlock, kRate), outputEq(std::move(eq)),
          powerOut(kBlock), gains(kBlock, 1.0f) {}
    void play(float* block) {
        float* const end = block + kBlock;
        for (float* x = block; x != end; ++x) {
            *x *= inputGain;
        }
        preamp.process(block);
        dcBlocker.processHighPass(block, end, block);
        for (float* x = block; x != end; ++x) {
            *x = tone.processSmoothed(*x);
        }
        float* const p = powerOut.data();
        powerAmp.process(block, p);
        supply.processBlock(p, p + kBlock, gains.data());
        supply.applyBlock(gains.data(), p, p + kBlock, block);
        outputEq.process(block, end, block);
    }
    float inputGain;
    Preamp preamp;
    OnePoleLag dcBlocker;
    ThreeDli tone;
    Supply supply;
    PowerAmp powerAmp;
    FourBiquadCascade outputEq;
    std::vector<float> powerOut, gains;
};

// Each amp with its own copy of its mono chain, set as initialise sets the amp, in its order.
struct Sablin57WithStages : Sablin57 {
    Sablin57WithStages(int blockSize, float sampleRate, float level)
        : Sablin57(blockSize, sampleRate, level),
          stages(level, tables::kSablin57ToneTable.data(),
                 FourBiquadCascade(BqHpf(-0.01f, 10.0f, 0.85f, sampleRate), BqPeak(-0.01f, 2150.0f, 0.19f, sampleRate),
                                   BqPeak(1.41f, 82.5f, 1.24f, sampleRate),
                                   BqHighShelf(4.44f, 1650.0f, 2.03f, sampleRate), blockSize)),
          postTone(ampblocks::toneBlock(tables::kSablin57PostTone), blockSize, sampleRate) {}
    void setStages() {
        ampblocks::setTone(stages.tone, 2, 0.6f, true); // the gain knob
        postTone.setControl1(0.5f, true);
        postTone.setControl2(0.5f, true);
        ampblocks::setTone(stages.tone, 3, 0.5f, true);
        stages.powerAmp.setBias(0.5f);
        stages.supply.setSag(1);
    }
    void playStages(float* block) {
        stages.play(block);
        postTone.processBlock(block, block + kBlock, block);
        for (int i = 0; i < kBlock; ++i) {
            block[i] *= 4.6152987f;
        }
    }
    SablinStages<Sablin57Preamp, Sablin57PowerSupply, Sablin57PowerAmp> stages;
    ThreeBandTone postTone;
};

struct Sablin65WithStages : Sablin65 {
    Sablin65WithStages(int blockSize, float sampleRate, float level)
        : Sablin65(blockSize, sampleRate, level),
          stages(level, tables::kSablin65ToneTable.data(),
                 FourBiquadCascade(BqPeak(-4.18f, 2150.0f, 0.19f, sampleRate), BqHpf(-0.01f, 60.0f, 0.74f, sampleRate),
                                   BqHighShelf(3.2f, 2700.0f, 0.71f, sampleRate),
                                   BqPeak(2.92f, 128.0f, 2.11f, sampleRate), blockSize)) {}
    void setStages() {
        stages.preamp.setGain(0.6f, true);
        for (int control : {1, 2, 3}) {
            ampblocks::setTone(stages.tone, control, 0.5f, true);
        }
        stages.powerAmp.setBias(0.5f);
        stages.supply.setSag(1);
    }
    void playStages(float* block) {
        stages.play(block);
        for (int i = 0; i < kBlock; ++i) {
            block[i] *= 1.8928571f;
        }
    }
    SablinStages<Sablin65Preamp, Sablin65PowerSupply, Sablin65PowerAmp> stages;
};

template <typename Amp> struct WithStages;
template <> struct WithStages<Sablin57> { using type = Sablin57WithStages; };
template <> struct WithStages<Sablin65> { using type = Sablin65WithStages; };

template <typename Amp> class SablinAmps : public testing::Test {};
using Amps = testing::Types<Sablin57, Sablin65>;
TYPED_TEST_SUITE(SablinAmps, Amps);

TEST(Sablin, TheBiasKnobMovesTheOutputTubes) {
    const struct {
        float knob, sablin57, sablin65;
    } cases[] = {{0.5f, 0.179455f, 0.35685f},
                 {0.0f, 0.0f, 0.7f},
                 {1.0f, 0.5f, 0.0f},
                 {3.0f, 1.78218f, -1.42740f},  // beyond 1 the upper segment goes on
                 {-1.0f, -0.35891f, 1.3863f}}; // below 0 the lower one
    Sablin57 a(kBlock, kRate, 1.0f);
    Sablin65 b(kBlock, kRate, 1.0f);
    for (const auto& c : cases) {
        a.setBias(c.knob, false);
        b.setBias(c.knob, false);
        EXPECT_NEAR(a.powerAmp().biasC(), c.sablin57, 1e-5f) << c.knob;
        EXPECT_NEAR(a.powerAmp().biasD(), c.sablin57, 1e-5f) << c.knob;
        EXPECT_NEAR(b.powerAmp().biasC(), c.sablin65, 1e-5f) << c.knob;
        EXPECT_NEAR(b.powerAmp().biasD(), c.sablin65, 1e-5f) << c.knob;
    }
    // The preamp curve built from its table rows rests where its stage removes it.
    const PiecewiseCubic triode(tables::kSablin57PreampRows, tables::kSablin57PreampBreakpoints.data(), 0.841395f,
                                1.0f);
    EXPECT_NEAR(triode.calc(2.0f * -2.20205f / 6.0f + 1.0f), 0.578414f, 1e-4f);
    EXPECT_NEAR(triode.calc(0.0f), 0.7463f, 1e-4f);
}

TYPED_TEST(SablinAmps, SilenceKeepsTheSagGainAtOneAndSettles) {
    TypeParam amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> out = amptest::playStereo(amp, std::vector<float>(kBlock * 100, 0.0f), kBlock);
    EXPECT_EQ(amp.lastSagGain(), 1.0f);
    for (float y : out) {
        ASSERT_LT(std::fabs(y), 1e-6f);
    }
    TypeParam played(kBlock, kRate, 1.0f);
    initialise(played);
    const std::vector<float> loud = amptest::playStereo(played, noise(kBlock * 20, 2u), kBlock);
    double energy = 0.0;
    for (float y : loud) {
        energy += static_cast<double>(y) * y;
    }
    EXPECT_GT(energy, 1e-3);
}

TYPED_TEST(SablinAmps, SagSettingsBeyondTheTableBehaveAsItsEnds) {
    const std::vector<float> in = noise(kBlock * 40, 7u);
    const auto run = [&](int sag) {
        TypeParam amp(kBlock, kRate, 1.0f);
        initialise(amp);
        amp.setSag(sag, false);
        return amptest::playStereo(amp, in, kBlock);
    };
    EXPECT_EQ(run(5), run(2));
    EXPECT_EQ(run(-1), run(0));
}

// The tone-network, tone-stack, three-band and volume-network controls are held to 0 .. 1.
TYPED_TEST(SablinAmps, ToneAndVolumeKnobsBeyondTheirTravelBehaveAsItsEnds) {
    const std::vector<float> in = noise(kBlock * 40, 8u);
    const auto run = [&](auto adjust) {
        TypeParam amp(kBlock, kRate, 1.0f);
        initialise(amp);
        adjust(amp);
        return amptest::playStereo(amp, in, kBlock);
    };
    amptest::expectKnobsHeldAtBothEnds<TypeParam>({{"gain", &TypeParam::setGain, 0.0f, 1.0f},
                                                   {"bass", &TypeParam::setBass, 0.0f, 1.0f},
                                                   {"mid", &TypeParam::setMid, 0.0f, 1.0f},
                                                   {"treb", &TypeParam::setTreb, 0.0f, 1.0f}},
                                                  run);
}

// Until its unit first sets them a new amp's power supply is on its middle row (the unit reports
// sag 0), and the Sablin 65's preamp volume network is at 0.
TYPED_TEST(SablinAmps, ANewAmpStartsOnTheMiddleSupplyRow) {
    const std::vector<float> in = noise(kBlock * 40, 9u);
    const auto run = [&](auto adjust) {
        TypeParam amp(kBlock, kRate, 1.0f);
        amp.setGain(0.7f, true);
        adjust(amp);
        return amptest::playStereo(amp, in, kBlock);
    };
    const std::vector<float> fresh = run([](TypeParam&) {});
    EXPECT_EQ(fresh, run([](TypeParam& a) { a.setSag(1, false); }));
    EXPECT_NE(fresh, run([](TypeParam& a) { a.setSag(0, false); }));
    // The supply row changes at once with or without the immediate flag.
    EXPECT_EQ(run([](TypeParam& a) { a.setSag(2, false); }), run([](TypeParam& a) { a.setSag(2, true); }));
}

TEST(Sablin65, ANewAmpsVolumeNetworkIsAtZero) {
    const std::vector<float> in = noise(kBlock * 40, 10u);
    const auto run = [&](auto adjust) {
        Sablin65 amp(kBlock, kRate, 1.0f);
        adjust(amp);
        return amptest::playStereo(amp, in, kBlock);
    };
    const std::vector<float> fresh = run([](Sablin65&) {});
    EXPECT_EQ(fresh, run([](Sablin65& a) { a.setGain(0.0f, true); }));
    EXPECT_NE(fresh, run([](Sablin65& a) { a.setGain(0.5f, true); }));
}

// Both amps play the inputs' mean, one result on both outputs: what their own chain makes of half
// the input.
TYPED_TEST(SablinAmps, OneInputPlaysAsHalfOfItOnBoth) {
    using Staged = typename WithStages<TypeParam>::type;
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Staged>(
        [](Staged& amp) {
            initialise(amp);
            amp.setStages();
        },
        [](Staged& amp, float* block) { amp.playStages(block); });
}

// The block is its steps with every control moving: the inputs apart, the knobs gliding, the bias
// and the sag row changed from block 6, over the stages built and set as the amp's, bit for bit.
template <typename Staged, typename Move> void expectTheBlockIsItsStepsWithTheControlsMoving(Move move) {
    Staged amp(kBlock, kRate, 1.5f);
    initialise(amp);
    amp.setStages();
    std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
    for (int b = 0; b < 80; ++b) {
        if (b == 6) {
            move(amp);
        }
        const std::vector<float> inL = noise(kBlock, 200u + static_cast<unsigned>(b));
        const std::vector<float> inR = noise(kBlock, 1200u + static_cast<unsigned>(b));
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            w[static_cast<std::size_t>(i)] = 0.5f * inL[static_cast<std::size_t>(i)] + 0.5f * inR[static_cast<std::size_t>(i)];
        }
        amp.playStages(w.data());
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

TEST(Sablin57, TheBlockIsItsStepsBitForBit) {
    expectTheBlockIsItsStepsWithTheControlsMoving<Sablin57WithStages>([](Sablin57WithStages& a) {
        a.setGain(0.9f, false);
        a.setBass(0.2f, false);
        a.setMid(0.8f, false);
        a.setTreb(0.3f, false);
        a.setBias(0.2f, false);
        a.setSag(2, false);
        ampblocks::setTone(a.stages.tone, 2, 0.9f, false);
        a.postTone.setControl1(0.2f, false);
        a.postTone.setControl2(0.8f, false);
        ampblocks::setTone(a.stages.tone, 3, 0.3f, false);
        a.stages.powerAmp.setBias(0.2f);
        a.stages.supply.setSag(2);
    });
}

TEST(Sablin65, TheBlockIsItsStepsBitForBit) {
    expectTheBlockIsItsStepsWithTheControlsMoving<Sablin65WithStages>([](Sablin65WithStages& a) {
        a.setGain(0.9f, false);
        a.setBass(0.2f, false);
        a.setMid(0.8f, false);
        a.setTreb(0.3f, false);
        a.setBias(0.2f, false);
        a.setSag(2, false);
        a.stages.preamp.setGain(0.9f, false);
        ampblocks::setTone(a.stages.tone, 1, 0.2f, false);
        ampblocks::setTone(a.stages.tone, 2, 0.8f, false);
        ampblocks::setTone(a.stages.tone, 3, 0.3f, false);
        a.stages.powerAmp.setBias(0.2f);
        a.stages.supply.setSag(2);
    });
}

TYPED_TEST(SablinAmps, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    std::vector<float> in = noise(13 * 40, 6u);
    for (float& x : in) {
        x *= 0.05f; // below the bias shift's onset, which steps once per block
    }
    TypeParam blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    // Sablin57's post tone gains step once per block, and a block of 13 holds each step for 13
    // samples: both amps first settle on silence.
    const std::vector<float> quiet(13 * 800, 0.0f);
    amptest::playStereo(blocks, quiet, 13);
    amptest::playStereo(samples, quiet, 1);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-4f);
}

TYPED_TEST(SablinAmps, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    TypeParam amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        AllocationCounter setterAllocations;
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setBias(bad, false);
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        EXPECT_EQ(setterAllocations.count(), 0u);
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad, 100.0f);
    }
}

// Bass and middle set the low and middle bands of the post splitter (lows under 100 Hz, highs over
// 2 kHz, 0.01 .. 1, linear in the knob); treble is the third control of the head's tone table (the
// gain, its second, at 0.6): the table is that network's response, met at a level where the amp is
// linear enough.
TEST(Sablin57, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Sablin57>(
        {{"bass",
          &Sablin57::setBass,
          {{100.0, -8.64, -5.93, -2.09},
           {500.0, -5.83, -5.94, -5.75},
           {2000.0, -5.84, -5.97, -6.10},
           {5000.0, -5.97, -6.00, -6.03}}},
         {"mid",
          &Sablin57::setMid,
          {{100.0, -9.31, -5.93, -1.98},
           {500.0, -28.51, -5.94, -0.24},
           {2000.0, -10.75, -5.97, -1.78},
           {5000.0, -7.97, -6.00, -3.85}}},
         {"treble",
          &Sablin57::setTreb,
          {{100.0, -8.59, -6.24, -4.35},
           {500.0, -10.09, -8.23, -6.65},
           {2000.0, -11.91, -8.88, -6.45},
           {5000.0, -13.92, -9.03, -5.81}}}},
        [](Sablin57& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 0.01);
}

// Bass, middle and treble are the three controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own points, met
// at a level where the amp is linear enough.
TEST(Sablin65, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Sablin65>(
        {{"bass",
          &Sablin65::setBass,
          {{100.0, -17.97, -14.19, -12.17},
           {500.0, -23.39, -22.67, -22.70},
           {2000.0, -12.75, -11.31, -10.03},
           {5000.0, -9.52, -7.92, -6.59}}},
         {"mid",
          &Sablin65::setMid,
          {{100.0, -15.17, -14.19, -13.43},
           {500.0, -24.24, -22.67, -21.20},
           {2000.0, -13.00, -11.31, -9.94},
           {5000.0, -9.58, -7.92, -6.56}}},
         {"treble",
          &Sablin65::setTreb,
          {{100.0, -15.08, -14.19, -13.52},
           {500.0, -23.10, -22.67, -20.58},
           {2000.0, -17.77, -11.31, -7.88},
           {5000.0, -14.29, -7.92, -4.42}}}},
        [](Sablin65& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 0.001);
}

// The level the amp is built with scales its input and nothing else.
TEST(Sablin57, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Sablin57>([](Sablin57& a) { stereoamp::turnUp(a); });
}

// The level the amp is built with scales its input and nothing else.
TEST(Sablin65, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Sablin65>([](Sablin65& a) { stereoamp::turnUp(a); });
}

} // namespace
