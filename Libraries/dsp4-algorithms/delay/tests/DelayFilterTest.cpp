#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "DelayTestSupport.h"
#include "InitFlagChecks.h"

#include "delay/DelayFilter/BoilerPlateDelayFilter.h"
#include "delay/DelayFilter/BoilerPlateStereoFilter.h"
#include "delay/DelayFilter/StereoFilter.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/SmoothedValue.h"

// The core's forms: the delays, levels, feedback and input gain take the init flag (the levels return
// their linear gains); the sweep bounds and the resonance damping the value alone; the left input as
// a range.
static_assert(std::is_same_v<decltype(&StereoFilter::setDelayTimeLeft), void (StereoFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&StereoFilter::setDelayTimeRight), void (StereoFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&StereoFilter::setDryLevel), float (StereoFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&StereoFilter::setWetLevel), float (StereoFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&StereoFilter::setFeedback), void (StereoFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&StereoFilter::setInputGain), void (StereoFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&StereoFilter::setSweepMin), void (StereoFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StereoFilter::setSweepMax), void (StereoFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StereoFilter::setResonanceDamping), void (StereoFilter::*)(float)>);
static_assert(std::is_same_v<decltype(&StereoFilter::process),
                             void (StereoFilter::*)(const float*, const float*, const float*, float*, float*)>);

namespace {

using delaytest::noise;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
const float kNan = std::numeric_limits<float>::quiet_NaN();

// The core with its echoes only, every control applied at once.
StereoFilter echoesOnly(float delaySec, float feedback, int block = kBlock, float rightPhase = 0.0f) {
    StereoFilter core(delaySec, delaySec, 1.11f, block, kRate, rightPhase);
    core.setDelayTimeLeft(delaySec, true);
    core.setDelayTimeRight(delaySec, true);
    core.setDryLevel(-std::numeric_limits<float>::infinity(), true);
    core.setWetLevel(0.0f, true);
    core.setFeedback(feedback, true);
    core.setInputGain(1.0f, true);
    return core;
}

std::vector<float> runLeft(StereoFilter& core, const std::vector<float>& in, int block) {
    std::vector<float> outL(in.size()), outR(in.size());
    for (std::size_t i = 0; i < in.size(); i += static_cast<std::size_t>(block)) {
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(block), in.size() - i);
        core.process(in.data() + i, in.data() + i + n, in.data() + i, outL.data() + i, outR.data() + i);
    }
    return outL;
}

// The glides' 20 ms time constant: the delays from 0 up to the built time one step a sample, the
// levels one step a block; a dry level moved from -20 dB to 0 dB reaches 1 - 0.9 e^(-k N / (0.02
// fs)) after k blocks (the wet level still at its built 0). On a second core the wet level and the
// feedback glide from their built 0 toward 1 and the input gain from its built 1 toward 0, alike.
TEST(StereoFilter, DelaysAndLevelsGlideWithATwentyMillisecondTimeConstant) {
    StereoFilter core(0.3f, 0.2f, 1.11f, kBlock, kRate, 0.0f);
    core.setDryLevel(-20.0f, true);
    core.setDryLevel(0.0f, false);
    StereoFilter others(0.3f, 0.2f, 1.11f, kBlock, kRate, 0.0f);
    others.setWetLevel(0.0f, false);
    others.setFeedback(1.0f, false);
    others.setInputGain(0.0f, false);
    for (int k = 1; k <= 30; ++k) {
        std::vector<float> in(kBlock, 1.0f), outL(kBlock), outR(kBlock);
        core.process(in.data(), in.data() + kBlock, in.data(), outL.data(), outR.data());
        const double glide = std::exp(-k * kBlock / (0.02 * kRate));
        std::vector<float> silence(kBlock, 0.0f), otherL(kBlock), otherR(kBlock);
        others.process(silence.data(), silence.data() + kBlock, silence.data(), otherL.data(), otherR.data());
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(std::pow(10.0, others.getWetLevel() / 20.0), 1.0 - glide, 1e-5) << "wet, block " << k;
        EXPECT_NEAR(others.getFeedback(), 1.0 - glide, 1e-5) << "feedback, block " << k;
        EXPECT_NEAR(others.getInputGain(), glide, 1e-5) << "input gain, block " << k;
        EXPECT_NEAR(outL.back(), 1.0 - 0.9 * glide, 1e-5) << "block " << k;
        EXPECT_NEAR(outR.back(), 1.0 - 0.9 * glide, 1e-5) << "block " << k;
        EXPECT_NEAR(core.getDelayTimeLeft(), 0.3 * (1.0 - glide), 1e-5) << "block " << k;
        EXPECT_NEAR(core.getDelayTimeRight(), 0.2 * (1.0 - glide), 1e-5) << "block " << k;
    }
    // Called a sample at a time, the delays still take one step a sample and the levels one step a
    // call (a block's worth of their time): after n calls the delays stand at 1 - e^(-n / (0.02 fs))
    // of the way and the wet level at 1 - e^(-n N / (0.02 fs)).
    StereoFilter single(0.3f, 0.2f, 1.11f, kBlock, kRate, 0.0f);
    single.setWetLevel(0.0f, false);
    float x = 0.0f, outL = 0.0f, outR = 0.0f;
    for (int n = 1; n <= 64; ++n) {
        single.process(&x, &x + 1, &x, &outL, &outR);
        const double perSample = std::exp(-n / (0.02 * kRate));
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(single.getDelayTimeLeft(), 0.3 * (1.0 - perSample), 1e-6) << "call " << n;
        EXPECT_NEAR(single.getDelayTimeRight(), 0.2 * (1.0 - perSample), 1e-6) << "call " << n;
        EXPECT_NEAR(std::pow(10.0, single.getWetLevel() / 20.0), 1.0 - std::exp(-n * kBlock / (0.02 * kRate)), 1e-5)
            << "call " << n;
    }
}

