#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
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
#include "tables/fitted/UberschallCurves.h"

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

// The master volume starts at 0: until it is first set nothing of the input reaches the power amp,
// so two amps fed different blocks (the other knobs set alike) give the same output.
template <typename Amp> void expectSilentUntilTheMasterIsSet(const char* name) {
    SCOPED_TRACE(name);
    Amp quiet(kBlock, kRate, 1.0f), loud(kBlock, kRate, 1.0f);
    for (Amp* amp : {&quiet, &loud}) {
        amp->setGain(0.9f, true);
        amp->setBass(0.5f, true);
        amp->setTreb(0.7f, true);
    }
    std::vector<float> outQuiet(kBlock), outLoud(kBlock);
    for (int b = 0; b < 8; ++b) {
        float* in = quiet.getInputBuffer();
        float* other = loud.getInputBuffer();
        for (int i = 0; i < kBlock; ++i) {
            in[i] = 0.01f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
            other[i] = 0.9f * std::sin(0.21f * static_cast<float>(b * kBlock + i)) + 0.3f;
        }
        quiet.process(in, in + kBlock, outQuiet.data());
        loud.process(other, other + kBlock, outLoud.data());
        ASSERT_EQ(outQuiet, outLoud) << "block " << b;
    }
    loud.setMasterVolume(0.5f, true);
    float* other = loud.getInputBuffer();
    for (int i = 0; i < kBlock; ++i) {
        other[i] = 0.9f * std::sin(0.21f * static_cast<float>(i)) + 0.3f;
    }
    loud.process(other, other + kBlock, outLoud.data());
    EXPECT_NE(outLoud, outQuiet) << "once set, the master lets the input through";
}

