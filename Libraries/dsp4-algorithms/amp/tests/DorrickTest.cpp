#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/Dorrick59/Dorrick59.h"
#include "amp/DorrickTVKV/DorrickTVKV.h"
#include "tables/DorrickTables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void initialise(Dorrick59& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setPresence(0.5f, true);
    amp.setBlend(0.5f, true);
    amp.setBias(0.5f, true);
    amp.setSag(1, true);
}

void initialise(DorrickTVKV& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setBias(0.5f, true);
    amp.setSag(1, true);
}

// Each amp with its own copy of its mono chain, built and set like it: what process runs on the
// inputs' mean (the input level included), so that the mean's scale is held as well as its form.
struct Dorrick59WithStages : Dorrick59 {
    Dorrick59WithStages(int blockSize, float sampleRate, float level)
        : Dorrick59(blockSize, sampleRate, level), inputLevel(level / 4.2426f), preamp(blockSize, sampleRate),
          supply(sampleRate), tone(tables::kDorrick59ToneTable.data(), blockSize, sampleRate),
          powerAmp(blockSize, sampleRate),
          outputEq(BqLpf(-0.01f, 6000.0f, 0.7f, sampleRate), BqHpf(-0.01f, 20.0f, 0.7f, sampleRate),
                   BqHighShelf(-0.1f, 2700.0f, 0.71f, sampleRate), BqPeak(-0.2f, 108.0f, 2.11f, sampleRate), blockSize),
          postHighPass(10.0f, sampleRate, 0.0f), presence(tables::kDorrick59PresenceTable, blockSize, sampleRate),
          gains(static_cast<std::size_t>(blockSize), 1.0f) {}
    // As initialise sets the amp, in its order.
    void setStages() {
        preamp.setGain(0.6f, true);
        for (int control : {1, 2, 3}) {
            ampblocks::setTone(tone, control, 0.5f, true);
        }
        presence.calc(0.5f, kRate);
        presence.snapGains();
        preamp.setBlend(0.5f, true);
        powerAmp.setBias(0.5f);
        supply.setSag(1);
    }
    void playStages(float* block) {
        float* const end = block + kBlock;
        for (float* x = block; x != end; ++x) {
            *x *= inputLevel;
        }
        preamp.process(block);
        postHighPass.processHighPass(block, end, block);
        for (float* x = block; x != end; ++x) {
            *x = presence.process(tone.processSmoothed(*x));
        }
        powerAmp.process(block);
        supply.processBlock(block, end, gains.data());
        supply.applyBlock(gains.data(), block, end, block);
        outputEq.process(block, end, block);
        for (float* x = block; x != end; ++x) {
            *x *= 2.25292f;
        }
    }
    float inputLevel;
    Dorrick59Preamp preamp;
    Dorrick59PowerSupply supply;
    ThreeDli tone;
    Dorrick59PowerAmp powerAmp;
    FourBiquadCascade outputEq;
    OnePoleLag postHighPass;
    OneDli presence;
    std::vector<float> gains;
};

// The power supply only keeps the sag setting; it does not reach the signal.
struct DorrickTVKVWithStages : DorrickTVKV {
    DorrickTVKVWithStages(int blockSize, float sampleRate, float level)
        : DorrickTVKV(blockSize, sampleRate, level), inputLevel(level / 6.7741f), preamp(blockSize, sampleRate),
          powerAmp(blockSize, sampleRate), tone(tables::kDorrickTVKVToneTable.data(), blockSize, sampleRate) {
        powerAmp.setMasterVolume(0.9111111f, true);
    }
    void setStages() {
        preamp.setGain(0.6f, true);
        tone.setControl1(0.5f);
        tone.setControl2(0.5f);
        tone.setControl3(0.5f);
        powerAmp.setBias(0.5f);
    }
    void playStages(float* block) {
        float* const end = block + kBlock;
        for (float* x = block; x != end; ++x) {
            *x = *x * inputLevel * 0.91201084f;
        }
        preamp.process(block);
        for (float* x = block; x != end; ++x) {
            *x = tone.processSmoothed(*x);
        }
        powerAmp.process(block);
        for (float* x = block; x != end; ++x) {
            *x *= 2.75325f;
        }
    }
    float inputLevel;
    DorrickTVKVPreamp preamp;
    DrovinV2PowerAmp powerAmp;
    ThreeDli tone;
};

