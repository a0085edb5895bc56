#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "modulation/RingModulator/RingModulator.h"

#include "dsp4-math/LfoQuad.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/SmoothedValue.h"

// Every knob takes the value and the init flag.
static_assert(std::is_same_v<decltype(&RingModulator::setRate), void (RingModulator::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RingModulator::setDepth), void (RingModulator::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RingModulator::setBalance), void (RingModulator::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RingModulator::setDutyCycle), void (RingModulator::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RingModulator::setModShape), void (RingModulator::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RingModulator::setWetLvl), void (RingModulator::*)(float, bool)>);

// The setters' forms as the unit's handlers call them: the init flag where the setter takes one.
static_assert(std::is_same_v<decltype(&RingModulator::setPeriodMs), void (RingModulator::*)(float)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 128;

struct Settings {
    float rateHz = 100.0f;
    float depth = 0.0f;
    float balance = 0.0f;
    float duty = 0.5f;
    float shape = 0.0f;
    float wet = 1.0f;
};

void apply(RingModulator& ring, const Settings& s) {
    ring.setRate(s.rateHz, true);
    ring.setDepth(s.depth, true);
    ring.setBalance(s.balance, true);
    ring.setDutyCycle(s.duty, true);
    ring.setModShape(s.shape, true);
    ring.setWetLvl(s.wet, true);
}

// Both outputs of a DC input of 1 (so the output is the carrier times the level), checked equal.
std::vector<float> carrierOf(RingModulator& ring, int blocks) {
    std::vector<float> out;
    std::vector<float> one(kBlock, 1.0f), zero(kBlock, 0.0f), left(kBlock), right(kBlock);
    for (int b = 0; b < blocks; ++b) {
        // Both inputs at 1: the mono sum is 1, so the output is the carrier times the level.
        ring.process(one.data(), one.data(), left.data(), right.data());
        EXPECT_EQ(left, right);
        out.insert(out.end(), left.begin(), left.end());
    }
    return out;
}

// The carrier against its oscillators built apart, bit for bit, sample for sample: the main sine's phase set each
// sample to (modulator x 60 - 90) degrees, the modulator's amplitude 2 duty - 1, cross-faded by the
// shape with the triangle at -90 degrees (the built mode 1); depth 1 gives amplitude 2. 
TEST(RingModulator, TheCarriersPhaseIsBentByTheModulatorTimesSixty) {
    struct Case {
        float duty;
        float shape;
    };
    // Far past 0..1 the bend and the cross-fade go on by the same law (no round bound holds them).
    for (const Case c : {Case{0.0f, 0.0f}, Case{1.0f, 0.0f}, Case{0.2f, 0.4f}, Case{0.5f, 1.0f}, Case{2000.0f, 0.0f},
                         Case{-5000.0f, 3000.0f}, Case{1e30f, -1e30f}}) {
        RingModulator ring(kBlock, kRate, 1.0f);
        Settings settings;
        settings.depth = 1.0f;
        settings.duty = c.duty;
        settings.shape = c.shape;
        apply(ring, settings);
        const std::vector<float> carrier = carrierOf(ring, 40);
        LfoSine main(100.0f, 0.0f, kRate, 2.0f, 0.0f);
        LfoSine modulator(100.0f, 0.0f, kRate, 2.0f * c.duty - 1.0f, 0.0f);
        LfoTriangle triangle(100.0f, -90.0f, kRate, 2.0f, 0.0f);
        for (std::size_t n = 0; n < carrier.size(); ++n) {
            const float t = triangle.process();
            main.setPhase(modulator.process() * 60.0f - 90.0f);
            const float m = c.shape * t + (1.0f - c.shape) * main.process();
            ASSERT_EQ(carrier[n], m) << c.duty << " " << c.shape << ", sample " << n;
        }
    }
}

// Depth, balance and wet far past 0..1 follow their laws against the same carrier at knob 0 (a DC
// input of 1, so the output is the carrier times the level): amplitude 0.5 + 1.5 depth; offset 2 x
// at the level 1 - x/2; W x ring + (1 - W) x dry. Held relative to the output's size.
TEST(RingModulator, FarKnobsFollowTheirLaws) {
    struct Case {
        const char* name;
        float Settings::*knob;
        double (*law)(double knob, double atZero, double atOne);
    };
    const Case cases[] = {
        {"depth", &Settings::depth, [](double k, double s0, double) { return s0 * (0.5 + 1.5 * k) / 0.5; }},
        {"balance", &Settings::balance, [](double k, double s0, double) { return (1.0 - k / 2.0) * (2.0 * k + s0); }},
        {"wet", &Settings::wet, [](double k, double, double s1) { return k * s1 + (1.0 - k); }},
    };
    const auto run = [](float Settings::*knob, float value) {
        RingModulator ring(kBlock, kRate, 1.0f);
        Settings settings;
        settings.*knob = value;
        apply(ring, settings);
        return carrierOf(ring, 20);
    };
    for (const Case& c : cases) {
        const std::vector<float> atZero = run(c.knob, 0.0f);
        const std::vector<float> atOne = run(c.knob, 1.0f);
        for (const float k : {2000.0f, -5000.0f}) {
            const std::vector<float> out = run(c.knob, k);
            double worst = 0.0, size = 0.0;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const double expected = c.law(k, atZero[i], atOne[i]);
                worst = std::max(worst, std::fabs(out[i] - expected));
                size = std::max(size, std::fabs(expected));
            }
            EXPECT_GT(size, 900.0) << c.name << " " << k;
            EXPECT_LT(worst, 1e-5 * size) << c.name << " " << k;
        }
    }
}