// Each band-pass centre follows its own 0.08 Hz triangle (12.5 s a period) between the sweep bounds,
// 100 + 1900 (0.5 l + 0.5) Hz, sample by sample, the right one from its start phase: 90 degrees a
// quarter period ahead.
TEST(StereoFilter, EachCentreSweepsWithItsTriangleBetweenTheBounds) {
    for (float rightPhase : {0.0f, 90.0f}) {
        StereoFilter core(0.1f, 0.1f, 1.11f, kBlock, kRate, rightPhase);
        LfoTriangle left(0.08f, 0.0f, kRate, 1.0f, 0.0f);
        LfoTriangle right(0.08f, rightPhase, kRate, 1.0f, 0.0f);
        ChamberlinSvf expectedLeft(0.5f, 0.5f);
        ChamberlinSvf expectedRight(0.5f, 0.5f);
        std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        const int blocks = static_cast<int>(13.0f * kRate) / kBlock;
        for (int b = 0; b < blocks; ++b) {
            core.process(in.data(), in.data() + kBlock, in.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                expectedLeft.setFreqFast(1900.0f * (0.5f * left.process() + 0.5f) + 100.0f, kRate);
                expectedRight.setFreqFast(1900.0f * (0.5f * right.process() + 0.5f) + 100.0f, kRate);
            }
            if (b % 97 == 0 || b == blocks - 1) {
                ASSERT_EQ(core.getSweepCoefficientLeft(), expectedLeft.getFreqCoefficient())
                    << "phase " << rightPhase << ", block " << b;
                ASSERT_EQ(core.getSweepCoefficientRight(), expectedRight.getFreqCoefficient())
                    << "phase " << rightPhase << ", block " << b;
            }
        }
    }
}

// A sweep from 0 Hz is played as set: at its bottom the band-pass's coefficient is 0 and the section
// holds still for that sample, settling everywhere else. Over a whole period of the triangle the centre
// follows 2000 (0.5 l + 0.5) Hz, sample by sample, and echoes of noise fed back at 0.9 stay bounded;
// a bottom below 0 Hz still leaves the sweep it last ran with.
TEST(StereoFilter, ASweepFromZeroHertzIsPlayedAsSet) {
    EXPECT_TRUE(StereoFilter::settles(0.0f, 2000.0f, 0.5f, kRate));
    EXPECT_FALSE(StereoFilter::settles(-0.001f, 2000.0f, 0.5f, kRate));
    StereoFilter core = echoesOnly(0.05f, 0.9f);
    core.setSweepMin(0.0f);
    LfoTriangle left(0.08f, 0.0f, kRate, 1.0f, 0.0f);
    ChamberlinSvf expected(0.5f, 0.5f);
    const std::vector<float> in = noise(kBlock, 17u);
    std::vector<float> outL(kBlock), outR(kBlock);
    float loudest = 0.0f;
    bool reachedZero = false;
    const int blocks = static_cast<int>(12.6f * kRate) / kBlock;
    for (int b = 0; b < blocks; ++b) {
        core.process(in.data(), in.data() + kBlock, in.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            expected.setFreqFast(2000.0f * (0.5f * left.process() + 0.5f) + 0.0f, kRate);
            reachedZero = reachedZero || expected.getFreqCoefficient() < 1e-4f;
            loudest = std::max({loudest, std::fabs(outL[static_cast<std::size_t>(i)]),
                                std::fabs(outR[static_cast<std::size_t>(i)])});
        }
        ASSERT_EQ(core.getSweepCoefficientLeft(), expected.getFreqCoefficient()) << "block " << b;
    }
    EXPECT_TRUE(reachedZero);
    EXPECT_TRUE(std::isfinite(loudest));
    EXPECT_LT(loudest, 100.0f);
}

