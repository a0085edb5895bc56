#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SetterForms.h"
#include "amp/StudioTubePreamp/StudioTubePreamp.h"
#include "common/VoicedCabSims.h"

#include "AllocationCounter.h"
#include "InitFlagChecks.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/LinearRamp.h"
#include "modulation/BVTorvane/BVTorvaneOssiter.h"
#include "modulation/Torvane/BVTorvaneRotor.h"
#include "modulation/Torvane/TorvaneLeslie122.h"
#include "modulation/Torvane/TorvaneLeslie147.h"
#include "modulation/Torvane/TorvaneOssiter.h"
#include "modulation/Torvane/TorvaneShared.h"
#include "modulation/Torvane/RotorModel.h"

using namespace setter_forms;

// The setters' forms: the knobs that glide or jump take the init flag, the others the value alone.
template <class C> constexpr bool baffleForms() {
    return hasForm<Knob<C>>(&C::setSlowTarget) && hasForm<Knob<C>>(&C::setFastTarget) &&
           hasForm<Knob<C>>(&C::setRamp) && hasForm<FlaggedSwitch<C>>(&C::setSlowFast) &&
           hasForm<Switch<C>>(&C::setBrake) && hasForm<Knob<C>>(&C::setSensitivity) &&
           hasForm<Switch<C>>(&C::setExpressionPedalEnabled) && hasForm<FlaggedKnob<C>>(&C::setExpressionPedal) &&
           hasForm<FlaggedKnob<C>>(&C::setDrive) && hasForm<FlaggedKnob<C>>(&C::setLevel);
}
static_assert(baffleForms<TorvaneOssiter>() && hasForm<FlaggedKnob<TorvaneOssiter>>(&TorvaneOssiter::setTone) &&
              hasForm<Switch<TorvaneOssiter>>(&TorvaneOssiter::setVoicing));
static_assert(baffleForms<BVTorvaneOssiter>() &&
              hasForm<FlaggedKnob<BVTorvaneOssiter>>(&BVTorvaneOssiter::setHighCut) &&
              hasForm<Switch<BVTorvaneOssiter>>(&BVTorvaneOssiter::setEnableDynamics));
// The Ossiter has no dynamics switch (only setDynamics, which no unit calls, sets its flag); the BV
// Ossiter has one.
template <class C, class = void> struct HasDynamicsSwitch : std::false_type {};
template <class C>
struct HasDynamicsSwitch<C, std::void_t<decltype(&C::setEnableDynamics)>> : std::true_type {};
static_assert(!HasDynamicsSwitch<TorvaneOssiter>::value && HasDynamicsSwitch<BVTorvaneOssiter>::value);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 441; // 10 ms

std::vector<float> noise(std::uint32_t seed, float amplitude) {
    std::vector<float> x(kBlock);
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = amplitude * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
    return x;
}

struct Ossiter {
    TorvaneOssiter rotary{kBlock, kRate};
    std::vector<float> in = noise(1, 0.05f);
    std::vector<float> outL = std::vector<float>(kBlock);
    std::vector<float> outR = std::vector<float>(kBlock);

    Ossiter() {
        rotary.setRamp(0.5f);
        rotary.setTone(0.5f, false);
    }
    void run(int blocks) {
        for (int b = 0; b < blocks; ++b) {
            rotary.process(in.data(), in.data(), outL.data(), outR.data());
        }
    }
};

// Blocks of 10 ms; the ramps step in single precision, within 1 % of their times.
// As built, before the unit's init: the Ossiter's level at -3 dB (0.70794578) and its tone at 0 Hz,
// the BV type's level at 0.5 and its high cut at 1000 Hz.
TEST(TorvaneOssiter, AsBuiltTheLevelsAndTheTrebleStartWhereTheyAreListed) {
    const TorvaneOssiter ossiter(64, 44100.0f);
    EXPECT_NEAR(ossiter.getLevelTarget(), 0.70794578f, 5e-9f);
    EXPECT_EQ(ossiter.getLevelTarget(), std::pow(10.0f, -3.0f / 20.0f));
    EXPECT_EQ(ossiter.getTrebleTarget(), 0.0f);
    // The single-rotor cabinet's drive: the folded block times 4 into its preamp, and no gain after it.
    EXPECT_EQ(ossiter.getPreGain(), 4.0f);
    EXPECT_EQ(ossiter.getPostGain(), 1.0f);
    const BVTorvaneOssiter bv(64, 44100.0f);
    EXPECT_EQ(bv.getLevelTarget(), 0.5f);
    EXPECT_EQ(bv.getTrebleTarget(), 1000.0f);
    // The glides start there too: nothing moves before a control arrives, and the first block's high
    // cut is 1000 Hz.
    EXPECT_EQ(ossiter.getSmoother(0).getCurrent(), 0.0f);
    EXPECT_EQ(ossiter.getSmoother(1).getCurrent(), ossiter.getLevelTarget());
    // The Voicing switch's gain pairs cross-fade with the 0.0032 s pair's coefficient.
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(ossiter.getSpeakerMixCoefficient(side), SmoothedPair(0.0f, 1.0f, 0.0032f, 44100.0f).getCoefficient());
        EXPECT_NE(ossiter.getSpeakerMixCoefficient(side), SmoothedPair(0.0f, 1.0f, 0.00325f, 44100.0f).getCoefficient());
    }
    EXPECT_EQ(bv.getSmoother(0).getCurrent(), 1000.0f);
    EXPECT_EQ(bv.getSmoother(1).getCurrent(), 0.5f);
    BVTorvaneOssiter firstBlock(64, 44100.0f);
    std::vector<float> silence(64, 0.0f), l(64), r(64);
    firstBlock.process(silence.data(), silence.data(), l.data(), r.data());
    EXPECT_EQ(firstBlock.getTrebleFilter(0).getFreqHz(), 1000.0f);
    EXPECT_EQ(firstBlock.getTrebleFilter(1).getFreqHz(), 1000.0f);
    // The rotor, jumped to its settings: a 0.1875 ms swing, no feedback, the second tap 46.8 degrees
    // on, fully wet, its own rate 0.67 Hz.
    const RotorModel& rotor = ossiter.getRotor();
    EXPECT_NEAR(rotor.getDepthMs(), 0.1875f, 5e-5f);
    EXPECT_EQ(rotor.getControlSmoother(0).getCurrent(), rotor.getDepthMs());
    EXPECT_EQ(rotor.getFeedbackCoefficient(), 0.0f);
    EXPECT_EQ(rotor.getControlSmoother(1).getCurrent(), 0.0f);
    EXPECT_NEAR(rotor.getControlSmoother(2).getTarget(), 46.8f, 5e-5f);
    EXPECT_EQ(rotor.getControlSmoother(2).getCurrent(), rotor.getControlSmoother(2).getTarget());
    EXPECT_EQ(rotor.getControlSmoother(3).getCurrent(), StandardTaper("t30").calc(1.0f));
    EXPECT_NEAR(rotor.getRate(), 0.67f, 5e-6f);
    // The BV type's level is 10^(dB/20) of a level held to -60 .. 0 dB: past either end it is the end's.
    for (const auto& [db, gain] : {std::pair{-80.0f, 0.001f}, std::pair{-60.0f, 0.001f}, std::pair{-20.0f, 0.1f},
                                   std::pair{0.0f, 1.0f}, std::pair{6.0f, 1.0f}}) {
        BVTorvaneOssiter level(64, 44100.0f);
        level.setLevel(db, true);
        EXPECT_EQ(level.getLevelTarget(), gain) << db;
    }
}

