#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "HostileSettings.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/Jubilee/Jubilee.h"
#include "amp/Jubilee/JubileeClip.h"
#include "amp/Jubilee/JubileeLead.h"
#include "amp/common/PowerSupply2.h"
#include "amp/common/ToneControls.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/SmoothedPair.h"
#include "tables/JubileeTables.h"
#include "tables/fitted/DiezelVh4Ch3Curves.h"
#include "tables/fitted/JubileeCurves.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;

std::uint32_t bitsOf(float x) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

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
    amp.setMasterVolume(-1.0f, true);
    EXPECT_FLOAT_EQ(amp.masterTarget(), floor) << "a master below 0 acts as the bottom of its range";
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
    // The gain, tone-stack and presence positions are held to 0 .. 1.
    const auto play = [](auto adjust) {
        TypeParam a(kBlock, kRate, 1.0f);
        initialise(a);
        adjust(a);
        return runNoise(a, 20, 1.0f);
    };
    amptest::expectKnobsHeldAtBothEnds<TypeParam>({{"gain", &TypeParam::setGain, 0.0f, 1.0f},
                                                   {"bass", &TypeParam::setBass, 0.0f, 1.0f},
                                                   {"mid", &TypeParam::setMid, 0.0f, 1.0f},
                                                   {"treb", &TypeParam::setTreb, 0.0f, 1.0f},
                                                   {"presence", &TypeParam::setPresence, 0.0f, 1.0f}},
                                                  play);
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

// A NaN input sample plays as a 0 sample, bit for bit, in that block and every later one: held into the
// preamp's oversampled block as it is, it would stay in the anti-imaging cascade's state for good
// (the stages after it read the cascade's NaN as 0, and the channel would fall silent for the unit's
// life), while the master, if closed, would hand the power amp a NaN of its own.
TYPED_TEST(JubileeChannels, ANaNInputSamplePlaysAsZero) {
    TypeParam spoilt(kBlock, kRate, 1.0f), clean(kBlock, kRate, 1.0f);
    initialise(spoilt);
    initialise(clean);
    std::vector<float> outSpoilt(kBlock), outClean(kBlock);
    float loudest = 0.0f;
    for (int b = 0; b < 12; ++b) {
        std::vector<float> in = noise(kBlock, 500u + static_cast<unsigned>(b));
        std::vector<float> inClean = in;
        if (b == 2) {
            in[17] = std::numeric_limits<float>::quiet_NaN();
            inClean[17] = 0.0f;
        }
        spoilt.process(in.data(), outSpoilt.data());
        clean.process(inClean.data(), outClean.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(bitsOf(outSpoilt[static_cast<std::size_t>(i)]), bitsOf(outClean[static_cast<std::size_t>(i)]))
                << "block " << b << ", sample " << i;
            loudest = std::max(loudest, std::fabs(outClean[static_cast<std::size_t>(i)]));
        }
    }
    EXPECT_GT(loudest, 1e-3f) << "the channel plays, so the comparison means something";
}

// The ranges of the curves the chain runs: the first triode clamps its input to [-6, 6]; the later
// triodes, the power amp's splitter halves and its grid-bias tubes hold constant beyond theirs.
// As built, a channel's gain network stands snapped at 0.5, its three tone controls at 0.5 (the stack
// gliding there from its rest design) and the sag on its middle row: a channel given only its master
// volume plays what one also set to those positions plays.
TYPED_TEST(JubileeChannels, TheControlsStartAtTheMiddle) {
    const auto play = [](bool setTheRest) {
        TypeParam amp(kBlock, kRate, 1.0f);
        amp.setMasterVolume(0.7f, true);
        if constexpr (std::is_same_v<TypeParam, JubileeLead>) {
            amp.setMasterVolumeLead(0.7f, true);
        }
        if (setTheRest) {
            amp.setGain(0.5f, true);
            amp.setBass(0.5f, false);
            amp.setMid(0.5f, false);
            amp.setTreb(0.5f, false);
            amp.setSag(1, true);
        }
        return runNoise(amp, 12, 1.0f);
    };
    const std::vector<float> built = play(false);
    const std::vector<float> set = play(true);
    ASSERT_EQ(built.size(), set.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        ASSERT_EQ(bitsOf(built[i]), bitsOf(set[i])) << "sample " << i;
    }
    EXPECT_GT(peakOf(built), 1e-3f);
}

// The lead channel's own master stands at 0 as built: with the channel's master open it still plays
// nothing until the lead master is given a position.
TEST(JubileeLead, TheLeadMasterStartsClosed) {
    JubileeLead amp(kBlock, kRate, 1.0f);
    initialise(amp);
    JubileeLead shut(kBlock, kRate, 1.0f);
    shut.setGain(0.5f, true);
    shut.setMasterVolume(0.7f, true);
    EXPECT_LT(peakOf(runNoise(shut, 10, 1.0f)), 1e-5f);
    EXPECT_GT(peakOf(runNoise(amp, 10, 1.0f)), 1e-2f);
}

