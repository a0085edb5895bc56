#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dynamicRange/Compressor/Compressor.h"

namespace {

constexpr float kRate = 44100.0f;

// The settings' setters take the value alone; the threshold's take a mode (1 jumps the smoother), the
// preset its id by reference, and applyRatio the ratio and the row it writes.
static_assert(std::is_same_v<decltype(&Compressor::setRatio), void (Compressor::*)(float)>);
static_assert(std::is_same_v<decltype(&Compressor::setRatioKnob), void (Compressor::*)(float)>);
static_assert(std::is_same_v<decltype(&Compressor::setReleaseTime), void (Compressor::*)(float)>);
static_assert(std::is_same_v<decltype(&Compressor::setThreshold), void (Compressor::*)(float, int)>);
static_assert(std::is_same_v<decltype(&Compressor::setThresholdDB), void (Compressor::*)(float, int)>);
static_assert(std::is_same_v<decltype(&Compressor::setPreset), void (Compressor::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&Compressor::applyRatio), void (*)(float, Compressor::Settings&)>);

// The setters' forms as the unit's handlers call them: the init flag where the setter takes one.
static_assert(std::is_same_v<decltype(&Compressor::setAttackTime), void (Compressor::*)(float)>);
static_assert(std::is_same_v<decltype(&Compressor::setMakeupGain), void (Compressor::*)(float, int)>);
static_assert(std::is_same_v<decltype(&Compressor::setMakeupGainDb), void (Compressor::*)(float, int)>);

// Output over input after a second of a constant level.
float settledGain(Compressor& c, float level) {
    float out = 0.0f;
    for (int i = 0; i < 44100; ++i) {
        out = c.process(level);
    }
    return out / level;
}

TEST(Compressor, RatioIsKeptBetweenTwoAndAThousand) {
    struct Case {
        float ratio;
        float used;
    };
    for (const Case c :
         {Case{0.5f, 2.0f}, Case{1.0f, 2.0f}, Case{2.0f, 2.0f}, Case{14.0f, 14.0f}, Case{1000.0f, 1000.0f},
          Case{5000.0f, 1000.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 2.0f}}) {
        Compressor compressor(512, kRate);
        compressor.setRatio(c.ratio);
        EXPECT_EQ(compressor.activeSettings().ratioCoefficient, 1.0f / (c.used - 1.0f)) << "ratio " << c.ratio;
        EXPECT_EQ(compressor.activeSettings().multiplier, 1.0f / (1.0f / (c.used - 1.0f) + 1.0f))
            << "ratio " << c.ratio;
    }
}

// Ratio = knob x 998 + 2, then as setRatio; applyRatio writes the two ratio fields of any row.
TEST(Compressor, RatioKnobMapsZeroToTwoAndOneToAThousand) {
    struct Case {
        float knob;
        float coefficient;
        float multiplier;
    };
    for (const Case c : {Case{0.0f, 1.0f, 0.5f}, Case{0.5f, 1.0f / 500.0f, 500.0f / 501.0f},
                         Case{1.0f, 1.0f / 999.0f, 999.0f / 1000.0f}, Case{2.0f, 1.0f / 999.0f, 999.0f / 1000.0f}}) {
        Compressor compressor(512, kRate);
        compressor.setRatioKnob(c.knob);
        EXPECT_FLOAT_EQ(compressor.activeSettings().ratioCoefficient, c.coefficient) << "knob " << c.knob;
        EXPECT_FLOAT_EQ(compressor.activeSettings().multiplier, c.multiplier) << "knob " << c.knob;
    }
    Compressor::Settings row{0.5f, 0.0f, 0.0f, 2.0f, 0.01f, 0.1f};
    Compressor::applyRatio(5.0f, row);
    EXPECT_FLOAT_EQ(row.ratioCoefficient, 0.25f);
    EXPECT_FLOAT_EQ(row.multiplier, 0.8f);
    EXPECT_EQ(row.threshold, 0.5f); // the other four fields stay
    EXPECT_EQ(row.makeup, 2.0f);
    EXPECT_EQ(row.attackTimeSec, 0.01f);
    EXPECT_EQ(row.releaseTimeSec, 0.1f);
}

// Mode 1 jumps the threshold smoother, any other mode lets it glide (8 ms) from where it is; the
// dB form is the same with 10^(dB / 20). Far above the threshold (a settled level of 1, so the
// envelope is 1) the gain at ratio 1000 is (T + 1/999) x 999/1000, which shows T sample by sample.
TEST(Compressor, ThresholdSettersJumpInModeOneAndGlideOtherwise) {
    struct Case {
        bool decibels;
        int mode;
        bool jumps;
    };
    const auto gainAt = [](float threshold) { return (threshold + 1.0f / 999.0f) * 0.999f; };
    for (const Case c : {Case{true, 1, true}, Case{false, 1, true}, Case{true, 0, false}, Case{false, 2, false}}) {
        Compressor compressor(512, kRate);
        compressor.setRatio(1000.0f);
        compressor.setMakeupGain(1.0f, 1);
        compressor.setThreshold(0.01f, 1);
        ASSERT_NEAR(settledGain(compressor, 1.0f), gainAt(0.01f), 1e-5f);
        if (c.decibels) {
            compressor.setThresholdDB(-20.0f, c.mode);
        } else {
            compressor.setThreshold(0.1f, c.mode);
        }
        EXPECT_FLOAT_EQ(compressor.activeSettings().threshold, 0.1f);
        const float step = 1.0f - std::exp(-1.0f / (0.008f * kRate));
        const float expected = c.jumps ? 0.1f : 0.01f + 0.09f * step;
        EXPECT_NEAR(compressor.process(1.0f), gainAt(expected), 1e-5f) << "dB " << c.decibels << " mode " << c.mode;
    }
    // A preset sets the threshold as a target too: it glides from where it was.
    Compressor compressor(512, kRate);
    compressor.setRatio(1000.0f);
    compressor.setMakeupGain(1.0f, 1);
    compressor.setThreshold(0.01f, 1);
    compressor.addPreset("louder", -20.0f, 1000.0f, 0.01f, 0.1f, 0.0f);
    ASSERT_NEAR(settledGain(compressor, 1.0f), gainAt(0.01f), 1e-5f);
    compressor.setPreset("louder");
    EXPECT_FLOAT_EQ(compressor.activeSettings().threshold, 0.1f);
    const float step = 1.0f - std::exp(-1.0f / (0.008f * kRate));
    EXPECT_NEAR(compressor.process(1.0f), gainAt(0.01f + 0.09f * step), 1e-5f) << "preset";
}

TEST(Compressor, GainIsOneBelowTheThresholdAndTendsToOneOverRatio) {
    Compressor compressor(512, kRate);
    compressor.setRatio(14.0f);
    compressor.setThresholdDB(-30.0f, 1);
    compressor.setMakeupGain(1.0f, 1);
    EXPECT_NEAR(settledGain(compressor, 0.01f), 1.0f, 1e-5f);
    // Far above: (T / L + 1/13) / (14/13) with T / L = 0.0316 / 10.
    const float threshold = std::pow(10.0f, -1.5f);
    EXPECT_NEAR(settledGain(compressor, 10.0f), (threshold / 10.0f + 1.0f / 13.0f) * 13.0f / 14.0f, 1e-3f);
    EXPECT_NEAR(settledGain(compressor, 1000.0f), 1.0f / 14.0f, 1e-3f);
}

TEST(Compressor, MakeupRisesFromSilenceWithAnEightMillisecondGlide) {
    Compressor compressor(512, kRate);
    compressor.setThresholdDB(0.0f, 1);
    compressor.setMakeupGainDb(6.0f, 0);
    const float target = std::pow(10.0f, 0.3f);
    compressor.process(0.0f);
    EXPECT_LT(compressor.makeupGain(), 0.01f * target);
    for (int i = 1; i < static_cast<int>(0.008f * kRate); ++i) {
        compressor.process(0.0f);
    }
    EXPECT_NEAR(compressor.makeupGain(), target * (1.0f - std::exp(-1.0f)), 0.01f);
    compressor.reset();
    EXPECT_EQ(compressor.makeupGain(), target);
}

// The detector's attack and release one-poles sit at 1 / (2 pi t): after setAttackTime and
// setReleaseTime, and after a preset carrying the times, a loud burst and its decay run sample for
// sample as one-poles at those cutoffs give them (behind the 1 kHz detector low-pass).
TEST(Compressor, AttackAndReleaseFiltersSitAtOneOverTwoPiT) {
    const auto reference = [](float attackSec, float releaseSec, float threshold, float k) {
        return [=, pre = OnePoleLpf(1000.0f, kRate),
                attack = OnePoleLpf(1.0f / (6.28318530717958647692f * attackSec), kRate),
                release = OnePoleLpf(1.0f / (6.28318530717958647692f * releaseSec), kRate)](float x) mutable {
            const float h = std::max(std::fabs(pre.process(x)), threshold);
            const float env = std::max(attack.process(h), release.process(h));
            attack.setState(env);
            release.setState(env);
            return (threshold / env + k) * (1.0f / (k + 1.0f)) * x;
        };
    };
    const auto burst = [](int i) { return i < 4410 ? 0.9f * std::sin(0.05f * static_cast<float>(i)) : 0.0f; };

    Compressor set(512, kRate);
    set.setThreshold(0.1f, 1);
    set.setMakeupGain(1.0f, 1);
    set.setRatio(4.0f);
    set.setAttackTime(0.004f);
    set.setReleaseTime(0.3f);
    auto bySetters = reference(0.004f, 0.3f, 0.1f, 1.0f / 3.0f);

    Compressor preset(512, kRate);
    preset.addPreset("slow", -20.0f, 4.0f, 0.02f, 0.8f, 0.0f);
    preset.setPreset("slow");
    preset.setThreshold(0.1f, 1);
    preset.setMakeupGain(1.0f, 1);
    auto byPreset = reference(0.02f, 0.8f, 0.1f, 1.0f / 3.0f);
    for (int i = 0; i < 22050; ++i) {
        const float x = burst(i);
        ASSERT_EQ(set.processAtTarget(x), bySetters(x)) << "setters, sample " << i;
        ASSERT_EQ(preset.processAtTarget(x), byPreset(x)) << "preset, sample " << i;
    }
}

// The times are used as given from 0 up: a time of 0 (either sign) is the instant follower of an
// infinite cutoff, played as a twin given 1e-30 s (its pole rounds to 0 too), and an infinite
// time holds the follower as a twin given 1e30 s (pole 1). A negative time or a NaN leaves the
// last cutoff, as a twin never sent it. Each through the two setters and through a preset.
TEST(Compressor, TimesFromZeroUpAreUsedAsGivenAndANegativeOneIsIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float time;
        float twinTime; // NaN: the twin keeps its built cutoffs
    };
    enum class Path { setters, preset };
    const auto burst = [](int i) { return i < 3000 ? 0.9f * std::sin(0.05f * static_cast<float>(i)) : 0.0f; };
    for (const Case c : {Case{0.0f, 1e-30f}, Case{-0.0f, 1e-30f}, Case{inf, 1e30f}, Case{-0.01f, nan},
                         Case{nan, nan}, Case{-inf, nan}}) {
        for (const Path path : {Path::setters, Path::preset}) {
            Compressor asked(512, kRate), twin(512, kRate);
            for (Compressor* each : {&asked, &twin}) {
                each->setThreshold(0.1f, 1);
                each->setMakeupGain(1.0f, 1);
                each->setRatio(4.0f);
            }
            const auto give = [path](Compressor& compressor, float time) {
                if (path == Path::setters) {
                    compressor.setAttackTime(time);
                    compressor.setReleaseTime(time);
                } else {
                    compressor.addPreset("times", -20.0f, 4.0f, time, time, 0.0f);
                    compressor.setPreset("times");
                }
            };
            give(asked, c.time);
            if (!std::isnan(c.twinTime)) {
                give(twin, c.twinTime);
            } else if (path == Path::preset) {
                // The preset's other settings (-20 dB as 10^(-20 / 20)), without its times.
                twin.setThreshold(std::pow(10.0f, -1.0f), 0);
                twin.setMakeupGain(1.0f, 0);
            }
            const std::string where = std::to_string(c.time) + (path == Path::setters ? " by the setters" : " by a preset");
            for (int i = 0; i < 6000; ++i) {
                const float x = burst(i);
                ASSERT_EQ(asked.processAtTarget(x), twin.processAtTarget(x)) << where << ", sample " << i;
            }
        }
    }
}

