#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "KnobbedAmpChecks.h"

#include "amp/Corvint/CorvintAmp6L6Blue.h"
#include "amp/Corvint/CorvintAmp6L6BlueHalf.h"
#include "amp/Corvint/CorvintAmp6L6Green.h"
#include "amp/Corvint/CorvintAmp6L6GreenHalf.h"
#include "amp/Corvint/CorvintAmp6L6Red.h"
#include "amp/Corvint/CorvintAmp6L6RedHalf.h"

namespace {

using namespace knobbedamp;

template <typename Amp> Setters<Amp> controls() {
    return {&Amp::setGain,   &Amp::setLow,      &Amp::setMid,      &Amp::setHigh,
            &Amp::setVolume, &Amp::setPresence, &Amp::setResonance};
}

template <typename Amp> void initialise(Amp& amp, float value = 0.5f) {
    knobbedamp::initialise(amp, controls<Amp>(), value);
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
        for (float y : outL) {
            ASSERT_EQ(y, 0.0f) << "silence stays silence";
        }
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
    // A quiet input, so that the saturated stages do not hide the first block's difference. The knobs
    // glide for 3.2 ms, but the sag envelope (193 ms release) and the couplings remember the glide's
    // path: 1.5 s later the two have met.
    expectJumpsAndGlides(controls<TypeParam>(), 0.02f, 1, 1000);
}

TYPED_TEST(CorvintChannelTest, AThirteenSampleBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample(controls<TypeParam>(), 1e-6f);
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
    expectHostileSettersBounded(controls<TypeParam>(), 5.0f);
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