TEST(Jubilee, TheCurvesSpanTheirRanges) {
    const struct {
        const char* curve;
        float lo, hi;
        float expectedLo, expectedHi;
    } cases[] = {
        {"first triode", tables::kJubileeFirstCurve.lo, tables::kJubileeFirstCurve.hi, -6.0f, 6.0f},
        {"triode 40", tables::kJubileeTriode40Curve.lo, tables::kJubileeTriode40Curve.hi, -40.0f, 40.0f},
        {"triode 20", tables::kJubileeTriode20Curve.lo, tables::kJubileeTriode20Curve.hi, -20.0f, 20.0f},
        {"triode 10", tables::kJubileeTriode10Curve.lo, tables::kJubileeTriode10Curve.hi, -10.0f, 10.0f},
        {"splitter A", tables::kJubileeSplitterCurveA.lo, tables::kJubileeSplitterCurveA.hi, -15.0f, 15.0f},
        {"splitter B", tables::kJubileeSplitterCurveB.lo, tables::kJubileeSplitterCurveB.hi, -15.0f, 15.0f},
        {"grid bias A", tables::kVh4Ch3TubeCurveA.lo, tables::kVh4Ch3TubeCurveA.hi, -80.0f, 80.0f},
        {"grid bias B", tables::kVh4Ch3TubeCurveB.lo, tables::kVh4Ch3TubeCurveB.hi, -80.0f, 80.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.lo, c.expectedLo) << c.curve;
        EXPECT_EQ(c.hi, c.expectedHi) << c.curve;
    }
}

// The preamps' fixed gains are their powers of ten as the nearest floats.
TEST(Jubilee, ThePreampGainsAreTheirPowersOfTen) {
    EXPECT_EQ(JubileePreamp::kAfterStage2, static_cast<float>(std::pow(10.0, -1.02555)));
    EXPECT_EQ(JubileeClipPreamp::kAfterShelves, static_cast<float>(std::pow(10.0, -0.76)));
}

// Each sag setting is a row of the supply: attack 0.068 s, release 0.142 s and ratio 2 in every row,
// thresholds 44, 40 and 30; a new channel stands on the middle row and a setting beyond 0..2 on the
// nearest end. Bit for bit against a supply built from the row's figures, driven past each threshold
// and let go again.
TYPED_TEST(JubileeChannels, SagSettingsAreTheSupplysThreeRows) {
    std::vector<float> drive(40 * kBlock);
    for (std::size_t i = 0; i < drive.size(); ++i) {
        const float swell = i < drive.size() / 2 ? 90.0f : 5.0f;
        drive[i] = swell * static_cast<float>(std::sin(0.02 * static_cast<double>(i)));
    }
    struct Row {
        std::optional<int> setting;
        float threshold;
    };
    for (const Row& row :
         {Row{std::nullopt, 40.0f}, Row{-1, 44.0f}, Row{0, 44.0f}, Row{1, 40.0f}, Row{2, 30.0f}, Row{5, 30.0f}}) {
        TypeParam amp(kBlock, kRate, 1.0f);
        if (row.setting) {
            amp.setSag(*row.setting, false);
        }
        PowerSupply2 built = amp.supply();
        PowerSupply2 stated(0.068f, 0.142f, row.threshold, 2.0f, kRate, 1.0f);
        std::vector<float> got = drive, want = drive;
        built.processBlock(got.data(), got.data() + got.size(), got.data());
        stated.processBlock(want.data(), want.data() + want.size(), want.data());
        const int setting = row.setting.value_or(-99);
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(bitsOf(got[i]), bitsOf(want[i])) << "setting " << setting << ", sample " << i;
        }
        float least = 1.0f;
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (std::fabs(drive[i]) > 60.0f) {
                least = std::fmin(least, std::fabs(got[i] / drive[i]));
            }
        }
        EXPECT_LT(least, 0.95f) << "setting " << setting << ": the swell is past the threshold";
    }
}

// The rhythm channel's switch sets the clip preamp's pair at once: (1, 0) as built and with the switch
// off, (0, 1) with it on; the pair's time constant is 0.02 s at three times the rate.
TEST(JubileeClip, TheRhythmClipSwitchSetsItsPairAtOnce) {
    JubileeClip amp(kBlock, kRate, 1.0f);
    const auto pair = [&amp] { return std::make_pair(amp.rhythmClip().getA(), amp.rhythmClip().getB()); };
    EXPECT_EQ(pair(), std::make_pair(1.0f, 0.0f)) << "as built";
    EXPECT_EQ(amp.rhythmClip().getCoefficient(), SmoothedPair(1.0f, 0.0f, 0.02f, 3.0f * kRate).getCoefficient());
    amp.setRhythmClip(true);
    EXPECT_EQ(pair(), std::make_pair(0.0f, 1.0f)) << "on";
    amp.setRhythmClip(false);
    EXPECT_EQ(pair(), std::make_pair(1.0f, 0.0f)) << "off";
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
    JubileeLead low(kBlock, kRate, 1.0f), floor(kBlock, kRate, 1.0f);
    initialise(low);
    initialise(floor);
    low.setMasterVolumeLead(0.0f, true);
    floor.setMasterVolumeLead(0.00079432823f, true); // 10^-3.1
    EXPECT_EQ(runNoise(low, 8, 1.0f), runNoise(floor, 8, 1.0f)) << "0 holds at b";
}

