#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "BitPattern.h"
#include "StereoAmpChecks.h"

#include "amp/Ubershall/Uberschall.h"
#include "amp/UberschallKV/UberschallKV.h"
#include "dsp4-math/OneDli.h"
#include "tables/UberschallTables.h"

namespace {

using namespace stereoamp;

// The largest grid-bias shift of either half while a 200 Hz tone of this amplitude plays through the
// power amp alone for 0.2 s.
template <typename PowerAmp> float largestShift(PowerAmp& amp, float amplitude) {
    float shift = 0.0f;
    for (int i = 0; i < static_cast<int>(0.2f * kRate); ++i) {
        amp.processSample(amplitude * std::sin(6.2831853f * 200.0f * static_cast<float>(i) / kRate));
        shift = std::max({shift, amp.biasShiftA(), amp.biasShiftB()});
    }
    return shift;
}
using Unit = MonoUnit<Uberschall>;
using KVUnit = MonoUnit<UberschallKV>;

template <typename U> void initialise(U& u) {
    u.amp.setGain(0.7f, true);
    u.amp.setBass(0.5f, true);
    u.amp.setMid(0.5f, true);
    u.amp.setTreb(0.5f, true);
    u.amp.setMasterVolume(0.8f, true);
    u.amp.setPresence(0.5f, true);
}

TEST(Uberschall, PresenceSetsTheBellGainAlongItsLaw) {
    struct Case {
        float presence, bellDb;
    };
    for (const Case& c : {Case{0.0f, 17.7388f}, Case{1.0f, 1.4674f}, Case{0.6f, 12.8657f}, Case{-2.0f, 17.7388f},
                          Case{5.0f, 1.4674f}}) {
        UberschallPowerAmp amp(kBlock, kRate);
        EXPECT_NEAR(amp.setPresence(c.presence), c.bellDb, 1e-3f) << "presence " << c.presence;
    }
}

TEST(Uberschall, SettingsSelectTheirRows) {
    auto after = [](const std::function<void(Unit&)>& settings) {
        return afterSettings<Unit>([&](Unit& u) {
            initialise(u);
            settings(u);
        });
    };
    const auto none = after([](Unit&) {});
    EXPECT_EQ(after([](Unit& u) { u.amp.setSag(1, false); }), none) << "sag 1 is the built setting";
    EXPECT_EQ(after([](Unit& u) { u.amp.setSag(-1, false); }), after([](Unit& u) { u.amp.setSag(0, false); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setSag(5, false); }), after([](Unit& u) { u.amp.setSag(2, false); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setGain(4.0f, true); }), after([](Unit& u) { u.amp.setGain(1.0f, true); }));
    EXPECT_NE(after([](Unit& u) { u.amp.setGain(0.0f, true); }), none);
    // The tone knobs always glide, whatever the flag.
    EXPECT_EQ(after([](Unit& u) { u.amp.setBass(1.0f, true); }), after([](Unit& u) { u.amp.setBass(1.0f, false); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setTreb(0.0f, true); }), after([](Unit& u) { u.amp.setTreb(0.0f, false); }));
    EXPECT_NE(after([](Unit& u) { u.amp.setTreb(0.0f, true); }), none);
}

TEST(Uberschall, SilentUntilTheMasterIsSetAndSettlesToSilence) {
    Unit fresh(kBlock, kRate, 1.0f);
    fresh.amp.setGain(1.0f, true);
    EXPECT_LT(peakOf(runNoise(fresh, 10)), 1e-6f) << "the master starts at 0";
    expectSilenceSettles<Unit>([](Unit& u) { initialise(u); });
    expectSilenceSettles<KVUnit>([](KVUnit& u) { initialise(u); });
}

TEST(Uberschall, ImmediateJumpsAndOtherwiseGlides) {
    using Setter = std::function<void(Unit&, bool)>;
    const std::vector<std::pair<std::string, Setter>> setters = {
        {"gain",
         [](Unit& u, bool now) {
             initialise(u);
             u.amp.setGain(0.1f, now);
         }},
        {"master",
         [](Unit& u, bool now) {
             initialise(u);
             u.amp.setMasterVolume(0.2f, now);
         }},
    };
    for (const auto& [name, set] : setters) {
        expectImmediateJumpsAndGlideArrives<Unit>(name, set);
    }
}

// The two amps share every stage up to the supply: the Uberschall's output is the KV's unscaled
// output through the six-section voicing, x 0.08446215 in place of 0.121212125.
TEST(Uberschall, DiffersFromTheKVOnlyByTheVoicingAndTheOutputScale) {
    Unit full(kBlock, kRate, 1.0f);
    KVUnit kv(kBlock, kRate, 1.0f);
    initialise(full);
    initialise(kv);
    UberschallVoicingEq voicing(kBlock, kRate);
    std::vector<float> outFull(kBlock), outKv(kBlock), right(kBlock), expected(kBlock);
    for (int b = 0; b < 20; ++b) {
        const std::vector<float> in = noiseBlock(b + 1);
        full.process(in.data(), in.data(), outFull.data(), right.data());
        kv.process(in.data(), in.data(), outKv.data(), right.data());
        for (int i = 0; i < kBlock; ++i) {
            expected[static_cast<std::size_t>(i)] = outKv[static_cast<std::size_t>(i)] / 0.121212125f;
        }
        voicing.process(expected.data(), expected.data() + kBlock, expected.data());
        for (int i = 0; i < kBlock; ++i) {
            const float want = expected[static_cast<std::size_t>(i)] * 0.08446215f;
            ASSERT_NEAR(outFull[static_cast<std::size_t>(i)], want, 1e-5f + 1e-4f * std::fabs(want)) << b << " " << i;
        }
    }
}

TEST(Uberschall, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<Unit>([](Unit& u) { initialise(u); });
    expectOddBlockEqualsSampleBySample<KVUnit>([](KVUnit& u) { initialise(u); });
}

TEST(Uberschall, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    const auto hostile = [](auto& amp, float bad) {
        amp.setGain(bad, bad > 0.5f);
        amp.setBass(bad, true);
        amp.setMid(bad, false);
        amp.setTreb(bad, true);
        amp.setMasterVolume(bad, bad > 0.5f);
        amp.setPresence(bad, false);
        amp.setSag(bad > 0.0f ? 1000 : -1000, false);
        amp.setBias(bad, false); // not this amp's: logged, no effect
    };
    expectHostileSettersBounded<Unit>([&](Unit& u, float bad) { hostile(u.amp, bad); });
    expectHostileSettersBounded<KVUnit>([&](KVUnit& u, float bad) { hostile(u.amp, bad); });
}

TEST(Uberschall, ALoudDriveEngagesTheGridBiasShift) {
    // The shift moves only once a half's curve output passes the shaper's threshold 43.899536: the power
    // curves reach past it on a loud drive, so the shift engages there and stays 0 below.
    struct Case {
        float amplitude;
        bool engages;
    };
    for (const Case& c : {Case{0.5f, false}, Case{5.0f, false}, Case{20.0f, true}, Case{60.0f, true}}) {
        UberschallPowerAmp amp(kBlock, kRate);
        const float shift = largestShift(amp, c.amplitude);
        if (c.engages) {
            EXPECT_GT(shift, 1.0f) << "amplitude " << c.amplitude;
        } else {
            EXPECT_EQ(shift, 0.0f) << "amplitude " << c.amplitude;
        }
    }
}

// Below the threshold each half's shift relaxes towards 0 by its release coefficient, built for the
// base rate (35 ms at fs) though stepped at each of the three sub-samples: after a loud tone, n silent
// samples leave the shift at (1 - k)^(3n) of where it stood. A release built for 3 fs, or one towards
// the threshold, misses this by far.
TEST(Uberschall, TheGridBiasShiftRelaxesTowardsZeroAtTheBaseRateRelease) {
    UberschallPowerAmp amp(kBlock, kRate);
    largestShift(amp, 60.0f);
    // Let the tone's tail through the presence network fall below the threshold first (20 ms).
    for (int i = 0; i < 882; ++i) {
        amp.processSample(0.0f);
    }
    const double release = 1.0 - std::exp(-1.0 / (static_cast<double>(kRate) * 0.035));
    const float before[2] = {amp.biasShiftA(), amp.biasShiftB()};
    ASSERT_GT(before[0], 0.01f);
    ASSERT_GT(before[1], 0.01f);
    constexpr int kSilent = 441;
    for (int i = 0; i < kSilent; ++i) {
        amp.processSample(0.0f);
    }
    const double expected = std::pow(1.0 - release, 3 * kSilent);
    const float after[2] = {amp.biasShiftA(), amp.biasShiftB()};
    for (int half = 0; half < 2; ++half) {
        EXPECT_NEAR(after[half] / before[half], expected, 1e-3 * expected) << "half " << half;
    }
}
// Bass, middle and treble are the three controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own points,
// met at a level where the amp is linear enough.
TEST(Uberschall, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    struct Knob {
        const char* name;
        void (Uberschall::*set)(float, bool);
        std::vector<amptest::ResponseRow> rows;
    };
    const Knob knobs[] = {{"bass",
                           &Uberschall::setBass,
                           {{100.0, -16.35, -7.26, -6.69},
                            {500.0, -18.74, -17.09, -18.34},
                            {2000.0, -14.22, -16.98, -15.05},
                            {5000.0, -12.20, -15.56, -12.51}}},
                          {"mid",
                           &Uberschall::setMid,
                           {{100.0, -7.95, -7.26, -10.06},
                            {500.0, -16.04, -17.09, -19.28},
                            {2000.0, -19.74, -16.98, -13.29},
                            {5000.0, -18.97, -15.56, -9.55}}},
                          {"treble",
                           &Uberschall::setTreb,
                           {{100.0, -7.96, -7.26, -11.59},
                            {500.0, -15.23, -17.09, -14.12},
                            {2000.0, -22.16, -16.98, -10.96},
                            {5000.0, -16.39, -15.56, -9.65}}}};
    for (const Knob& knob : knobs) {
        amptest::expectResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            Unit unit(kBlock, kRate, 1.0f);
            initialise(unit);
            (unit.amp.*knob.set)(position, true);
            return amptest::stereoGainDb(unit, kBlock, kRate, hz, 1e-4);
        });
    }
}

} // namespace

