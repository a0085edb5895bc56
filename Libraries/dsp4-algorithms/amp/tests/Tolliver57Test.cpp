#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/Tolliver57/Tolliver57.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void initialise(Tolliver57& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setBias(0.5f, true);
    amp.setSag(1, true);
    amp.setPresence(0.2f, true);
}

// The output trim is 10^-1.625 as its nearest float, times 2.
TEST(Tolliver57, TheTrimIsItsPowerOfTenTimesTwo) {
    EXPECT_EQ(Tolliver57::kTrim, static_cast<float>(std::pow(10.0, -1.625)) * 2.0f);
}

TEST(Tolliver57, BiasSagAndTheMiddleToneBehaveAsStated) {
    Tolliver57 amp(kBlock, kRate, 1.0f);
    EXPECT_FLOAT_EQ(amp.threshold(), 47.99977f) << "as constructed";
    const struct {
        float knob, threshold;
    } cases[] = {{0.0f, 45.99977f}, {1.0f, 49.99977f}, {0.5f, 47.99977f}, {9.0f, 81.99977f}, {-2.0f, 37.99977f}};
    for (const auto& c : cases) {
        amp.setBias(c.knob, false);
        EXPECT_FLOAT_EQ(amp.threshold(), c.threshold) << c.knob;
    }
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](auto adjust) {
        Tolliver57 a(kBlock, kRate, 1.0f);
        initialise(a);
        adjust(a);
        return amptest::playStereo(a, in, kBlock);
    };
    EXPECT_EQ(run([](Tolliver57& a) { a.setSag(5, true); }), run([](Tolliver57& a) { a.setSag(2, true); }));
    EXPECT_EQ(run([](Tolliver57& a) { a.setMid(-1.0f, true); }), run([](Tolliver57& a) { a.setMid(0.0f, true); }));
    EXPECT_NE(run([](Tolliver57& a) { a.setMid(0.0f, true); }), run([](Tolliver57& a) { a.setMid(1.0f, true); }));
    EXPECT_NE(run([](Tolliver57& a) { a.setPresence(0.0f, true); }),
              run([](Tolliver57& a) { a.setPresence(1.0f, true); }));
}

TEST(Tolliver57, PlaysSettlesToSilenceAndAThirteenSampleBlockMatches) {
    Tolliver57 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    amptest::expectPlaysAndSettlesToSilence(amp, kBlock, amptest::Stereo{}, 1e-3, 1e-4);
    // The inputs mix as 0.5 inL + 0.5 inR: the left alone plays as half of it on both, on both outputs.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Tolliver57>(initialise);

    const std::vector<float> in = noise(13 * 40, 6u);
    Tolliver57 blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-5f);
}

TEST(Tolliver57, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Tolliver57 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setBias(bad, false);
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        amp.setPresence(bad, false);
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad, 100.0f);
    }
}

// Bass and treble are the first and third controls of the tone table (its second rests at 0.5);
// middle sets the middle band of the mid splitter (200 Hz .. 1 kHz, 0.01 .. 0.999): the table is
// that network's response, met at a level where the amp is linear enough.
TEST(Tolliver57, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Tolliver57>(
        {{"bass",
          &Tolliver57::setBass,
          {{100.0, -20.67, -12.79, -7.46},
           {500.0, -16.01, -17.25, -17.20},
           {2000.0, -15.19, -15.44, -15.69},
           {5000.0, -15.09, -15.12, -15.16}}},
         {"mid",
          &Tolliver57::setMid,
          {{100.0, -7.38, -6.00, -3.83},
           {500.0, -19.90, -5.96, -0.84},
           {2000.0, -8.03, -6.00, -3.57},
           {5000.0, -6.86, -6.01, -5.03}}},
         {"treble",
          &Tolliver57::setTreb,
          {{100.0, -12.15, -12.79, -14.47},
           {500.0, -18.47, -17.25, -12.07},
           {2000.0, -28.87, -15.44, -6.70},
           {5000.0, -36.51, -15.12, -6.04}}}},
        [](Tolliver57& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 0.01);
}

// The level the amp is built with scales its input and nothing else.
TEST(Tolliver57, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Tolliver57>([](Tolliver57& a) { stereoamp::turnUp(a); });
}

} // namespace