// Inside their ranges the two masters follow their laws: the channel master's target is
// 0.001 + 0.999 x the position on all three channels, the lead master's b + (c - b) x the position
// held to b .. c, with b = 10^-3.1 and c = 10^-0.085.
TYPED_TEST(JubileeChannels, TheMasterTargetIsItsLawInsideTheRange) {
    const struct { float position, target; } rows[] = {{0.25f, 0.25075f}, {0.5f, 0.5005f}, {0.75f, 0.75025f},
                                                       {0.002f, 0.002998f}};
    TypeParam amp(kBlock, kRate, 1.0f);
    for (const auto& row : rows) {
        for (const bool immediate : {true, false}) {
            amp.setMasterVolume(row.position, immediate);
            EXPECT_FLOAT_EQ(amp.masterTarget(), row.target) << row.position << (immediate ? " init" : " set");
        }
    }
}

TEST(JubileeLead, TheLeadMasterTargetIsItsLaw) {
    const double b = std::pow(10.0, -3.1), c = std::pow(10.0, -0.085);
    JubileeLead amp(kBlock, kRate, 1.0f);
    for (const float position : {0.0f, 0.0005f, 0.001f, 0.25f, 0.5f, 0.8f, 0.9f, 1.0f, 2.0f}) {
        const double held = std::min(std::max(static_cast<double>(position), b), c);
        const double expected = b + (c - b) * held;
        for (const bool immediate : {true, false}) {
            amp.setMasterVolumeLead(position, immediate);
            EXPECT_NEAR(amp.masterVolumeLeadTarget(), expected, 1e-6 * expected) << position;
        }
    }
    EXPECT_NEAR(amp.masterVolumeLeadTarget(), 0.6762, 1e-4) << "b + (c - b) x c at the top";
}

// The rows the preamps' gain network and the power amp's presence network interpolate, at the knob's
// quarters (low, middle and high gain, lower and upper corner in Hz), each figure as its float.
TEST(Jubilee, TheGainAndPresenceTablesHoldTheirRows) {
    const float gain[5][5] = {
        {0.0009439163f, 4.763444e-18f, 0.02542164f, 720.0f, 3080.0f},
        {0.115f, 0.115f, 0.78f, 10.0f, 1100.0f},
        {0.2847495f, 0.8514598f, 0.9001343f, 660.0f, 1060.0f},
        {0.5527366f, 0.9236993f, 0.9459571f, 616.0f, 976.0f},
        {0.9559808f, 0.9559808f, 0.9559808f, 204.0f, 2008.0f},
    };
    const float presence[5][5] = {
        {0.3732215f, 0.4457536f, 0.4386773f, 76.0f, 1264.0f},
        {0.3772023f, 0.4610978f, 0.4519787f, 100.0f, 1284.0f},
        {0.3766482f, 0.4902794f, 0.4767977f, 132.0f, 1504.0f},
        {0.3776218f, 0.5653107f, 0.5391215f, 240.0f, 1792.0f},
        {0.3768042f, 0.340803f, 1.064828f, 1020.0f, 888.0f},
    };
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(bitsOf(tables::kJubileeGainTable[row][column]), bitsOf(gain[row][column]))
                << "gain row " << row << ", column " << column;
            EXPECT_EQ(bitsOf(tables::kJubileePresenceTable[row][column]), bitsOf(presence[row][column]))
                << "presence row " << row << ", column " << column;
        }
    }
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