// A knob whose target is no finite number (an infinity; a depth or a balance whose law overflows
// near the largest float; a duty whose phase bend (2 duty - 1) x 60 overflows, past about 2.8e36)
// keeps the last target, at once or gliding: the carrier plays on bit for bit as without the call.
TEST(RingModulator, AKnobWhoseTargetIsNoFiniteNumberKeepsTheLast) {
    using Setter = void (RingModulator::*)(float, bool);
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    const struct {
        const char* name;
        Setter setter;
        float value;
    } cases[] = {
        {"depth", &RingModulator::setDepth, big},       {"depth", &RingModulator::setDepth, -inf},
        {"balance", &RingModulator::setBalance, big},   {"balance", &RingModulator::setBalance, -big},
        {"duty", &RingModulator::setDutyCycle, 3e36f},  {"duty", &RingModulator::setDutyCycle, -big},
        {"duty", &RingModulator::setDutyCycle, inf},    {"shape", &RingModulator::setModShape, inf},
        {"wet", &RingModulator::setWetLvl, -inf},
    };
    Settings settings;
    settings.depth = 0.7f;
    settings.balance = 0.3f;
    settings.duty = 0.2f;
    settings.shape = 0.4f;
    settings.wet = 0.8f;
    RingModulator twin(kBlock, kRate, 1.0f);
    apply(twin, settings);
    const std::vector<float> expected = carrierOf(twin, 20);
    for (const auto& c : cases) {
        for (const bool immediate : {true, false}) {
            RingModulator ring(kBlock, kRate, 1.0f);
            apply(ring, settings);
            (ring.*c.setter)(c.value, immediate);
            EXPECT_EQ(carrierOf(ring, 20), expected) << c.name << " " << c.value << " " << immediate;
        }
    }
}