// Sample for sample, at 32768 Hz where the delays are binary fractions: each side reads its line d
// samples back through the allpass of the fraction (c = ceil(d), f = c - d: y = s[n - c] + f s[n - c + 1]
// - f y[n - 1]), its band-pass centre follows its triangle, the state-variable step runs high = in -
// low - q band, band += k high, low += k band with k from the fast sine, and the output is dry in + wet
// band while the line takes in x input gain + read x feedback. q is the fixed 0.5 at 0.125 s and the
// resonance damping (0.2) at 0.5 s; the delays are whole (4096 and 16384 samples) and between samples
// (4096.25 and 16384.5).
TEST(StereoFilter, EachSampleIsItsReadItsSweepAndItsBandPass) {
    constexpr float kBinaryRate = 32768.0f;
    for (const auto& [samples, q] :
         {std::pair{4096.0f, 0.5f}, std::pair{16384.0f, 0.2f}, std::pair{4096.25f, 0.5f}, std::pair{16384.5f, 0.2f}}) {
        const float seconds = samples / kBinaryRate;
        const auto whole = static_cast<std::size_t>(std::ceil(samples));
        const float f = static_cast<float>(whole) - samples;
        const std::size_t length = (2 * whole / kBlock + 20) * kBlock;
        std::vector<float> inL(length, 0.0f), inR(length, 0.0f);
        for (std::size_t n = 0; n < 300; ++n) {
            inL[n] = std::sin(0.05f * static_cast<float>(n));
            inR[n] = std::cos(0.13f * static_cast<float>(n));
        }
        StereoFilter core(seconds, seconds, 1.0f, kBlock, kBinaryRate, 90.0f);
        core.setDelayTimeLeft(seconds, true);
        core.setDelayTimeRight(seconds, true);
        core.setDryLevel(-6.0f, true);
        core.setWetLevel(-3.0f, true);
        core.setFeedback(0.6f, true);
        core.setInputGain(0.8f, true);
        core.setResonanceDamping(0.2f);
        const float dry = std::pow(10.0f, -6.0f / 20.0f), wet = std::pow(10.0f, -3.0f / 20.0f);
        struct Side {
            LfoTriangle lfo;
            ChamberlinSvf sweep;
            std::vector<float> line;
            float low = 0.0f, band = 0.0f, allpass = 0.0f;
        };
        Side sides[2] = {{LfoTriangle(0.08f, 0.0f, kBinaryRate, 1.0f, 0.0f), ChamberlinSvf(0.5f, 0.5f), std::vector<float>(length, 0.0f)},
                         {LfoTriangle(0.08f, 90.0f, kBinaryRate, 1.0f, 0.0f), ChamberlinSvf(0.5f, 0.5f), std::vector<float>(length, 0.0f)}};
        std::vector<float> outL(kBlock), outR(kBlock);
        for (std::size_t first = 0; first < length; first += kBlock) {
            core.process(inL.data() + first, inL.data() + first + kBlock, inR.data() + first, outL.data(), outR.data());
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                const std::size_t n = first + i;
                float expected[2];
                for (int c = 0; c < 2; ++c) {
                    Side& side = sides[c];
                    const float in = c == 0 ? inL[n] : inR[n];
                    const float older = n >= whole ? side.line[n - whole] : 0.0f;
                    const float newer = n + 1 >= whole ? side.line[n + 1 - whole] : 0.0f;
                    const float read = older + f * newer - f * side.allpass;
                    side.allpass = read;
                    side.sweep.setFreqFast(1900.0f * (0.5f * side.lfo.process() + 0.5f) + 100.0f, kBinaryRate);
                    const float k = side.sweep.getFreqCoefficient();
                    const float high = read - side.low - q * side.band;
                    side.band = side.band + k * high;
                    side.low = side.low + k * side.band;
                    expected[c] = dry * in + wet * side.band;
                    side.line[n] = in * 0.8f + read * 0.6f;
                }
                ASSERT_EQ(outL[i], expected[0]) << seconds << " s, left " << n;
                ASSERT_EQ(outR[i], expected[1]) << seconds << " s, right " << n;
            }
        }
    }
}

// Each line holds (int)(longest delay x rate) + 3 samples: 48954 for the units' 1.11 s at 44.1 kHz.
// As built: wet, dry and feedback at 0 and the input gain at 1; the sweep over 100 to 2000 Hz; the
// damping 0.5 (Q 2) whatever the delay, the resonance damping starting at the fixed one.
TEST(StereoFilter, ItStartsAtItsBuiltSettings) {
    StereoFilter core(0.5f, 0.5f, 1.11f, kBlock, kRate, 90.0f);
    EXPECT_EQ(std::pow(10.0f, core.getWetLevel() / 20.0f), 0.0f);
    EXPECT_EQ(std::pow(10.0f, core.getDryLevel() / 20.0f), 0.0f);
    EXPECT_EQ(core.getFeedback(), 0.0f);
    EXPECT_EQ(core.getInputGain(), 1.0f);
    EXPECT_EQ(core.getSweepMin(), 100.0f);
    EXPECT_EQ(core.getSweepMax(), 2000.0f);
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    core.process(silence.data(), silence.data() + kBlock, silence.data(), outL.data(), outR.data());
    EXPECT_EQ(core.getBlockDamping(), 0.5f) << "the last set delay, the 1.11 s maximum, is past 0.333 s";
    // Built at 0.1 s, before any delay setter runs, the delay last set is still the 1.11 s maximum: a
    // resonance damping applies from the first block, and the fixed one once 0.1 s has been set.
    StereoFilter shortOne(0.1f, 0.1f, 1.11f, kBlock, kRate, 0.0f);
    shortOne.setResonanceDamping(0.2f);
    shortOne.process(silence.data(), silence.data() + kBlock, silence.data(), outL.data(), outR.data());
    EXPECT_EQ(shortOne.getBlockDamping(), 0.2f);
    shortOne.setDelayTimeLeft(0.1f, false);
    shortOne.process(silence.data(), silence.data() + kBlock, silence.data(), outL.data(), outR.data());
    EXPECT_EQ(shortOne.getBlockDamping(), 0.5f);
}

// Each flagged setter's value stands at once with the init flag and glides there without it, read
// from the core's current delays, levels, feedback and input gain after each block.
TEST(StereoFilter, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    struct Row {
        const char* name;
        void (*set)(StereoFilter&, bool);
    };
    const Row rows[] = {
        {"setDelayTimeLeft", [](StereoFilter& c, bool f) { c.setDelayTimeLeft(0.5f, f); }},
        {"setDelayTimeRight", [](StereoFilter& c, bool f) { c.setDelayTimeRight(0.5f, f); }},
        {"setDryLevel", [](StereoFilter& c, bool f) { c.setDryLevel(-6.0f, f); }},
        {"setWetLevel", [](StereoFilter& c, bool f) { c.setWetLevel(-6.0f, f); }},
        {"setFeedback", [](StereoFilter& c, bool f) { c.setFeedback(0.7f, f); }},
        {"setInputGain", [](StereoFilter& c, bool f) { c.setInputGain(0.4f, f); }},
    };
    const auto make = [] {
        auto core = std::make_unique<StereoFilter>(0.2f, 0.3f, 1.11f, kBlock, kRate, 90.0f);
        core->setDryLevel(-20.0f, true);
        core->setWetLevel(-20.0f, true);
        core->setFeedback(0.2f, true);
        return core;
    };
    const auto run = [](StereoFilter& core, int b) {
        std::vector<float> in = noise(kBlock, 300u + static_cast<unsigned>(b)), outL(kBlock), outR(kBlock);
        core.process(in.data(), in.data() + kBlock, in.data(), outL.data(), outR.data());
        return std::vector<float>{core.getDelayTimeLeft(), core.getDelayTimeRight(), core.getDryLevel(),
                                  core.getWetLevel(), core.getFeedback(), core.getInputGain()};
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.name, make, row.set, run, 200, 300, 1e-4);
    }
}