// The normal channel's preamp against its stages one after another, each over the whole block:
// each sample held three times, the up cascade, the input shelf and low-pass, the clamped first
// triode, the 10 Hz coupling, the gain network, the two shelves, the second triode, the mid
// cascade, the coupling, 10^-1.02555, the 1400 Hz shelf, the third triode and its coupling, 1/11,
// the last triode, the down cascade, every third sample and the output coupling. Bit for bit, at
// levels from clean to hard clipping, at the gain of 0.5 given with the init flag and at full gain
// given without it.
TEST(JubileePreamp, RunsItsStagesInTheirOrderOverTheOversampledBlock) {
    constexpr float r = 3.0f * kRate;
    const auto withEnds = [](const tables::FittedPiecewiseCubic<10>& c, float scale) {
        return PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, scale, c.lo, c.hi);
    };
    for (const float gain : {0.5f, 1.0f}) {
        // Full gain is given without the init flag: the network glides there from its built 0.5.
        const bool jump = gain == 0.5f;
        JubileePreamp preamp(kBlock, kRate);
        preamp.setGain(gain, jump);
        UpDownSampler::UpSampleFilter310 up, mid, down;
        SVLowShelf inputShelf(-6.0f, 200.0f, 0.48f, r), lowShelf(-10.0f, 60.0f, 0.48f, r);
        SVHighShelf highShelf1(-0.8f, 420.0f, 0.5f, r), highShelf2(-1.2f, 1400.0f, 0.5f, r);
        OnePoleLpf inputLowPass(10000.0f, r);
        const PiecewiseCubic stage1(tables::kJubileeFirstCurve.rows, tables::kJubileeFirstCurve.breakpoints, 0.8754f,
                                    tables::kJubileeFirstCurve.lo, tables::kJubileeFirstCurve.hi);
        const PiecewiseCubic stage2 = withEnds(tables::kJubileeTriode40Curve, 1.4188f);
        const PiecewiseCubic stage3 = withEnds(tables::kJubileeTriode20Curve, 1.1497f);
        const PiecewiseCubic stage4 = withEnds(tables::kJubileeTriode10Curve, 0.72862f);
        OnePoleLag highPass1(10.0f, r, 0.0f), highPass2(10.0f, r, 0.0f), highPass3(8.0f, r, 0.0f);
        OnePoleLag outputHighPass(10.0f, kRate, 0.0f);
        OneDli gainNetwork(tables::kJubileeGainTable, kBlock, r);
        setOneDliControl(gainNetwork, 0.5f, r, true);
        setOneDliControl(gainNetwork, gain, r, jump);
        std::vector<float> w(3 * kBlock);
        float* const first = w.data();
        float* const last = first + w.size();
        const auto scale = [&](float g) {
            for (float& x : w) {
                x *= g;
            }
        };
        const auto stated = [&](const float* in, float* out) {
            for (int i = 0; i < 3 * kBlock; ++i) {
                w[static_cast<std::size_t>(i)] = in[i / 3];
            }
            processSosCascade5(up, first, last, first);
            inputShelf.process(first, last, first);
            inputLowPass.processBlock(first, last, first);
            stage1.processBlock(first, first, 3 * kBlock);
            highPass1.processHighPass(first, last, first);
            gainNetwork.processBlock(first, last, first);
            lowShelf.process(first, last, first);
            highShelf1.process(first, last, first);
            stage2.processBlockWithEnds(first, last, first);
            processSosCascade5(mid, first, last, first);
            highPass2.processHighPass(first, last, first);
            scale(0.094286605f);
            highShelf2.process(first, last, first);
            stage3.processBlockWithEnds(first, last, first);
            highPass3.processHighPass(first, last, first);
            scale(0.09090909f);
            stage4.processBlockWithEnds(first, last, first);
            processSosCascade5(down, first, last, first);
            for (int i = 0; i < kBlock; ++i) {
                out[i] = w[static_cast<std::size_t>(3 * i)];
            }
            outputHighPass.processHighPass(out, out + kBlock, out);
        };
        for (const float level : {0.01f, 1.0f, 30.0f}) {
            const auto seed = static_cast<unsigned>(level * 100.0f);
            const std::vector<float> built = amptest::playNoise(
                [&](const float* in, float* out) { preamp.process(in, out); }, kBlock, 4, level, seed);
            const std::vector<float> expected = amptest::playNoise(stated, kBlock, 4, level, seed);
            ASSERT_EQ(built.size(), expected.size());
            for (std::size_t i = 0; i < built.size(); ++i) {
                ASSERT_EQ(bitsOf(built[i]), bitsOf(expected[i])) << "gain " << gain << ", level " << level << ", " << i;
            }
        }
    }
}