// The tone and level smoothers step once a block (at fs / n) from where they were built: after k
// blocks each has taken k steps toward the targets the controls set.
TEST(TorvaneOssiter, ToneAndLevelStepOnceABlock) {
    TorvaneOssiter ossiter(kBlock, kRate);
    const float levelStart = ossiter.getSmoother(1).getCurrent();
    ossiter.setTone(0.3f, false);
    ossiter.setLevel(-12.0f, false);
    SmoothedValue tone(0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
    SmoothedValue level(levelStart, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
    tone.setTarget(ossiter.getSmoother(0).getTarget());
    level.setTarget(ossiter.getSmoother(1).getTarget());
    ASSERT_NE(tone.getTarget(), 0.0f);
    ASSERT_NE(level.getTarget(), levelStart);
    const std::vector<float> in(kBlock, 0.01f);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int block = 1; block <= 4; ++block) {
        ossiter.process(in.data(), in.data(), outL.data(), outR.data());
        const float toneNow = tone.process();
        const float levelNow = level.process();
        ASSERT_NE(toneNow, tone.getTarget());
        EXPECT_EQ(ossiter.getSmoother(0).getCurrent(), toneNow) << "tone, block " << block;
        EXPECT_EQ(ossiter.getSmoother(1).getCurrent(), levelNow) << "level, block " << block;
    }
}

TEST(TorvaneOssiter, RampsAndBrakeTakeTheirTimes) {
    Ossiter o;
    o.rotary.setSlowFast(true, false);
    o.run(89);
    EXPECT_LT(o.rotary.getSpeed(), 5.63f);
    o.run(2);
    EXPECT_NEAR(o.rotary.getSpeed(), 5.67f, 1e-4f);
    o.rotary.setSlowFast(false, false);
    o.run(297);
    EXPECT_GT(o.rotary.getSpeed(), 0.7f);
    o.run(6);
    EXPECT_NEAR(o.rotary.getSpeed(), 0.67f, 1e-4f);

    // The unit's init passes the flag, yet the single-rotor cabinet ramps all the same: a loaded
    // preset's switch position is reached over the ramp time, as from a set.
    for (const bool fast : {true, false}) {
        Ossiter loaded, turned;
        if (!fast) {
            loaded.rotary.setSlowFast(true, true);
            turned.rotary.setSlowFast(true, false);
            loaded.run(100);
            turned.run(100);
        }
        loaded.rotary.setSlowFast(fast, true);
        turned.rotary.setSlowFast(fast, false);
        loaded.run(1);
        turned.run(1);
        EXPECT_EQ(loaded.rotary.getSpeed(), turned.rotary.getSpeed()) << fast;
        EXPECT_GT(loaded.rotary.getSpeed(), 0.68f) << fast; // one 10 ms step from either end
        EXPECT_LT(loaded.rotary.getSpeed(), 5.66f) << fast;
    }

    o.rotary.setSlowFast(true, false);
    o.run(100);
    o.rotary.setBrake(true);
    o.run(99);
    EXPECT_GT(o.rotary.getSpeed(), 0.0f);
    o.run(2);
    EXPECT_EQ(o.rotary.getSpeed(), 0.0f);
}

// The Ossiter's target laws, slow 0.536 + 0.26800007 x and fast 4.5360003 + 2.2680001 x, x held to
// 0..1: the slow speed read while the ramp rests at 0, the fast one once the ramp (0.9 s at Ramp
// 0.5; the switch never jumps it) has reached 1.
// The Ossiter's tone 500 + 9500 x Hz, the BV's high cut 500 + 14500 "t30"(1 - x) Hz, and the
// rotor position mapped from 3.2 +- 0.1875 ms onto 0..1 over a turn (sampled once a block at the
// slow speed, so to 0.005).
TEST(TorvaneOssiter, TheToneAndHighCutLawsAndThePositionOverATurn) {
    const float t30Half = StandardTaper("t30").calc(0.5f);
    for (const auto& [x, tone, highCut] :
         {std::tuple{0.0f, 500.0f, 15000.0f}, std::tuple{0.5f, 5250.0f, 500.0f + 14500.0f * t30Half},
          std::tuple{1.0f, 10000.0f, 500.0f}}) {
        Ossiter o;
        o.rotary.setTone(x, false);
        EXPECT_EQ(o.rotary.getTrebleTarget(), tone) << "tone " << x;
        BVTorvaneOssiter bv(kBlock, kRate);
        bv.setHighCut(x, false);
        EXPECT_EQ(bv.getTrebleTarget(), highCut) << "high cut " << x;
    }
    Ossiter o;
    float lowest = 100.0f, highest = -100.0f;
    for (int b = 0; b < 400; ++b) { // four seconds: more than two turns at 0.67 Hz
        o.run(1);
        // To the bit: ((tap delay - 3.2 ms) / 0.1875 ms + 1) / 2 of the rotor's own tap.
        ASSERT_EQ(o.rotary.getDrumPosition(), ((o.rotary.getRotor().getPosition() - 3.2f) / 0.1875f + 1.0f) * 0.5f)
            << b;
        if (b >= 20) {
            lowest = std::min(lowest, o.rotary.getDrumPosition());
            highest = std::max(highest, o.rotary.getDrumPosition());
        }
    }
    EXPECT_NEAR(lowest, 0.0f, 0.005f);
    EXPECT_NEAR(highest, 1.0f, 0.005f);
    // The BV cabinet maps its own rotor's tap the same way.
    BVTorvaneOssiter bv(kBlock, kRate);
    const auto in = noise(3, 0.05f);
    std::vector<float> l(kBlock), r(kBlock);
    for (int b = 0; b < 200; ++b) {
        bv.process(in.data(), in.data(), l.data(), r.data());
        ASSERT_EQ(bv.getDrumPosition(), ((bv.getRotor().getPosition() - 3.2f) / 0.1875f + 1.0f) * 0.5f) << b;
    }
}

TEST(TorvaneOssiter, SlowAndFastTargetsFollowTheirLaws) {
    struct Case {
        float x;
        float slow, fast;
    };
    // Each speed to its bits from x held to 0..1 (a rounder 0.268, 2.268 or 4.536 is a float step
    // away), with the worked figures at 0.5 and 1.
    const auto at = [](float x) {
        const float h = std::clamp(x, 0.0f, 1.0f);
        return Case{x, 0.536f + 0.26800007f * h, 4.5360003f + 2.2680001f * h};
    };
    const Case cases[] = {at(0.0f), at(0.5f), at(1.0f), at(2.0f), at(-1.0f), at(0.3f)};
    EXPECT_NEAR(cases[1].fast, 5.67, 5e-6);
    EXPECT_NEAR(cases[2].slow, 0.804, 5e-6);
    for (const Case& c : cases) {
        Ossiter o;
        o.rotary.setSlowTarget(c.x);
        o.rotary.setFastTarget(c.x);
        o.run(1);
        EXPECT_EQ(o.rotary.getSpeed(), c.slow) << "slow " << c.x;
        o.rotary.setSlowFast(true, false);
        o.run(95);
        EXPECT_EQ(o.rotary.getSpeed(), c.fast) << "fast " << c.x;
    }
}

// The BV cabinet's target laws, slow 0.5 + 3.5 x (0.5 .. 4 Hz) and fast 4.5 + 2.5 x (4.5 .. 7 Hz),
// x held to 0..1: the slow speed read while the ramp rests at 0, the fast one with the ramp jumped to
// 1 by the init flag; and its high cut 500 + 14500 "t30"(1 - x) Hz along the law past 0..1 as well
// (1.05 gives about 235 Hz, -0.1 about 18,300 Hz), where only a cutoff below 0 Hz (2), from half the
// sample rate up (-1) or none (NaN) is refused and the built 1000 Hz stays.
TEST(BVTorvaneOssiter, ItsSlowAndFastTargetsAndHighCutFollowTheirLaws) {
    struct Case {
        float x;
        float slow, fast, highCut;
    };
    const StandardTaper t30("t30");
    const Case cases[] = {
        {0.0f, 0.5f, 4.5f, 15000.0f},
        {0.2f, 1.2f, 5.0f, 500.0f + 14500.0f * t30.calc(0.8f)},
        {0.5f, 2.25f, 5.75f, 500.0f + 14500.0f * t30.calc(0.5f)},
        {1.0f, 4.0f, 7.0f, 500.0f},
        {1.05f, 4.0f, 7.0f, 500.0f + 14500.0f * t30.calc(1.0f - 1.05f)},
        {-0.1f, 0.5f, 4.5f, 500.0f + 14500.0f * t30.calc(1.1f)},
        {2.0f, 4.0f, 7.0f, 1000.0f},
        {-1.0f, 0.5f, 4.5f, 1000.0f},
        {std::nanf(""), 0.5f, 4.5f, 1000.0f},
    };
    const auto in = noise(8, 0.01f);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (const Case& c : cases) {
        BVTorvaneOssiter rotary(kBlock, kRate);
        rotary.setSlowTarget(c.x);
        rotary.setFastTarget(c.x);
        rotary.setHighCut(c.x, true);
        EXPECT_EQ(rotary.getTrebleTarget(), c.highCut) << "high cut " << c.x;
        rotary.process(in.data(), in.data(), outL.data(), outR.data());
        EXPECT_NEAR(rotary.getSpeed(), c.slow, 2e-6f) << "slow " << c.x;
        rotary.setSlowFast(true, true);
        rotary.process(in.data(), in.data(), outL.data(), outR.data());
        EXPECT_NEAR(rotary.getSpeed(), c.fast, 2e-6f) << "fast " << c.x;
        // Whatever cutoff the high cuts were given, they hold it: the sound stays bounded.
        for (int b = 0; b < 30; ++b) {
            rotary.process(in.data(), in.data(), outL.data(), outR.data());
        }
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_LT(std::fabs(outL[static_cast<std::size_t>(i)]) + std::fabs(outR[static_cast<std::size_t>(i)]), 64.0f)
                << "high cut " << c.x << " at " << i;
        }
    }
    // The upper limit is half the sample rate the cabinet runs at: -0.2 gives about 22,170 Hz,
    // refused at 44.1 kHz and taken at 48 kHz.
    for (const auto& [rate, want] :
         {std::pair{44100.0f, 1000.0f}, std::pair{48000.0f, 500.0f + 14500.0f * t30.calc(1.2f)}}) {
        BVTorvaneOssiter rotary(kBlock, rate);
        rotary.setHighCut(-0.2f, false);
        EXPECT_EQ(rotary.getTrebleTarget(), want) << rate;
    }
}