// reset jumps every glide to its target (both delays, the wet and dry levels, the feedback and the
// input gain, each left gliding before it), returns both triangles to their start phases (the right
// one 90 degrees ahead) and clears the band-passes, the interpolators and the lines: a core played
// for a while and then reset sounds, on both sides, as a fresh one set at once.
TEST(StereoFilter, ResetPlaysAsAFreshCore) {
    StereoFilter used = echoesOnly(0.4f, 0.6f, kBlock, 90.0f);
    const std::vector<float> music = noise(static_cast<std::size_t>(kRate), 3);
    runLeft(used, music, kBlock);
    used.setDelayTimeLeft(0.25f, false);
    used.setDelayTimeRight(0.3f, false);
    used.setFeedback(0.5f, false);
    used.setWetLevel(-6.0f, false);
    used.setDryLevel(-9.0f, false);
    used.setInputGain(0.6f, false);
    used.reset();

    StereoFilter fresh = echoesOnly(0.25f, 0.5f, kBlock, 90.0f);
    fresh.setDelayTimeRight(0.3f, true);
    fresh.setWetLevel(-6.0f, true);
    fresh.setDryLevel(-9.0f, true);
    fresh.setInputGain(0.6f, true);
    const std::vector<float> in = noise(static_cast<std::size_t>(kBlock * 300), 4);
    std::vector<float> usedL(in.size()), usedR(in.size()), freshL(in.size()), freshR(in.size());
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        used.process(in.data() + i, in.data() + i + kBlock, in.data() + i, usedL.data() + i, usedR.data() + i);
        fresh.process(in.data() + i, in.data() + i + kBlock, in.data() + i, freshL.data() + i, freshR.data() + i);
    }
    EXPECT_EQ(usedL, freshL);
    EXPECT_EQ(usedR, freshR);
}

// Past the delays the core bounds nothing (its wrappers limit the controls): feedback, input gain and
// sweep bounds are taken as they come, beyond 1 and below 0 alike, and so is a level above 0 dB. An
// input gain of 2 puts twice the signal into both lines, so every echo on both sides comes out
// doubled, bit for bit.
TEST(StereoFilter, EverythingButTheDelaysIsTakenAsItComes) {
    struct Row {
        const char* name;
        void (*set)(StereoFilter&);
        float (*read)(const StereoFilter&);
        float expected;
    };
    const Row rows[] = {
        {"feedback 1.5", [](StereoFilter& c) { c.setFeedback(1.5f, true); },
         [](const StereoFilter& c) { return c.getFeedback(); }, 1.5f},
        {"feedback -0.7", [](StereoFilter& c) { c.setFeedback(-0.7f, true); },
         [](const StereoFilter& c) { return c.getFeedback(); }, -0.7f},
        {"input gain 2.5", [](StereoFilter& c) { c.setInputGain(2.5f, true); },
         [](const StereoFilter& c) { return c.getInputGain(); }, 2.5f},
        {"input gain -0.5", [](StereoFilter& c) { c.setInputGain(-0.5f, true); },
         [](const StereoFilter& c) { return c.getInputGain(); }, -0.5f},
        {"sweep min 5 Hz", [](StereoFilter& c) { c.setSweepMin(5.0f); },
         [](const StereoFilter& c) { return c.getSweepMin(); }, 5.0f},
        {"sweep min -40 Hz", [](StereoFilter& c) { c.setSweepMin(-40.0f); },
         [](const StereoFilter& c) { return c.getSweepMin(); }, -40.0f},
        {"sweep max 30 kHz", [](StereoFilter& c) { c.setSweepMax(30000.0f); },
         [](const StereoFilter& c) { return c.getSweepMax(); }, 30000.0f},
    };
    for (const Row& row : rows) {
        StereoFilter core(0.1f, 0.1f, 1.11f, kBlock, kRate, 90.0f);
        row.set(core);
        EXPECT_EQ(row.read(core), row.expected) << row.name;
    }
    StereoFilter loud(0.1f, 0.1f, 1.11f, kBlock, kRate, 90.0f);
    EXPECT_FLOAT_EQ(loud.setWetLevel(12.0f, true), std::pow(10.0f, 12.0f / 20.0f));
    EXPECT_NEAR(loud.getWetLevel(), 12.0f, 1e-5f);

    StereoFilter single = echoesOnly(0.05f, 0.4f, kBlock, 90.0f);
    StereoFilter twice = echoesOnly(0.05f, 0.4f, kBlock, 90.0f);
    twice.setInputGain(2.0f, true);
    const std::vector<float> inL = noise(static_cast<std::size_t>(kBlock) * 200, 21);
    const std::vector<float> inR = noise(inL.size(), 22);
    std::vector<float> singleL(kBlock), singleR(kBlock), twiceL(kBlock), twiceR(kBlock);
    float loudest = 0.0f;
    for (std::size_t i = 0; i < inL.size(); i += kBlock) {
        single.process(&inL[i], &inL[i] + kBlock, &inR[i], singleL.data(), singleR.data());
        twice.process(&inL[i], &inL[i] + kBlock, &inR[i], twiceL.data(), twiceR.data());
        for (int k = 0; k < kBlock; ++k) {
            ASSERT_EQ(twiceL[k], 2.0f * singleL[k]) << "left " << i + static_cast<std::size_t>(k);
            ASSERT_EQ(twiceR[k], 2.0f * singleR[k]) << "right " << i + static_cast<std::size_t>(k);
            loudest = std::max(loudest, std::fabs(singleR[k]));
        }
    }
    EXPECT_GT(loudest, 0.01f);
}