// The power amp against its one-sample form: per input sample the presence network times 0.93123,
// then three times with it held the up cascade's step, each half's splitter curve and its tube with
// the grid's bias shift (charge and release 1.62 ms and 6.34 ms at three times the rate, threshold
// and reference 43.9), their sum less 3.03525 and the down cascade's step; the third result through
// the 10 Hz DC blocker. Bit for bit, the bias shift driven at the loudest level, the presence gliding
// from its built 0.6 and later to a new position.
TEST(JubileePowerAmp, IsThreeOneSamplePassesAroundTheTubesPerInputSample) {
    constexpr float r = 3.0f * kRate;
    const auto withEnds = [](const tables::FittedPiecewiseCubic<10>& c) {
        return PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, 1.0f, c.lo, c.hi);
    };
    JubileePowerAmp amp(kBlock, kRate);
    OneDli presence(tables::kJubileePresenceTable, kBlock, kRate);
    presence.calc(0.5f, kRate);
    presence.snapGains();
    presence.calc(0.6f, kRate);
    UpDownSampler::UpSampleFilter310SBS up, down;
    PiecewiseCubic splitterA = withEnds(tables::kJubileeSplitterCurveA);
    PiecewiseCubic splitterB = withEnds(tables::kJubileeSplitterCurveB);
    PiecewiseCubic tubeA = withEnds(tables::kVh4Ch3TubeCurveA);
    PiecewiseCubic tubeB = withEnds(tables::kVh4Ch3TubeCurveB);
    CurveStageSettings grid;
    grid.attackCoef = static_cast<float>(-std::expm1(-1.0 / (static_cast<double>(r) * 0.00162)));
    grid.releaseCoef = static_cast<float>(-std::expm1(-1.0 / (static_cast<double>(r) * 0.00634)));
    grid.threshold = 43.9f;
    grid.recoveryLevel = 43.9f;
    CurveStageRef<PiecewiseCubic> curveA(splitterA, 1), curveB(splitterB, 1);
    CurveStageRef<PiecewiseCubic> biasA(tubeA, 1, grid), biasB(tubeB, 1, grid);
    OnePoleLag dcBlocker(10.0f, kRate, 0.0f);
    const auto stated = [&](const float* in, float* out) {
        for (int i = 0; i < kBlock; ++i) {
            const float a = presence.process(in[i]) * 0.93123f;
            float y = 0.0f;
            for (int pass = 0; pass < 3; ++pass) {
                const float u = up.processSample(a);
                const float p = biasA.evaluateWithBiasShift(static_cast<float>(curveA.evaluate(u)));
                const float q = biasB.evaluateWithBiasShift(static_cast<float>(curveB.evaluate(u)));
                y = down.processSample(p + q - 3.03525f);
            }
            out[i] = y;
        }
        dcBlocker.processHighPass(out, out + kBlock, out);
    };
    bool shifted = false;
    for (const float level : {0.1f, 10.0f, 300.0f}) {
        if (level == 10.0f) {
            // A new presence position glides there as well.
            amp.setPresence(0.9f);
            presence.calc(0.9f, kRate);
        }
        const auto seed = static_cast<unsigned>(level * 10.0f);
        const std::vector<float> built = amptest::playNoise(
            [&](const float* in, float* out) {
                std::copy(in, in + kBlock, out);
                amp.process(out);
            },
            kBlock, 4, level, seed);
        const std::vector<float> expected = amptest::playNoise(stated, kBlock, 4, level, seed);
        ASSERT_EQ(built.size(), expected.size());
        for (std::size_t i = 0; i < built.size(); ++i) {
            ASSERT_EQ(bitsOf(built[i]), bitsOf(expected[i])) << "level " << level << ", " << i;
        }
        shifted = shifted || biasA.settings().bias != 0.0f;
    }
    EXPECT_TRUE(shifted) << "the loudest level reaches the tubes' bias shift";
}

// What each channel class builds: its preamp and its output scale.
template <typename Channel> struct ChannelFacts;
template <> struct ChannelFacts<Jubilee> {
    using Preamp = JubileePreamp;
    static constexpr float kOutputScale = 0.0059460355f;
    static constexpr double kOutputDb = -44.5;
};
template <> struct ChannelFacts<JubileeClip> {
    using Preamp = JubileeClipPreamp;
    static constexpr float kOutputScale = 0.033134792f;
    static constexpr double kOutputDb = -29.6;
};
template <> struct ChannelFacts<JubileeLead> {
    using Preamp = JubileeLeadPreamp;
    static constexpr float kOutputScale = 0.015370634f;
    static constexpr double kOutputDb = -36.3;
};

// Each channel's output scale is a constant of its class, the stated figure bit for bit, and its
// decibel figure to the tenth of a decibel.
TYPED_TEST(JubileeChannels, TheOutputScalesAreTheirDecibelFigures) {
    EXPECT_EQ(bitsOf(TypeParam::kOutputScale), bitsOf(ChannelFacts<TypeParam>::kOutputScale));
    EXPECT_NEAR(20.0 * std::log10(static_cast<double>(ChannelFacts<TypeParam>::kOutputScale)),
                ChannelFacts<TypeParam>::kOutputDb, 0.05);
}

