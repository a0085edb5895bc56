#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestSignals.h"

#include "amp/Corvint/CorvintAmp6L6Blue.h"
#include "amp/Corvint/CorvintAmp6L6BlueHalf.h"
#include "amp/Corvint/CorvintAmp6L6Green.h"
#include "amp/Corvint/CorvintAmp6L6GreenHalf.h"
#include "amp/Corvint/CorvintAmp6L6Red.h"
#include "amp/Corvint/CorvintAmp6L6RedHalf.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

template <typename Amp> using Setter = void (Amp::*)(float, bool);
template <typename Amp> std::vector<Setter<Amp>> controls() {
    return {&Amp::setGain,   &Amp::setLow,      &Amp::setMid,      &Amp::setHigh,
            &Amp::setVolume, &Amp::setPresence, &Amp::setResonance};
}

// As the units initialise a control: every knob at 0.5, at once.
template <typename Amp> void initialise(Amp& amp, float value = 0.5f) {
    for (auto setter : controls<Amp>()) {
        (amp.*setter)(value, true);
    }
}

std::vector<float> noiseBlock(int b, int size = kBlock, float level = 0.5f) {
    std::vector<float> v = noise(size, 70u + static_cast<unsigned>(b));
    for (float& x : v) {
        x *= level;
    }
    return v;
}

// The left outputs of `blocks` blocks of noise (both inputs alike); both outputs must agree.
template <typename Amp> std::vector<float> play(Amp& amp, int blocks, float level = 0.5f, int first = 0) {
    std::vector<float> all, outL(kBlock), outR(kBlock);
    for (int b = 0; b < blocks; ++b) {
        const std::vector<float> in = noiseBlock(first + b, kBlock, level);
        amp.process(in.data(), in.data(), outL.data(), outR.data());
        EXPECT_EQ(outL, outR);
        all.insert(all.end(), outL.begin(), outL.end());
    }
    return all;
}

template <typename Amp> class CorvintChannelTest : public ::testing::Test {};
using Channels = ::testing::Types<CorvintAmp6L6Blue, CorvintAmp6L6BlueHalf, CorvintAmp6L6Green, CorvintAmp6L6GreenHalf,
                                  CorvintAmp6L6Red, CorvintAmp6L6RedHalf>;
TYPED_TEST_SUITE(CorvintChannelTest, Channels);

TYPED_TEST(CorvintChannelTest, PlaysAndSilenceSettlesToSilence) {
    TypeParam amp(kBlock, kRate);
    initialise(amp);
    const std::vector<float> loud = play(amp, 100);
    EXPECT_TRUE(allFinite(loud));
    EXPECT_GT(peakOf(loud), 0.05f);
    EXPECT_LT(peakOf(loud), 2.0f);
    const std::vector<float> quiet = play(amp, 2000, 0.0f);
    EXPECT_LT(peakOf(quiet, quiet.size() - kBlock), 1e-5f);
}

TYPED_TEST(CorvintChannelTest, OppositeInputsPlayAsSilence) {
    TypeParam opposite(kBlock, kRate), silent(kBlock, kRate);
    initialise(opposite);
    initialise(silent);
    std::vector<float> outL(kBlock), outR(kBlock), silentL(kBlock), silentR(kBlock);
    const std::vector<float> zeros(kBlock, 0.0f);
    for (int b = 0; b < 50; ++b) {
        const std::vector<float> left = noiseBlock(b);
        std::vector<float> right = left;
        for (float& x : right) {
            x = -x;
        }
        opposite.process(left.data(), right.data(), outL.data(), outR.data());
        silent.process(zeros.data(), zeros.data(), silentL.data(), silentR.data());
        ASSERT_EQ(outL, silentL);
        ASSERT_EQ(outR, silentL);
        ASSERT_LT(peakOf(outL), 1e-5f);
    }
}

TYPED_TEST(CorvintChannelTest, EveryKnobMovesTheSoundAndIsHeldToItsRange) {
    TypeParam reference(kBlock, kRate);
    initialise(reference);
    const std::vector<float> base = play(reference, 40);
    for (auto setter : controls<TypeParam>()) {
        TypeParam moved(kBlock, kRate), low(kBlock, kRate), below(kBlock, kRate), notANumber(kBlock, kRate);
        for (TypeParam* amp : {&moved, &low, &below, &notANumber}) {
            initialise(*amp);
        }
        (moved.*setter)(0.9f, true);
        EXPECT_GT(maxDifference(play(moved, 40), base), 1e-4);
        (low.*setter)(0.0f, true);
        (below.*setter)(-2.0f, true);
        (notANumber.*setter)(std::numeric_limits<float>::quiet_NaN(), true);
        const std::vector<float> atZero = play(low, 20);
        EXPECT_EQ(play(below, 20), atZero);
        EXPECT_EQ(play(notANumber, 20), atZero);
    }
}