// The carrier with its worked settings: its extremes, its mean magnitude and its rate.
TEST(RingModulator, TheCarrierFollowsDepthBalanceShapeAndRate) {
    struct Case {
        const char* name;
        Settings settings;
        float lowest;
        float highest;
        float meanMagnitude; // over whole periods
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {"plain sine, depth 0 is amplitude 0.5", {100.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f}, -0.5f, 0.5f, 1.0f / pi},
        {"depth 1 is amplitude 2", {100.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f}, -2.0f, 2.0f, 4.0f / pi},
        {"triangle", {100.0f, 1.0f, 0.0f, 0.5f, 1.0f, 1.0f}, -2.0f, 2.0f, 1.0f},
        // Offset 2, level 1 - 2/4: the carrier 0.5 x (2 + 0.5 sin) never changes sign.
        {"balance 1 is amplitude modulation", {100.0f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f}, 0.75f, 1.25f, 1.0f},
        // Past their knob ranges the controls go on along the same lines.
        {"depth 2 is amplitude 3.5", {100.0f, 2.0f, 0.0f, 0.5f, 0.0f, 1.0f}, -3.5f, 3.5f, 7.0f / pi},
        // Offset -1, level 1 + 1/4: 1.25 x (-1 + 0.5 sin).
        {"balance -0.5 is offset -1", {100.0f, 0.0f, -0.5f, 0.5f, 0.0f, 1.0f}, -1.875f, -0.625f, 1.25f},
        // 2 x 0.5 sin - (2 - 1) x 1.
        {"wet 2 is twice the ring less the dry", {100.0f, 0.0f, 0.0f, 0.5f, 0.0f, 2.0f}, -2.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        RingModulator ring(kBlock, kRate, 1.0f);
        apply(ring, c.settings);
        carrierOf(ring, 40);
        const std::vector<float> out = carrierOf(ring, 345); // 1 s: 100 whole periods (to a block)
        const std::size_t whole = static_cast<std::size_t>(kRate);
        float lowest = 1e9f, highest = -1e9f;
        double magnitude = 0.0;
        int rising = 0;
        for (std::size_t i = 0; i < whole; ++i) {
            lowest = std::min(lowest, out[i]);
            highest = std::max(highest, out[i]);
            magnitude += std::fabs(out[i]);
            const float mean = 0.5f * (c.lowest + c.highest);
            if (i > 0 && out[i - 1] < mean && out[i] >= mean) {
                ++rising;
            }
        }
        EXPECT_NEAR(lowest, c.lowest, 0.01f) << c.name;
        EXPECT_NEAR(highest, c.highest, 0.01f) << c.name;
        EXPECT_NEAR(magnitude / static_cast<double>(whole), c.meanMagnitude, 0.01) << c.name;
        EXPECT_NEAR(rising, 100, 1) << c.name;
    }
}

// Before any control reaches it the carrier is a plain 500 Hz sine of amplitude 0.5 about 0, heard
// fully wet: a DC input of 1 comes out as the carrier itself.
TEST(RingModulator, BeforeAnyControlTheCarrierIsA500HzSineOfAmplitudeOneHalf) {
    RingModulator ring(kBlock, kRate, 1.0f);
    // Before the first block the stored rate is 500 Hz and the last carrier sample reads 0.5.
    EXPECT_EQ(ring.getRate(), 500.0f);
    EXPECT_EQ(ring.getModulation(), 0.5f);
    const std::vector<float> out = carrierOf(ring, 345); // 1 s to a block
    const std::size_t whole = static_cast<std::size_t>(kRate);
    float lowest = 1e9f, highest = -1e9f;
    int rising = 0;
    for (std::size_t i = 0; i < whole; ++i) {
        lowest = std::min(lowest, out[i]);
        highest = std::max(highest, out[i]);
        rising += i > 0 && out[i - 1] < 0.0f && out[i] >= 0.0f ? 1 : 0;
    }
    EXPECT_NEAR(rising, 500, 1);
    EXPECT_NEAR(highest, 0.5f, 1e-3f);
    EXPECT_NEAR(lowest, -0.5f, 1e-3f);
}

// Depth, balance, duty cycle, shape and wet glide once a block through a 5 Hz one-pole: each block
// moves them 1 - exp(-2 pi 5 N / fs) of the way. Seen on the wet share, which a DC input of 1 shows
// beside the carrier's last sample: out = wet x carrier + (1 - wet).
TEST(RingModulator, TheKnobsGlideOnceABlockThroughAFiveHertzOnePole) {
    RingModulator ring(kBlock, kRate, 1.0f);
    apply(ring, {100.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f});
    carrierOf(ring, 4);
    ring.setWetLvl(0.0f, false);
    const double keep = std::exp(-2.0 * 3.141592653589793 * 5.0 * kBlock / kRate);
    double wet = 1.0;
    std::vector<float> one(kBlock, 1.0f), left(kBlock), right(kBlock);
    int checked = 0;
    for (int b = 0; b < 40; ++b) {
        ring.process(one.data(), one.data(), left.data(), right.data());
        wet *= keep;
        const double carrier = ring.getModulation();
        if (std::fabs(1.0 - carrier) > 0.2) {
            EXPECT_NEAR((1.0 - left.back()) / (1.0 - carrier), wet, 2e-6) << b;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// As built the ring stands at a rate of 500 Hz, depth 0 (carrier amplitude 0.5), balance 0, duty
// 0.5, shape 0 and wet 1: bit for bit the ring whose controls were moved away and then set to those
// values at once. A duty or shape start elsewhere bends the carrier or mixes in the triangle, which
// the carrier's swing and rate alone do not show.
TEST(RingModulator, AsBuiltItStandsAtItsStartingValues) {
    RingModulator fresh(kBlock, kRate, 1.0f), moved(kBlock, kRate, 1.0f);
    apply(moved, {120.0f, 0.8f, 0.6f, 0.1f, 0.7f, 0.3f});
    apply(moved, {500.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f});
    std::vector<float> l(kBlock), r(kBlock), freshL(kBlock), freshR(kBlock), movedL(kBlock), movedR(kBlock);
    for (int b = 0; b < 40; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            l[static_cast<std::size_t>(i)] = 0.7f * std::sin(0.013f * t);
            r[static_cast<std::size_t>(i)] = 0.4f * std::cos(0.021f * t);
        }
        fresh.process(l.data(), r.data(), freshL.data(), freshR.data());
        moved.process(l.data(), r.data(), movedL.data(), movedR.data());
        ASSERT_EQ(freshL, movedL) << b;
        ASSERT_EQ(freshR, movedR) << b;
    }
}

// Depth, balance, duty cycle and shape glide once a block through their 5 Hz one-poles at the block
// rate, each from its starting value: a ring left to glide sounds as a twin set at once, block by
// block, to the values such a smoother gives (mapped back to the knob: depth (v - 0.5) / 1.5,
// balance v / 2).
TEST(RingModulator, DepthBalanceDutyAndShapeGlideThroughTheirFiveHertzOnePoles) {
    struct Case {
        const char* name;
        void (RingModulator::*set)(float, bool);
        float start;  // the smoother's start, in its own units
        float target; // likewise
        float (*knobOf)(float);
    };
    const Case cases[] = {
        {"depth", &RingModulator::setDepth, 0.5f, 2.0f, [](float v) { return (v - 0.5f) / 1.5f; }},
        {"balance", &RingModulator::setBalance, 0.0f, 2.0f, [](float v) { return v / 2.0f; }},
        {"duty", &RingModulator::setDutyCycle, 0.5f, 0.0f, [](float v) { return v; }},
        {"shape", &RingModulator::setModShape, 0.0f, 1.0f, [](float v) { return v; }},
    };
    for (const Case& c : cases) {
        RingModulator gliding(kBlock, kRate, 1.0f), stepped(kBlock, kRate, 1.0f);
        (gliding.*c.set)(c.knobOf(c.target), false);
        SmoothedValue reference(c.start, 5.0f, kRate / static_cast<float>(kBlock));
        reference.setTarget(c.target);
        std::vector<float> in(kBlock), l(kBlock), r(kBlock), sl(kBlock), sr(kBlock);
        double worst = 0.0;
        for (int b = 0; b < 60; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                in[static_cast<std::size_t>(i)] = 0.5f + 0.3f * std::sin(0.02f * static_cast<float>(b * kBlock + i));
            }
            (stepped.*c.set)(c.knobOf(reference.process()), true);
            gliding.process(in.data(), in.data(), l.data(), r.data());
            stepped.process(in.data(), in.data(), sl.data(), sr.data());
            for (int i = 0; i < kBlock; ++i) {
                worst = std::max(worst, static_cast<double>(std::fabs(l[static_cast<std::size_t>(i)] -
                                                                      sl[static_cast<std::size_t>(i)])));
            }
        }
        // The stepped twin snaps each block, and a snapped smoother can rest a float step off its value.
        EXPECT_LT(worst, 2e-6) << c.name;
        // A 4.5 Hz glide is told apart.
        RingModulator slower(kBlock, kRate, 1.0f), twin(kBlock, kRate, 1.0f);
        SmoothedValue off(c.start, 4.5f, kRate / static_cast<float>(kBlock));
        off.setTarget(c.target);
        (slower.*c.set)(c.knobOf(c.target), false);
        double apart = 0.0;
        for (int b = 0; b < 20; ++b) {
            std::fill(in.begin(), in.end(), 0.7f);
            (twin.*c.set)(c.knobOf(off.process()), true);
            slower.process(in.data(), in.data(), l.data(), r.data());
            twin.process(in.data(), in.data(), sl.data(), sr.data());
            for (int i = 0; i < kBlock; ++i) {
                apart = std::max(apart, static_cast<double>(std::fabs(l[static_cast<std::size_t>(i)] -
                                                                      sl[static_cast<std::size_t>(i)])));
            }
        }
        EXPECT_GT(apart, 1e-4) << c.name;
    }
}

TEST(RingModulator, DutyCycleBendsTheSineAndWetZeroPassesTheMonoSum) {
    // Away from 0.5 the modulator bends the carrier's phase: its upper half lasts longer or shorter.
    for (float duty : {0.0f, 1.0f}) {
        RingModulator ring(kBlock, kRate, 1.0f);
        apply(ring, {100.0f, 0.0f, 0.0f, duty, 0.0f, 1.0f});
        const std::vector<float> out = carrierOf(ring, 345);
        int positive = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kRate); ++i) {
            positive += out[i] > 0.0f ? 1 : 0;
        }
        EXPECT_GT(std::abs(positive - static_cast<int>(kRate) / 2), static_cast<int>(kRate) / 20) << duty;
    }
    RingModulator dry(kBlock, kRate, 1.0f);
    apply(dry, {300.0f, 1.0f, 0.3f, 0.1f, 0.4f, 0.0f});
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        l[static_cast<std::size_t>(i)] = std::sin(0.1f * static_cast<float>(i));
        r[static_cast<std::size_t>(i)] = 0.25f;
    }
    dry.process(l.data(), r.data(), outL.data(), outR.data());
    for (int i = 0; i < kBlock; ++i) {
        // The mono sum itself, unchanged to the bit.
        EXPECT_EQ(outL[static_cast<std::size_t>(i)], l[static_cast<std::size_t>(i)] * 0.5f + 0.125f);
    }
    EXPECT_EQ(outL, outR);
}

