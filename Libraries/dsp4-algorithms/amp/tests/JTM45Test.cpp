#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestSignals.h"

#include "amp/JTM45Head/JTM45Head.h"
#include "amp/JTM45TremCombo/JTM45TremCombo.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

template <typename Amp> using Setter = void (Amp::*)(float, bool);

template <typename Amp> std::vector<Setter<Amp>> controls();
template <> std::vector<Setter<JTM45Head>> controls<JTM45Head>() {
    return {&JTM45Head::setBrightVolume, &JTM45Head::setNormalVolume, &JTM45Head::setTreble,
            &JTM45Head::setMiddle,       &JTM45Head::setBass,         &JTM45Head::setPresence};
}
template <> std::vector<Setter<JTM45TremCombo>> controls<JTM45TremCombo>() {
    return {&JTM45TremCombo::setBrightVolume,  &JTM45TremCombo::setNormalVolume, &JTM45TremCombo::setTreble,
            &JTM45TremCombo::setMiddle,        &JTM45TremCombo::setBass,         &JTM45TremCombo::setPresence,
            &JTM45TremCombo::setTremIntensity, &JTM45TremCombo::setTremSpeed};
}

template <typename Amp> void initialise(Amp& amp, float value = 0.5f) {
    for (auto setter : controls<Amp>()) {
        (amp.*setter)(value, true);
    }
}

std::vector<float> noiseBlock(int b, int size = kBlock, float level = 0.5f) {
    std::vector<float> v = noise(size, 90u + static_cast<unsigned>(b));
    for (float& x : v) {
        x *= level;
    }
    return v;
}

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

template <typename Amp> class JTM45AmpTest : public ::testing::Test {};
using Amps = ::testing::Types<JTM45Head, JTM45TremCombo>;
TYPED_TEST_SUITE(JTM45AmpTest, Amps);

TYPED_TEST(JTM45AmpTest, PlaysAndSilenceSettlesToSilence) {
    TypeParam amp(kBlock, kRate);
    initialise(amp);
    const std::vector<float> loud = play(amp, 100);
    EXPECT_GT(peakOf(loud), 0.01f);
    EXPECT_LT(peakOf(loud), 1.0f);
    const std::vector<float> quiet = play(amp, 1500, 0.0f);
    EXPECT_LT(peakOf(quiet, quiet.size() - kBlock), 1e-5f);
}

TYPED_TEST(JTM45AmpTest, BothOutputsAreTheInvertedMonoResultAndOppositeInputsAreSilence) {
    TypeParam stereo(kBlock, kRate), mono(kBlock, kRate), opposite(kBlock, kRate), silent(kBlock, kRate);
    for (TypeParam* amp : {&stereo, &mono, &opposite, &silent}) {
        initialise(*amp);
    }
    std::vector<float> outL(kBlock), outR(kBlock), monoOut(kBlock), oppL(kBlock), oppR(kBlock), silL(kBlock),
        silR(kBlock);
    const std::vector<float> zeros(kBlock, 0.0f);
    for (int b = 0; b < 40; ++b) {
        const std::vector<float> left = noiseBlock(b), right = noiseBlock(b + 500);
        std::vector<float> fold(kBlock), negated = left;
        for (int i = 0; i < kBlock; ++i) {
            fold[static_cast<std::size_t>(i)] =
                0.5f * left[static_cast<std::size_t>(i)] + 0.5f * right[static_cast<std::size_t>(i)];
            negated[static_cast<std::size_t>(i)] = -left[static_cast<std::size_t>(i)];
        }
        stereo.process(left.data(), right.data(), outL.data(), outR.data());
        mono.processMono(fold.data(), monoOut.data());
        opposite.process(left.data(), negated.data(), oppL.data(), oppR.data());
        silent.process(zeros.data(), zeros.data(), silL.data(), silR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[static_cast<std::size_t>(i)], outR[static_cast<std::size_t>(i)]);
            ASSERT_EQ(outL[static_cast<std::size_t>(i)], -monoOut[static_cast<std::size_t>(i)]);
        }
        ASSERT_EQ(oppL, silL);
        ASSERT_EQ(oppR, silL);
    }
}

TYPED_TEST(JTM45AmpTest, EveryKnobMovesTheSound) {
    TypeParam reference(kBlock, kRate);
    initialise(reference);
    const std::vector<float> base = play(reference, 60);
    for (auto setter : controls<TypeParam>()) {
        TypeParam moved(kBlock, kRate);
        initialise(moved);
        (moved.*setter)(0.95f, true);
        EXPECT_GT(maxDifference(play(moved, 60), base), 1e-5);
    }
}

TYPED_TEST(JTM45AmpTest, ImmediateJumpsAndFalseGlides) {
    constexpr float kLevel = 0.1f;
    int index = 0;
    for (auto setter : controls<TypeParam>()) {
        TypeParam jump(kBlock, kRate), glide(kBlock, kRate), reference(kBlock, kRate);
        for (TypeParam* amp : {&jump, &glide, &reference}) {
            initialise(*amp);
            play(*amp, 20, kLevel);
        }
        (jump.*setter)(0.9f, true);
        (glide.*setter)(0.9f, false);
        // The first block after the change, or (the tremolo and presence move once a block) the second.
        const std::vector<float> j = play(jump, 2, kLevel, 20), g = play(glide, 2, kLevel, 20),
                                 r = play(reference, 2, kLevel, 20);
        EXPECT_NE(j, g) << "control " << index;
        EXPECT_NE(g, r) << "control " << index;
        // Presence glides at a sample-rate coefficient once a block: some 141 blocks to 63 %; 3 s
        // bring every control home.
        play(jump, 2100, kLevel, 22);
        play(glide, 2100, kLevel, 22);
        const std::vector<float> jLate = play(jump, 1, kLevel, 2122), gLate = play(glide, 1, kLevel, 2122);
        EXPECT_LT(maxDifference(jLate, gLate), 2e-3 * std::max(0.01f, peakOf(jLate))) << "control " << index;
        ++index;
    }
}

TYPED_TEST(JTM45AmpTest, AThirteenSampleBlockEqualsSampleBySampleWithoutBlockRateControls) {
    // The volume network, the tremolo and presence move once a block: with the knobs settled the
    // block length does not matter.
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
            ASSERT_NEAR(outL[static_cast<std::size_t>(i)], l, 1e-5f) << b << " " << i;
        }
    }
}

TYPED_TEST(JTM45AmpTest, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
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

TEST(JTM45TremCombo, IntensityZeroPlaysTheChainWithoutTremolo) {
    // With the tremolo at rest the combo differs from the head only in its power amp's half-B rest,
    // its missing presence gain and its output scale: at presence 0 the scaled outputs agree closely.
    JTM45Head head(kBlock, kRate);
    JTM45TremCombo combo(kBlock, kRate);
    initialise(head);
    initialise(combo);
    head.setPresence(0.0f, true);
    combo.setPresence(0.0f, true);
    combo.setTremIntensity(0.0f, true);
    const std::vector<float> h = play(head, 200), c = play(combo, 200);
    const float ratio = JTM45TremCombo::kOutputScale / JTM45Head::kOutputScale;
    double worst = 0.0;
    for (std::size_t i = h.size() / 2; i < h.size(); ++i) {
        worst = std::max(worst, static_cast<double>(std::fabs(c[i] - h[i] * ratio)));
    }
    EXPECT_LT(worst, 0.02 * peakOf(c));
}

} // namespace
