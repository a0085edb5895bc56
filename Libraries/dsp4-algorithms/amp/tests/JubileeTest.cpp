#include <algorithm>
#include <cmath>
#include <limits>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "HostileSettings.h"
#include "TestSignals.h"

#include "amp/Jubilee/Jubilee.h"
#include "amp/Jubilee/JubileeClip.h"
#include "amp/Jubilee/JubileeLead.h"
#include "tables/JubileeTables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;

template <typename Channel> void initialise(Channel& amp) {
    for (auto setter : std::initializer_list<void (Channel::*)(float, bool)>{
             &Channel::setGain, &Channel::setBass, &Channel::setMid, &Channel::setTreb, &Channel::setMasterVolume,
             &Channel::setPresence}) {
        (amp.*setter)(0.5f, true);
    }
    amp.setSag(1, true);
    if constexpr (std::is_same_v<Channel, JubileeLead>) {
        amp.setMasterVolumeLead(0.5f, true);
    }
}

template <typename Channel> std::vector<float> runNoise(Channel& amp, int blocks, float level, unsigned seed = 40u) {
    const auto run = [&](const float* in, float* out) { amp.process(in, in + kBlock, out); };
    return amptest::playNoise(run, kBlock, blocks, level, seed);
}

template <typename Channel> class JubileeChannels : public ::testing::Test {};
using Channels = ::testing::Types<Jubilee, JubileeClip, JubileeLead>;
TYPED_TEST_SUITE(JubileeChannels, Channels);

TYPED_TEST(JubileeChannels, SilentUntilTheMasterIsSetThenSilenceSettlesToSilence) {
    TypeParam amp(kBlock, kRate, 1.0f);
    amp.setGain(0.5f, true);
    if constexpr (std::is_same_v<TypeParam, JubileeLead>) {
        amp.setMasterVolumeLead(0.5f, true);
    }
    const float muted = peakOf(runNoise(amp, 10, 1.0f));
    EXPECT_LT(muted, 1e-5f) << "the master volume starts at 0; only the power tubes' rest residue settles";
    initialise(amp);
    EXPECT_GT(peakOf(runNoise(amp, 30, 1.0f)), 1e3f * muted);
    const std::vector<float> quiet = runNoise(amp, 600, 0.0f);
    EXPECT_LT(peakOf(quiet, quiet.size() - kBlock), 1e-5f);
}