TEST(Uberschall, NothingReachesThePowerAmpUntilTheMasterIsSet) {
    expectSilentUntilTheMasterIsSet<Uberschall>("Uberschall");
    expectSilentUntilTheMasterIsSet<UberschallKV>("UberschallKV");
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
    // Both amps' supplies are built on the middle of their three sag settings, the KV's too, and
    // each setting selects its own row (their thresholds 80, 70 and 30 tell the rows apart; the noise
    // above never reaches them).
    const Uberschall builtFull(kBlock, kRate, 1.0f);
    const UberschallKV builtKv(kBlock, kRate, 1.0f);
    EXPECT_EQ(builtFull.powerSupply().threshold(), tables::kUberschallSagRows[1][2]);
    EXPECT_EQ(builtKv.powerSupply().threshold(), tables::kUberschallSagRows[1][2]);
    const auto thresholdAt = [](auto amp, int sag) {
        amp->setSag(sag, false);
        return amp->powerSupply().threshold();
    };
    for (const int sag : {0, 1, 2}) {
        const float row = tables::kUberschallSagRows[sag][2];
        EXPECT_EQ(thresholdAt(std::make_unique<Uberschall>(kBlock, kRate, 1.0f), sag), row) << sag;
        EXPECT_EQ(thresholdAt(std::make_unique<UberschallKV>(kBlock, kRate, 1.0f), sag), row) << "KV " << sag;
    }
    EXPECT_EQ(after([](Unit& u) { u.amp.setSag(-1, false); }), after([](Unit& u) { u.amp.setSag(0, false); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setSag(5, false); }), after([](Unit& u) { u.amp.setSag(2, false); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setGain(4.0f, true); }), after([](Unit& u) { u.amp.setGain(1.0f, true); }));
    EXPECT_NE(after([](Unit& u) { u.amp.setGain(0.0f, true); }), none);
    // The tone knobs and the presence always glide, whatever the flag.
    EXPECT_EQ(after([](Unit& u) { u.amp.setBass(1.0f, true); }), after([](Unit& u) { u.amp.setBass(1.0f, false); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setMid(0.1f, true); }), after([](Unit& u) { u.amp.setMid(0.1f, false); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setTreb(0.0f, true); }), after([](Unit& u) { u.amp.setTreb(0.0f, false); }));
    EXPECT_EQ(after([](Unit& u) { u.amp.setPresence(0.9f, true); }),
              after([](Unit& u) { u.amp.setPresence(0.9f, false); }));
    EXPECT_NE(after([](Unit& u) { u.amp.setTreb(0.0f, true); }), none);
    EXPECT_NE(after([](Unit& u) { u.amp.setMid(0.1f, true); }), none);
    EXPECT_NE(after([](Unit& u) { u.amp.setPresence(0.9f, true); }), none);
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
        {"gain", [](Unit& u, bool now) { u.amp.setGain(0.1f, now); }},
        {"master", [](Unit& u, bool now) { u.amp.setMasterVolume(0.2f, now); }},
    };
    for (const auto& [name, set] : setters) {
        expectImmediateJumpsAndGlideArrives<Unit>(
            name, [](Unit& u) { initialise(u); }, set);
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


// The KV amp holds no output voicing at all, not an empty place for one: the Uberschall is the KV's
// members (the two supplies are alike in size) plus its six sections, less at most the tail padding
// of the shared part that the sections may take.
static_assert(sizeof(UberschallKVPowerSupply) == sizeof(UberschallPowerSupply));
static_assert(sizeof(UberschallKV) + sizeof(UberschallVoicingEq) <= sizeof(Uberschall) + alignof(Uberschall),
              "the KV amp carries no voicing");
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

namespace {

PiecewiseCubic stageCurve(const tables::FittedPiecewiseCubic<8>& c) {
    return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

// One block of an Uberschall part against the same block from its steps, bit for bit, over a few
// blocks at a quiet, a moderate and a loud level.
template <typename Built, typename Steps> void expectSameBlocks(Built&& built, Steps&& fromSteps, const char* what) {
    for (const float level : {0.01f, 1.0f, 20.0f}) {
        const auto seed = static_cast<unsigned>(level * 100.0f) + 3u;
        const std::vector<float> got = amptest::playNoise(built, kBlock, 4, level, seed);
        const std::vector<float> want = amptest::playNoise(fromSteps, kBlock, 4, level, seed);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(bitsOf(got[i]), bitsOf(want[i])) << what << ", level " << level << ", sample " << i;
        }
    }
}

} // namespace

// The preamp from its steps: a 28 Hz high-pass and a 3 kHz low-pass (Q 0.3) and +2 dB at 9 kHz
// (Q 0.7), x 10^0.025 by the single-precision power function; each sample held three times, the
// anti-imaging cascade; stage 1 ([-5.99, 5.99]), 10 Hz, the gain tone, 614 Hz, -4 dB at 220 Hz
// (Q 0.5), 20 Hz, a 6 kHz low-pass, stage 2 ([-9.99, 9.99]), 10 Hz, 0 dB at 30 Hz, 2.1 kHz, stage 3
// ([-39.99, 39.99]), 10 Hz, 2.9 kHz, stage 4 ([-19.99, 19.99]); the anti-aliasing cascade, the first
// of every three, 10 Hz at the base rate, x 10^-0.116 (double, rounded), the tone stack,
// x 0.44972685, a 0 dB bell at 1 kHz (Q 1) and +4 dB at 110 Hz (Q 1).
TEST(UberschallPreamp, RunsItsStagesInTheirOrder) {
    constexpr float r = 3.0f * kRate;
    const std::pair<const tables::FittedPiecewiseCubic<8>*, float> ranges[] = {
        {&tables::kUberschallPreamp1Curve, 5.99f},
        {&tables::kUberschallPreamp2Curve, 9.99f},
        {&tables::kUberschallPreamp3Curve, 39.99f},
        {&tables::kUberschallPreamp4Curve, 19.99f}};
    for (const auto& [curve, end] : ranges) {
        EXPECT_EQ(curve->lo, -end);
        EXPECT_EQ(curve->hi, end);
        EXPECT_EQ(curve->scale, 1.0f);
    }
    {
        // As built, the tone stack's bass, mid and treble stand at 0.5.
        UberschallPreamp built(kBlock, kRate);
        EXPECT_EQ(built.tonestack().getControl1(), 0.5f);
        EXPECT_EQ(built.tonestack().getControl2(), 0.5f);
        EXPECT_EQ(built.tonestack().getControl3(), 0.5f);
    }
    for (const float gain : {0.5f, 0.9f}) {
        UberschallPreamp preamp(kBlock, kRate);
        preamp.setGain(gain, true);
        preamp.tonestack().setControl1(0.3f);
        preamp.tonestack().setControl3(0.8f);
        SVHpf inputHighPass(0.0f, 28.0f, 0.3f, kRate);
        SVLpf inputLowPass(0.0f, 3000.0f, 0.3f, kRate);
        SVHighShelf inputShelf(2.0f, 9000.0f, 0.7f, kRate);
        UpDownSampler::UpSampleFilter36 up, down;
        const PiecewiseCubic stage1 = stageCurve(tables::kUberschallPreamp1Curve);
        const PiecewiseCubic stage2 = stageCurve(tables::kUberschallPreamp2Curve);
        const PiecewiseCubic stage3 = stageCurve(tables::kUberschallPreamp3Curve);
        const PiecewiseCubic stage4 = stageCurve(tables::kUberschallPreamp4Curve);
        OnePoleLag coupling1(10.0f, r, 0.0f), cathode(614.0f, r, 0.0f), coupling2(20.0f, r, 0.0f);
        OnePoleLag coupling3(10.0f, r, 0.0f), coupling4(10.0f, r, 0.0f), outputHighPass(10.0f, kRate, 0.0f);
        OneDli gainTone(tables::kUberschallPreampGainEq, 3 * kBlock, r);
        gainTone.calc(gain, kRate);
        gainTone.snapGains();
        SVLowShelf lowShelf1(-4.0f, 220.0f, 0.5f, r), lowShelf2(0.0f, 30.0f, 0.5f, r);
        OnePoleLpf lowPass1(6000.0f, r), lowPass2(2100.0f, r), lowPass3(2900.0f, r);
        ThreeDli tone(tables::kUberschallTonestackTable.data(), kBlock, kRate);
        tone.setControl1(0.3f);
        tone.setControl3(0.8f);
        SVBell midBell(0.0f, 1000.0f, 1.0f, kRate);
        SVLowShelf outputShelf(4.0f, 110.0f, 1.0f, kRate);
        std::vector<float> base(kBlock), over(3 * kBlock);
        float* const b1 = base.data();
        float* const b1End = b1 + kBlock;
        float* const b3 = over.data();
        float* const b3End = b3 + over.size();
        const auto scale = [](std::vector<float>& v, float g) {
            for (float& x : v) {
                x *= g;
            }
        };
        const auto fromSteps = [&](const float* in, float* out) {
            inputHighPass.process(in, in + kBlock, b1);
            inputLowPass.process(b1, b1End, b1);
            inputShelf.process(b1, b1End, b1);
            scale(base, std::pow(10.0f, 0.025f));
            for (int i = 0; i < 3 * kBlock; ++i) {
                over[static_cast<std::size_t>(i)] = base[static_cast<std::size_t>(i / 3)];
            }
            up.process(b3, b3End, b3);
            stage1.processBlockWithEnds(b3, b3End, b3);
            coupling1.processHighPass(b3, b3End, b3);
            gainTone.processBlock(b3, b3End, b3);
            cathode.processHighPass(b3, b3End, b3);
            lowShelf1.process(b3, b3End, b3);
            coupling2.processHighPass(b3, b3End, b3);
            lowPass1.processBlock(b3, b3End, b3);
            stage2.processBlockWithEnds(b3, b3End, b3);
            coupling3.processHighPass(b3, b3End, b3);
            lowShelf2.process(b3, b3End, b3);
            lowPass2.processBlock(b3, b3End, b3);
            stage3.processBlockWithEnds(b3, b3End, b3);
            coupling4.processHighPass(b3, b3End, b3);
            lowPass3.processBlock(b3, b3End, b3);
            stage4.processBlockWithEnds(b3, b3End, b3);
            down.process(b3, b3End, b3);
            for (int i = 0; i < kBlock; ++i) {
                base[static_cast<std::size_t>(i)] = over[static_cast<std::size_t>(3 * i)];
            }
            outputHighPass.processHighPass(b1, b1End, b1);
            scale(base, static_cast<float>(std::pow(10.0, -0.116)));
            tone.processBlock(b1, b1End, b1);
            scale(base, 0.44972685f);
            midBell.process(b1, b1End, b1);
            outputShelf.process(b1, b1End, out);
        };
        expectSameBlocks([&](const float* in, float* out) { preamp.process(in, in + kBlock, out); }, fromSteps,
                         gain == 0.5f ? "gain 0.5" : "gain 0.9");
    }
}

// The output voicing: each sample through +6 dB at 700 Hz (Q 0.8), +2 dB at 933 Hz (Q 0.2),
// -1.5 dB at 83 Hz (Q 1), -6 dB at 160 Hz (Q 2), -3 dB at 1885 Hz (Q 0.8) and a +3 dB high shelf at
// 1 kHz (Q 2), in that order.
TEST(UberschallVoicingEq, RunsItsSixSectionsInSeries) {
    UberschallVoicingEq eq(kBlock, kRate);
    SVBell b700(6.0f, 700.0f, 0.8f, kRate), b933(2.0f, 933.0f, 0.2f, kRate), b83(-1.5f, 83.0f, 1.0f, kRate),
        b160(-6.0f, 160.0f, 2.0f, kRate), b1885(-3.0f, 1885.0f, 0.8f, kRate);
    SVHighShelf shelf(3.0f, 1000.0f, 2.0f, kRate);
    const auto fromSteps = [&](const float* in, float* out) {
        for (int i = 0; i < kBlock; ++i) {
            float y = in[i];
            for (StateVariableFilter* section :
                 std::initializer_list<StateVariableFilter*>{&b700, &b933, &b83, &b160, &b1885, &shelf}) {
                section->process(&y, &y + 1, &y);
            }
            out[i] = y;
        }
    };
    expectSameBlocks([&](const float* in, float* out) { eq.process(in, in + kBlock, out); }, fromSteps, "voicing");
}

// The two algorithms' blocks from their steps: the input level, the preamp, the master (one step of
// its 49.73592 Hz smoother per sample, gliding from its built 0 to a set 0.8) and x 0.05, the power
// amp, the sag, then for the Uberschall the voicing and x 0.08446215, for the KV x 0.121212125 and no
// voicing.
TEST(Uberschall, TheBlockIsItsStepsBitForBit) {
    constexpr float level = 0.7f;
    const auto check = [&](auto& amp, auto& supply, UberschallVoicingEq* voicing, float outputScale, const char* what) {
        UberschallPreamp preamp(kBlock, kRate);
        UberschallPowerAmp powerAmp(kBlock, kRate);
        SmoothedValue master(49.73592f, kRate);
        amp.setGain(0.7f, true);
        amp.setBass(0.4f, true);
        amp.setTreb(0.6f, true);
        amp.setMasterVolume(0.8f, false);
        amp.setPresence(0.3f, true);
        preamp.setGain(0.7f, true);
        preamp.tonestack().setControl1(0.4f);
        preamp.tonestack().setControl3(0.6f);
        master.setTarget(0.8f, false);
        powerAmp.setPresence(0.3f);
        std::vector<float> w(kBlock);
        float* const first = w.data();
        float* const last = first + kBlock;
        const auto fromSteps = [&](const float* in, float* out) {
            for (int i = 0; i < kBlock; ++i) {
                w[static_cast<std::size_t>(i)] = in[i] * level;
            }
            preamp.process(first, last, first);
            for (float& x : w) {
                x *= master.process();
            }
            for (float& x : w) {
                x *= 0.05f;
            }
            powerAmp.process(first, last, first);
            supply.processBlock(first, last, first);
            if (voicing != nullptr) {
                voicing->process(first, last, first);
            }
            for (int i = 0; i < kBlock; ++i) {
                out[i] = w[static_cast<std::size_t>(i)] * outputScale;
            }
        };
        expectSameBlocks([&](const float* in, float* out) { amp.process(in, in + kBlock, out); }, fromSteps, what);
    };
    Uberschall amp(kBlock, kRate, level);
    UberschallPowerSupply supply(kRate);
    UberschallVoicingEq voicing(kBlock, kRate);
    check(amp, supply, &voicing, 0.08446215f, "Uberschall");
    UberschallKV kv(kBlock, kRate, level);
    UberschallKVPowerSupply kvSupply(kRate);
    check(kv, kvSupply, nullptr, 0.121212125f, "UberschallKV");
}

// The power amp from its steps, per input sample: the presence bell at 141 Hz (gain
// 17.745584 - 0.006785392 x 1324.8729^p - 7.288384 p dB, Q 1.5 - 0.9 p up to p = 0.55, else 1), the
// presence bands gliding by 1 - exp(-2 pi 10 / fs); then three sub-samples, each the anti-imaging
// step less 0.0044444 x the last sum, the drive curves ([-11.99, 11.99]) into the grid-bias stages
// ([-49.99, 49.99], threshold 43.899536, 2 ms and 35 ms at the base rate), their sum fed back and
// into the anti-aliasing step; the third result through the 10 Hz DC blocker. Built at presence 0.6
// (the bands gliding there from 0.5), and set to 0.2 and 0.9.
TEST(UberschallPowerAmp, RunsItsStepsPerInputSample) {
    for (const auto* curve : {&tables::kUberschallPowerACurve, &tables::kUberschallPowerBCurve}) {
        EXPECT_EQ(curve->lo, -11.99f);
        EXPECT_EQ(curve->hi, 11.99f);
        EXPECT_EQ(curve->scale, 1.0f);
    }
    for (const auto* curve : {&tables::kUberschallBiasACurve, &tables::kUberschallBiasBCurve}) {
        EXPECT_EQ(curve->lo, -49.99f);
        EXPECT_EQ(curve->hi, 49.99f);
        EXPECT_EQ(curve->scale, 1.0f);
    }
    const auto bellGainDb = [](float p) { return 17.745584f - 0.006785392f * std::pow(1324.8729f, p) - 7.288384f * p; };
    const auto bellQ = [](float p) { return p <= 0.55f ? 1.5f - 0.9f * p : 1.0f; };
    for (const float presence : {0.6f, 0.2f, 0.9f}) {
        UberschallPowerAmp amp(kBlock, kRate);
        SVBell bell(14.0f, 141.0f, 0.9f, kRate);
        OneDliN bands(tables::kUberschallPresenceVoicing);
        bands.calc(0.5f, kRate);
        bands.snapGains();
        bell.setAllParameters(bellGainDb(0.6f), 141.0f, bellQ(0.6f));
        bands.calc(0.6f, kRate);
        if (presence != 0.6f) {
            amp.setPresence(presence);
            bell.setAllParameters(bellGainDb(presence), 141.0f, bellQ(presence));
            bands.calc(presence, kRate);
        }
        const float glide = static_cast<float>(-std::expm1(-2.0 * 3.141592653589793 * 10.0 / static_cast<double>(kRate)));
        const auto stage = [](const tables::FittedPiecewiseCubic<8>& c) {
            return CurveStage<PiecewiseCubic>(CurveStageSettings(), stageCurve(c), 1, 1);
        };
        CurveStage<PiecewiseCubic> driveA = stage(tables::kUberschallPowerACurve);
        CurveStage<PiecewiseCubic> driveB = stage(tables::kUberschallPowerBCurve);
        // 1 - exp(-1 / (t fs)) of the times as they stand, in double and rounded once.
        const float attack = static_cast<float>(-std::expm1(-1.0 / (0.002 * kRate)));
        const float release = static_cast<float>(-std::expm1(-1.0 / (0.035 * kRate)));
        BiasShiftShaper outputA(stageCurve(tables::kUberschallBiasACurve), 43.899536f, attack, release);
        BiasShiftShaper outputB(stageCurve(tables::kUberschallBiasBCurve), 43.899536f, attack, release);
        UpDownSampler::UpSampleFilter36 up, down;
        OnePoleLag dcBlocker(10.0f, kRate, 0.0f);
        float feedback = 0.0f;
        const auto fromSteps = [&](const float* in, float* out) {
            for (int i = 0; i < kBlock; ++i) {
                float s = in[i];
                bell.process(&s, &s + 1, &s);
                const float v = bands.step(s, glide);
                float d = 0.0f;
                for (int pass = 0; pass < 3; ++pass) {
                    const float u = up.process(v) - feedback * 0.0044444f;
                    const float a = outputA.processSample(driveA.evaluate(u));
                    const float b = outputB.processSample(driveB.evaluate(u));
                    feedback = a + b;
                    d = down.process(feedback);
                }
                dcBlocker.processHighPass(&d, &d + 1, out + i);
            }
        };
        expectSameBlocks([&](const float* in, float* out) { amp.process(in, in + kBlock, out); }, fromSteps,
                         presence == 0.6f ? "presence 0.6" : (presence < 0.5f ? "presence 0.2" : "presence 0.9"));
    }
}

// The output stages' threshold and coefficients, 1 - exp(-1 / (fs t)) of 2 ms and 35 ms at the base
// rate, formed in double and rounded once: at 88.2, 176.4 and 192 kHz the attack lands a float step
// away when 2 ms is rounded to a float first.
TEST(UberschallPowerAmp, TheOutputStageCoefficientsAreTheirTimesAtTheBaseRate) {
    for (const float rate : {44100.0f, 48000.0f, 88200.0f, 176400.0f, 192000.0f}) {
        const UberschallPowerAmp amp(kBlock, rate);
        const auto coefficient = [&](double seconds) {
            return static_cast<float>(-std::expm1(-1.0 / (seconds * static_cast<double>(rate))));
        };
        for (const int stage : {0, 1}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, stage " << stage);
            EXPECT_EQ(amp.outputStage(stage).threshold(), 43.899536f);
            EXPECT_EQ(amp.outputStage(stage).attackCoef(), coefficient(0.002));
            EXPECT_EQ(amp.outputStage(stage).releaseCoef(), coefficient(0.035));
        }
    }
}

// Each call of either amp takes one block of its input buffer and writes one block of its output.
TEST(Uberschall, EachCallIsOneBlockInAndOut) {
    expectOneBlockInAndOut<Uberschall>([](Uberschall& amp) {
        amp.setGain(0.7f, true);
        amp.setMasterVolume(0.8f, true);
    });
    expectOneBlockInAndOut<UberschallKV>([](UberschallKV& amp) {
        amp.setGain(0.7f, true);
        amp.setMasterVolume(0.8f, true);
    });
}

// The preamp and the power amp each end in a 10 Hz high-pass: a constant input dies away through
// either stage alone and through both amps.
TEST(Uberschall, AConstantInputDiesAway) {
    UberschallPreamp preamp(kBlock, kRate);
    expectConstantDiesAway(preamp, 0.5f, "preamp", 1e-4f);
    UberschallPowerAmp powerAmp(kBlock, kRate);
    expectConstantDiesAway(powerAmp, 0.5f, "power amp", 1e-4f);
    Uberschall full(kBlock, kRate, 1.0f);
    UberschallKV kv(kBlock, kRate, 1.0f);
    for (IStandardAmpAlgorithmInterface* amp : {static_cast<IStandardAmpAlgorithmInterface*>(&full),
                                                static_cast<IStandardAmpAlgorithmInterface*>(&kv)}) {
        amp->setGain(0.7f, true);
        amp->setMasterVolume(0.8f, true);
    }
    expectConstantDiesAway(full, 0.5f, "Uberschall", 1e-4f);
    expectConstantDiesAway(kv, 0.5f, "UberschallKV", 1e-4f);
}

// A block call reads blockSize input samples and writes blockSize output samples, no more: what lies
// past the block in either buffer plays no part and stays as it was, for both amps, block after block.
template <typename Amp> void expectTheBlockStaysWithinBlockSize(const char* name) {
    SCOPED_TRACE(name);
    constexpr int kPast = 16;
    constexpr float kSentinel = -12345.0f;
    Amp amp(kBlock, kRate, 1.0f), twin(kBlock, kRate, 1.0f);
    for (Amp* a : {&amp, &twin}) {
        a->setGain(0.8f, true);
        a->setMasterVolume(0.7f, true);
        a->setPresence(0.5f, true);
    }
    for (int b = 0; b < 6; ++b) {
        std::vector<float> in(kBlock + kPast), twinIn(kBlock + kPast, 0.0f);
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.07f * static_cast<float>(b * kBlock + i));
            twinIn[static_cast<std::size_t>(i)] = in[static_cast<std::size_t>(i)];
        }
        for (int i = kBlock; i < kBlock + kPast; ++i) {
            in[static_cast<std::size_t>(i)] = i % 2 == 0 ? 1e30f : -7.5f;
        }
        std::vector<float> out(kBlock + kPast, kSentinel), twinOut(kBlock + kPast, kSentinel);
        amp.process(in.data(), out.data());
        twin.process(twinIn.data(), twinOut.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(bitsOf(out[static_cast<std::size_t>(i)]), bitsOf(twinOut[static_cast<std::size_t>(i)]))
                << "block " << b << ", sample " << i << ": the input past the block was read";
        }
        for (int i = kBlock; i < kBlock + kPast; ++i) {
            ASSERT_EQ(out[static_cast<std::size_t>(i)], kSentinel)
                << "block " << b << ", written past the block at " << i;
        }
    }
}

TEST(Uberschall, ABlockReadsAndWritesExactlyItsBlockSize) {
    expectTheBlockStaysWithinBlockSize<Uberschall>("Uberschall");
    expectTheBlockStaysWithinBlockSize<UberschallKV>("UberschallKV");
}