TEST(TorvaneOssiter, LevelVoicingAndNoDynamics) {
    Ossiter loud, quiet, bare;
    loud.rotary.setLevel(0.0f, true);
    quiet.rotary.setLevel(-60.0f, true);
    bare.rotary.setLevel(0.0f, true);
    bare.rotary.setVoicing(false);
    for (Ossiter* o : {&loud, &quiet, &bare}) {
        o->in = noise(2, 1.0f);
        o->rotary.setSensitivity(0.0f);
        o->run(50);
    }
    for (int i = 0; i < kBlock; i += 37) {
        EXPECT_EQ(quiet.outL[i], 0.001f * loud.outL[i]) << i;
        EXPECT_EQ(quiet.outR[i], 0.001f * loud.outR[i]) << i;
    }
    EXPECT_NE(bare.outL, loud.outL);
    // A loud input is above the threshold, but without dynamics the rotor stays slow.
    EXPECT_TRUE(loud.rotary.isFast());
    EXPECT_NEAR(loud.rotary.getSpeed(), 0.67f, 1e-5f);
    loud.rotary.setDynamics(true);
    loud.run(100);
    EXPECT_NEAR(loud.rotary.getSpeed(), 5.67f, 1e-4f);
}

// The init flag: the drive and the level jump with it and glide without it; the tone ignores it
// (both flags glide alike), and so does the pedal, whose speed is set from the position at once.
TEST(TorvaneOssiter, TheDriveAndLevelJumpWithTheFlagAndTheToneIgnoresIt) {
    const auto make = [] {
        auto ossiter = std::make_unique<TorvaneOssiter>(kBlock, kRate);
        ossiter->setRamp(0.5f);
        ossiter->setTone(0.5f, true);
        ossiter->setDrive(0.3f, true);
        ossiter->setLevel(-6.0f, true);
        return ossiter;
    };
    const auto runBlock = [](TorvaneOssiter& ossiter, int b) {
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.021f * static_cast<float>(b * kBlock + i));
        }
        ossiter.process(in.data(), in.data(), outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    // The drive's 20 Hz glide leaves a trace of about 0.0015 in the cabinet's state that lasts (as
    // large after 12 s as after 3 s).
    initflag::expectJumpsAndGlideArrives(
        "drive", make, [](TorvaneOssiter& o, bool flag) { o.setDrive(0.9f, flag); }, runBlock, 20, 300, 5e-3);
    // The level's glide comes to rest on its target: the gliding twin ends as the jumped one, bit for bit.
    initflag::expectJumpsAndGlideArrives(
        "level", make, [](TorvaneOssiter& o, bool flag) { o.setLevel(-20.0f, flag); }, runBlock, 20, 300, 0.0);
    initflag::expectFlagIgnored(
        "tone", make, [](TorvaneOssiter& o, bool flag) { o.setTone(0.9f, flag); }, runBlock, 20, 30);
    initflag::expectFlagIgnored(
        "pedal", make,
        [](TorvaneOssiter& o, bool flag) {
            o.setExpressionPedalEnabled(true);
            o.setExpressionPedal(0.7f, flag);
        },
        runBlock, 20, 30);
}

TEST(TorvaneOssiter, BoundedUnderASetterFuzzAndAllocatesNothingPerBlock) {
    TorvaneOssiter rotary(kBlock, kRate);
    const float values[] = {-1e9f, -60.0f, 0.0f,          0.5f,
                            1.0f,  1e9f,   std::nanf(""), std::numeric_limits<float>::infinity()};
    const auto in = noise(4, 1.0f);
    std::vector<float> outL(kBlock), outR(kBlock);
    int step = 0;
    for (float v : values) {
        const bool flag = step % 2 == 0;
        rotary.setDrive(std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : v, flag);
        rotary.setSlowTarget(v);
        rotary.setFastTarget(v);
        rotary.setTone(v, flag);
        rotary.setSensitivity(v);
        rotary.setRamp(v);
        rotary.setSlowFast(flag, flag);
        rotary.setBrake(step % 3 == 1);
        rotary.setExpressionPedalEnabled(step % 4 == 2);
        rotary.setExpressionPedal(v, flag);
        rotary.setLevel(v, true);
        rotary.setVoicing(step % 3 != 2);
        ++step;
        for (int b = 0; b < 20; ++b) {
            AllocationCounter allocations;
            rotary.process(in.data(), in.data(), outL.data(), outR.data());
            ASSERT_EQ(allocations.count(), 0u);
        }
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << v << " at " << i;
            ASSERT_LT(std::fabs(outL[i]) + std::fabs(outR[i]), 20.0f) << v << " at " << i;
        }
        EXPECT_GE(rotary.getDrumPosition(), -0.01f);
        EXPECT_LE(rotary.getDrumPosition(), 1.01f);
    }
}

TEST(BVTorvaneOssiter, ItsSpeedsRampsAndBrake) {
    BVTorvaneOssiter rotary(kBlock, kRate);
    rotary.setRamp(0.5f);
    rotary.setHighCut(0.5f, true);
    rotary.setLevel(0.0f, true);
    const auto in = noise(5, 0.05f);
    std::vector<float> outL(kBlock), outR(kBlock);
    const auto run = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            rotary.process(in.data(), in.data(), outL.data(), outR.data());
        }
    };
    run(1);
    EXPECT_NEAR(rotary.getSpeed(), 1.34f, 1e-5f);
    rotary.setSlowTarget(1.0f); // 4 Hz
    rotary.setFastTarget(0.0f); // 4.5 Hz
    run(1);
    EXPECT_NEAR(rotary.getSpeed(), 4.0f, 1e-5f);
    rotary.setSlowFast(true, true); // the unit's init jumps the ramp
    run(1);
    EXPECT_NEAR(rotary.getSpeed(), 4.5f, 1e-5f);
    rotary.setBrake(true); // from the construction fast speed, 5.67 Hz, over 1 s
    run(1);
    EXPECT_NEAR(rotary.getSpeed(), 5.67f * (1.0f - 0.01f), 0.01f);
    run(100);
    EXPECT_EQ(rotary.getSpeed(), 0.0f);
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_TRUE(std::isfinite(outL[i]) && std::fabs(outL[i]) < 20.0f) << i;
    }
}

// The BV cabinet's drive stage and speed ramp as built: 4 in front of the preamp, which is built at
// the level 4.2426 (so its input scale is 1); the rotor outputs' copies low-passed at 6000 Hz; at
// Ramp 0.5 the speed ramp rises from slow to fast in 0.9 s and falls back in 3 s (within 1 %).
TEST(BVTorvaneOssiter, ItsDriveStageCopiesAndSpeedRampAsBuilt) {
    BVTorvaneOssiter rotary(kBlock, kRate);
    EXPECT_EQ(rotary.getPreGain(), 4.0f);
    EXPECT_EQ(rotary.getPreamp().getInputScale(), 4.2426f / StudioTubePreamp::kLevelForUnitScale);
    EXPECT_EQ(StudioTubePreamp::kLevelForUnitScale, 4.2426f);
    for (int side : {0, 1}) {
        EXPECT_EQ(rotary.getCopyLowPass(side).getFeedbackWeight(), OnePoleLpf(6000.0f, kRate).getFeedbackWeight())
            << side;
    }
    rotary.setRamp(0.5f);
    const auto in = noise(11, 0.01f);
    std::vector<float> outL(kBlock), outR(kBlock);
    const auto run = [&](int blocks) {
        for (int b = 0; b < blocks; ++b) {
            rotary.process(in.data(), in.data(), outL.data(), outR.data());
        }
    };
    run(1);
    EXPECT_NEAR(rotary.getSpeed(), 1.34f, 1e-5f);
    rotary.setSlowFast(true, false);
    run(89);
    EXPECT_LT(rotary.getSpeed(), 5.63f);
    run(2);
    EXPECT_NEAR(rotary.getSpeed(), 5.67f, 1e-4f);
    rotary.setSlowFast(false, false);
    run(294);
    EXPECT_GT(rotary.getSpeed(), 1.36f);
    run(9);
    EXPECT_NEAR(rotary.getSpeed(), 1.34f, 1e-4f);

    // The pre-gain in front of the preamp, 4 as built, is settable (no unit sets it).
    BVTorvaneOssiter louder(kBlock, kRate), asBuilt(kBlock, kRate);
    louder.setPreGain(8.0f);
    EXPECT_EQ(louder.getPreGain(), 8.0f);
    std::vector<float> louderL(kBlock), louderR(kBlock), builtL(kBlock), builtR(kBlock);
    const auto loud = noise(12, 0.2f);
    for (int b = 0; b < 5; ++b) {
        louder.process(loud.data(), loud.data(), louderL.data(), louderR.data());
        asBuilt.process(loud.data(), loud.data(), builtL.data(), builtR.data());
    }
    EXPECT_NE(louderL, builtL);
}