TYPED_TEST(JubileeChannels, SettersMapAsTheControlsSay) {
    {
        TypeParam low(kBlock, kRate, 1.0f), high(kBlock, kRate, 1.0f);
        low.setSag(-1, false);
        high.setSag(5, false);
        EXPECT_EQ(low.supply().threshold(), 44.0f) << "sag -1 acts as row 0";
        EXPECT_EQ(high.supply().threshold(), 30.0f) << "sag 5 acts as row 2";
    }
    // The lead channel holds positions below 0.001 at 0.001.
    const float floor = std::is_same_v<TypeParam, JubileeLead> ? 0.001f + 0.999f * 0.001f : 0.001f;
    TypeParam amp(kBlock, kRate, 1.0f);
    amp.setMasterVolume(0.0f, true);
    EXPECT_FLOAT_EQ(amp.masterTarget(), floor) << "master 0 still passes -60 dB";
    amp.setMasterVolume(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_FLOAT_EQ(amp.masterTarget(), floor);
    amp.setMasterVolume(2.0f, true);
    EXPECT_FLOAT_EQ(amp.masterTarget(), 1.0f);

    TypeParam reference(kBlock, kRate, 1.0f);
    initialise(reference);
    const std::vector<float> base = runNoise(reference, 20, 1.0f);
    for (auto setter : std::initializer_list<void (TypeParam::*)(float, bool)>{
             &TypeParam::setGain, &TypeParam::setBass, &TypeParam::setTreb, &TypeParam::setMasterVolume}) {
        TypeParam a(kBlock, kRate, 1.0f);
        initialise(a);
        (a.*setter)(1.0f, true);
        EXPECT_GT(maxDifference(runNoise(a, 20, 1.0f), base), 1e-5);
    }
}

TYPED_TEST(JubileeChannels, PresenceGlidesEvenWhenImmediate) {
    TypeParam a(kBlock, kRate, 1.0f), b(kBlock, kRate, 1.0f);
    initialise(a);
    initialise(b);
    a.setPresence(1.0f, true);
    b.setPresence(1.0f, false);
    EXPECT_EQ(runNoise(a, 10, 1.0f), runNoise(b, 10, 1.0f));
}

TYPED_TEST(JubileeChannels, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    TypeParam amp(kBlock, kRate, 1.0f);
    initialise(amp);
    expectBoundedUnderHostileSettings(
        kBlock,
        [&](float bad) {
            for (auto setter : std::initializer_list<void (TypeParam::*)(float, bool)>{
                     &TypeParam::setGain, &TypeParam::setBass, &TypeParam::setMid, &TypeParam::setTreb,
                     &TypeParam::setMasterVolume, &TypeParam::setPresence}) {
                (amp.*setter)(bad, bad > 0.5f);
            }
            amp.setSag(bad > 0.5f ? 9 : -9, false);
            amp.setPowerAmpBias(bad);
            if constexpr (std::is_same_v<TypeParam, JubileeLead>) {
                amp.setMasterVolumeLead(bad, bad > 0.5f);
            }
            if constexpr (std::is_same_v<TypeParam, JubileeClip>) {
                amp.setRhythmClip(bad > 0.5f);
            }
        },
        [&](float* l, float*, float* out) { amp.process(l, l + kBlock, out); });
}

// The preamps' fixed gains are their powers of ten as the nearest floats.
TEST(Jubilee, ThePreampGainsAreTheirPowersOfTen) {
    EXPECT_EQ(JubileePreamp::kAfterStage2, static_cast<float>(std::pow(10.0, -1.02555)));
    EXPECT_EQ(JubileeClipPreamp::kAfterShelves, static_cast<float>(std::pow(10.0, -0.76)));
}

TEST(JubileeLead, TheLeadMasterMapsOntoItsRange) {
    // b + (c - b) x c and b + (c - b) x b, with b = 10^-3.1 and c = 10^-0.085; measured through the gain it
    // gives a quiet signal relative to an unclamped position.
    JubileeLead a(kBlock, kRate, 1.0f), b(kBlock, kRate, 1.0f);
    initialise(a);
    initialise(b);
    a.setMasterVolumeLead(1.0f, true);
    b.setMasterVolumeLead(0.82224265f, true);
    EXPECT_EQ(runNoise(a, 8, 1.0f), runNoise(b, 8, 1.0f)) << "1 holds at c";
}

TEST(JubileeToneStack, TheGridMeetsItsTellingNodes) {
    struct Node {
        int bass, treble, mid;
        float values[5];
    };
    const Node nodes[] = {
        {0, 0, 0, {0.0164921f, 0.113527f, 0.0f, 112.0f, 1368.0f}},
        {0, 4, 0, {0.034919f, 0.0f, 0.28741f, 2208.0f, 3440.0f}},
        {2, 2, 2, {0.221955f, 0.139051f, 0.132471f, 68.0f, 1360.0f}},
        {4, 0, 0, {0.657908f, 0.0f, 0.0f, 120.0f, 1608.0f}},
        {4, 4, 4, {0.532498f, 0.205927f, 0.264169f, 76.0f, 1056.0f}},
    };
    for (const Node& n : nodes) {
        const std::size_t start = static_cast<std::size_t>((25 * n.bass + 5 * n.treble + n.mid) * 5);
        for (std::size_t c = 0; c < 5; ++c) {
            EXPECT_NEAR(tables::kJubileeToneStack[start + c], n.values[c], 1e-4f * std::max(1.0f, n.values[c]))
                << n.bass << n.treble << n.mid << " column " << c;
        }
    }
    const float highest[5] = {0.658f, 0.472f, 0.336f, 2600.0f, 4016.0f};
    for (std::size_t i = 0; i < tables::kJubileeToneStack.size(); ++i) {
        EXPECT_GE(tables::kJubileeToneStack[i], 0.0f) << i;
        EXPECT_LE(tables::kJubileeToneStack[i], highest[i % 5] * 1.001f) << i;
    }
}

// Bass, treble and middle are controls 1, 2 and 3 of the biquad tone stack over the Jubilee grid: the
// table is that stack's response at the grid's own points, met on all three channels at a level where
// each is linear enough. The grid lifts the low band towards both ends of the middle and treble
// controls, so at 100 Hz their 0 and 1 both stand above their middles.
template <typename Channel> void expectToneTables() {
    amptest::expectToneKnobTables<Channel>(
        {{"bass",
          &Channel::setBass,
          {{100.0, -30.26, -15.39, -4.82},
           {500.0, -21.83, -17.03, -9.25},
           {2000.0, -16.81, -17.36, -14.65},
           {5000.0, -16.72, -17.46, -15.96}}},
         {"treble",
          &Channel::setTreb,
          {{100.0, -10.75, -15.39, -10.36},
           {500.0, -12.51, -17.03, -10.87},
           {2000.0, -16.85, -17.36, -12.59},
           {5000.0, -23.23, -17.46, -11.78}}},
         {"mid",
          &Channel::setMid,
          {{100.0, -9.64, -15.39, -10.54},
           {500.0, -11.00, -17.03, -10.28},
           {2000.0, -16.92, -17.36, -12.20},
           {5000.0, -17.20, -17.46, -14.63}}}},
        [](Channel& amp) { initialise(amp); }, amptest::Mono{}, kBlock, kRate, 1e-4);
}

TEST(JubileeToneStack, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    expectToneTables<Jubilee>();
    expectToneTables<JubileeClip>();
    expectToneTables<JubileeLead>();
}

} // namespace