TEST(StereoFilter, EachLineHoldsTheLongestDelayAndThreeSamplesMore) {
    EXPECT_EQ(StereoFilter(0.575f, 0.575f, 1.11f, kBlock, kRate, 0.0f).getLineLength(), 48954);
    EXPECT_EQ(StereoFilter(0.1f, 0.1f, 0.5f, kBlock, kRate, 90.0f).getLineLength(), 22053);
    // At the other rates the product at that rate is truncated: 0.33339 s at 48 kHz is 16002.72.
    EXPECT_EQ(StereoFilter(0.575f, 0.575f, 1.11f, kBlock, 48000.0f, 0.0f).getLineLength(), 53283);
    EXPECT_EQ(StereoFilter(0.575f, 0.575f, 1.11f, kBlock, 96000.0f, 0.0f).getLineLength(), 106563);
    EXPECT_EQ(StereoFilter(0.1f, 0.1f, 0.33339f, kBlock, 48000.0f, 90.0f).getLineLength(), 16005);
}

// The band-pass answers the first echo on the very sample it arrives, round(d·44.1); the
// repeats stay unfiltered in the line, so a repeat is g times a first echo filtered alike.
TEST(StereoFilter, AnImpulseEchoesAtTheDelayAndDecaysByTheFeedback) {
    for (const float ms : {30.0f, 100.0f, 500.0f}) {
        for (const float g : {0.0f, 0.5f, 1.0f}) {
            StereoFilter core = echoesOnly(ms / 1000.0f, g);
            const auto d = static_cast<std::size_t>(std::lround(ms * 44.1f));
            std::vector<float> in(3 * d, 0.0f);
            in[0] = 1.0f;
            const std::vector<float> out = runLeft(core, in, kBlock);
            const auto first = static_cast<std::size_t>(
                std::find_if(out.begin(), out.end(), [](float x) { return std::fabs(x) > 1e-6f; }) - out.begin());
            EXPECT_EQ(first, d) << ms;
            // The sweep moves between the echoes: the second one is weighed against a first echo
            // that reaches the filter at the same moment.
            StereoFilter reference = echoesOnly(ms / 1000.0f, 0.0f);
            std::vector<float> late(3 * d, 0.0f);
            late[d] = 1.0f;
            const float echo = dspmeasure::peakOf(runLeft(reference, late, kBlock), 2 * d, 3 * d);
            EXPECT_NEAR(dspmeasure::peakOf(out, 2 * d, 3 * d), g * echo, 0.01f * echo) << ms << " g " << g;
        }
    }
}

// Resonance sets the damping from 1 (0) to 0.125 (1), used only while the delay set last is
// longer than 0.333 s; Frequency moves both sweep bounds linearly. Both pass on beyond their travel;
// a damping the band-pass cannot settle with (NaN, or 0 and below past 8/7) leaves the last in force.
TEST(BoilerPlateDelayFilter, ResonanceAppliesAboveAThirdOfASecondAndFrequencyMovesTheSweep) {
    struct Case {
        float delaySec, resonance, damping;
    };
    for (const Case& c : {Case{0.3f, 1.0f, 0.5f}, Case{0.333f, 1.0f, 0.5f}, Case{0.34f, 1.0f, 0.125f},
                          Case{0.5f, 0.0f, 1.0f}, Case{0.5f, 0.5f, 0.5625f}, Case{0.5f, kNan, 0.5f},
                          Case{0.5f, -1.0f, 1.875f}, Case{0.5f, 1.2f, 0.5f}}) {
        BoilerPlateDelayFilter delay(kBlock, kRate, 1.11f);
        delay.setDelayTime(c.delaySec, false);
        delay.setResonance(c.resonance);
        std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
        delay.process(l.data(), r.data(), l.data(), r.data());
        EXPECT_FLOAT_EQ(delay.getCore().getBlockDamping(), c.damping) << c.delaySec << " " << c.resonance;
    }
    // The setter returns the damping it sets: (1 - x) 0.875 + 0.125.
    for (const auto& [resonance, damping] :
         {std::pair{0.0f, 1.0f}, std::pair{0.5f, 0.5625f}, std::pair{1.0f, 0.125f}, std::pair{-1.0f, 1.875f}}) {
        BoilerPlateDelayFilter delay(kBlock, kRate, 1.11f);
        EXPECT_FLOAT_EQ(delay.setResonance(resonance), damping) << resonance;
    }
    struct Sweep {
        float x, low, high;
    };
    for (const Sweep& s : {Sweep{0.0f, 100.0f, 500.0f}, Sweep{1.0f, 500.0f, 5000.0f}, Sweep{0.5f, 300.0f, 2750.0f},
                           Sweep{7.0f, 2900.0f, 32000.0f}}) {
        BoilerPlateStereoFilter delay(kBlock, kRate, 1.11f);
        delay.setFrequency(s.x);
        EXPECT_FLOAT_EQ(delay.getCore().getSweepMin(), s.low) << s.x;
        EXPECT_FLOAT_EQ(delay.getCore().getSweepMax(), s.high) << s.x;
    }
}