// A period in ms sets its rate as a gliding rate does: 1 ms is 1000 Hz, reached through the smoother.
TEST(RingModulator, AnImmediateRateJumpsAndAGlidingOneMovesThroughThe5HzSmoother) {
    const struct {
        const char* name;
        std::function<void(RingModulator&)> set;
        int rising;
    } cases[] = {
        {"rate at once", [](RingModulator& r) { r.setRate(1000.0f, true); }, 100},
        // rate(t) = 1000 - 900 exp(-t / tau), tau = 1 / (2 pi 5 Hz): 72.6 cycles in the first 0.1 s.
        {"rate gliding", [](RingModulator& r) { r.setRate(1000.0f, false); }, 73},
        {"period of 1 ms", [](RingModulator& r) { r.setPeriodMs(1.0f); }, 73},
    };
    for (const auto& c : cases) {
        RingModulator ring(kBlock, kRate, 1.0f);
        apply(ring, {100.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f});
        carrierOf(ring, 10);
        c.set(ring);
        const std::vector<float> out = carrierOf(ring, 35); // ~0.1 s
        int rising = 0;
        for (std::size_t i = 1; i < 4410; ++i) {
            rising += out[i - 1] < 0.0f && out[i] >= 0.0f ? 1 : 0;
        }
        EXPECT_NEAR(rising, c.rising, 2) << c.name;
    }
}

