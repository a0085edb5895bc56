#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "KnobbedAmpChecks.h"

#include "amp/JTM45Head/JTM45Head.h"
#include "amp/JTM45TremCombo/JTM45TremCombo.h"

namespace {

using namespace knobbedamp;

template <typename Amp> Setters<Amp> controls();
template <> Setters<JTM45Head> controls<JTM45Head>() {
    return {&JTM45Head::setBrightVolume, &JTM45Head::setNormalVolume, &JTM45Head::setTreble,
            &JTM45Head::setMiddle,       &JTM45Head::setBass,         &JTM45Head::setPresence};
}
template <> Setters<JTM45TremCombo> controls<JTM45TremCombo>() {
    return {&JTM45TremCombo::setBrightVolume,  &JTM45TremCombo::setNormalVolume, &JTM45TremCombo::setTreble,
            &JTM45TremCombo::setMiddle,        &JTM45TremCombo::setBass,         &JTM45TremCombo::setPresence,
            &JTM45TremCombo::setTremIntensity, &JTM45TremCombo::setTremSpeed};
}

template <typename Amp> void initialise(Amp& amp, float value = 0.5f) {
    knobbedamp::initialise(amp, controls<Amp>(), value);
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
    // The first two blocks after the change (the tremolo and presence move once a block). Presence
    // glides at a sample-rate coefficient once a block, some 141 blocks to 63 %: 3 s bring every
    // control home. The combo's tremolo speed (its last control) keeps the phase its glide reached.
    const std::size_t meeting = std::is_same<TypeParam, JTM45TremCombo>::value ? 7 : 6;
    expectJumpsAndGlides(controls<TypeParam>(), 0.1f, 2, 2100, meeting);
}

TYPED_TEST(JTM45AmpTest, AThirteenSampleBlockEqualsSampleBySample) {
    // The volume network, the tremolo and presence move once a block: with the knobs settled the
    // block length does not matter, but for the presence glide, which blocks of 13 and of 1 sample
    // advance a little apart over the first blocks.
    expectOddBlockEqualsSampleBySample(controls<TypeParam>(), 2e-5f);
}

TYPED_TEST(JTM45AmpTest, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded(controls<TypeParam>(), 5.0f);
}

// As built the combo's tremolo rests at depth 0 and at its slowest speed, 2.9239957 Hz (the speed
// knob at 0), whatever its unit's stored knobs read: a new amp plays exactly as one whose intensity
// was set to 0 at once, and unlike one set to full depth; given full depth alone, it swings exactly
// as one whose speed was also set to 0 at once, and unlike one at the middle speed.
TEST(JTM45TremCombo, ANewComboCarriesNoTremoloUntilItsIntensityIsSet) {
    JTM45TremCombo fresh(kBlock, kRate), still(kBlock, kRate), full(kBlock, kRate);
    still.setTremIntensity(0.0f, true);
    full.setTremIntensity(1.0f, true);
    const std::vector<float> asBuilt = play(fresh, 200);
    EXPECT_EQ(asBuilt, play(still, 200));
    EXPECT_NE(asBuilt, play(full, 200));

    JTM45TremCombo deep(kBlock, kRate), slowest(kBlock, kRate), middle(kBlock, kRate);
    slowest.setTremSpeed(0.0f, true);
    middle.setTremSpeed(0.5f, true);
    for (JTM45TremCombo* amp : {&deep, &slowest, &middle}) {
        amp->setTremIntensity(1.0f, true);
    }
    const std::vector<float> builtSpeed = play(deep, 200);
    EXPECT_EQ(builtSpeed, play(slowest, 200));
    EXPECT_NE(builtSpeed, play(middle, 200));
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

// The amps as the table check builds them: (block size, rate, level); they take no level.
template <typename Amp> struct Leveled : Amp {
    Leveled(int blockSize, float sampleRate, float) : Amp(blockSize, sampleRate) {}
};

// One amp's table: every control at 0.5 (the combo's tremolo intensity at 0), the knob under test set.
template <typename Amp> void expectToneKnobTables(const std::vector<amptest::ToneKnob<Amp>>& knobs) {
    std::vector<amptest::ToneKnob<Leveled<Amp>>> own;
    for (const auto& knob : knobs) {
        own.push_back({knob.name, knob.set, knob.rows});
    }
    amptest::expectToneKnobTables<Leveled<Amp>>(
        own,
        [](Leveled<Amp>& amp) {
            initialise<Amp>(amp);
            if constexpr (std::is_same_v<Amp, JTM45TremCombo>) {
                amp.setTremIntensity(0.0f, true);
            }
        },
        amptest::Stereo{}, kBlock, kRate, 1e-4);
}

// Treble, middle and bass set the fourth-order tone stack after the driver (the other two knobs at
// 0.5): the table is that stack's response at the amp's rate, met through the head and the combo (its
// tremolo still) at a level where they are linear enough.
TEST(JTM45, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    using StackSetter = void (JTM45Tonestack::*)(float, bool);
    const std::vector<amptest::ToneKnob<JTM45Head>> knobs = {{"treble",
                                                              &JTM45Head::setTreble,
                                                              {{100.0, -5.41, -5.83, -5.98},
                                                               {500.0, -11.13, -12.34, -12.70},
                                                               {2000.0, -14.47, -10.11, -8.61},
                                                               {5000.0, -14.24, -6.07, -4.23}}},
                                                             {"middle",
                                                              &JTM45Head::setMiddle,
                                                              {{100.0, -6.17, -5.83, -5.46},
                                                               {500.0, -15.57, -12.34, -9.82},
                                                               {2000.0, -13.96, -10.11, -7.99},
                                                               {5000.0, -8.02, -6.07, -4.93}}},
                                                             {"bass",
                                                              &JTM45Head::setBass,
                                                              {{100.0, -13.77, -5.83, -4.56},
                                                               {500.0, -12.74, -12.34, -12.69},
                                                               {2000.0, -9.53, -10.11, -10.14},
                                                               {5000.0, -6.01, -6.07, -6.07}}}};
    const StackSetter stackSetters[] = {&JTM45Tonestack::setTreble, &JTM45Tonestack::setMiddle,
                                        &JTM45Tonestack::setBass};
    for (std::size_t control = 0; control < knobs.size(); ++control) {
        const auto networkDb = [&](float knob, double hz) {
            JTM45Tonestack stack(kBlock, kRate);
            for (std::size_t c = 0; c < knobs.size(); ++c) {
                (stack.*stackSetters[c])(c == control ? knob : 0.5f, true);
            }
            return amptest::stageGainDb([&](float* b) { stack.process(b, b); }, kBlock, kRate, hz);
        };
        amptest::expectStageResponseTable(knobs[control].name, knobs[control].rows, networkDb, 0.01);
    }
    expectToneKnobTables<JTM45Head>(knobs);
    expectToneKnobTables<JTM45TremCombo>({{"treble", &JTM45TremCombo::setTreble, knobs[0].rows},
                                          {"middle", &JTM45TremCombo::setMiddle, knobs[1].rows},
                                          {"bass", &JTM45TremCombo::setBass, knobs[2].rows}});
}

} // namespace