// The power amp's block form is its sample call on each sample in turn, bit for bit, at a drive loud
// enough to move the grid-bias shift and through a NaN (which the curves read as 0), over blocks of
// the full size and shorter.
TEST(UberschallPowerAmp, TheBlockFormIsTheSampleCallOnEachSampleBitForBit) {
    UberschallPowerAmp byBlock(kBlock, kRate);
    UberschallPowerAmp bySample(kBlock, kRate);
    std::vector<float> block(kBlock);
    int t = 0;
    for (int count : {kBlock, 37, kBlock, 1, kBlock}) {
        for (int i = 0; i < count; ++i, ++t) {
            block[static_cast<std::size_t>(i)] = 30.0f * std::sin(6.2831853f * 180.0f * static_cast<float>(t) / kRate);
        }
        if (count == 37) {
            block[11] = std::nanf("");
        }
        std::vector<float> expected(block.begin(), block.begin() + count);
        for (float& x : expected) {
            x = bySample.processSample(x);
        }
        byBlock.process(block.data(), block.data() + count, block.data());
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(bitsOf(block[static_cast<std::size_t>(i)]), bitsOf(expected[static_cast<std::size_t>(i)]))
                << "sample " << t - count + i;
        }
    }
}

// The gain tone runs at three times the rate but its corners are designed for the base rate, at
// construction (position 0.5) and by the gain control.
TEST(UberschallPreamp, TheGainToneCornersAreDesignedForTheBaseRate) {
    constexpr int kBlock = 64;
    for (const float position : {0.5f, 0.0f, 0.3f, 1.0f}) {
        UberschallPreamp preamp(kBlock, kRate);
        if (position != 0.5f) {
            preamp.setGain(position, true);
        }
        OneDli expected(tables::kUberschallPreampGainEq, UberschallPreamp::kOversampling * kBlock,
                        UberschallPreamp::kOversampling * kRate);
        expected.calc(position, kRate);
        EXPECT_EQ(preamp.gainTone().getLowerCornerWeight(), expected.getLowerCornerWeight()) << position;
        EXPECT_EQ(preamp.gainTone().getUpperCornerWeight(), expected.getUpperCornerWeight()) << position;
        // Its gain glide stays that of the rate it runs at.
        EXPECT_EQ(preamp.gainTone().getBlockSmoothing(), expected.getBlockSmoothing()) << position;
    }
}