template <typename Amp> struct WithStages;
template <> struct WithStages<Dorrick59> { using type = Dorrick59WithStages; };
template <> struct WithStages<DorrickTVKV> { using type = DorrickTVKVWithStages; };

template <typename Amp> class DorrickAmps : public testing::Test {};
using Amps = testing::Types<Dorrick59, DorrickTVKV>;
TYPED_TEST_SUITE(DorrickAmps, Amps);

TEST(Dorrick59, TheBiasKnobMovesTheOutputTubesAndTheBlendIsHeldInRange) {
    const struct {
        float knob, bias;
    } cases[] = {{0.5f, 2.0f * -47.9452f / 68.0f + 1.0f},
                 {0.0f, 2.0f * -50.0f / 68.0f + 1.0f},
                 {1.0f, 2.0f * -41.0f / 68.0f + 1.0f},
                 // beyond 1 the upper segment goes on
                 {4.0f, 2.0f * -47.9452f / 68.0f + 1.0f + 7.0f * 2.0f * (-41.0f + 47.9452f) / 68.0f}};
    Dorrick59 amp(kBlock, kRate, 1.0f);
    for (const auto& c : cases) {
        amp.setBias(c.knob, false);
        EXPECT_NEAR(amp.powerAmp().bias(), c.bias, 1e-5f) << c.knob;
    }
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](float blend) {
        Dorrick59 a(kBlock, kRate, 1.0f);
        initialise(a);
        a.setBlend(blend, true);
        a.setBlend(std::numeric_limits<float>::quiet_NaN(), true);
        return amptest::playStereo(a, in, kBlock);
    };
    EXPECT_EQ(run(2.0f), run(1.0f));
    EXPECT_EQ(run(-1.0f), run(0.0f));
    EXPECT_NE(run(0.0f), run(1.0f));
}

TEST(DorrickTVKV, SagHasNoAudibleEffectAndTheSwitchesDo) {
    const std::vector<float> in = noise(kBlock * 40, 4u);
    const auto run = [&](auto adjust) {
        DorrickTVKV a(kBlock, kRate, 1.0f);
        initialise(a);
        adjust(a);
        return amptest::playStereo(a, in, kBlock);
    };
    EXPECT_EQ(run([](DorrickTVKV& a) { a.setSag(0, true); }), run([](DorrickTVKV& a) { a.setSag(2, true); }));
    const std::vector<float> plain = run([](DorrickTVKV&) {});
    EXPECT_NE(run([](DorrickTVKV& a) { a.setBright(true, true); }), plain);
    EXPECT_NE(run([](DorrickTVKV& a) { a.setDeep(true, true); }), plain);
}