// The pedal mode: as built from 0.67 Hz to 5.67 Hz, whatever the slow target; the pedal moves its
// slow end along the normal slow..fast range; off, the normal speeds again.
TEST(BVTorvaneOssiter, ItsPedalModeRunsOnItsOwnPair) {
    BVTorvaneOssiter rotary(kBlock, kRate);
    const auto in = noise(7, 0.05f);
    std::vector<float> outL(kBlock), outR(kBlock);
    const auto speedAfterABlock = [&] {
        rotary.process(in.data(), in.data(), outL.data(), outR.data());
        return rotary.getSpeed();
    };
    rotary.setExpressionPedalEnabled(true);
    EXPECT_NEAR(speedAfterABlock(), 0.67f, 1e-5f);
    rotary.setExpressionPedal(0.5f, true); // 1.34 + 0.5 x (5.67 - 1.34)
    EXPECT_NEAR(speedAfterABlock(), 3.505f, 1e-5f);
    rotary.setFastTarget(1.0f); // 7 Hz: the pedal mode keeps 5.67
    rotary.setSlowFast(true, true);
    EXPECT_NEAR(speedAfterABlock(), 5.67f, 1e-5f);
    rotary.setExpressionPedalEnabled(false);
    EXPECT_NEAR(speedAfterABlock(), 7.0f, 1e-5f);
    // The pedal is held to 0..1: 2 plays as 1 (5.67 Hz), -1 as 0 (1.34 Hz).
    for (const auto& [x, hz] : {std::pair{2.0f, 5.67f}, std::pair{-1.0f, 1.34f}}) {
        BVTorvaneOssiter held(kBlock, kRate);
        held.setExpressionPedalEnabled(true);
        held.setExpressionPedal(x, true);
        held.process(in.data(), in.data(), outL.data(), outR.data());
        EXPECT_NEAR(held.getSpeed(), hz, 5e-6f) << x;
    }
}

// The BV cabinet's drum rotor turns at every speed it is given, however slow; the shared rotor of
// the other cabinets holds its oscillators and taps while the speed is not above 0.0001 Hz.
// The BV cabinet's stages as built: the envelope follower (attack 0.183 s, release 0.705 s, gain
// 1), the rotation oscillator (0.25 Hz, 0.85397 +- 0.14) and the 4.5704226 after the preamp; the
// rotation scales the left side by the oscillator and the right by its mirror 1.7079 minus it.
TEST(BVTorvaneOssiter, ItsFollowerRotationAndPostGainAsBuilt) {
    const BVTorvaneOssiter ossiter(kBlock, kRate);
    // The speaker mixes glide with 3.2 ms a sample, the high cut and the level with 3.2 ms a block;
    // the high cuts are state-variable low-passes at 3000 Hz, Q 0.707, until the first block.
    const float perBlock = SmoothedValue(TimeConstantSec{0.0032f}, kRate / kBlock).getInputWeight();
    EXPECT_EQ(ossiter.getTrebleGlideWeight(), perBlock);
    EXPECT_EQ(ossiter.getLevelGlideWeight(), perBlock);
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(ossiter.getSpeakerMixCoefficient(side), SmoothedPair(0.0f, 1.0f, 0.0032f, kRate).getCoefficient());
        EXPECT_EQ(ossiter.getTrebleFilter(side).getFreqHz(), 3000.0f) << side;
        EXPECT_EQ(ossiter.getTrebleFilter(side).getQ(), 0.707f) << side;
    }
    EXPECT_NEAR(ossiter.getPostGain(), 4.5704226f, 5e-8f);
    AttackReleaseGain follower = ossiter.getEnvelopeFollower();
    AttackReleaseGain reference(0.183f, 0.705f, 1.0f, kRate);
    LfoSine rotation = ossiter.getOutputRotation();
    LfoSine rotationReference(0.25f, 0.0f, kRate, 0.14f, 0.85397f);
    for (int n = 0; n < 4000; ++n) {
        const float x = (n / 500) % 2 == 0 ? 0.8f * std::sin(0.1f * static_cast<float>(n)) : 0.0f;
        ASSERT_EQ(follower.process(x), reference.process(x)) << n;
        ASSERT_EQ(rotation.process(), rotationReference.process()) << n;
    }
    LfoSine turning(0.25f, 0.0f, kRate, 0.14f, 0.85397f);
    LfoSine mirror(0.25f, 0.0f, kRate, 0.14f, 0.85397f);
    std::vector<float> ones(kBlock, 1.0f), speeds(kBlock, 2.0f), outL(kBlock), outR(kBlock);
    torvane::rotateSides(turning, ones.data(), ones.data(), speeds.data(), 1.0f, outL.data(), outR.data(), kBlock);
    mirror.setFreq(2.0f);
    for (int i = 0; i < kBlock; ++i) {
        const float f = mirror.process();
        EXPECT_EQ(outL[static_cast<std::size_t>(i)], f) << i;
        EXPECT_EQ(outR[static_cast<std::size_t>(i)], 1.7079f - f) << i;
    }
    // Braked to a stop, the rotation keeps the rate it last had: a speed not above 0.0001 Hz leaves
    // it, one just over it is taken.
    struct Stop {
        float speedHz, heldHz;
    };
    for (const Stop s : {Stop{0.0f, 2.0f}, Stop{0.0001f, 2.0f}, Stop{0.00011f, 0.00011f}}) {
        std::vector<float> stopped(kBlock, s.speedHz);
        torvane::rotateSides(turning, ones.data(), ones.data(), stopped.data(), 1.0f, outL.data(), outR.data(), kBlock);
        EXPECT_EQ(turning.getFreq(), s.heldHz) << s.speedHz;
        turning.setFreq(2.0f);
    }
}

// The rotor against its stages run here, with no sweep (depth 0), no feedback, the phase smoother at
// 0 and the mix fully wet: each tap 3.2 ms behind the two-tap 51 ms line fed 1.2 x the input,
// low-passed at the block-rate cutoff oscillator's 4200 +- 3500 Hz, times its tremolo 0.85397 +-
// 0.14 (A at 0 degrees, B at 90), every oscillator turning at the sample's speed.
TEST(BVTorvaneRotor, ItsTapsAreTheLineOfTheLiftedInputThroughTheCutoffsAndTremolos) {
    constexpr int kN = 64;
    constexpr float kFs = 44100.0f;
    BVTorvaneRotor rotor(kFs, kN);
    rotor.setDepth(0.0f, true);
    rotor.setFdbkLvl(0.0f, true);
    rotor.setLRPhase(0.0f, true);
    rotor.setWetLvl(1.0f, true);
    ConstFractDelay line(std::vector<float>{50.0f, 50.0f}, std::vector<float>{1.0f, 1.0f}, 51.0f, 0.0f, kFs);
    LfoSine cutoffA(0.25f, 0.0f, kFs / kN, 3500.0f, 4200.0f), cutoffB(0.25f, 90.0f, kFs / kN, 3500.0f, 4200.0f);
    LfoSine tremoloA(0.25f, 0.0f, kFs, 0.14f, 0.85397f), tremoloB(0.25f, 90.0f, kFs, 0.14f, 0.85397f);
    OnePoleLpf lowPassA(4200.0f, kFs), lowPassB(4200.0f, kFs);
    const float speed = 5.67f;
    std::vector<float> m(kN), a(kN), b(kN), speeds(kN, speed);
    double energy = 0.0;
    for (int block = 0; block < 200; ++block) {
        for (int i = 0; i < kN; ++i) {
            m[static_cast<std::size_t>(i)] = std::sin(0.031f * static_cast<float>(block * kN + i));
        }
        rotor.process(m.data(), a.data(), b.data(), speeds.data());
        cutoffB.setPhase(0.0f);
        lowPassA.setFreqFast(cutoffA.process());
        lowPassB.setFreqFast(cutoffB.process());
        for (int i = 0; i < kN; ++i) {
            for (LfoSine* lfo : {&cutoffA, &cutoffB, &tremoloA, &tremoloB}) {
                lfo->setFreq(speed);
            }
            line.setTapDelay(3.2f, 0, kFs);
            line.setTapDelay(3.2f, 1, kFs);
            line.processSample(m[static_cast<std::size_t>(i)] * 1.2f);
            const float wantA = tremoloA.process() * lowPassA.process(line.getTapOutput(0));
            const float wantB = tremoloB.process() * lowPassB.process(line.getTapOutput(1));
            ASSERT_EQ(a[static_cast<std::size_t>(i)], wantA) << block << " " << i;
            ASSERT_EQ(b[static_cast<std::size_t>(i)], wantB) << block << " " << i;
            energy += static_cast<double>(wantA) * wantA;
        }
    }
    EXPECT_GT(energy, 1.0);
}