// A sweep beyond the travel plays where the band-pass settles with it; one reaching half the sample
// rate (or below 0 Hz) leaves the band-pass on the sweep it last ran with.
TEST(BoilerPlateDelayFilter, AFrequencyBeyondItsTravelSweepsWhereTheBandPassSettles) {
    EXPECT_TRUE(StereoFilter::settles(500.0f, 5000.0f, 0.125f, kRate));
    EXPECT_FALSE(StereoFilter::settles(500.0f, 5000.0f, -0.05f, kRate));
    EXPECT_FALSE(StereoFilter::settles(-300.0f, 500.0f, 0.5f, kRate));
    EXPECT_FALSE(StereoFilter::settles(2900.0f, 32000.0f, 0.5f, kRate));
    EXPECT_FALSE(StereoFilter::settles(1000.0f, 15000.0f, 1.0f, kRate)) << "past f^2 + 2 f q = 4";
    const std::vector<float> in = noise(kBlock * 40, 9);
    const auto play = [&](std::initializer_list<float> frequencies) {
        BoilerPlateStereoFilter delay(kBlock, kRate, 1.11f);
        delay.setDelayTimeSeamless(0.05f);
        delay.setLevel(0.0f, true);
        for (const float x : frequencies) {
            delay.setFrequency(x);
        }
        std::vector<float> out;
        for (std::size_t i = 0; i < in.size(); i += kBlock) {
            std::vector<float> l(in.begin() + static_cast<std::ptrdiff_t>(i),
                                 in.begin() + static_cast<std::ptrdiff_t>(i) + kBlock);
            std::vector<float> r = l;
            delay.process(l.data(), r.data(), l.data(), r.data());
            out.insert(out.end(), l.begin(), l.end());
        }
        return out;
    };
    EXPECT_NE(play({1.5f}), play({1.0f}));
    EXPECT_EQ(play({7.0f}), play({})) << "the constructed sweep, 100 .. 2000 Hz, stays";
}

// Each filter delay plays, bit for bit, as its core built with the wrapper's figures: both sides at
// 0.575 s on its 1.11 s line, the right sweep's phase 0 degrees (BoilerPlateDelayFilter) or 90
// (BoilerPlateStereoFilter), the dry signal at 0 dB and the input gain at 1 at once, the sweep over
// 100 to 2000 Hz. A core whose right phase or delay is a little apart plays apart. The two inputs
// differ, so each side's own input is heard.
TEST(BoilerPlateDelayFilter, EachPlaysAsItsCoreBuiltWithItsFigures) {
    const std::vector<float> inL = noise(static_cast<std::size_t>(kBlock) * 800, 21u);
    const std::vector<float> inR = noise(static_cast<std::size_t>(kBlock) * 800, 22u);
    const auto core = [](float seconds, float phase) {
        StereoFilter c(seconds, seconds, 1.11f, kBlock, kRate, phase);
        c.setDryLevel(0.0f, true);
        c.setSweepMin(100.0f);
        c.setSweepMax(2000.0f);
        c.setInputGain(1.0f, true);
        return c;
    };
    const auto play = [&](auto& delay, auto process) {
        delay.setWetLevel(-2.0f, true);
        delay.setFeedback(0.5f, true);
        std::vector<float> l(inL), r(inR), outL(inL.size()), outR(inL.size());
        for (std::size_t i = 0; i < l.size(); i += static_cast<std::size_t>(kBlock)) {
            process(delay, l.data() + i, r.data() + i, outL.data() + i, outR.data() + i);
        }
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    const auto coreBlock = [](StereoFilter& c, float* l, float* r, float* oL, float* oR) {
        c.process(l, l + kBlock, r, oL, oR);
    };
    struct Wrapped {
        BoilerPlateDelayFilter* filter;
        void setWetLevel(float dB, bool f) { filter->setLevel(dB, f); }
        void setFeedback(float x, bool f) { filter->setFeedback(x, f); }
    };
    const auto wrapperBlock = [](Wrapped& w, float* l, float* r, float* oL, float* oR) {
        w.filter->process(l, r, oL, oR);
    };
    BoilerPlateDelayFilter inPhase(kBlock, kRate, 1.11f);
    BoilerPlateStereoFilter apart(kBlock, kRate, 1.11f);
    Wrapped wrappers[] = {{&inPhase}, {&apart}};
    const float phases[] = {0.0f, 90.0f};
    for (int k = 0; k < 2; ++k) {
        const std::vector<float> heard = play(wrappers[k], wrapperBlock);
        StereoFilter same = core(0.575f, phases[k]), turned = core(0.575f, phases[k] + 5.0f),
                     longer = core(0.58f, phases[k]);
        EXPECT_EQ(heard, play(same, coreBlock)) << phases[k];
        EXPECT_NE(heard, play(turned, coreBlock)) << phases[k];
        EXPECT_NE(heard, play(longer, coreBlock)) << phases[k];
    }
}

// In phase, the same input gives the same two sides; with the right LFO 90° ahead they differ.
// The seamless hook makes the delays jump.
TEST(BoilerPlateDelayFilter, TheStereoFormSweepsItsSidesApartAndTheSeamlessHookJumps) {
    BoilerPlateDelayFilter inPhase(kBlock, kRate, 1.11f);
    BoilerPlateStereoFilter apart(kBlock, kRate, 1.11f);
    inPhase.setDelayTimeSeamless(0.05f);
    apart.setDelayTimeSeamless(0.05f);
    inPhase.setLevel(0.0f, true);
    apart.setLevel(0.0f, true);
    EXPECT_FLOAT_EQ(inPhase.getCore().getDelayTimeLeft(), 0.05f);
    EXPECT_FLOAT_EQ(apart.getCore().getDelayTimeRight(), 0.05f);
    const std::vector<float> in = noise(kBlock * 200, 4);
    float differenceInPhase = 0.0f;
    float differenceApart = 0.0f;
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        std::vector<float> l(in.begin() + static_cast<std::ptrdiff_t>(i),
                             in.begin() + static_cast<std::ptrdiff_t>(i) + kBlock);
        std::vector<float> r = l, l2 = l, r2 = l;
        inPhase.process(l.data(), r.data(), l.data(), r.data());
        apart.process(l2.data(), r2.data(), l2.data(), r2.data());
        for (int k = 0; k < kBlock; ++k) {
            differenceInPhase = std::max(differenceInPhase, std::fabs(l[k] - r[k]));
            differenceApart = std::max(differenceApart, std::fabs(l2[k] - r2[k]));
        }
    }
    EXPECT_EQ(differenceInPhase, 0.0f);
    EXPECT_GT(differenceApart, 1e-3f);
}