// The rate glides one step a sample through its 5 Hz smoother: from a fresh ring (500 Hz) set to glide
// to 1000 Hz, each output sample is, bit for bit, the input times a carrier built as the ring builds
// it and driven sample by sample at the rate such a smoother gives (the other controls at their
// starts, applied once a block).
TEST(RingModulator, TheRateGlidesEverySampleThroughAFiveHertzSmoother) {
    RingModulator ring(kBlock, kRate, 1.0f);
    ring.setRate(1000.0f, false);
    LfoQuad carrier(kRate);
    carrier.setFreq(500.0f);
    carrier.setAmplitude(0.5f);
    carrier.setMode(1);
    carrier.setOffset(0.0f);
    SmoothedValue rate(500.0f, 5.0f, kRate);
    rate.setTarget(1000.0f);
    std::vector<float> in(kBlock), l(kBlock), r(kBlock);
    for (int b = 0; b < 100; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.7f * std::sin(0.013f * static_cast<float>(b * kBlock + i));
        }
        ring.process(in.data(), in.data(), l.data(), r.data());
        carrier.setAmplitude(0.5f);
        carrier.setOffset(0.0f);
        carrier.setBalance(0.5f);
        carrier.setShape(0.0f);
        for (int i = 0; i < kBlock; ++i) {
            const float x = in[static_cast<std::size_t>(i)];
            const float m = carrier.processAtRate(rate.process());
            ASSERT_EQ(l[static_cast<std::size_t>(i)], static_cast<float>(1.0 * static_cast<double>(m * x)) * 1.0f)
                << b << " " << i;
        }
    }
    EXPECT_GT(rate.process(), 990.0f); // most of the way there after 0.29 s
}