// The drum rotor's block against its steps written out, bit for bit, with every smoothed setting
// gliding (depth to a 0.75 ms swing, feedback to -0.7 x 0.6, phase to 72 degrees, mix to "t30"(0.7))
// and a speed that changes each sample: once a block the depth to both delay oscillators, the phase
// to the quadrature one and to cutoff oscillator B, each tap low-pass to its cutoff oscillator's
// step, then the feedback and the mix; per sample every oscillator at the sample's speed, the taps
// at the two delay oscillators' steps, the line fed 1.2 m plus half the two last outputs times the
// feedback, each tap low-passed times its tremolo, and each output the dry m and that product mixed.
TEST(BVTorvaneRotor, ItsBlockIsItsStepsWhileEverySettingGlides) {
    constexpr int kN = 64;
    constexpr float kFs = 44100.0f;
    BVTorvaneRotor rotor(kFs, kN);
    rotor.setDepth(0.5f, false);
    rotor.setFdbkLvl(0.6f, false);
    rotor.setLRPhase(0.8f, false);
    rotor.setWetLvl(0.7f, false);
    LfoSine delayA(0.25f, 0.0f, kFs, 2.5f, 3.2f), delayB(0.25f, 90.0f, kFs, 2.5f, 3.2f);
    LfoSine cutoffA(0.25f, 0.0f, kFs / kN, 3500.0f, 4200.0f), cutoffB(0.25f, 90.0f, kFs / kN, 3500.0f, 4200.0f);
    LfoSine tremoloA(0.25f, 0.0f, kFs, 0.14f, 0.85397f), tremoloB(0.25f, 90.0f, kFs, 0.14f, 0.85397f);
    ConstFractDelay line(std::vector<float>{50.0f, 50.0f}, std::vector<float>{1.0f, 1.0f}, 51.0f, 0.0f, kFs);
    OnePoleLpf lowPassA(4200.0f, kFs), lowPassB(4200.0f, kFs);
    const float glideHz = 5.0f * kN;
    const StandardTaper t30("t30");
    SmoothedValue depth(3.75f, glideHz, kFs), feedback(0.49f, glideHz, kFs), phase(0.0f, glideHz, kFs),
        mix(t30.calc(1.0f), glideHz, kFs);
    depth.setTarget(1.5f * 0.5f);
    feedback.setTarget(-0.7f * 0.6f);
    phase.setTarget(90.0f * 0.8f);
    mix.setTarget(t30.calc(0.7f));
    std::vector<float> m(kN), a(kN), b(kN), speeds(kN);
    float lastA = 0.0f, lastB = 0.0f;
    double fed = 0.0;
    for (int block = 0; block < 150; ++block) {
        for (int i = 0; i < kN; ++i) {
            const int n = block * kN + i;
            m[static_cast<std::size_t>(i)] = block < 100 ? std::sin(0.043f * static_cast<float>(n)) : 0.0f;
            speeds[static_cast<std::size_t>(i)] = 1.0f + 0.0005f * static_cast<float>(n % 9000);
        }
        rotor.process(m.data(), a.data(), b.data(), speeds.data());
        const float d = depth.process();
        delayA.setAmplitude(d);
        delayB.setAmplitude(d);
        const float p = phase.process();
        delayB.setPhase(p);
        cutoffB.setPhase(p);
        lowPassA.setFreqFast(cutoffA.process());
        lowPassB.setFreqFast(cutoffB.process());
        const float fb = feedback.process();
        const float w = mix.process();
        for (int i = 0; i < kN; ++i) {
            const auto k = static_cast<std::size_t>(i);
            for (LfoSine* lfo : {&delayA, &delayB, &cutoffA, &cutoffB, &tremoloA, &tremoloB}) {
                lfo->setFreq(speeds[k]);
            }
            line.setTapDelay(delayA.process(), 0, kFs);
            line.setTapDelay(delayB.process(), 1, kFs);
            line.processSample(m[k] * 1.2f + 0.5f * (lastA + lastB) * fb);
            lastA = tremoloA.process() * lowPassA.process(line.getTapOutput(0));
            lastB = tremoloB.process() * lowPassB.process(line.getTapOutput(1));
            ASSERT_EQ(a[k], m[k] * (1.0f - w) + lastA * w) << block << " " << i;
            ASSERT_EQ(b[k], m[k] * (1.0f - w) + lastB * w) << block << " " << i;
            fed += block >= 100 ? static_cast<double>(lastA) * lastA : 0.0;
        }
    }
    EXPECT_GT(fed, 1e-6) << "the fed-back taps ring on";
}

// The BV cabinet's block against its stages written out, bit for bit, with the two inputs apart:
// the inputs' mean; per sample the follower (0.183 s / 0.705 s), fast on the switch or, with
// dynamics on, on an envelope above the threshold, the speed ramp (0.9 s up, 3 s down) or while
// braking the brake ramp (down in 1 s) times 5.67 Hz, both ramps then at the same place, the speed
// the ramp's place over 1.34 .. 5.67 Hz; the mean x 4 through a preamp built and set as the
// cabinet's, x 4.5704226; the drum rotor as the cabinet sets it; each side low-passed at 6000 Hz
// into its copy before its Drovin 1x10 cabinet, the pair of gains (copy 0, cabinet 1) mixing them;
// once a block the high cut's and the level's glide steps, the high cuts retuned; per sample the
// rotation oscillator at the speed, left x it x level and right x (1.7079 - it) x level.
TEST(BVTorvaneOssiter, ItsBlockIsItsStagesWithTheInputsApart) {
    BVTorvaneOssiter rotary(kBlock, kRate);
    rotary.setDrive(0.6f, false);
    rotary.setSensitivity(0.5f);
    rotary.setEnableDynamics(true);
    rotary.setHighCut(0.3f, false);
    rotary.setLevel(-6.0f, false);

    AttackReleaseGain follower(0.183f, 0.705f, 1.0f, kRate);
    LinearRamp ramp(0.9f, 3.0f, kRate, 0.0f, 1.0f, 0.0f), brakeRamp(0.01f, 1.0f, kRate, 0.0f, 1.0f, 0.0f);
    const float threshold = 0.015f + 0.195f * 0.5f;
    StudioTubePreamp preamp(kBlock, kRate, 4.2426f);
    preamp.setBass(0.5f, true);
    preamp.setMid(0.5f, true);
    preamp.setMidfreq(500.0f, true);
    preamp.setTreb(0.5f, true);
    preamp.setGain(0.3f, false);
    preamp.setGain(0.6f, false);
    BVTorvaneRotor rotor(kRate, kBlock);
    rotor.setWetLvl(1.0f, true);
    rotor.setDepth(0.125f, true);
    rotor.setFdbkLvl(0.0f, true);
    rotor.setLRPhase(0.52f, true);
    OnePoleLpf copies[2] = {OnePoleLpf(6000.0f, kRate), OnePoleLpf(6000.0f, kRate)};
    CabSimDrovin1x10 cabinets[2] = {CabSimDrovin1x10(0.0f, kRate), CabSimDrovin1x10(0.0f, kRate)};
    SmoothedGainPair mixes[2] = {SmoothedGainPair(0.0f, 1.0f, 0.0032f, kRate),
                                 SmoothedGainPair(0.0f, 1.0f, 0.0032f, kRate)};
    for (SmoothedGainPair& pair : mixes) {
        pair.snap();
    }
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue highCut(1000.0f, SmoothedValue::kDefaultCutoffHz, blockRate),
        level(0.5f, SmoothedValue::kDefaultCutoffHz, blockRate);
    highCut.setTarget(500.0f + 14500.0f * StandardTaper("t30").calc(1.0f - 0.3f));
    level.setTarget(std::pow(10.0f, -6.0f / 20.0f));
    SVLpf highCuts[2] = {SVLpf(0.0f, 3000.0f, 0.707f, kRate), SVLpf(0.0f, 3000.0f, 0.707f, kRate)};
    LfoSine rotation(0.25f, 0.0f, kRate, 0.14f, 0.85397f);

    const auto n = static_cast<std::size_t>(kBlock);
    std::vector<float> inL(n), inR(n), outL(n), outR(n), mono(n), speeds(n),
        sides[2] = {std::vector<float>(n), std::vector<float>(n)};
    std::vector<float> low[2] = {std::vector<float>(n), std::vector<float>(n)};
    float lastSpeed = 0.0f, fastest = 0.0f;
    bool braking = false;
    for (int b = 0; b < 700; ++b) {
        // Quiet, a loud passage that trips the speed-up, quiet again, then the brake.
        const float loudness = b >= 20 && b < 200 ? 0.4f : 0.02f;
        if (b == 450) {
            rotary.setBrake(true);
            braking = true;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(static_cast<std::size_t>(b) * n + i);
            inL[i] = loudness * std::sin(0.03f * t);
            inR[i] = 0.5f * loudness * std::sin(0.011f * t + 0.4f);
        }
        rotary.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < n; ++i) {
            mono[i] = (0.5f * inL[i] + 0.5f * inR[i]) * 1.0f;
            const float e = follower.process(mono[i]);
            const bool fast = e > threshold;
            float c;
            if (braking) {
                c = brakeRamp.step(false);
                speeds[i] = c * 5.67f;
            } else {
                c = ramp.step(fast);
                speeds[i] = c * (5.67f - 1.34f) + 1.34f;
            }
            ramp.setValue(c);
            brakeRamp.setValue(c);
        }
        for (float& x : mono) {
            x *= 4.0f;
        }
        preamp.process(mono.data());
        for (float& x : mono) {
            x *= 4.5704226f;
        }
        rotor.process(mono.data(), sides[0].data(), sides[1].data(), speeds.data());
        for (int side = 0; side < 2; ++side) {
            for (std::size_t i = 0; i < n; ++i) {
                low[side][i] = copies[side].process(sides[side][i]);
            }
            cabinets[side].process(sides[side].data(), sides[side].data(), kBlock);
            mixes[side].process(low[side].data(), low[side].data() + n, sides[side].data(), sides[side].data());
        }
        const float hz = highCut.process();
        highCuts[0].setFreq(hz);
        highCuts[1].setFreq(hz);
        highCuts[0].processInPlace(sides[0].data(), kBlock);
        highCuts[1].processInPlace(sides[1].data(), kBlock);
        const float g = level.process();
        for (std::size_t i = 0; i < n; ++i) {
            if (speeds[i] > 0.0001f) {
                rotation.setFreq(speeds[i]);
            }
            const float q = rotation.process();
            ASSERT_EQ(outL[i], q * sides[0][i] * g) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], (1.7079f - q) * sides[1][i] * g) << "block " << b << " sample " << i;
        }
        ASSERT_EQ(rotary.getSpeed(), speeds[n - 1]) << "block " << b;
        lastSpeed = speeds[n - 1];
        fastest = std::max(fastest, lastSpeed);
    }
    EXPECT_GT(fastest, 5.6f) << "the loud passage sped the drum up";
    EXPECT_EQ(lastSpeed, 0.0f) << "the brake stopped it";
}