// The block is its steps with every control moving: the inputs apart, the gain, tone and bias
// gliding and the bright and deep switches fading in, over the stages built and set as the amp's.
TEST(DorrickTVKV, TheBlockIsItsStepsBitForBit) {
    DorrickTVKVWithStages amp(kBlock, kRate, 1.5f);
    initialise(amp);
    amp.setStages();
    std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
    for (int b = 0; b < 80; ++b) {
        if (b == 6) {
            amp.setGain(0.9f, false);
            amp.setBass(0.1f, false);
            amp.setMid(0.8f, false);
            amp.setTreb(0.7f, false);
            amp.setBias(0.2f, false);
            amp.setBright(true, false);
            amp.setDeep(true, false);
            amp.preamp.setGain(0.9f, false);
            amp.tone.setControl1(0.1f);
            amp.tone.setControl2(0.8f);
            amp.tone.setControl3(0.7f);
            amp.powerAmp.setBias(0.2f);
            amp.preamp.setBright(true, false);
            amp.preamp.setDeep(true, false);
        }
        const std::vector<float> inL = noise(kBlock, 300u + static_cast<unsigned>(b));
        const std::vector<float> inR = noise(kBlock, 1300u + static_cast<unsigned>(b));
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            w[static_cast<std::size_t>(i)] = 0.5f * inL[static_cast<std::size_t>(i)] + 0.5f * inR[static_cast<std::size_t>(i)];
        }
        amp.playStages(w.data());
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

TYPED_TEST(DorrickAmps, PlaysAndSettlesToSilence) {
    TypeParam amp(kBlock, kRate, 1.0f);
    initialise(amp);
    amptest::expectPlaysAndSettlesToSilence(amp, kBlock, amptest::Stereo{}, 1e-3, 1e-4);
    // The inputs mix as 0.5 inL + 0.5 inR: the left alone plays as half of it on both, on both outputs,
    // and as the amp's own chain plays that half.
    using Staged = typename WithStages<TypeParam>::type;
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Staged>(
        [](Staged& a) {
            initialise(a);
            a.setStages();
        },
        [](Staged& a, float* block) { a.playStages(block); });
}

TYPED_TEST(DorrickAmps, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    std::vector<float> in = noise(13 * 40, 6u);
    for (float& x : in) {
        x *= 0.05f; // below the bias shift's onset, which steps once per block
    }
    TypeParam blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-4f);
}

TYPED_TEST(DorrickAmps, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    TypeParam amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setBias(bad, false);
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        amp.setPresence(bad, true);
        amp.setBlend(bad, false);
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad, 100.0f);
    }
}

// Bass, middle and treble are the three controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own points, met
// at a level where the amp is linear enough.
TEST(Dorrick59, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Dorrick59>(
        {{"bass",
          &Dorrick59::setBass,
          {{100.0, -11.04, -6.20, -3.37},
           {500.0, -10.70, -8.30, -6.73},
           {2000.0, -10.03, -8.27, -6.77},
           {5000.0, -9.42, -7.54, -5.98}}},
         {"mid",
          &Dorrick59::setMid,
          {{100.0, -7.81, -6.20, -4.67},
           {500.0, -13.00, -8.30, -4.95},
           {2000.0, -13.16, -8.27, -5.10},
           {5000.0, -10.61, -7.54, -5.22}}},
         {"treble",
          &Dorrick59::setTreb,
          {{100.0, -7.57, -6.20, -5.04},
           {500.0, -9.87, -8.30, -6.88},
           {2000.0, -11.69, -8.27, -5.48},
           {5000.0, -13.10, -7.54, -4.00}}}},
        [](Dorrick59& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 1e-4);
}

// Bass, middle and treble are the three controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid; the gains glide whatever the flag): the table is that network's
// response at the grid's own points, met at a level where the amp is linear enough.
TEST(DorrickTVKV, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<DorrickTVKV>(
        {{"bass",
          &DorrickTVKV::setBass,
          {{100.0, -14.85, -7.79, -4.05},
           {500.0, -13.05, -8.81, -6.64},
           {2000.0, -10.77, -9.25, -7.92},
           {5000.0, -10.15, -8.44, -6.98}}},
         {"mid",
          &DorrickTVKV::setMid,
          {{100.0, -9.66, -7.79, -6.22},
           {500.0, -11.78, -8.81, -6.25},
           {2000.0, -13.71, -9.25, -6.26},
           {5000.0, -11.25, -8.44, -6.25}}},
         {"treble",
          &DorrickTVKV::setTreb,
          {{100.0, -9.60, -7.79, -6.32},
           {500.0, -10.50, -8.81, -7.46},
           {2000.0, -12.68, -9.25, -6.65},
           {5000.0, -13.92, -8.44, -5.06}}}},
        [](DorrickTVKV& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 0.001);
}

// The level the amp is built with scales its input and nothing else.
TEST(Dorrick59, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Dorrick59>([](Dorrick59& a) { stereoamp::turnUp(a); });
}

// The level the amp is built with scales its input and nothing else.
TEST(DorrickTVKV, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<DorrickTVKV>([](DorrickTVKV& a) { stereoamp::turnUp(a); });
}

} // namespace