// The whole block, bit for bit, while every knob glides from its start: the mono sum of the two
// inputs (each halved), then once a block the depth, balance, duty, shape and wet smoothers stepped
// into the carrier in that order, and per sample the rate smoother's step driving the carrier, the
// product with the sample levelled by 1 - b / 4 in double, and the wet share mixed with the dry.
// Both outputs are that one mono block. Halfway, while the knobs still glide, reset restarts the
// carrier's four oscillators and ends each of the six glides at its target. A twin run through
// the one-buffer form, from a buffer of the halved sum into another, gives the same block and leaves
// its input as it was.
TEST(RingModulator, TheBlockIsItsStepsWhileEveryKnobGlides) {
    RingModulator ring(kBlock, kRate, 1.0f), mono(kBlock, kRate, 1.0f);
    for (RingModulator* r : {&ring, &mono}) {
        r->setRate(220.0f, false);
        r->setDepth(0.6f, false);
        r->setBalance(0.4f, false);
        r->setDutyCycle(0.3f, false);
        r->setModShape(0.7f, false);
        r->setWetLvl(0.6f, false);
    }
    LfoQuad carrier(kRate);
    carrier.setFreq(500.0f);
    carrier.setAmplitude(0.5f);
    carrier.setMode(1);
    carrier.setOffset(0.0f);
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue rate(500.0f, 5.0f, kRate);
    SmoothedValue depth(0.5f, 5.0f, blockRate), balance(0.0f, 5.0f, blockRate), duty(0.5f, 5.0f, blockRate),
        shape(0.0f, 5.0f, blockRate), wet(1.0f, 5.0f, blockRate);
    rate.setTarget(220.0f);
    depth.setTarget(0.5f + 1.5f * 0.6f);
    balance.setTarget(0.4f * 2.0f);
    duty.setTarget(0.3f);
    shape.setTarget(0.7f);
    wet.setTarget(0.6f);
    std::vector<float> inL(kBlock), inR(kBlock), l(kBlock), r(kBlock), sum(kBlock), monoOut(kBlock);
    for (int b = 0; b < 80; ++b) {
        if (b == 8) {
            ring.reset();
            mono.reset();
            carrier.reset();
            for (SmoothedValue* s : {&rate, &depth, &balance, &duty, &shape, &wet}) {
                s->setCurrent(s->getTarget());
            }
        }
        for (int i = 0; i < kBlock; ++i) {
            const auto t = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.7f * std::sin(0.013f * t);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.0041f * t + 0.5f);
        }
        ring.process(inL.data(), inR.data(), l.data(), r.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            sum[i] = inL[i] * 0.5f + inR[i] * 0.5f;
        }
        const std::vector<float> sumBefore = sum;
        mono.processMono(sum.data(), monoOut.data());
        ASSERT_EQ(monoOut, l) << "block " << b;
        ASSERT_EQ(sum, sumBefore) << "block " << b;
        carrier.setAmplitude(depth.process());
        const float bal = balance.process();
        carrier.setOffset(bal);
        carrier.setBalance(duty.process());
        carrier.setShape(shape.process());
        const float w = wet.process();
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float x = inL[i] * 0.5f + inR[i] * 0.5f;
            const float m = carrier.processAtRate(rate.process());
            const float expected =
                static_cast<float>((1.0 - static_cast<double>(bal) * 0.5 / 2.0) * static_cast<double>(m * x)) * w +
                (1.0f - w) * x;
            ASSERT_EQ(l[i], expected) << "block " << b << ", sample " << i;
            ASSERT_EQ(r[i], expected) << "block " << b << ", sample " << i;
        }
    }
}