TYPED_TEST(CorvintChannelTest, ImmediateJumpsAndFalseGlides) {
    // A quiet input, so that the saturated stages do not hide the first block's difference.
    constexpr float kLevel = 0.02f;
    int index = 0;
    for (auto setter : controls<TypeParam>()) {
        TypeParam jump(kBlock, kRate), glide(kBlock, kRate), reference(kBlock, kRate);
        for (TypeParam* amp : {&jump, &glide, &reference}) {
            initialise(*amp);
            play(*amp, 20, kLevel);
        }
        (jump.*setter)(0.9f, true);
        (glide.*setter)(0.9f, false);
        const std::vector<float> j = play(jump, 1, kLevel, 20), g = play(glide, 1, kLevel, 20),
                                 r = play(reference, 1, kLevel, 20);
        EXPECT_NE(j, g) << "control " << index;
        EXPECT_NE(g, r) << "control " << index;
        // The knob glides for 3.2 ms, but the sag envelope (193 ms release) and the couplings remember
        // the glide's path: 1.5 s later the two have met.
        play(jump, 1000, kLevel, 21);
        play(glide, 1000, kLevel, 21);
        const std::vector<float> jLate = play(jump, 1, kLevel, 1021), gLate = play(glide, 1, kLevel, 1021);
        EXPECT_LT(maxDifference(jLate, gLate), 2e-3 * std::max(0.1f, peakOf(jLate))) << "control " << index;
        ++index;
    }
}

TYPED_TEST(CorvintChannelTest, AThirteenSampleBlockEqualsSampleBySample) {
    TypeParam block(13, kRate), single(1, kRate);
    initialise(block, 0.7f);
    initialise(single, 0.7f);
    std::vector<float> outL(13), outR(13);
    for (int b = 0; b < 40; ++b) {
        const std::vector<float> in = noiseBlock(b, 13);
        block.process(in.data(), in.data(), outL.data(), outR.data());
        for (int i = 0; i < 13; ++i) {
            float l = 0.0f, r = 0.0f;
            single.process(&in[static_cast<std::size_t>(i)], &in[static_cast<std::size_t>(i)], &l, &r);
            ASSERT_NEAR(outL[static_cast<std::size_t>(i)], l, 1e-6f) << b << " " << i;
        }
    }
}

TYPED_TEST(CorvintChannelTest, ResetRestartsTheStagesAndKeepsTheKnobs) {
    TypeParam kept(kBlock, kRate), reset(kBlock, kRate);
    initialise(kept);
    initialise(reset);
    play(kept, 50);
    play(reset, 50);
    reset.reset();
    EXPECT_NE(play(kept, 1, 0.5f, 50), play(reset, 1, 0.5f, 50));
    play(kept, 1000, 0.5f, 51);
    play(reset, 1000, 0.5f, 51);
    const std::vector<float> a = play(kept, 1, 0.5f, 1051), b = play(reset, 1, 0.5f, 1051);
    EXPECT_LT(maxDifference(a, b), 2e-3 * std::max(0.1f, peakOf(a)));
}

TYPED_TEST(CorvintChannelTest, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    TypeParam amp(kBlock, kRate);
    initialise(amp);
    std::vector<float> outL(kBlock), outR(kBlock);
    const std::vector<float> silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f, 10.0f}) {
        for (auto setter : controls<TypeParam>()) {
            (amp.*setter)(bad, bad > 0.5f);
        }
        for (int b = 0; b < 20; ++b) {
            const std::vector<float> loud = noiseBlock(b, kBlock, 8.0f);
            const std::vector<float>& in = b < 10 ? loud : silence;
            AllocationCounter allocations;
            amp.process(in.data(), in.data(), outL.data(), outR.data());
            ASSERT_EQ(allocations.count(), 0u) << bad;
            for (float y : outL) {
                ASSERT_TRUE(std::isfinite(y)) << bad;
                ASSERT_LT(std::fabs(y), 5.0f) << bad;
            }
        }
    }
}

template <typename Full, typename Half> void expectHalfPlaysAsFull() {
    Full full(kBlock, kRate);
    Half half(kBlock, kRate);
    initialise(full, 0.6f);
    initialise(half, 0.6f);
    EXPECT_EQ(play(full, 60), play(half, 60));
    EXPECT_EQ(Full::kOutputGain, Half::kOutputGain);
}

TEST(CorvintChannels, EachHalfFormPlaysExactlyAsItsFullForm) {
    expectHalfPlaysAsFull<CorvintAmp6L6Blue, CorvintAmp6L6BlueHalf>();
    expectHalfPlaysAsFull<CorvintAmp6L6Green, CorvintAmp6L6GreenHalf>();
    expectHalfPlaysAsFull<CorvintAmp6L6Red, CorvintAmp6L6RedHalf>();
}

TEST(CorvintChannels, AnEmptyBlockSizeBuildsAndDoesNothing) {
    CorvintAmp6L6Red amp(0, kRate);
    initialise(amp);
    float l = 7.0f, r = 7.0f;
    amp.process(&l, &r, &l, &r);
    EXPECT_EQ(l, 7.0f);
    EXPECT_EQ(r, 7.0f);
}

} // namespace
