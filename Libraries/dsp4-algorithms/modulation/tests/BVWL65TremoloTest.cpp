#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "InitFlagChecks.h"

#include "AllocationCounter.h"

#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/StandardTaper.h"
#include "modulation/BVWL65Tremolo/BVWL65Tremolo.h"

// Both knobs take the value and the init flag.
static_assert(std::is_same_v<decltype(&BVWL65Tremolo::setIntensity), void (BVWL65Tremolo::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BVWL65Tremolo::setSpeed), void (BVWL65Tremolo::*)(float, bool)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 128;

// The gain on a DC input over a number of seconds (both outputs checked equal).
std::vector<float> gainOverTime(BVWL65Tremolo& tremolo, float seconds) {
    const int blocks = static_cast<int>(seconds * kRate / kBlock);
    std::vector<float> gains;
    std::vector<float> l(kBlock, 1.0f), r(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int b = 0; b < blocks; ++b) {
        tremolo.process(l.data(), r.data(), outL.data(), outR.data());
        EXPECT_EQ(outL, outR);
        for (float y : outL) {
            gains.push_back(y / 0.5f); // the mono sum is 0.5
        }
    }
    return gains;
}

// Full intensity dips the gain once per cycle of the speed, to 1 - (1 - depthLoss) at the ramp's
// top (0.14 at the slowest speed, 0.19 at the fastest); knobs beyond the ends act as the ends.
TEST(BVWL65Tremolo, FullIntensityDipsOncePerCycleToTheDepthLoss) {
    struct Case {
        float speedKnob;
        float expectedHz;
        float lowestGain;
    };
    // At 2 Hz the ramp reaches its top in every pulse, so the dip is the 0.14 of a ramp at 1, to half
    // its last digit; faster pulses end before the 23.8 ms rise does, and their dips are held looser.
    const Case cases[] = {{0.0f, 2.0f, 0.14f},
                          {1.0f, 10.0f, 0.1905f},
                          {0.5f, 6.0f, 0.1659f},
                          {-3.0f, 2.0f, 0.14f},
                          {7.0f, 10.0f, 0.1905f}};
    for (const Case& c : cases) {
        BVWL65Tremolo tremolo(kBlock, kRate);
        tremolo.setSpeed(c.speedKnob, true);
        tremolo.setIntensity(1.0f, true);
        const std::vector<float> g = gainOverTime(tremolo, 4.0f);
        const std::size_t settled = g.size() / 4;
        float lowest = 1.0f;
        int dips = 0;
        bool below = false;
        for (std::size_t i = settled; i < g.size(); ++i) {
            lowest = std::min(lowest, g[i]);
            if (!below && g[i] < 0.5f) {
                ++dips;
            }
            below = g[i] < 0.5f ? true : (g[i] > 0.7f ? false : below);
        }
        EXPECT_NEAR(lowest, c.lowestGain, c.speedKnob <= 0.0f ? 0.005f : 0.03f) << c.speedKnob;
        EXPECT_GT(lowest, 0.1f) << c.speedKnob; // never silence
        EXPECT_NEAR(dips, 3.0f * c.expectedHz, 1.0f) << c.speedKnob;
    }
}

// The speed's laws at the knob's ends, sample by sample (block size 1): the switched ramp falls
// in 73.2 ms at speed 0 and 53.2 ms at speed 1, and at full intensity the gain's floor, reached
// with the ramp at or next to its top, is 1 - e (1 - depthLoss) with e the response curve there
// (curve -12.6 or -18) and depthLoss 10^-0.85 = 0.14125375 or 10^-0.72 = 0.19054607.
TEST(BVWL65Tremolo, TheFallTimeAndTheDepthLossFollowTheSpeedKnob) {
    struct Case {
        float knob;
        double fallSec;
        float curve;
        double depthLoss;
        double floorAtTop; // the gain with the ramp at its top: about 0.14 and 0.18
    };
    const Case cases[] = {{0.0f, 0.0732, -12.6f, 0.14125375, 0.14}, {1.0f, 0.0532, -18.0f, 0.19054607, 0.18}};
    for (const Case& c : cases) {
        BVWL65Tremolo tremolo(1, kRate);
        tremolo.setSpeed(c.knob, true);
        tremolo.setIntensity(1.0f, true);
        std::vector<float> ramp;
        float lowest = 2.0f;
        std::size_t lowestAt = 0;
        for (int n = 0; n < 2 * static_cast<int>(kRate); ++n) {
            const float in = 1.0f;
            float l = 0.0f;
            float r = 0.0f;
            tremolo.process(&in, &in, &l, &r);
            ramp.push_back(tremolo.getRampValue());
            if (l < lowest) {
                lowest = l;
                lowestAt = ramp.size() - 1;
            }
        }
        // The longest run of falling ramp values inside 0..1: its mean step is 1 / (fall time x fs).
        std::size_t best = 0;
        std::size_t bestStart = 0;
        for (std::size_t i = 1, start = 0; i < ramp.size(); ++i) {
            if (!(ramp[i] < ramp[i - 1] && ramp[i] > 0.0f)) {
                start = i;
            } else if (i - start > best) {
                best = i - start;
                bestStart = start;
            }
        }
        ASSERT_GT(best, 1000u) << c.knob;
        const double step = (static_cast<double>(ramp[bestStart]) - ramp[bestStart + best]) / static_cast<double>(best);
        EXPECT_NEAR(1.0 / (step * kRate), c.fallSec, 5e-5) << c.knob;
        // The response curve where the floor is reached: at the ramp's top, switched on (u = 0.5 - r),
        // or on its first step down, switched off (u = r - 0.5), whichever the curve lifts higher.
        // The ramp is built at its top, so the first sample steps down from 1.
        const float top = ramp[lowestAt];
        const float before = lowestAt > 0 ? ramp[lowestAt - 1] : 1.0f;
        const bool on = !(top < before);
        EXPECT_GT(top, 0.99f) << c.knob;
        const float u = on ? 0.5f - top : top - 0.5f;
        const float v = 30.0f * fastPow2(c.curve * u * 1.442695f) + 1.0f;
        const float q = 1.04f / fastPow2(fastLog2(v) * 0.41666666f) - 0.019f;
        const float e = on ? 1.0f - q : q;
        const double intensity = StandardTaper("t50").calc(1.0f);
        const double floor = 1.0 - intensity * static_cast<double>(std::min(e * static_cast<float>(1.0 - c.depthLoss), 1.0f));
        EXPECT_NEAR(lowest, floor, 2e-7) << c.knob;
        // Switched on with the ramp at 1 (u = -0.5) the curve lifts the gain's floor to about 0.14 at
        // speed 0 and 0.18 at speed 1.
        const float vTop = 30.0f * fastPow2(c.curve * -0.5f * 1.442695f) + 1.0f;
        const float eTop = 1.0f - (1.04f / fastPow2(fastLog2(vTop) * 0.41666666f) - 0.019f);
        EXPECT_NEAR(1.0 - intensity * static_cast<double>(std::min(eTop * static_cast<float>(1.0 - c.depthLoss), 1.0f)),
                    c.floorAtTop, 0.005)
            << c.knob;
    }
}

// The switched ramp rises in 23.8 ms whatever the speed. As built the knobs sit at 0.3: the ramp
// is switched on 4.4 times a second and falls in 0.0732 - 0.02 x 0.3 = 0.0672 s.
TEST(BVWL65Tremolo, TheRampRisesIn23Point8MsAndTheBuiltSpeedIsKnobPointThree) {
    struct Case {
        const char* what;
        float knob; // NaN: left as built
        double rateHz;
        double fallSec;
    };
    const Case cases[] = {{"built", std::numeric_limits<float>::quiet_NaN(), 4.4, 0.0672},
                          {"speed 0", 0.0f, 2.0, 0.0732},
                          {"speed 1", 1.0f, 10.0, 0.0532}};
    for (const Case& c : cases) {
        BVWL65Tremolo tremolo(1, kRate);
        if (!std::isnan(c.knob)) {
            tremolo.setSpeed(c.knob, true);
        }
        const int seconds = 5;
        std::vector<float> ramp;
        for (int n = 0; n < seconds * static_cast<int>(kRate); ++n) {
            const float in = 0.0f;
            float l = 0.0f;
            float r = 0.0f;
            tremolo.process(&in, &in, &l, &r);
            ramp.push_back(tremolo.getRampValue());
        }
        // The mean step of the longest run inside 0..1 that rises (falls): 1 / (time x fs).
        const auto longestRun = [&ramp](bool rising) {
            std::size_t best = 0, bestStart = 0;
            for (std::size_t i = 1, start = 0; i < ramp.size(); ++i) {
                const bool moving =
                    rising ? ramp[i] > ramp[i - 1] && ramp[i] < 1.0f : ramp[i] < ramp[i - 1] && ramp[i] > 0.0f;
                if (!moving) {
                    start = i;
                } else if (i - start > best) {
                    best = i - start;
                    bestStart = start;
                }
            }
            const double step = std::fabs(static_cast<double>(ramp[bestStart + best]) - ramp[bestStart]) / best;
            return 1.0 / (step * kRate);
        };
        EXPECT_NEAR(longestRun(true), 0.0238, 5e-5) << c.what;
        EXPECT_NEAR(longestRun(false), c.fallSec, 5e-5) << c.what;
        int rises = 0;
        for (std::size_t i = 2; i < ramp.size(); ++i) {
            rises += ramp[i] > ramp[i - 1] && !(ramp[i - 1] > ramp[i - 2]) ? 1 : 0;
        }
        EXPECT_NEAR(rises, c.rateHz * seconds, 1.0) << c.what;
    }
}

// Until the first sample is stepped the switched ramp keeps its own times, a 23.8 ms rise and an
// 83.2 ms fall; the fall-time smoother replaces the fall at the first step.
TEST(BVWL65Tremolo, TheSwitchedRampIsBuiltWithItsOwnRiseAndFall) {
    BVWL65Tremolo tremolo(kBlock, kRate);
    const LinearRamp& ramp = tremolo.getSwitchRamp();
    EXPECT_NEAR(1.0 / (static_cast<double>(ramp.getRiseStep()) * kRate), 0.0238, 5e-5);
    EXPECT_NEAR(1.0 / (static_cast<double>(ramp.getFallStep()) * kRate), 0.0832, 5e-5);
    EXPECT_EQ(ramp.getValue(), 1.0f);
}

// The sine is built at phase 0 with amplitude 1: on a fresh tremolo (knob 0.3, set at once) the
// switched ramp first rises on the sample at which such a sine at 4.4 Hz first passes the
// threshold, and falls until then (the ramp starts at its top).
TEST(BVWL65Tremolo, TheSineStartsAtPhaseZero) {
    BVWL65Tremolo tremolo(1, kRate);
    LfoSine sine(2.0f, 0.0f, kRate, 1.0f, 0.0f);
    const float threshold = tremolo.getThreshold();
    const float speedHz = tremolo.getSmoothers()[0]->getCurrent();
    int firstOn = -1;
    int firstRise = -1;
    float last = tremolo.getRampValue();
    for (int n = 0; n < static_cast<int>(kRate) && (firstOn < 0 || firstRise < 0); ++n) {
        sine.setFreq(speedHz);
        if (firstOn < 0 && sine.process() > threshold) {
            firstOn = n;
        }
        const float in = 0.0f;
        float l = 0.0f, r = 0.0f;
        tremolo.process(&in, &in, &l, &r);
        if (firstRise < 0 && tremolo.getRampValue() > last) {
            firstRise = n;
        }
        last = tremolo.getRampValue();
    }
    EXPECT_GT(firstOn, 0);
    EXPECT_EQ(firstRise, firstOn);
    // The sine passes the threshold (about 0.85) about a sixth of a 4.4 Hz cycle in, before its
    // peak a quarter cycle in (2506 samples); a sine started at its peak would be on at once.
    EXPECT_LT(firstOn, 2506);
}

// The threshold falls with the speed knob as 0.86 - 0.06 x "t10"(x): 0.86 at speed 0 and 0.80 at
// speed 1, knobs beyond the ends held there. Read after an immediate set.
TEST(BVWL65Tremolo, TheThresholdFollowsTheSpeedKnobThroughTheT10Taper) {
    const StandardTaper t10("t10");
    const struct {
        float knob;
        double threshold;
    } cases[] = {{0.0f, 0.86},
                 {0.3f, 0.86 - 0.06 * t10.calc(0.3f)},
                 {0.7f, 0.86 - 0.06 * t10.calc(0.7f)},
                 {1.0f, 0.80},
                 {-2.0f, 0.86},
                 {4.0f, 0.80}};
    for (const auto& c : cases) {
        BVWL65Tremolo tremolo(kBlock, kRate);
        tremolo.setSpeed(c.knob, true);
        EXPECT_NEAR(tremolo.getThreshold(), c.threshold, 5e-7) << c.knob;
        // The curve: -12.6 - 5.4 "t10r"(knob), -12.6 down to -18.
        const double knob = std::clamp(static_cast<double>(c.knob), 0.0, 1.0);
        EXPECT_NEAR(tremolo.getCurve(), -12.6 - 5.4 * StandardTaper("t10r").calc(static_cast<float>(knob)), 5e-6)
            << c.knob;
    }
    // The constructor's knob 0.3.
    EXPECT_NEAR(BVWL65Tremolo(kBlock, kRate).getThreshold(), 0.86 - 0.06 * t10.calc(0.3f), 5e-7);
}

// The response curve's fast power and logarithm against their fits taken in double precision: the
// power's bits are (x + 121.274055 + 27.728024 / (4.8425255 - z) - 1.4901291 z) 2^23 with z the
// fraction of x (plus 1 below 0); the logarithm is the bits times 2^-23 - 124.22552 - 1.4980303 m
// - 1.72588 / (0.35208872 + m), m the mantissa in [0.5, 1).
TEST(BVWL65Tremolo, TheResponseCurvesFastPowerAndLogarithmAreTheirFits) {
    for (const double x : {-126.0, -125.5, -20.7, -5.25, -1.0, -0.3, 0.0, 0.4, 2.5, 4.9}) {
        const double z = x - std::trunc(x) + (x < 0.0 ? 1.0 : 0.0);
        const double bits = (x + 121.274055 + 27.728024 / (4.8425255 - z) - 1.4901291 * z) * 8388608.0;
        const double exponent = std::floor(bits / 8388608.0) - 127.0;
        const double mantissa = 1.0 + (bits / 8388608.0 - std::floor(bits / 8388608.0));
        const double fit = std::ldexp(mantissa, static_cast<int>(exponent));
        EXPECT_NEAR(fastPow2(static_cast<float>(x)), fit, 2e-5 * fit) << x; // the float sum's rounding
    }
    // Below -126 the power is taken at -126, the smallest normal float's exponent.
    for (const float x : {-126.5f, -300.0f, -1e30f}) {
        EXPECT_EQ(fastPow2(x), fastPow2(-126.0f)) << x;
    }
    for (const double v : {1.0, 1.5, 2.0, 7.3, 31.0, 100.0, 0.37}) {
        int e = 0;
        const double m = std::frexp(v, &e); // v = m 2^e, 0.5 <= m < 1
        const double bits = (static_cast<double>(e) + 126.0 + (m * 2.0 - 1.0)) * 8388608.0;
        const double fit = bits / 8388608.0 - 124.22552 - 1.4980303 * m - 1.72588 / (0.35208872 + m);
        EXPECT_NEAR(fastLog2(static_cast<float>(v)), fit, 2e-5) << v;
        EXPECT_NEAR(fastLog2(static_cast<float>(v)), std::log2(v), 0.01) << v;
    }
}

// All six controls glide per sample through 49.73592 Hz one-poles at the sample rate (the smoother's
// fast pole tells 49.73592 Hz from 49.7 Hz, not its last digits).
TEST(BVWL65Tremolo, EverySmootherStepsAt49Point73592HertzPerSample) {
    const BVWL65Tremolo tremolo(kBlock, kRate);
    for (const SmoothedValue* smoother : tremolo.getSmoothers()) {
        EXPECT_EQ(smoother->getInputWeight(), SmoothedValue(49.73592f, kRate).getInputWeight());
        EXPECT_NE(smoother->getInputWeight(), SmoothedValue(49.7f, kRate).getInputWeight());
    }
    // One step a sample: after one block of 128 samples each glide from the built knob 0.3 to the
    // knobs at 1 stands where 128 steps of that one-pole put it (one step a block would leave it
    // near the start).
    BVWL65Tremolo gliding(kBlock, kRate);
    std::array<float, 6> start{};
    for (std::size_t k = 0; k < 6; ++k) {
        start[k] = gliding.getSmoothers()[k]->getCurrent();
    }
    gliding.setSpeed(1.0f, false);
    gliding.setIntensity(1.0f, false);
    std::vector<float> in(kBlock, 0.5f), outL(kBlock), outR(kBlock);
    gliding.process(in.data(), in.data(), outL.data(), outR.data());
    for (std::size_t k = 0; k < 6; ++k) {
        SmoothedValue reference(start[k], 49.73592f, kRate);
        reference.setTarget(gliding.getSmoothers()[k]->getTarget());
        for (int n = 0; n < kBlock; ++n) {
            reference.process();
        }
        EXPECT_NE(start[k], reference.getTarget()) << k;
        EXPECT_EQ(gliding.getSmoothers()[k]->getCurrent(), reference.getCurrent()) << k;
    }
}

// The smoothers' targets as the knobs set them: intensity "t50"(x) with x held to 0..1 (built at
// 0.3); speed 2 + 8 x Hz, depth loss lossMin + (lossMax - lossMin) x and fall 0.0732 - 0.02 x s,
// the speed knob held to 0..1 too.
TEST(BVWL65Tremolo, TheKnobsSetTheirTargetsAlongTheirLawsWithinTheirRanges) {
    const StandardTaper t50("t50");
    BVWL65Tremolo tremolo(64, kRate);
    const auto targets = [&tremolo](int which) { return tremolo.getSmoothers()[static_cast<std::size_t>(which)]->getTarget(); };
    EXPECT_EQ(targets(1), t50.calc(0.3f));
    // As built, all six set at once for the knob 0.3: 4.4 Hz, a 0.0672 s fall and the depth loss
    // 0.3 of the way from 10^-0.85 to 10^-0.72 (the threshold and curve are held above).
    EXPECT_NEAR(targets(0), 4.4, 5e-7);
    // The fall time is worked in double and rounded once: formed in float it lands a float step
    // off at 0.3, 0.5 and 1 (0.0672000051 for 0.0671999976 at 0.3).
    const auto fallFor = [](float x) { return static_cast<float>(0.0732 - 0.02 * static_cast<double>(x)); };
    EXPECT_NEAR(targets(5), 0.0672, 5e-9);
    EXPECT_EQ(targets(5), fallFor(0.3f));
    EXPECT_NEAR(targets(4), 0.14125375 + (0.19054607 - 0.14125375) * 0.3, 2e-8);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(tremolo.getSmoothers()[static_cast<std::size_t>(k)]->getCurrent(), targets(k)) << k;
    }
    for (const auto& [knob, held] : {std::pair{0.5f, 0.5f}, std::pair{0.8f, 0.8f}, std::pair{2.0f, 1.0f},
                                     std::pair{-1.0f, 0.0f}}) {
        tremolo.setIntensity(knob, false);
        EXPECT_EQ(targets(1), t50.calc(held)) << "intensity " << knob;
        tremolo.setSpeed(knob, false);
        EXPECT_NEAR(targets(0), 2.0 + 8.0 * held, 1e-6) << "speed " << knob;
        // The ends are 10^-0.85 and 10^-0.72 to their eight places (the float nearest each lies
        // within 4.5e-9 of it); between them the float sum rounds by up to a float step.
        EXPECT_NEAR(targets(4), 0.14125375 + (0.19054607 - 0.14125375) * held,
                    held == 0.0f || held == 1.0f ? 5e-9 : 2e-8)
            << "speed " << knob;
        EXPECT_NEAR(targets(5), 0.0732 - 0.02 * held, 5e-9) << "speed " << knob;
        EXPECT_EQ(targets(5), fallFor(held)) << "speed " << knob;
    }
}