TEST(RingModulator, RatesPastTheKnobRangeRunAsGivenAndThePeriodSetsTheRate) {
    RingModulator ring(kBlock, kRate, 1.0f);
    apply(ring, {2000.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(ring.getRate(), 2000.0f);
    const std::vector<float> out = carrierOf(ring, 35);
    int rising = 0;
    for (std::size_t i = 1; i < 4410; ++i) {
        rising += out[i - 1] < 0.0f && out[i] >= 0.0f ? 1 : 0;
    }
    EXPECT_NEAR(rising, 200, 2);
    ring.setRate(0.05f, false);
    EXPECT_EQ(ring.getRate(), 0.05f);
    ring.setPeriodMs(4.0f); // 250 Hz, gliding from 2000
    EXPECT_EQ(ring.getRate(), 250.0f);
    carrierOf(ring, 345 * 2);
    const std::vector<float> settled = carrierOf(ring, 35);
    rising = 0;
    for (std::size_t i = 1; i < 4410; ++i) {
        rising += settled[i - 1] < 0.0f && settled[i] >= 0.0f ? 1 : 0;
    }
    EXPECT_NEAR(rising, 25, 1);
}

// A rate past half the sample rate is stored as given, and the oscillators run at half the rate:
// the carrier is that of a rate of fs / 2 to the bit.
TEST(RingModulator, ARatePastHalfTheSampleRateRunsAtHalfTheSampleRate) {
    RingModulator fast(kBlock, kRate, 1.0f), half(kBlock, kRate, 1.0f), below(kBlock, kRate, 1.0f);
    apply(fast, {30000.0f, 0.7f, 0.2f, 0.3f, 0.4f, 1.0f});
    apply(half, {kRate / 2.0f, 0.7f, 0.2f, 0.3f, 0.4f, 1.0f});
    apply(below, {20000.0f, 0.7f, 0.2f, 0.3f, 0.4f, 1.0f});
    EXPECT_EQ(fast.getRate(), 30000.0f);
    const std::vector<float> atHalf = carrierOf(half, 8);
    EXPECT_EQ(carrierOf(fast, 8), atHalf);
    EXPECT_NE(carrierOf(below, 8), atHalf);
}

// The rate is stored as given; one that is no number (NaN, an infinity) leaves the carrier at its
// last rate, one at or below 0 Hz holds it still.
TEST(RingModulator, ARateThatIsNoNumberIsStoredAndTheCarrierKeepsItsLastRate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float rate;
        int rising;
    } rows[] = {{nan, 100}, {inf, 100}, {-inf, 0}, {-5.0f, 0}, {0.0f, 0}};
    for (const auto& row : rows) {
        RingModulator ring(kBlock, kRate, 1.0f);
        apply(ring, {1000.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f});
        carrierOf(ring, 10);
        ring.setRate(row.rate, true);
        if (std::isnan(row.rate)) {
            EXPECT_TRUE(std::isnan(ring.getRate()));
        } else {
            EXPECT_EQ(ring.getRate(), row.rate);
        }
        const std::vector<float> out = carrierOf(ring, 35); // ~0.1 s
        int rising = 0;
        for (std::size_t i = 1; i < 4410; ++i) {
            rising += out[i - 1] < 0.0f && out[i] >= 0.0f ? 1 : 0;
        }
        EXPECT_NEAR(rising, row.rising, 2) << row.rate;
    }
}

TEST(RingModulator, FuzzedSettersGiveFiniteOutputAndRecoverWithoutAllocating) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    const float values[] = {nan, -inf, -big, -1e9f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 1e9f, big, inf};
    RingModulator ring(kBlock, kRate, 1.0f);
    std::vector<float> in(kBlock, 1.0f), outL(kBlock), outR(kBlock);
    AllocationCounter allocations;
    for (float v : values) {
        for (int setter = 0; setter < 6; ++setter) {
            for (bool immediate : {true, false}) {
                switch (setter) {
                case 0:
                    ring.setRate(v, immediate);
                    break;
                case 1:
                    ring.setDepth(v, immediate);
                    break;
                case 2:
                    ring.setBalance(v, immediate);
                    break;
                case 3:
                    ring.setDutyCycle(v, immediate);
                    break;
                case 4:
                    ring.setModShape(v, immediate);
                    break;
                default:
                    ring.setWetLvl(v, immediate);
                    break;
                }
                ring.process(in.data(), in.data(), outL.data(), outR.data());
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
    // Set back within the knob ranges, the carrier is again within 2 + 2 with a level of at most 1.
    apply(ring, {});
    for (int block = 0; block < 4; ++block) {
        ring.process(in.data(), in.data(), outL.data(), outR.data());
        for (float y : outL) {
            ASSERT_TRUE(std::isfinite(y) && std::fabs(y) <= 4.0f) << y;
        }
    }
}

// A running ring modulator reset plays as a fresh one given the same settings at once: the carrier's
// oscillators restart and every glide stands at its target.
TEST(RingModulator, ResetPlaysAsAFreshTwin) {
    RingModulator used(kBlock, kRate, 1.0f);
    apply(used, {330.0f, 0.8f, 0.3f, 0.2f, 0.4f, 0.7f});
    carrierOf(used, 37);
    const Settings later{97.0f, 0.25f, 0.6f, 0.9f, 0.65f, 0.8f};
    used.setRate(later.rateHz, false);
    used.setDepth(later.depth, false);
    used.setBalance(later.balance, false);
    used.setDutyCycle(later.duty, false);
    used.setModShape(later.shape, false);
    used.setWetLvl(later.wet, false);
    used.reset();
    RingModulator fresh(kBlock, kRate, 1.0f);
    apply(fresh, later);
    EXPECT_EQ(carrierOf(used, 40), carrierOf(fresh, 40));
}
} // namespace