// Mid-play, the seamless hook moves both sides' delays at once and keeps what the line holds: each
// form plays on, bit for bit, as a twin given the time with the immediate flag, echoes included (no
// fade-out and no clearing).
template <class Delay> void expectTheSeamlessHookJumpsBothSidesAndKeepsTheEchoes(const char* name) {
    Delay seamless(kBlock, kRate, 1.11f);
    Delay immediate(kBlock, kRate, 1.11f);
    for (Delay* d : {&seamless, &immediate}) {
        d->setLevel(0.0f, true);
        d->setFeedback(0.6f, true);
        d->setDelayTime(0.2f, true);
    }
    const std::vector<float> inL = noise(static_cast<std::size_t>(kBlock) * 400, 41u);
    const std::vector<float> inR = noise(static_cast<std::size_t>(kBlock) * 400, 42u);
    float echoAfterChange = 0.0f;
    for (int b = 0; b < 400; ++b) {
        if (b == 150) {
            seamless.setDelayTimeSeamless(0.05f);
            immediate.setDelayTime(0.05f, true);
            EXPECT_FLOAT_EQ(seamless.getCore().getDelayTimeLeft(), 0.05f) << name;
            EXPECT_FLOAT_EQ(seamless.getCore().getDelayTimeRight(), 0.05f) << name;
        }
        const bool playing = b < 140;
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
        if (playing) {
            std::copy_n(inL.begin() + static_cast<std::ptrdiff_t>(at), kBlock, l.begin());
            std::copy_n(inR.begin() + static_cast<std::ptrdiff_t>(at), kBlock, r.begin());
        }
        std::vector<float> l2 = l, r2 = r;
        seamless.process(l.data(), r.data(), l.data(), r.data());
        immediate.process(l2.data(), r2.data(), l2.data(), r2.data());
        ASSERT_EQ(l, l2) << name << " block " << b;
        ASSERT_EQ(r, r2) << name << " block " << b;
        if (b >= 150 && b < 160) {
            for (int k = 0; k < kBlock; ++k) {
                echoAfterChange = std::max(echoAfterChange, std::fabs(l[static_cast<std::size_t>(k)]));
            }
        }
    }
    EXPECT_GT(echoAfterChange, 1e-3f) << name << ": the echoes ring on past the change";
}

TEST(BoilerPlateDelayFilter, MidPlayTheSeamlessHookJumpsBothSidesAndKeepsTheEchoes) {
    expectTheSeamlessHookJumpsBothSidesAndKeepsTheEchoes<BoilerPlateDelayFilter>("BoilerPlateDelayFilter");
    expectTheSeamlessHookJumpsBothSidesAndKeepsTheEchoes<BoilerPlateStereoFilter>("BoilerPlateStereoFilter");
}

TEST(BoilerPlateDelayFilter, ABlockOfThirteenEqualsThirteenSingleSamples) {
    StereoFilter blocks = echoesOnly(0.0031f, 0.8f, 13, 90.0f);
    StereoFilter singles = echoesOnly(0.0031f, 0.8f, 13, 90.0f);
    const std::vector<float> in = noise(13 * 400, 6);
    EXPECT_EQ(runLeft(blocks, in, 13), runLeft(singles, in, 1));
}