// The block against its steps written out, sample for sample, while every control glides: from the
// built knobs at 0.3 (set at once) the speed knob goes to 0.8 and the intensity to 0.9 without the
// flag, and the speed back to 0.1 half-way. Each sample: the sine at the stepped speed, switched on
// strictly above the stepped threshold, the ramp (23.8 ms up, the stepped fall time down), the
// response curve with u = r - 0.5 while off and 0.5 - r while on (q while off, 1 - q while on), less
// the depth loss, held to 0..1, and the two inputs' mean times 1 - i g in double precision on both
// sides. The inputs differ, so the mean is what both outputs carry.
TEST(BVWL65Tremolo, TheBlockIsItsStepsWhileTheControlsGlide) {
    const StandardTaper t50("t50"), t10("t10"), t10r("t10r");
    BVWL65Tremolo tremolo(kBlock, kRate);
    SmoothedValue speed(49.73592f, kRate), intensity(49.73592f, kRate), threshold(49.73592f, kRate),
        curve(49.73592f, kRate), depthLoss(49.73592f, kRate), fallTime(49.73592f, kRate);
    const auto setSpeed = [&](float x, bool immediate) {
        speed.setTarget(2.0f + 8.0f * x, immediate);
        threshold.setTarget(0.86f - 0.06f * t10.calc(x), immediate);
        curve.setTarget(-12.6f - 5.4f * t10r.calc(x), immediate);
        depthLoss.setTarget(0.14125375f + (0.19054607f - 0.14125375f) * x, immediate);
        fallTime.setTarget(static_cast<float>(0.0732 - 0.02 * static_cast<double>(x)), immediate);
    };
    setSpeed(0.3f, true);
    intensity.setTarget(t50.calc(0.3f), true);
    LfoSine sine(2.0f, 0.0f, kRate, 1.0f, 0.0f);
    LinearRamp ramp(0.0238f, 0.0832f, kRate, 0.0f, 1.0f, 1.0f);
    tremolo.setSpeed(0.8f, false);
    tremolo.setIntensity(0.9f, false);
    setSpeed(0.8f, false);
    intensity.setTarget(t50.calc(0.9f));
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    int switches = 0;
    bool wasOn = false;
    const int blocks = static_cast<int>(2.0f * kRate / kBlock);
    for (int b = 0; b < blocks; ++b) {
        if (b == blocks / 2) {
            tremolo.setSpeed(0.1f, false);
            setSpeed(0.1f, false);
        }
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            l[static_cast<std::size_t>(i)] = 0.6f * std::sin(0.021f * t);
            r[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.13f * t + 0.5f);
        }
        tremolo.process(l.data(), r.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto n = static_cast<std::size_t>(i);
            sine.setFreq(speed.process());
            const bool on = sine.process() > threshold.process();
            switches += on != wasOn ? 1 : 0;
            wasOn = on;
            ramp.setFallTime(fallTime.process());
            const float level = ramp.step(on);
            const float k = curve.process();
            const float u = on ? 0.5f - level : level - 0.5f;
            const float v = 30.0f * fastPow2(k * u * 1.442695f) + 1.0f;
            const float q = 1.04f / fastPow2(fastLog2(v) * 0.41666666f) - 0.019f;
            const float e = std::clamp((on ? 1.0f - q : q) * (1.0f - depthLoss.process()), 0.0f, 1.0f);
            const double gain = 1.0 - static_cast<double>(intensity.process()) * static_cast<double>(e);
            const auto y = static_cast<float>((static_cast<double>(l[n]) + static_cast<double>(r[n])) * 0.5 * gain);
            ASSERT_EQ(outL[n], y) << b << " " << i;
            ASSERT_EQ(outR[n], y) << b << " " << i;
        }
    }
    EXPECT_GT(switches, 20); // both branches of the curve ran many times
}