// A channel's block from its eight steps, bit for bit: the input gain; the channel's preamp; the
// tone stack; the master volume, one smoother step (49.73592 Hz) per sample; the power amp; the sag
// on its middle row (attack 0.068 s, release 0.142 s, threshold 40, ratio 2); the channel's output
// scale; the three output bells in series. The controls jump, then glide.
TYPED_TEST(JubileeChannels, TheBlockIsItsEightStepsBitForBit) {
    using Preamp = typename ChannelFacts<TypeParam>::Preamp;
    constexpr float level = 0.8f;
    TypeParam amp(kBlock, kRate, level);
    Preamp preamp(kBlock, kRate);
    JubileeTonestack tone(kBlock, kRate);
    SmoothedValue master(49.73592f, kRate);
    JubileePowerAmp powerAmp(kBlock, kRate);
    PowerSupply2 supply(0.068f, 0.142f, 40.0f, 2.0f, kRate, 1.0f);
    SVBell bell1(12.44f, 9274.9f, 0.3182461f, kRate), bell2(2.51f, 243.84f, 1.6930693f, kRate),
        bell3(-1.19f, 80.7f, 0.19024046f, kRate);
    const auto turn = [&](float gain, float bass, float mid, float treble, float volume, bool immediate) {
        amp.setGain(gain, immediate);
        amp.setBass(bass, immediate);
        amp.setMid(mid, immediate);
        amp.setTreb(treble, immediate);
        amp.setMasterVolume(volume, immediate);
        preamp.setGain(gain, immediate);
        tone.setControl1(bass, immediate);
        tone.setControl2(treble, immediate);
        tone.setControl3(mid, immediate);
        master.setTarget(0.001f + 0.999f * volume, immediate);
        if constexpr (std::is_same_v<TypeParam, JubileeLead>) {
            amp.setMasterVolumeLead(volume, immediate);
            preamp.setMasterVolumeLead(volume, immediate);
        }
    };
    std::vector<float> w(kBlock);
    const auto fromSteps = [&](const float* in, float* out) {
        float* const first = w.data();
        float* const last = first + kBlock;
        for (int i = 0; i < kBlock; ++i) {
            w[static_cast<std::size_t>(i)] = in[i] * level;
        }
        preamp.process(first, first);
        tone.process(first, first);
        for (float& x : w) {
            x *= master.process();
        }
        powerAmp.process(first, last, first);
        supply.processBlock(first, last, first);
        for (float& x : w) {
            x *= ChannelFacts<TypeParam>::kOutputScale;
        }
        for (int i = 0; i < kBlock; ++i) {
            float y = w[static_cast<std::size_t>(i)];
            for (SVBell* bell : {&bell1, &bell2, &bell3}) {
                bell->process(&y, &y + 1, &y);
            }
            out[i] = y;
        }
    };
    const auto built = [&](const float* in, float* out) { amp.process(in, in + kBlock, out); };
    turn(0.6f, 0.3f, 0.7f, 0.45f, 0.7f, true);
    for (int phase = 0; phase < 2; ++phase) {
        const auto seed = static_cast<unsigned>(60 + phase);
        const std::vector<float> got = amptest::playNoise(built, kBlock, 5, 2.0f, seed);
        const std::vector<float> want = amptest::playNoise(fromSteps, kBlock, 5, 2.0f, seed);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(bitsOf(got[i]), bitsOf(want[i])) << "phase " << phase << ", sample " << i;
        }
        turn(0.9f, 0.8f, 0.2f, 0.6f, 0.4f, false);
    }
}

PiecewiseCubic endsCurve(const tables::FittedPiecewiseCubic<10>& c, float scale) {
    return PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, scale, c.lo, c.hi);
}

PiecewiseCubic clampedFirstCurve(float scale) {
    return PiecewiseCubic(tables::kJubileeFirstCurve.rows, tables::kJubileeFirstCurve.breakpoints, scale,
                          tables::kJubileeFirstCurve.lo, tables::kJubileeFirstCurve.hi);
}

// A preamp's block against the same block from its steps, bit for bit, at a quiet, a moderate and a
// loud level and at two gain positions.
template <typename Preamp, typename Steps> void expectSteps(Preamp& preamp, Steps&& fromSteps, const char* what) {
    for (const float level : {0.01f, 1.0f, 30.0f}) {
        const auto seed = static_cast<unsigned>(level * 100.0f) + 7u;
        const std::vector<float> built =
            amptest::playNoise([&](const float* in, float* out) { preamp.process(in, out); }, kBlock, 4, level, seed);
        const std::vector<float> expected = amptest::playNoise(fromSteps, kBlock, 4, level, seed);
        ASSERT_EQ(built.size(), expected.size());
        for (std::size_t i = 0; i < built.size(); ++i) {
            ASSERT_EQ(bitsOf(built[i]), bitsOf(expected[i])) << what << ", level " << level << ", " << i;
        }
    }
}

// The level the amp is built with scales its input and nothing else.
TEST(Jubilee, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<stereoamp::MonoUnit<Jubilee>>([](stereoamp::MonoUnit<Jubilee>& a) { initialise(a.amp); });
}

// The level the amp is built with scales its input and nothing else.
TEST(JubileeClip, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<stereoamp::MonoUnit<JubileeClip>>([](stereoamp::MonoUnit<JubileeClip>& a) { initialise(a.amp); });
}

// The level the amp is built with scales its input and nothing else.
TEST(JubileeLead, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<stereoamp::MonoUnit<JubileeLead>>([](stereoamp::MonoUnit<JubileeLead>& a) { initialise(a.amp); });
}

} // namespace