TEST(BoilerPlateDelayFilter, OutputStaysFiniteAndBoundedUnderASetterFuzzTableAndProcessAllocatesNothing) {
    struct Setting {
        float level, time, feedback, frequency, resonance;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Setting table[] = {{0.0f, 0.575f, 0.5f, 0.5f, 0.5f}, {0.0f, 0.03f, 1.0f, 1.0f, 1.0f},
                             {0.0f, 0.5f, 1.0f, 0.0f, 1.0f},   {0.0f, 0.03f, 5.0f, 9.0f, 9.0f},
                             {kNan, kNan, kNan, kNan, kNan},   {-60.0f, inf, 1.0f, -1.0f, -1.0f},
                             {0.0f, -1.0f, 1.5f, 1.0f, 1.0f}};
    const std::vector<float> in = noise(static_cast<std::size_t>(2.0f * kRate), 8);
    for (const Setting& s : table) {
        BoilerPlateStereoFilter delay(kBlock, kRate, 1.11f);
        delay.setLevel(s.level, true);
        delay.setDelayTime(s.time, true);
        delay.setFeedback(s.feedback, true);
        delay.setFrequency(s.frequency);
        delay.setResonance(s.resonance);
        const float loudest = delaytest::fuzzPeak(in, [&](float* l, float* r) { delay.process(l, r, l, r); });
        EXPECT_LT(loudest, 50.0f) << s.time << " " << s.feedback;
    }
}


// The filtered stereo core's block against its steps written out, bit for bit, with the two inputs
// apart, from lines, sweeps, band-passes and glides of our own built and set as the core builds and
// sets its own: once a block the four glides and the damping (the resonance damping past a third of a
// second of delay, where it settles over the sweep); per sample each side's time glide and all-pass
// read, each sweep stepped (left first) and its band-pass moved along it between the bounds, one
// Chamberlin step on each echo, each side's dry input under its band-pass, and each line's write of
// its own input times the input gain over its echo times the feedback. The right time glides past a
// third of a second midway, so the damping changes.
TEST(StereoFilter, TheBlockIsItsStepsWithTheInputsApart) {
    StereoFilter core(0.02f, 0.031f, 0.5f, kBlock, kRate, 90.0f);
    const float blockRate = kRate / static_cast<float>(kBlock);
    const TimeConstantSec glide{0.02f};
    SmoothedValue times[2] = {SmoothedValue(0.0f, glide, kRate), SmoothedValue(0.0f, glide, kRate)};
    SmoothedValue wet(0.0f, glide, blockRate), dry(0.0f, glide, blockRate), fb(0.0f, glide, blockRate),
        gin(1.0f, glide, blockRate);
    LfoTriangle sweeps[2] = {LfoTriangle(0.08f, 0.0f, kRate, 1.0f, 0.0f), LfoTriangle(0.08f, 90.0f, kRate, 1.0f, 0.0f)};
    ChamberlinSvf filters[2] = {ChamberlinSvf(0.5f, 0.5f), ChamberlinSvf(0.5f, 0.5f)};
    times[0].setTarget(0.02f * kRate);
    times[1].setTarget(0.031f * kRate);
    core.setResonanceDamping(0.3f);
    core.setSweepMin(300.0f);
    core.setSweepMax(3000.0f);
    core.setDelayTimeLeft(0.02f, true);
    times[0].setTarget(0.02f * kRate, true);
    dry.setTarget(core.setDryLevel(-2.0f, false));
    wet.setTarget(core.setWetLevel(-1.0f, false));
    core.setFeedback(0.6f, false);
    fb.setTarget(0.6f);
    core.setInputGain(0.8f, false);
    gin.setTarget(0.8f);
    float delaySeconds = 0.02f, runDamping = 0.5f;
    const int length = static_cast<int>(0.5f * kRate) + 3;
    std::vector<float> lines[2] = {std::vector<float>(static_cast<std::size_t>(length), 0.0f),
                                   std::vector<float>(static_cast<std::size_t>(length), 0.0f)};
    int write = length - 1;
    float allpass[2] = {0.0f, 0.0f};
    bool resonant = false;
    constexpr int kBlocks = 400;
    const std::vector<float> noiseL = delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 191u),
                             noiseR = delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 192u);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 150) {
            core.setDelayTimeRight(0.4f, false);
            times[1].setTarget(0.4f * kRate);
            delaySeconds = 0.4f * kRate / kRate;
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        for (std::size_t i = 0; i < l.size(); ++i) {
            const bool playing = b % 100 < 40;
            l[i] = playing ? noiseL[at + i] : 0.0f;
            r[i] = playing ? 0.5f * noiseR[at + i] : 0.0f;
        }
        core.process(l.data(), l.data() + kBlock, r.data(), outL.data(), outR.data());
        const float gd = dry.process(), gw = wet.process(), g = fb.process(), in = gin.process();
        const float q = 0.333f < delaySeconds ? 0.3f : 0.5f;
        if (StereoFilter::settles(300.0f, 3000.0f, q, kRate)) {
            runDamping = q;
        }
        resonant = resonant || runDamping == 0.3f;
        ASSERT_EQ(core.getBlockDamping(), runDamping) << "block " << b;
        for (std::size_t i = 0; i < l.size(); ++i) {
            const float x[2] = {l[i], r[i]};
            float echo[2];
            for (int side = 0; side < 2; ++side) {
                const float d = times[side].process();
                const float c = std::ceil(d);
                int read = d > static_cast<float>(write) ? write + static_cast<int>(static_cast<float>(length) - c)
                                                         : write - static_cast<int>(c);
                read = read >= length ? read - length : read;
                const int next = read + 1 == length ? 0 : read + 1;
                const float f = c - d;
                const std::vector<float>& line = lines[side];
                const float y = line[static_cast<std::size_t>(read)] + f * line[static_cast<std::size_t>(next)] -
                                f * allpass[side];
                allpass[side] = y;
                echo[side] = y * 1.0f;
            }
            float band[2];
            const float v[2] = {sweeps[0].process(), sweeps[1].process()};
            for (int side = 0; side < 2; ++side) {
                filters[side].setDamping(runDamping);
                filters[side].setFreqFast((3000.0f - 300.0f) * (0.5f * v[side] + 0.5f) + 300.0f, kRate);
                filters[side].process(echo[side]);
                band[side] = filters[side].getBandPass();
            }
            ASSERT_EQ(outL[i], gd * x[0] + gw * band[0]) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], gd * x[1] + gw * band[1]) << "block " << b << " sample " << i;
            for (int side = 0; side < 2; ++side) {
                lines[side][static_cast<std::size_t>(write)] = x[side] * in + echo[side] * g;
            }
            write = write + 1 == length ? 0 : write + 1;
        }
    }
    EXPECT_TRUE(resonant);
}

} // namespace
