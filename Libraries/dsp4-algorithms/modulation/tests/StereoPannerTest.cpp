#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "InitFlagChecks.h"

#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/LfoTransform.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/SmoothedValue.h"
#include "modulation/StereoPanner/StereoPanner.h"

// Every setter takes the value and the init flag, the mode and the two switches too.
static_assert(std::is_same_v<decltype(&StereoPanner::setRate), void (StereoPanner::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&StereoPanner::setSecondaryRt), void (StereoPanner::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&StereoPanner::setDepth), void (StereoPanner::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&StereoPanner::setMode), void (StereoPanner::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&StereoPanner::setRamp), void (StereoPanner::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&StereoPanner::setSensitivity), void (StereoPanner::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&StereoPanner::setEnableDynamics), void (StereoPanner::*)(bool, bool)>);
static_assert(std::is_same_v<decltype(&StereoPanner::setRtOneOrTwo), void (StereoPanner::*)(bool, bool)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

struct Gains {
    std::vector<float> left;
    std::vector<float> right;
};

// Both channels' gains on a constant input, block by block (left first, as the unit runs them).
Gains run(StereoPanner& panner, float input, float seconds) {
    Gains g;
    std::vector<float> in(kBlock, input), l(kBlock), r(kBlock);
    for (int b = 0; b < static_cast<int>(seconds * kRate / kBlock); ++b) {
        panner.processChannel(in.data(), l.data(), 0);
        panner.processChannel(in.data(), r.data(), 1);
        for (int i = 0; i < kBlock; ++i) {
            g.left.push_back(l[static_cast<std::size_t>(i)] / input);
            g.right.push_back(r[static_cast<std::size_t>(i)] / input);
        }
    }
    return g;
}

// As built: the primary rate 0.5 Hz, the secondary 10.5 Hz (a span of 10), the threshold 0.015 and
// dynamics off; each rate setter then keeps the other's start.
TEST(StereoPanner, AsBuiltTheRatesAndTheThresholdHaveTheirStarts) {
    const StereoPanner built(kBlock, kRate);
    EXPECT_EQ(built.getRateBase(), 0.5f);
    EXPECT_EQ(built.getRateSpan(), 10.0f);
    EXPECT_EQ(built.getThreshold(), 0.015f);
    EXPECT_FALSE(built.getEnableDynamics());
    // Before the first block each channel's oscillator stands at 0.25 Hz from phase 0, amplitude 1
    // about 0.5, and its ramp at 0 (the first block sets the rate and the depth's amplitude).
    for (const int channel : {0, 1}) {
        EXPECT_EQ(built.getLfo(channel).getFreq(), 0.25f) << channel;
        EXPECT_EQ(built.getLfo(channel).getPhase(), 0.0f) << channel;
        EXPECT_EQ(built.getLfo(channel).getAmplitude(), 1.0f) << channel;
        EXPECT_EQ(built.getLfo(channel).getOffset(), 0.5f) << channel;
        EXPECT_EQ(built.getRampValue(channel), 0.0f) << channel;
    }
    StereoPanner primary(kBlock, kRate);
    primary.setRate(2.0f, false);
    EXPECT_EQ(primary.getRateSpan(), 10.5f - 2.0f);
    StereoPanner secondary(kBlock, kRate);
    secondary.setSecondaryRt(3.0f, false);
    EXPECT_EQ(secondary.getRateBase(), 0.5f);
    EXPECT_EQ(secondary.getRateSpan(), 3.0f - 0.5f);
    // Both rates are held to 0.5..10.5 Hz, exactly; a rate that is no number is not above 0.5 and
    // plays as 0.5.
    for (const auto& [hz, held] : {std::pair{0.2f, 0.5f}, std::pair{12.0f, 10.5f}, std::pair{0.5f, 0.5f},
                                   std::pair{10.5f, 10.5f}, std::pair{std::numeric_limits<float>::quiet_NaN(), 0.5f}}) {
        StereoPanner first(kBlock, kRate);
        first.setRate(hz, false);
        EXPECT_EQ(first.getRateBase(), held) << hz;
        EXPECT_EQ(first.getRateSpan(), 10.5f - held) << hz;
        StereoPanner second(kBlock, kRate);
        second.setSecondaryRt(hz, false);
        EXPECT_EQ(second.getRateBase(), 0.5f) << hz;
        EXPECT_EQ(second.getRateSpan(), held - 0.5f) << hz;
    }
}

TEST(StereoPanner, DepthZeroPassesBothChannelsAt0Point9991AndFullDepthPansAtEqualPower) {
    StereoPanner still(kBlock, kRate);
    still.setDepth(0.0f, true);
    const Gains g0 = run(still, 0.5f, 0.5f);
    // sqrt(0.5) x 1.413 = 0.99914, held to half a unit of 0.9991's last digit.
    for (std::size_t i = 0; i < g0.left.size(); ++i) {
        ASSERT_NEAR(g0.left[i], 0.9991f, 5e-5f) << i;
        ASSERT_NEAR(g0.right[i], 0.9991f, 5e-5f) << i;
    }
    for (int mode : {0, 1, 2}) {
        StereoPanner panner(kBlock, kRate);
        panner.setDepth(1.0f, true);
        panner.setMode(mode, true);
        panner.setRate(2.0f, true);
        const Gains g = run(panner, 1.0f, 2.0f);
        float lowest = 2.0f, highest = 0.0f;
        for (std::size_t i = g.left.size() / 4; i < g.left.size(); ++i) {
            // In phase, so left^2 + right^2 stays 1.413^2 = 1.99657, 1.997 to its three places.
            const float power = g.left[i] * g.left[i] + g.right[i] * g.right[i];
            ASSERT_NEAR(power, 1.997f, 5e-4f) << mode << " " << i;
            // Each gain is the law's square root in double rounded to float: the squares' sum comes
            // within two float steps of 1.413^2 (2.4e-7 at most).
            ASSERT_NEAR(power, 1.413f * 1.413f, 1e-6f) << mode << " " << i;
            lowest = std::min(lowest, g.left[i]);
            highest = std::max(highest, g.left[i]);
        }
        EXPECT_LT(lowest, 0.1f) << mode;
        EXPECT_GT(highest, 1.40f) << mode;
    }
}

// The depth knob is held to 0..1 and halved: the oscillator swings 0.5 +- depth / 2, so half depth
// moves the left gain between sqrt(0.25) x 1.413 = 0.7065 and sqrt(0.75) x 1.413 = 1.2237; a knob of
// 2 plays as 1 and one of -1 or NaN as 0, bit for bit.
TEST(StereoPanner, TheDepthKnobIsHeldToItsRangeAndHalved) {
    const auto play = [](float depth) {
        StereoPanner panner(kBlock, kRate);
        panner.setDepth(depth, true);
        panner.setRate(2.0f, true);
        return run(panner, 1.0f, 1.0f);
    };
    const Gains half = play(0.5f);
    const auto [lowest, highest] = std::minmax_element(half.left.begin(), half.left.end());
    EXPECT_NEAR(*lowest, 0.7065f, 5e-5f);
    EXPECT_NEAR(*highest, 1.2237f, 5e-5f);
    EXPECT_EQ(play(2.0f).left, play(1.0f).left);
    EXPECT_EQ(play(2.0f).right, play(1.0f).right);
    EXPECT_EQ(play(-1.0f).left, play(0.0f).left);
    EXPECT_EQ(play(-1.0f).right, play(0.0f).right);
    EXPECT_EQ(play(std::numeric_limits<float>::quiet_NaN()).left, play(0.0f).left);
    EXPECT_EQ(play(std::numeric_limits<float>::quiet_NaN()).right, play(0.0f).right);
    EXPECT_NE(play(1.0f).left, play(0.5f).left);
}

// The pan period is 1/rate; rates are held within 0.5..10.5 Hz; with the rate switch on the
// rate ramps to the secondary rate, regardless of the level.
TEST(StereoPanner, ThePanSwingsAtTheRateAndTheSwitchRampsToTheSecondaryRate) {
    struct Case {
        float rateHz;
        float secondaryHz;
        bool rateSwitch;
        float expectedHz;
    };
    const Case cases[] = {{2.0f, 5.25f, false, 2.0f}, {0.2f, 5.25f, false, 0.5f}, {12.0f, 20.0f, false, 10.5f},
                          {1.0f, 6.0f, true, 6.0f},   {4.0f, 1.0f, true, 1.0f},   {4.0f, 0.1f, true, 0.5f}};
    for (const Case& c : cases) {
        StereoPanner panner(kBlock, kRate);
        panner.setDepth(1.0f, true);
        panner.setMode(1, true);
        panner.setRamp(0.0f, true); // 0.3 s rise, 1 s fall
        panner.setRate(c.rateHz, true);
        panner.setSecondaryRt(c.secondaryHz, true);
        panner.setRtOneOrTwo(c.rateSwitch, false);
        const Gains g = run(panner, 1.0f, 1.5f + 6.0f / c.expectedHz);
        std::vector<std::size_t> rising;
        const std::size_t from = static_cast<std::size_t>(1.5f * kRate);
        for (std::size_t i = from; i < g.left.size(); ++i) {
            if (g.left[i - 1] < 1.0f && g.left[i] >= 1.0f) {
                rising.push_back(i);
            }
        }
        ASSERT_GE(rising.size(), 3u) << c.rateHz;
        const double period = double(rising.back() - rising.front()) / double(rising.size() - 1);
        EXPECT_NEAR(kRate / period, c.expectedHz, 0.02 * c.expectedHz) << c.rateHz << " " << c.secondaryHz;
    }
}

TEST(StereoPanner, TheRampTimesAndTheDynamicsSwitchFollowTheirControls) {
    struct Case {
        float rampKnob;
        float riseSec;
        float fallSec;
    };
    // The ramp taper 1/3 .. 1 .. 3 times 0.9 s up and 3 s down (its first entry is 0.333333).
    // Linear within each half (knob 0.25: 2/3, 0.75: 2), and the knob held to 0..1 (NaN as 0).
    const Case cases[] = {{0.0f, 0.9f * 0.333333f, 3.0f * 0.333333f},
                          {0.25f, 0.9f * 0.6666665f, 3.0f * 0.6666665f},
                          {0.5f, 0.9f, 3.0f},
                          {0.75f, 1.8f, 6.0f},
                          {1.0f, 2.7f, 9.0f},
                          {-1.0f, 0.9f * 0.333333f, 3.0f * 0.333333f},
                          {2.0f, 2.7f, 9.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.9f * 0.333333f, 3.0f * 0.333333f}};
    // Both channels' ramps take the times: each side is timed on a panner of its own.
    for (const Case& c : cases) {
        for (const int channel : {0, 1}) {
            StereoPanner panner(kBlock, kRate);
            panner.setRamp(c.rampKnob, true);
            panner.setRtOneOrTwo(true, false);
            std::vector<float> in(kBlock, 0.0f), out(kBlock);
            int blocks = 0;
            while (panner.getRampValue(channel) < 1.0f && blocks < 100000) {
                panner.processChannel(in.data(), out.data(), channel);
                ++blocks;
            }
            EXPECT_NEAR(blocks * kBlock / kRate, c.riseSec, kBlock / kRate + 1e-3f) << c.rampKnob << " " << channel;
            // Switched back, the ramp returns to the primary rate over the fall time (its float steps,
            // summed over up to 400,000 samples, run up to 0.3 % long: 9.018 s for 9 s, 6.017 s for 6 s).
            panner.setRtOneOrTwo(false, false);
            blocks = 0;
            while (panner.getRampValue(channel) > 0.0f && blocks < 100000) {
                panner.processChannel(in.data(), out.data(), channel);
                ++blocks;
            }
            EXPECT_NEAR(blocks * kBlock / kRate, c.fallSec, kBlock / kRate + 0.003f * c.fallSec)
                << c.rampKnob << " " << channel;
        }
    }
    StereoPanner panner(kBlock, kRate);
    struct Sensitivity {
        float knob;
        bool dynamics;
        float threshold;
    };
    const Sensitivity sensitivities[] = {{0.0f, false, 0.21f},
                                         {0.0005f, false, 0.2099f},
                                         // Dynamics come on only above 0.001: at it they stay off.
                                         {0.001f, false, 0.2098f},
                                         {0.0011f, true, 0.2098f},
                                         {0.5f, true, 0.1125f},
                                         {1.0f, true, 0.015f},
                                         {-1.0f, false, 0.21f},
                                         {2.0f, true, 0.015f},
                                         {std::numeric_limits<float>::quiet_NaN(), false, 0.21f}};
    for (const Sensitivity& s : sensitivities) {
        panner.setEnableDynamics(true, false);
        panner.setSensitivity(s.knob, true);
        EXPECT_EQ(panner.getEnableDynamics(), s.dynamics) << s.knob;
        // Each threshold to half a unit of its last printed digit (0.1125 the finest).
        EXPECT_NEAR(panner.getThreshold(), s.threshold, 5e-5f) << s.knob;
    }
    // The switch and the sensitivity write one flag: the later call wins either way round.
    panner.setSensitivity(0.0f, true);
    panner.setEnableDynamics(true, false);
    EXPECT_TRUE(panner.getEnableDynamics());
    EXPECT_EQ(panner.getThreshold(), 0.21f);
    // Loud playing above the threshold ramps the rate up with dynamics on.
    StereoPanner dynamic(kBlock, kRate);
    dynamic.setRamp(0.0f, true);
    dynamic.setSensitivity(1.0f, true);
    run(dynamic, 0.5f, 0.5f);
    EXPECT_EQ(dynamic.getRampValue(0), 1.0f);
    EXPECT_EQ(dynamic.getRampValue(1), 1.0f);
}

// Each channel's block against its steps written out with its own parts, bit for bit: the depth's
// glide (one step a channel, so the right side gets it one step later) as the sine's amplitude x 0.5;
// per sample the envelope (0.01 s up, 0.5 s down), the strict test against the threshold, the rate
// ramp (0.9 s up, 3 s down) towards the secondary rate while the switch or the dynamics ask for it,
// the oscillator (from 0.25 Hz, offset 0.5) at base + ramp x span, 1 - w on the right, and
// sqrt(w) x 1.413 x the input, the product in double and rounded once (a make-up of the float
// 1.413f reads apart, a float step off, in about one sample in ten).
TEST(StereoPanner, EachChannelRunsItsStepsInTheirOrderOverTheBlock) {
    StereoPanner panner(kBlock, kRate);
    SmoothedValue depth(0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
    std::vector<AttackReleaseGain> followers;
    std::vector<LfoTransform> lfos;
    std::vector<LinearRamp> ramps;
    for (int c = 0; c < 2; ++c) {
        followers.emplace_back(0.01f, 0.5f, kRate);
        lfos.emplace_back(0.25f, 0.0f, kRate, 0.0f, 1.0f, 0.5f);
        ramps.emplace_back(0.9f, 3.0f, kRate, 0.0f, 1.0f, 0.0f);
    }
    float base = 0.5f;
    float span = 10.0f;
    float threshold = 0.015f;
    bool dynamics = false;
    bool rateSwitch = false;
    std::vector<float> in(kBlock), out(kBlock), copy(kBlock);
    std::uint32_t seed = 99u;
    for (int b = 0; b < 3000; ++b) {
        if (b == 1) {
            panner.setRate(1.5f, true);
            panner.setSecondaryRt(7.0f, true);
            panner.setDepth(0.9f, false);
            panner.setMode(1, true);
            for (LfoTransform& lfo : lfos) {
                lfo.setShape(0.5f);
            }
            base = 1.5f;
            span = 7.0f - 1.5f;
            depth.setTarget(0.9f * 0.5f);
        } else if (b == 600) {
            panner.setSensitivity(0.6f, true);
            threshold = 1.0f * (0.015f + (0.21f - 0.015f) * (1.0f - 0.6f));
            dynamics = true;
        } else if (b == 2500) {
            panner.setRtOneOrTwo(true, false);
            rateSwitch = true;
        }
        // Loud and quiet stretches, so that the envelope crosses the threshold.
        const float level = (b / 500) % 2 == 0 ? 0.5f : 0.01f;
        for (int c = 0; c < 2; ++c) {
            for (float& x : in) {
                seed = seed * 1664525u + 1013904223u;
                x = level * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
            }
            copy = in;
            panner.processChannel(in.data(), out.data(), c);
            const auto k = static_cast<std::size_t>(c);
            lfos[k].setAmplitude(depth.process());
            for (int i = 0; i < kBlock; ++i) {
                const float x = copy[static_cast<std::size_t>(i)] * 1.0f;
                const float e = followers[k].process(x);
                const bool up = (e > threshold && dynamics) || rateSwitch;
                lfos[k].setFreq(base + ramps[k].step(up) * span);
                double w = lfos[k].process();
                if (c == 1) {
                    w = 1.0 - w;
                }
                const float expected = static_cast<float>(std::sqrt(w) * 1.413 * static_cast<double>(x));
                ASSERT_EQ(out[static_cast<std::size_t>(i)], expected) << "block " << b << " channel " << c << " sample " << i;
            }
        }
    }
}

// The mode is held to 0..2 and gives the oscillators' shape mode x 0.5: 5 plays as 2, -1 as 0, and
// the three shapes differ; a panner as built plays shape 0.
TEST(StereoPanner, TheModeIsHeldToItsThreeShapes) {
    const auto play = [](int mode) {
        StereoPanner panner(kBlock, kRate);
        panner.setDepth(1.0f, true);
        panner.setRate(2.0f, true);
        panner.setMode(mode, true);
        return run(panner, 1.0f, 1.0f).left;
    };
    EXPECT_EQ(play(5), play(2));
    EXPECT_EQ(play(-1), play(0));
    // As built, before any mode is set, the oscillators run shape 0 (triangle).
    StereoPanner built(kBlock, kRate);
    built.setDepth(1.0f, true);
    built.setRate(2.0f, true);
    EXPECT_EQ(run(built, 1.0f, 1.0f).left, play(0));
    EXPECT_NE(play(0), play(1));
    EXPECT_NE(play(1), play(2));
    EXPECT_NE(play(0), play(2));
    // Each mode is the oscillator of shape mode x 0.5, bit for bit: 0 the triangle end, 1 the sine,
    // 2 the square end (shape 1), the left gain sqrt(w) x 1.413 of a constant input.
    for (const auto& [mode, shape] : {std::pair{0, 0.0f}, std::pair{1, 0.5f}, std::pair{2, 1.0f}}) {
        SmoothedValue depth(0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
        depth.setTarget(0.5f, true);
        LfoTransform lfo(0.25f, 0.0f, kRate, 0.0f, 1.0f, 0.5f);
        lfo.setShape(shape);
        LinearRamp ramp(0.9f, 3.0f, kRate, 0.0f, 1.0f, 0.0f);
        std::vector<float> expected;
        for (int b = 0; b < static_cast<int>(kRate / kBlock); ++b) {
            lfo.setAmplitude(depth.process());
            depth.process(); // the right channel's step
            for (int i = 0; i < kBlock; ++i) {
                lfo.setFreq(2.0f + ramp.step(false) * (10.5f - 2.0f));
                const double w = lfo.process();
                expected.push_back(static_cast<float>(std::sqrt(w) * 1.413));
            }
        }
        EXPECT_EQ(play(mode), expected) << mode;
    }
}

TEST(StereoPanner, FuzzedSettersGiveBoundedFiniteOutputWithoutAllocating) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, -inf, -1e9f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 1e9f, inf};
    StereoPanner panner(kBlock, kRate);
    std::vector<float> in(kBlock, 1.0f), out(kBlock);
    AllocationCounter allocations;
    for (float v : values) {
        for (int setter = 0; setter < 6; ++setter) {
            switch (setter) {
            case 0:
                panner.setRate(v, true);
                break;
            case 1:
                panner.setSecondaryRt(v, false);
                break;
            case 2:
                panner.setDepth(v, true);
                break;
            case 3:
                panner.setMode(std::isfinite(v) ? static_cast<int>(std::fmax(std::fmin(v, 9.0f), -9.0f)) : 0, true);
                break;
            case 4:
                panner.setRamp(v, true);
                break;
            default:
                panner.setSensitivity(v, true);
                break;
            }
            for (int channel : {0, 1}) {
                panner.processChannel(in.data(), out.data(), channel);
                for (float y : out) {
                    ASSERT_TRUE(std::isfinite(y) && y >= 0.0f && y <= 1.4131f) << setter << " " << v;
                }
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

// The rates, the ramp, the sensitivity, the mode and the two switches take the init flag and leave
// it unused: set with it or without it the panner plays the same, while the depth jumps with it and
// glides without. The ramp is seen mid-rise (the rate switch on), the sensitivity switching the
// dynamics on under loud playing, the dynamics switch likewise with the sensitivity's threshold.
TEST(StereoPanner, OnlyTheDepthUsesTheInitFlag) {
    struct Row {
        const char* name;
        void (StereoPanner::*set)(float, bool);
        float value;
        bool rateSwitch;
    };
    const Row rows[] = {{"rate", &StereoPanner::setRate, 4.0f, false},
                        {"secondary rate", &StereoPanner::setSecondaryRt, 2.0f, true},
                        {"ramp", &StereoPanner::setRamp, 0.0f, true},
                        {"sensitivity", &StereoPanner::setSensitivity, 1.0f, false}};
    const auto runBlock = [](StereoPanner& panner, int b) {
        std::vector<float> in(kBlock), l(kBlock), r(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.03f * static_cast<float>(b * kBlock + i));
        }
        std::vector<float> copy(in);
        panner.processChannel(in.data(), l.data(), 0);
        panner.processChannel(copy.data(), r.data(), 1);
        l.insert(l.end(), r.begin(), r.end());
        return l;
    };
    for (const Row& row : rows) {
        const auto make = [&row] {
            auto panner = std::make_unique<StereoPanner>(kBlock, kRate);
            panner->setDepth(1.0f, true);
            panner->setRamp(1.0f, true);
            panner->setSensitivity(0.0f, true);
            panner->setRtOneOrTwo(row.rateSwitch, false);
            return panner;
        };
        initflag::expectFlagIgnored(
            row.name, make, [&row](StereoPanner& p, bool flag) { (p.*row.set)(row.value, flag); }, runBlock, 20,
            200);
    }
    const auto plain = [] {
        auto panner = std::make_unique<StereoPanner>(kBlock, kRate);
        panner->setDepth(1.0f, true);
        panner->setRamp(1.0f, true);
        panner->setSensitivity(0.0f, true);
        return panner;
    };
    initflag::expectFlagIgnored(
        "mode", plain, [](StereoPanner& p, bool flag) { p.setMode(2, flag); }, runBlock, 20, 200);
    initflag::expectFlagIgnored(
        "rate switch", plain, [](StereoPanner& p, bool flag) { p.setRtOneOrTwo(true, flag); }, runBlock, 20, 200);
    initflag::expectFlagIgnored(
        "dynamics switch", plain, [](StereoPanner& p, bool flag) { p.setEnableDynamics(true, flag); }, runBlock, 20,
        200);
    initflag::expectJumpsAndGlideArrives(
        "depth", [] { return std::make_unique<StereoPanner>(kBlock, kRate); },
        [](StereoPanner& p, bool flag) { p.setDepth(1.0f, flag); }, runBlock, 10, 400, 0.0); // arrives bit for bit
}

} // namespace