// The rhythm channel's preamp: the shared front (3x hold, the anti-imaging cascade, a -10 dB shelf at
// 200 Hz, the 10 kHz low-pass, the first triode clamped to [-6, 6] x 0.8754, 10 Hz, the gain network),
// then the clip section from W into B (-10 dB at 60 Hz, -0.8 dB at 420 Hz, x 10^-0.76, the [-40, 40]
// triode x 1.0501, 10 Hz) and its second triode ([-20, 20] x 0.46969) back into W, a 12 kHz low-pass,
// -1.2 dB at 1400 Hz, the [-20, 20] triode x 1.1497, 8 Hz, x 1/11, the [-10, 10] triode x 0.72862, the
// anti-aliasing cascade, the first of every three, and 10 Hz at the base rate. No step reads the
// rhythm-clip pair: at full gain the switch is on, the pair at (0, 1), and the steps are the same.
TEST(JubileeClipPreamp, RunsItsStagesInTheirOrderOverTheOversampledBlock) {
    constexpr float r = 3.0f * kRate;
    for (const float gain : {0.5f, 1.0f}) {
        JubileeClipPreamp preamp(kBlock, kRate);
        preamp.setGain(gain, true);
        const bool rhythmClip = gain == 1.0f;
        preamp.setRhythmClip(rhythmClip);
        ASSERT_EQ(preamp.rhythmClip().getB(), rhythmClip ? 1.0f : 0.0f);
        UpDownSampler::UpSampleFilter310 up, down;
        SVLowShelf inputShelf(-10.0f, 200.0f, 0.48f, r), clipLowShelf(-10.0f, 60.0f, 0.48f, r);
        SVHighShelf clipHighShelf(-0.8f, 420.0f, 0.5f, r), highShelf2(-1.2f, 1400.0f, 0.5f, r);
        OnePoleLpf inputLowPass(10000.0f, r), clipLowPass(12000.0f, r);
        const PiecewiseCubic stage1 = clampedFirstCurve(0.8754f);
        const PiecewiseCubic clipA = endsCurve(tables::kJubileeTriode40Curve, 1.0501f);
        const PiecewiseCubic clipB = endsCurve(tables::kJubileeTriode20Curve, 0.46969f);
        const PiecewiseCubic stage3 = endsCurve(tables::kJubileeTriode20Curve, 1.1497f);
        const PiecewiseCubic stage4 = endsCurve(tables::kJubileeTriode10Curve, 0.72862f);
        OnePoleLag highPass1(10.0f, r, 0.0f), clipHighPass(10.0f, r, 0.0f), highPass3(8.0f, r, 0.0f);
        OnePoleLag outputHighPass(10.0f, kRate, 0.0f);
        OneDli gainNetwork(tables::kJubileeGainTable, kBlock, r);
        setOneDliControl(gainNetwork, gain, r, true);
        std::vector<float> w(3 * kBlock), b(3 * kBlock);
        float* const first = w.data();
        float* const last = first + w.size();
        float* const clip = b.data();
        float* const clipEnd = clip + b.size();
        const auto fromSteps = [&](const float* in, float* out) {
            for (int i = 0; i < 3 * kBlock; ++i) {
                w[static_cast<std::size_t>(i)] = in[i / 3];
            }
            processSosCascade5(up, first, last, first);
            inputShelf.process(first, last, first);
            inputLowPass.processBlock(first, last, first);
            stage1.processBlock(first, first, 3 * kBlock);
            highPass1.processHighPass(first, last, first);
            gainNetwork.processBlock(first, last, first);
            clipLowShelf.process(first, last, clip);
            clipHighShelf.process(clip, clipEnd, clip);
            for (float& x : b) {
                x *= 0.17378008f;
            }
            clipA.processBlockWithEnds(clip, clipEnd, clip);
            clipHighPass.processHighPass(clip, clipEnd, clip);
            clipB.processBlockWithEnds(clip, clipEnd, first);
            clipLowPass.processBlock(first, last, first);
            highShelf2.process(first, last, first);
            stage3.processBlockWithEnds(first, last, first);
            highPass3.processHighPass(first, last, first);
            for (float& x : w) {
                x *= 0.09090909f;
            }
            stage4.processBlockWithEnds(first, last, first);
            processSosCascade5(down, first, last, first);
            for (int i = 0; i < kBlock; ++i) {
                out[i] = w[static_cast<std::size_t>(3 * i)];
            }
            outputHighPass.processHighPass(out, out + kBlock, out);
        };
        expectSteps(preamp, fromSteps, gain == 0.5f ? "gain 0.5, rhythm clip off" : "gain 1, rhythm clip on");
    }
}