// The Ossiter's block against its stages written out, bit for bit, with the two inputs apart: the
// inputs' mean; per sample the follower, fast on the switch, the speed ramp (0.9 s up, 3 s down) or
// while braking the brake ramp (down in 1 s) times 5.67 Hz, both ramps then at the same place, the
// speed the ramp's place over 0.67 .. 5.67 Hz; the mean x 4 through a preamp built and set as the
// cabinet's (no gain after it); the shared rotor as the cabinet sets it, the preamp's output as both
// of its inputs; each side low-passed at 6000 Hz into its copy before its Drovin 1x10 cabinet, the
// pair of gains mixing them (gliding to the copies once the voicing leaves the cabinets); once a
// block the tone's and the level's glide steps, the tone one-poles retuned and run per side; per
// sample the rotation oscillator at the speed, left x it x level and right x (1.7079 - it) x level.
TEST(TorvaneOssiter, ItsBlockIsItsStagesWithTheInputsApart) {
    TorvaneOssiter rotary(kBlock, kRate);
    rotary.setDrive(0.6f, true);
    rotary.setTone(0.4f, true);
    rotary.setLevel(-2.0f, true);

    AttackReleaseGain follower(0.183f, 0.705f, 1.0f, kRate);
    LinearRamp ramp(0.9f, 3.0f, kRate, 0.0f, 1.0f, 0.0f), brakeRamp(0.01f, 1.0f, kRate, 0.0f, 1.0f, 0.0f);
    StudioTubePreamp preamp(kBlock, kRate, 4.2426f);
    preamp.setBass(0.5f, true);
    preamp.setMid(0.5f, true);
    preamp.setMidfreq(500.0f, true);
    preamp.setTreb(0.5f, true);
    preamp.setGain(0.3f, false);
    preamp.setGain(0.6f, true);
    RotorModel rotor(kRate, kBlock);
    rotor.setWetLvl(1.0f, 1);
    rotor.setRate(0.67f, 1);
    rotor.setDepth(0.125f, 1);
    rotor.setFdbkLvl(0.0f, 1);
    rotor.setLRPhase(0.52f, 1);
    OnePoleLpf copies[2] = {OnePoleLpf(6000.0f, kRate), OnePoleLpf(6000.0f, kRate)};
    CabSimDrovin1x10 cabinets[2] = {CabSimDrovin1x10(0.0f, kRate), CabSimDrovin1x10(0.0f, kRate)};
    SmoothedGainPair mixes[2] = {SmoothedGainPair(0.0f, 1.0f, 0.0032f, kRate),
                                 SmoothedGainPair(0.0f, 1.0f, 0.0032f, kRate)};
    for (SmoothedGainPair& pair : mixes) {
        pair.snap();
    }
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue tone(0.0f, SmoothedValue::kDefaultCutoffHz, blockRate),
        level(0.70794578f, SmoothedValue::kDefaultCutoffHz, blockRate);
    tone.setTarget(500.0f + 9500.0f * 0.4f);
    level.setTarget(std::pow(10.0f, -2.0f / 20.0f), true);
    OnePoleLpf tones[2] = {OnePoleLpf(3000.0f, kRate), OnePoleLpf(3000.0f, kRate)};
    LfoSine rotation(0.25f, 0.0f, kRate, 0.14f, 0.85397f);

    const auto n = static_cast<std::size_t>(kBlock);
    std::vector<float> outL(n), outR(n), mono(n), speeds(n), sides[2] = {std::vector<float>(n), std::vector<float>(n)};
    std::vector<float> low[2] = {std::vector<float>(n), std::vector<float>(n)};
    bool fast = false, braking = false;
    float fastest = 0.0f;
    for (int b = 0; b < 160; ++b) {
        if (b == 5) {
            rotary.setSlowFast(true, false);
            fast = true;
        }
        if (b == 30) {
            rotary.setDrive(0.9f, false);
            rotary.setTone(0.8f, false);
            rotary.setLevel(-9.0f, false);
            rotary.setVoicing(false);
            preamp.setGain(0.9f, false);
            tone.setTarget(500.0f + 9500.0f * 0.8f);
            level.setTarget(std::pow(10.0f, -9.0f / 20.0f));
            for (SmoothedGainPair& pair : mixes) {
                pair.setTargets(1.0f, 0.0f);
            }
        }
        if (b == 120) {
            rotary.setBrake(true);
            braking = true;
        }
        const std::vector<float> inL = noise(300u + static_cast<std::uint32_t>(b), 0.05f);
        const std::vector<float> inR = noise(700u + static_cast<std::uint32_t>(b), 0.02f);
        rotary.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < n; ++i) {
            mono[i] = (0.5f * inL[i] + 0.5f * inR[i]) * 1.0f;
            const bool loud = follower.process(mono[i]) > 0.3f;
            (void)loud; // no dynamics: the switch alone asks for fast
            float c;
            if (braking) {
                c = brakeRamp.step(false);
                speeds[i] = c * 5.67f;
            } else {
                c = ramp.step(fast);
                speeds[i] = c * (5.67f - 0.67f) + 0.67f;
            }
            ramp.setValue(c);
            brakeRamp.setValue(c);
        }
        for (float& x : mono) {
            x *= 4.0f;
        }
        preamp.process(mono.data());
        rotor.processRotary(mono.data(), mono.data(), sides[0].data(), sides[1].data(), speeds.data());
        for (int side = 0; side < 2; ++side) {
            for (std::size_t i = 0; i < n; ++i) {
                low[side][i] = copies[side].process(sides[side][i]);
            }
            cabinets[side].process(sides[side].data(), sides[side].data(), kBlock);
            mixes[side].process(low[side].data(), low[side].data() + n, sides[side].data(), sides[side].data());
        }
        const float hz = tone.process();
        tones[0].setFreqFast(hz);
        tones[1].setFreqFast(hz);
        for (std::size_t i = 0; i < n; ++i) {
            sides[0][i] = tones[0].process(sides[0][i]);
            sides[1][i] = tones[1].process(sides[1][i]);
        }
        const float g = level.process();
        for (std::size_t i = 0; i < n; ++i) {
            if (speeds[i] > 0.0001f) {
                rotation.setFreq(speeds[i]);
            }
            const float q = rotation.process();
            ASSERT_EQ(outL[i], sides[0][i] * q * g) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], sides[1][i] * (1.7079f - q) * g) << "block " << b << " sample " << i;
        }
        ASSERT_EQ(rotary.getSpeed(), speeds[n - 1]) << "block " << b;
        fastest = std::max(fastest, speeds[n - 1]);
    }
    EXPECT_GT(fastest, 5.0f) << "the rotor sped up";
    EXPECT_LT(rotary.getSpeed(), fastest) << "the brake slows it";
}