// One sample, bit for bit, while the threshold and the make-up glide (8 ms, a step a sample, from
// their built 0): the 1 kHz detector low-pass, the level held at the stepped threshold, the attack
// and release one-poles both set to the larger, and the stepped make-up times (T / env + k) times
// the normaliser times the sample, in that order. Later the threshold moves again.
TEST(Compressor, EachSampleIsItsStepsWhileTheThresholdAndMakeupGlide) {
    Compressor compressor(512, kRate);
    compressor.setRatio(4.0f);
    compressor.setAttackTime(0.002f);
    compressor.setReleaseTime(0.2f);
    compressor.setThresholdDB(-20.0f, 0);
    compressor.setMakeupGainDb(6.0f, 0);
    const float k = compressor.activeSettings().ratioCoefficient;
    const float normaliser = compressor.activeSettings().multiplier;
    OnePoleLpf pre(1000.0f, kRate);
    OnePoleLpf attack(1.0f / (6.28318530717958647692f * 0.002f), kRate);
    OnePoleLpf release(1.0f / (6.28318530717958647692f * 0.2f), kRate);
    SmoothedValue threshold(0.0f, TimeConstantSec{0.008f}, kRate);
    SmoothedValue makeup(0.0f, TimeConstantSec{0.008f}, kRate);
    threshold.setTarget(compressor.activeSettings().threshold);
    makeup.setTarget(compressor.activeSettings().makeup);
    for (int i = 0; i < 4000; ++i) {
        if (i == 2000) {
            compressor.setThresholdDB(-35.0f, 0);
            threshold.setTarget(compressor.activeSettings().threshold);
        }
        const float x = (i < 1500 ? 0.8f : 0.05f) * std::sin(0.03f * static_cast<float>(i));
        const float t = threshold.process();
        const float h = std::max(t, std::fabs(pre.process(x)));
        const float env = std::max(attack.process(h), release.process(h));
        attack.setState(env);
        release.setState(env);
        const float gain = (t / env + k) * normaliser;
        ASSERT_EQ(compressor.process(x), makeup.process() * gain * x) << "sample " << i;
    }
}