// The lead channel's preamp: the front with a -12 dB shelf at 200 Hz and the first triode x 1.5311,
// then a 28 Hz high-pass (Q 0.4), -10 dB at 4200 Hz (Q 0.38), the [-20, 20] triode x 1.3627, 10 Hz,
// the [-19.737791, 19.737791] triode x 0.48248, a 6 kHz low-pass, 10 Hz, the lead master (one step of
// its 49.73592 Hz smoother per oversampled sample), the [-20, 20] triode x 1.1686, 8 Hz, x 1/11, the
// [-10, 10] triode x 0.73761, the anti-aliasing cascade, the first of every three and 10 Hz.
TEST(JubileeLeadPreamp, RunsItsStagesInTheirOrderOverTheOversampledBlock) {
    constexpr float r = 3.0f * kRate;
    EXPECT_EQ(tables::kJubileeLeadTriodeCurve.lo, -19.737791f);
    EXPECT_EQ(tables::kJubileeLeadTriodeCurve.hi, 19.737791f);
    for (const float gain : {0.5f, 1.0f}) {
        JubileeLeadPreamp preamp(kBlock, kRate);
        preamp.setGain(gain, true);
        // The lead master glides from its built 0 without the init flag, so its 49.73592 Hz smoother
        // shows in the block; with the flag it stands at its target from the first sample.
        const bool jump = gain == 1.0f;
        preamp.setMasterVolumeLead(0.6f, jump);
        UpDownSampler::UpSampleFilter310 up, down;
        SVLowShelf inputShelf(-12.0f, 200.0f, 0.48f, r);
        SVHpf leadHighPass(0.0f, 28.0f, 0.4f, r);
        SVHighShelf leadShelf(-10.0f, 4200.0f, 0.38f, r);
        OnePoleLpf inputLowPass(10000.0f, r), leadLowPass(6000.0f, r);
        const PiecewiseCubic stage1 = clampedFirstCurve(1.5311f);
        const PiecewiseCubic stage2 = endsCurve(tables::kJubileeTriode20Curve, 1.3627f);
        const PiecewiseCubic stage3 = endsCurve(tables::kJubileeLeadTriodeCurve, 0.48248f);
        const PiecewiseCubic stage4 = endsCurve(tables::kJubileeTriode20Curve, 1.1686f);
        const PiecewiseCubic stage5 = endsCurve(tables::kJubileeTriode10Curve, 0.73761f);
        OnePoleLag highPass1(10.0f, r, 0.0f), highPass2(10.0f, r, 0.0f), highPass3(10.0f, r, 0.0f);
        OnePoleLag highPass4(8.0f, r, 0.0f), outputHighPass(10.0f, kRate, 0.0f);
        OneDli gainNetwork(tables::kJubileeGainTable, kBlock, r);
        setOneDliControl(gainNetwork, gain, r, true);
        // The lead master at 0.6 on its range 10^-3.1 .. 10^-0.085.
        SmoothedValue leadMaster(49.73592f, r);
        leadMaster.setTarget(0.00079432823f + (0.82224265f - 0.00079432823f) * 0.6f, jump);
        std::vector<float> w(3 * kBlock);
        float* const first = w.data();
        float* const last = first + w.size();
        const auto fromSteps = [&](const float* in, float* out) {
            for (int i = 0; i < 3 * kBlock; ++i) {
                w[static_cast<std::size_t>(i)] = in[i / 3];
            }
            processSosCascade5(up, first, last, first);
            inputShelf.process(first, last, first);
            inputLowPass.processBlock(first, last, first);
            stage1.processBlock(first, first, 3 * kBlock);
            highPass1.processHighPass(first, last, first);
            gainNetwork.processBlock(first, last, first);
            leadHighPass.process(first, last, first);
            leadShelf.process(first, last, first);
            stage2.processBlockWithEnds(first, last, first);
            highPass2.processHighPass(first, last, first);
            stage3.processBlockWithEnds(first, last, first);
            leadLowPass.processBlock(first, last, first);
            highPass3.processHighPass(first, last, first);
            for (float& x : w) {
                x *= leadMaster.process();
            }
            stage4.processBlockWithEnds(first, last, first);
            highPass4.processHighPass(first, last, first);
            for (float& x : w) {
                x *= 0.09090909f;
            }
            stage5.processBlockWithEnds(first, last, first);
            processSosCascade5(down, first, last, first);
            for (int i = 0; i < kBlock; ++i) {
                out[i] = w[static_cast<std::size_t>(3 * i)];
            }
            outputHighPass.processHighPass(out, out + kBlock, out);
        };
        expectSteps(preamp, fromSteps,
                    gain == 0.5f ? "gain 0.5, the lead master gliding" : "gain 1, the lead master jumping");
    }
}

// The output EQ: the three bells in series, one sample at a time, from one buffer into another, over
// its own block size: the range's end is not read (an empty range is given here).
TEST(JubileeOutputEq, RunsTheThreeBellsInSeries) {
    constexpr int n = 256;
    std::vector<float> in(n);
    for (int i = 0; i < n; ++i) {
        in[i] = std::sin(0.07f * static_cast<float>(i)) + (i == 3 ? 1.0f : 0.0f);
    }
    JubileeOutputEq eq(n, 44100.0f);
    std::vector<float> out(n);
    eq.process(in.data(), in.data(), out.data());
    SVBell a(12.44f, 9274.9f, 0.3182461f, 44100.0f), b(2.51f, 243.84f, 1.6930693f, 44100.0f),
        c(-1.19f, 80.7f, 0.19024046f, 44100.0f);
    for (int i = 0; i < n; ++i) {
        float y = in[i];
        a.process(&y, &y + 1, &y);
        b.process(&y, &y + 1, &y);
        c.process(&y, &y + 1, &y);
        ASSERT_EQ(out[i], y) << "sample " << i;
    }
}