TEST(BVTorvaneRotor, TurnsAtEverySpeedWhereTheSharedRotorHoldsBelowAStop) {
    const std::vector<float> silence(kBlock, 0.0f), crawl(kBlock, 0.00005f), turning(kBlock, 1.0f);
    std::vector<float> outL(kBlock), outR(kBlock);
    BVTorvaneRotor drum(kRate, kBlock);
    RotorModel shared(kRate, kBlock);
    drum.setDepth(1.0f, true);
    shared.setDepth(1.0f, 1);
    drum.process(silence.data(), outL.data(), outR.data(), turning.data());
    shared.processRotary(silence.data(), silence.data(), outL.data(), outR.data(), turning.data());
    const float drumBefore = drum.getTapDelayA();
    const float sharedBefore = shared.getTapDelayA();
    for (int b = 0; b < 50; ++b) {
        drum.process(silence.data(), outL.data(), outR.data(), crawl.data());
        shared.processRotary(silence.data(), silence.data(), outL.data(), outR.data(), crawl.data());
    }
    EXPECT_NE(drum.getTapDelayA(), drumBefore);
    EXPECT_EQ(shared.getTapDelayA(), sharedBefore);
    // Silence in, silence out.
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_EQ(outL[i], 0.0f);
        ASSERT_EQ(outR[i], 0.0f);
    }
}

// The tap oscillators are built with a 2.5 ms swing about their 3.2 ms offset; a depth that swings
// them 2.5 ms (1.5 x 5/3) sweeps both taps from 0.7 to 5.7 ms (the shared parabolic sine turns some
// 6 microseconds inside either end).
TEST(BVTorvaneRotor, ItsTapsAreBuiltToSwing2point5MsAndThenSweep0point7To5point7Ms) {
    BVTorvaneRotor drum(kRate, kBlock);
    EXPECT_EQ(drum.getSwingMs(), 2.5f);
    drum.setDepth(2.5f / 1.5f, true);
    drum.setFdbkLvl(0.0f, true);
    const std::vector<float> speeds(kBlock, 2.0f), silence(kBlock, 0.0f);
    std::vector<float> outA(kBlock), outB(kBlock);
    float lowA = 10.0f, highA = 0.0f, lowB = 10.0f, highB = 0.0f;
    for (int b = 0; b < 400; ++b) {
        drum.process(silence.data(), outA.data(), outB.data(), speeds.data());
        lowA = std::min(lowA, drum.getTapDelayA());
        highA = std::max(highA, drum.getTapDelayA());
        lowB = std::min(lowB, drum.getTapDelayB());
        highB = std::max(highB, drum.getTapDelayB());
    }
    EXPECT_FLOAT_EQ(drum.getSwingMs(), 2.5f);
    for (float edge : {lowA, lowB}) {
        EXPECT_NEAR(edge, 0.7f, 0.01f);
    }
    for (float edge : {highA, highB}) {
        EXPECT_NEAR(edge, 5.7f, 0.01f);
    }
}

// A tone through the drum rotor as the BV cabinet sets it (depth 0.125: a 0.1875 ms swing; phase
// 0.52: tap B 46.8 degrees ahead; no feedback; all wet): the taps sweep 3.2 +- 0.1875 ms at the
// rotor's speed, and the two outputs' levels move apart with the tremolos.
TEST(BVTorvaneRotor, ItsTapsSweepAroundTheirOffsetAndItsSidesMoveApart) {
    BVTorvaneRotor drum(kRate, kBlock);
    drum.setWetLvl(1.0f, true);
    drum.setDepth(0.125f, true);
    drum.setFdbkLvl(0.0f, true);
    drum.setLRPhase(0.52f, true);
    const std::vector<float> speeds(kBlock, 2.0f); // a turn each 0.5 s
    std::vector<float> tone(kBlock), outA(kBlock), outB(kBlock);
    float lowA = 10.0f, highA = 0.0f, lowB = 10.0f, highB = 0.0f, maxApart = 0.0f;
    int n = 0;
    for (int b = 0; b < 100; ++b) {
        for (int i = 0; i < kBlock; ++i, ++n) {
            tone[static_cast<std::size_t>(i)] = std::sin(2.0f * 3.14159265f * 200.0f * static_cast<float>(n) / kRate);
        }
        drum.process(tone.data(), outA.data(), outB.data(), speeds.data());
        lowA = std::min(lowA, drum.getTapDelayA());
        highA = std::max(highA, drum.getTapDelayA());
        lowB = std::min(lowB, drum.getTapDelayB());
        highB = std::max(highB, drum.getTapDelayB());
        if (b > 10) {
            float a = 0.0f, c = 0.0f;
            for (int i = 0; i < kBlock; ++i) {
                a += outA[static_cast<std::size_t>(i)] * outA[static_cast<std::size_t>(i)];
                c += outB[static_cast<std::size_t>(i)] * outB[static_cast<std::size_t>(i)];
            }
            maxApart = std::max(maxApart, std::fabs(std::sqrt(a / kBlock) - std::sqrt(c / kBlock)));
        }
    }
    for (float edge : {lowA, lowB}) {
        EXPECT_NEAR(edge, 3.2f - 0.1875f, 0.005f);
    }
    for (float edge : {highA, highB}) {
        EXPECT_NEAR(edge, 3.2f + 0.1875f, 0.005f);
    }
    EXPECT_GT(maxApart, 0.05f);
}

// The drum rotor's depth, feedback, phase and mix jump with the init flag and glide to the same
// sound without it.
TEST(BVTorvaneRotor, ItsSmoothedSettersJumpWithTheFlagAndGlideWithout) {
    struct Row {
        const char* name;
        void (BVTorvaneRotor::*set)(float, bool);
        float value;
    };
    const Row rows[] = {{"depth", &BVTorvaneRotor::setDepth, 1.0f},
                        {"feedback", &BVTorvaneRotor::setFdbkLvl, 0.8f},
                        {"phase", &BVTorvaneRotor::setLRPhase, 1.0f},
                        {"wet", &BVTorvaneRotor::setWetLvl, 0.2f}};
    const auto make = [] {
        auto drum = std::make_unique<BVTorvaneRotor>(kRate, kBlock);
        drum->setWetLvl(1.0f, true);
        drum->setDepth(0.125f, true);
        drum->setFdbkLvl(0.0f, true);
        drum->setLRPhase(0.52f, true);
        return drum;
    };
    const auto runBlock = [](BVTorvaneRotor& drum, int b) {
        const std::vector<float> speeds(kBlock, 2.0f);
        std::vector<float> tone(kBlock), outA(kBlock), outB(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            tone[static_cast<std::size_t>(i)] = std::sin(0.03f * static_cast<float>(b * kBlock + i));
        }
        drum.process(tone.data(), outA.data(), outB.data(), speeds.data());
        outA.insert(outA.end(), outB.begin(), outB.end());
        return outA;
    };
    // A glided setting comes to rest a float step or so from the jumped one, which the rotor's line
    // and mix carry on: the twins end about 1.2e-6 apart at most.
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(
            row.name, make, [&row](BVTorvaneRotor& d, bool flag) { (d.*row.set)(row.value, flag); }, runBlock, 20, 600,
            5e-6);
    }
}

TEST(BVTorvaneOssiter, BoundedUnderASetterFuzzAndAllocatesNothingPerBlock) {
    BVTorvaneOssiter rotary(kBlock, kRate);
    const float values[] = {-1e9f, -60.0f, 0.0f,          0.5f,
                            1.0f,  1e9f,   std::nanf(""), std::numeric_limits<float>::infinity()};
    const auto in = noise(6, 1.0f);
    std::vector<float> outL(kBlock), outR(kBlock);
    int step = 0;
    for (float v : values) {
        const bool flag = step % 2 == 0;
        rotary.setDrive(std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : v, flag);
        rotary.setSlowTarget(v);
        rotary.setFastTarget(v);
        rotary.setHighCut(v, flag);
        rotary.setSensitivity(v);
        rotary.setRamp(v);
        rotary.setEnableDynamics(step % 3 == 0);
        rotary.setSlowFast(flag, step % 3 == 1);
        rotary.setBrake(step % 4 == 1);
        rotary.setLevel(v, flag);
        ++step;
        for (int b = 0; b < 20; ++b) {
            AllocationCounter allocations;
            rotary.process(in.data(), in.data(), outL.data(), outR.data());
            ASSERT_EQ(allocations.count(), 0u);
        }
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << v << " at " << i;
            // The preamp output x 4.57 at 0 dB can pass 20 with a full-scale input; bounded all the same.
            ASSERT_LT(std::fabs(outL[i]) + std::fabs(outR[i]), 64.0f) << v << " at " << i;
        }
    }
}

// The sensitivity thresholds: the Ossiter's 0.001 + 0.074 x, the BV's 0.015 + 0.195 (1 - x). A steady
// level just under and just over each, settled.
template <class Rotary> bool fastAt(float sensitivity, float level) {
    Rotary rotary(kBlock, kRate);
    rotary.setSensitivity(sensitivity);
    const std::vector<float> in(kBlock, level);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < 500; ++b) {
        rotary.process(in.data(), in.data(), outL.data(), outR.data());
    }
    return rotary.isFast();
}