TEST(BVWL65Tremolo, IntensityZeroPassesTheMonoSum) {
    BVWL65Tremolo tremolo(kBlock, kRate);
    tremolo.setSpeed(0.7f, true);
    tremolo.setIntensity(0.0f, true);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 50; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            l[static_cast<std::size_t>(i)] = std::sin(0.01f * static_cast<float>(b * kBlock + i));
            r[static_cast<std::size_t>(i)] = 0.3f;
        }
        tremolo.process(l.data(), r.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_EQ(outL[k], static_cast<float>((static_cast<double>(l[k]) + static_cast<double>(r[k])) * 0.5)) << i;
        }
    }
}

TEST(BVWL65Tremolo, FuzzedSettersGiveBoundedFiniteOutputWithoutAllocating) {
    const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), -1.0f, 0.0f, 0.5f, 1.0f, 2.0f,
        std::numeric_limits<float>::infinity()};
    BVWL65Tremolo tremolo(kBlock, kRate);
    std::vector<float> in(kBlock, 0.8f), outL(kBlock), outR(kBlock);
    AllocationCounter allocations;
    for (float v : values) {
        for (bool immediate : {true, false}) {
            tremolo.setSpeed(v, immediate);
            tremolo.process(in.data(), in.data(), outL.data(), outR.data());
            tremolo.setIntensity(v, immediate);
            tremolo.process(in.data(), in.data(), outL.data(), outR.data());
            for (float y : outL) {
                ASSERT_TRUE(std::isfinite(y) && y >= 0.0f && y <= 0.8f) << v;
            }
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace

// Intensity and speed, each moved from the built knob 0.3 after a warm-up: with the flag the new
// value is heard in the next block, without it the knob is still on its way, and the intensity's
// glide arrives (the speed's leaves the oscillator's phase behind).
TEST(BVWL65Tremolo, ItsKnobsJumpWithTheFlagAndGlideWithout) {
    struct Row {
        const char* name;
        void (BVWL65Tremolo::*set)(float, bool);
        double arrived;
    };
    // The intensity's glide lands on the jumped value's bits: the twins then play the same blocks.
    static constexpr Row rows[] = {{"intensity", &BVWL65Tremolo::setIntensity, 0.0},
                                   {"speed", &BVWL65Tremolo::setSpeed, -1.0}};
    const auto make = [] { return std::make_unique<BVWL65Tremolo>(kBlock, kRate); };
    const auto run = [](BVWL65Tremolo& tremolo, int) {
        std::vector<float> in(kBlock, 0.5f), out(2 * kBlock);
        tremolo.process(in.data(), in.data(), out.data(), out.data() + kBlock);
        return out;
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(
            row.name, make, [&row](BVWL65Tremolo& t, bool immediate) { (t.*row.set)(0.9f, immediate); }, run, 10,
            200, row.arrived);
    }
}