TEST(Compressor, PresetsSelectByIdAndAnUnknownIdChangesNothing) {
    Compressor compressor(512, kRate);
    compressor.addPreset("squash", -20.0f, 10.0f, 0.001f, 0.1f, 3.0f);
    const Compressor::Settings before = compressor.activeSettings();
    compressor.setPreset("missing");
    EXPECT_EQ(compressor.activeSettings().threshold, before.threshold);
    EXPECT_EQ(compressor.activeSettings().ratioCoefficient, before.ratioCoefficient);
    EXPECT_EQ(compressor.activeSettings().makeup, before.makeup);
    // Nor does it touch the detector's filters or the smoothers: sample for sample, with gliding
    // settings and a loud burst, it plays as a twin that was never sent the id.
    {
        Compressor asked(512, kRate), twin(512, kRate);
        for (Compressor* c : {&asked, &twin}) {
            c->addPreset("squash", -20.0f, 10.0f, 0.001f, 0.1f, 3.0f);
            c->setRatio(6.0f);
            c->setAttackTime(0.003f);
            c->setReleaseTime(0.2f);
            c->setThresholdDB(-24.0f, 0);
            c->setMakeupGainDb(4.0f, 0);
        }
        for (int i = 0; i < 8000; ++i) {
            if (i == 300) {
                asked.setPreset("missing");
            }
            const float x = i < 4000 ? 0.8f * std::sin(0.03f * static_cast<float>(i)) : 0.0f;
            ASSERT_EQ(asked.process(x), twin.process(x)) << "sample " << i;
        }
    }

    const float makeupBefore = compressor.makeupGain();
    compressor.setPreset("squash");
    // A preset sets the make-up as a target: the gain glides to it rather than jumping.
    EXPECT_EQ(compressor.makeupGain(), makeupBefore);
    compressor.process(0.0f);
    EXPECT_LT(compressor.makeupGain(), 0.01f * std::pow(10.0f, 0.15f));
    EXPECT_FLOAT_EQ(compressor.activeSettings().threshold, 0.1f);
    EXPECT_EQ(compressor.activeSettings().ratioCoefficient, 1.0f / 9.0f);
    EXPECT_EQ(compressor.activeSettings().makeup, std::pow(10.0f, 0.15f));
    compressor.reset();
    EXPECT_NEAR(settledGain(compressor, 0.05f), std::pow(10.0f, 0.15f), 1e-4f);
}

TEST(Compressor, HostileSettingsGiveFiniteOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Compressor compressor(512, kRate);
    std::vector<float> out(256);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f}) {
        compressor.setRatio(bad);
        compressor.setAttackTime(bad);
        compressor.setReleaseTime(bad);
        compressor.setThresholdDB(bad, 0);
        compressor.setMakeupGainDb(bad, 1);
        AllocationCounter allocations;
        for (int i = 0; i < 256; ++i) {
            out[static_cast<std::size_t>(i)] =
                compressor.process(i % 2 ? 0.0f : std::sin(0.1f * static_cast<float>(i)));
        }
        EXPECT_EQ(allocations.count(), 0u) << bad;
        for (float y : out) {
            ASSERT_TRUE(std::isfinite(y)) << "setting " << bad;
        }
    }
}

} // namespace