// The BV baffle's Ramp runs the curve 1/3, 1, 3 as the Ossiter's does: rise 0.9 r, fall 3 r, brake
// fall r, the knob held to 0..1.
TEST(TorvaneBaffles, TheBvRampKnobScalesItsRampTimes) {
    // 0.25 lies half way along the curve's first line, in float as the curve steps it.
    for (const auto& [knob, r] : {std::pair{0.0f, 1.0f / 3.0f}, std::pair{1.0f, 3.0f},
                                  std::pair{0.25f, (1.0f - 1.0f / 3.0f) * 0.5f + 1.0f / 3.0f}, std::pair{4.0f, 3.0f}}) {
        BVTorvaneOssiter rotary(kBlock, kRate);
        rotary.setRamp(knob);
        const LinearRamp speed(0.9f * r, 3.0f * r, kRate, 0.0f, 1.0f, 0.0f);
        const LinearRamp brake(0.01f, r, kRate, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(rotary.getSpeedRamp(0).getRiseStep(), speed.getRiseStep()) << knob;
        EXPECT_EQ(rotary.getSpeedRamp(0).getFallStep(), speed.getFallStep()) << knob;
        EXPECT_EQ(rotary.getSpeedRamp(1).getRiseStep(), brake.getRiseStep()) << knob;
        EXPECT_EQ(rotary.getSpeedRamp(1).getFallStep(), brake.getFallStep()) << knob;
    }
}

TEST(TorvaneBaffles, TheSensitivityThresholdsFollowTheirLaws) {
    struct Case {
        bool bv;
        float sensitivity;
        float threshold;
    };
    for (const Case& c : {Case{false, 1.0f, 0.075f}, Case{false, 0.0f, 0.001f}, Case{true, 0.0f, 0.21f},
                          Case{true, 1.0f, 0.015f}, Case{true, 0.5f, 0.1125f},
                          // Past 0..1 the knob is held to its ends.
                          Case{false, 3.0f, 0.075f}, Case{true, 2.0f, 0.015f}, Case{true, -1.0f, 0.21f}}) {
        for (float side : {0.999f, 1.001f}) {
            const float level = side * c.threshold;
            const bool fast =
                c.bv ? fastAt<BVTorvaneOssiter>(c.sensitivity, level) : fastAt<TorvaneOssiter>(c.sensitivity, level);
            EXPECT_EQ(fast, side > 1.0f) << c.bv << " " << c.sensitivity << " " << side;
        }
    }
}

// Every rotary cabinet hears the mean of its two inputs: fed two different inputs it plays, bit for
// bit, what it plays fed their mean on both sides. It reads the whole block of both inputs before it
// writes an output, so the host's call with the outputs on the inputs plays the same as one with
// buffers of their own.
template <class Cabinet, class Tone, class... Built>
void expectTheMeanOfBothInputsInPlaceToo(const char* name, Tone setTone, Built... built) {
    SCOPED_TRACE(name);
    Cabinet apart(built...), mean(built...), inPlace(built...);
    for (Cabinet* cabinet : {&apart, &mean, &inPlace}) {
        cabinet->setSlowFast(true, true);
        cabinet->setDrive(0.7f, true);
        cabinet->setLevel(-6.0f, true);
        (cabinet->*setTone)(0.5f, true);
    }
    std::vector<float> outL(kBlock), outR(kBlock), meanL(kBlock), meanR(kBlock);
    for (std::uint32_t b = 0; b < 30; ++b) {
        const std::vector<float> inL = noise(100 + b, 0.4f), inR = noise(300 + b, 0.1f);
        std::vector<float> m(kBlock), ownL = inL, ownR = inR;
        for (std::size_t i = 0; i < m.size(); ++i) {
            m[i] = 0.5f * inL[i] + 0.5f * inR[i];
        }
        apart.process(inL.data(), inR.data(), outL.data(), outR.data());
        mean.process(m.data(), m.data(), meanL.data(), meanR.data());
        inPlace.process(ownL.data(), ownR.data(), ownL.data(), ownR.data());
        ASSERT_EQ(outL, meanL) << "block " << b;
        ASSERT_EQ(outR, meanR) << "block " << b;
        ASSERT_EQ(ownL, outL) << "block " << b;
        ASSERT_EQ(ownR, outR) << "block " << b;
    }
    EXPECT_NE(outL, std::vector<float>(kBlock, 0.0f));
    EXPECT_NE(outL, outR);
}

TEST(RotaryCabinets, EachHearsTheMeanOfItsInputsAndRunsInPlace) {
    expectTheMeanOfBothInputsInPlaceToo<TorvaneLeslie122>("122", &TorvaneLeslie122::setTone, kBlock, kRate, 1.0f);
    expectTheMeanOfBothInputsInPlaceToo<TorvaneLeslie147>("147", &TorvaneLeslie147::setTone, kBlock, kRate, 1.0f);
    expectTheMeanOfBothInputsInPlaceToo<TorvaneOssiter>("Ossiter", &TorvaneOssiter::setTone, kBlock, kRate);
    expectTheMeanOfBothInputsInPlaceToo<BVTorvaneOssiter>("BV Ossiter", &BVTorvaneOssiter::setHighCut, kBlock, kRate);
}

// The other flagged knobs of the cabinets: on both two-rotor types the drive and the level jump with
// the flag and glide without it, and so does the 147's tone; on the BV type the high cut and the
// level jump with it, while its drive glides either way.
template <class Cabinet> std::vector<float> cabinetBlock(Cabinet& cabinet, int b) {
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.021f * static_cast<float>(b * kBlock + i));
    }
    cabinet.process(in.data(), in.data(), outL.data(), outR.data());
    outL.insert(outL.end(), outR.begin(), outR.end());
    return outL;
}

template <class Leslie> void expectLeslieFlags(const std::string& type) {
    const auto make = [] {
        auto leslie = std::make_unique<Leslie>(kBlock, kRate, 1.0f);
        leslie->setRamp(0.5f);
        leslie->setTone(0.5f, true);
        leslie->setDrive(0.3f, true);
        leslie->setLevel(-6.0f, true);
        return leslie;
    };
    const auto run = [](Leslie& leslie, int b) { return cabinetBlock(leslie, b); };
    initflag::expectJumpsAndGlideArrives(
        type + " drive", make, [](Leslie& l, bool flag) { l.setDrive(0.9f, flag); }, run, 20, 300, 5e-3);
    initflag::expectJumpsAndGlideArrives(
        type + " level", make, [](Leslie& l, bool flag) { l.setLevel(-20.0f, flag); }, run, 20, 300, 0.0);
}

TEST(TorvaneLeslie, TheDriveAndLevelJumpWithTheFlagAndGlideWithout) {
    expectLeslieFlags<TorvaneLeslie122>("122");
    expectLeslieFlags<TorvaneLeslie147>("147");
    const auto make147 = [] {
        auto leslie = std::make_unique<TorvaneLeslie147>(kBlock, kRate, 1.0f);
        leslie->setTone(0.5f, true);
        leslie->setDrive(0.3f, true);
        leslie->setLevel(-6.0f, true);
        return leslie;
    };
    initflag::expectJumpsAndGlideArrives(
        "147 tone", make147, [](TorvaneLeslie147& l, bool flag) { l.setTone(0.1f, flag); },
        [](TorvaneLeslie147& l, int b) { return cabinetBlock(l, b); }, 20, 300, 0.0);
}

TEST(BVTorvaneOssiter, TheHighCutAndLevelJumpWithTheFlagAndTheDriveGlidesEitherWay) {
    const auto make = [] {
        auto rotary = std::make_unique<BVTorvaneOssiter>(kBlock, kRate);
        rotary->setRamp(0.5f);
        rotary->setHighCut(0.5f, true);
        rotary->setDrive(0.3f, true);
        rotary->setLevel(-6.0f, true);
        return rotary;
    };
    const auto run = [](BVTorvaneOssiter& rotary, int b) { return cabinetBlock(rotary, b); };
    initflag::expectJumpsAndGlideArrives(
        "BV high cut", make, [](BVTorvaneOssiter& o, bool flag) { o.setHighCut(0.9f, flag); }, run, 20, 300, 0.0);
    initflag::expectJumpsAndGlideArrives(
        "BV level", make, [](BVTorvaneOssiter& o, bool flag) { o.setLevel(-20.0f, flag); }, run, 20, 300, 0.0);
    initflag::expectFlagIgnored(
        "BV drive", make, [](BVTorvaneOssiter& o, bool flag) { o.setDrive(0.9f, flag); }, run, 20, 30);
}

} // namespace

namespace {

// Silence in gives silence out, exactly, at the slow speed and at the fast one: the drive stage, the
// rotor, the cabinets and the high cuts add nothing of their own.
TEST(BVTorvaneOssiter, SilenceInGivesSilenceOut) {
    for (const bool fast : {false, true}) {
        BVTorvaneOssiter rotary(kBlock, kRate);
        rotary.setDrive(1.0f, true);
        rotary.setSlowFast(fast, true);
        std::vector<float> zero(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 200; ++b) {
            rotary.process(zero.data(), zero.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(outL[static_cast<std::size_t>(i)], 0.0f) << fast << " block " << b << " sample " << i;
                ASSERT_EQ(outR[static_cast<std::size_t>(i)], 0.0f) << fast << " block " << b << " sample " << i;
            }
        }
    }
}

} // namespace
