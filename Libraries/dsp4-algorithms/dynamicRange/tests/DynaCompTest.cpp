#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "InitFlagChecks.h"

#include "dsp4-math/FirstOrderAllpass.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dynamicRange/DynaComp/DynaComp.h"
#include "dynamicRange/DynaComp/DynaCompStages.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kPi = 3.14159265f;

// Runs `seconds` of a 220 Hz sine; returns the output peak over the last 0.1 s.
float peakAfter(DynaComp& comp, float amplitude, float seconds) {
    const int samples = static_cast<int>(seconds * kRate);
    float peak = 0.0f;
    for (int i = 0; i < samples; ++i) {
        const float y = comp.processSample(amplitude * std::sin(2.0f * kPi * 220.0f * static_cast<float>(i) / kRate));
        if (i > samples - 4410) {
            peak = std::max(peak, std::fabs(y));
        }
    }
    return peak;
}

// On silence the rectifier draws nothing and the bias current settles at the top of its range
// for the sensitivity (knob 0.5: 0.912 on the taper): ceiling - floor x 0.6548 x span.
TEST(DynaComp, SilenceLetsTheBiasCurrentRiseToTheTopOfItsRange) {
    DynaComp comp(kBlock, kRate);
    comp.setSensitivity(0.5f, true);
    peakAfter(comp, 0.0f, 3.0f);
    const float fraction = 0.12f; // 0.912 lies 0.12 of the way from the 10th to the 11th point
    const float span = 1.883287f + (5.360931f - 1.883287f) * fraction;
    const float ceiling = 9.167158e-05f + (2.580868e-04f - 9.167158e-05f) * fraction;
    const float floor = 1.7e-06f + (3.15e-06f - 1.7e-06f) * fraction;
    EXPECT_NEAR(comp.getBiasCurrent(), ceiling - floor * 0.6548f * span, 1e-7f);
}

// A compressor: 20 dB more input gives far less than 20 dB more output once the rectifier has
// drained the bias; the bias never falls under its least value.
TEST(DynaComp, ALouderInputIsCompressedAndTheBiasStaysAboveItsLeast) {
    DynaComp quiet(kBlock, kRate);
    DynaComp loud(kBlock, kRate);
    for (DynaComp* c : {&quiet, &loud}) {
        c->setSensitivity(1.0f, true);
        c->setOutput(1.0f, true);
    }
    const float quietPeak = peakAfter(quiet, 0.05f, 6.0f);
    const float loudPeak = peakAfter(loud, 0.5f, 6.0f);
    EXPECT_GT(quietPeak, 0.0f);
    EXPECT_LT(20.0f * std::log10(loudPeak / quietPeak), 12.0f);
    EXPECT_LT(loud.getBiasCurrent(), quiet.getBiasCurrent());
    EXPECT_GE(loud.getBiasCurrent(), 3.4e-11f);
}

// Output knob 0 is -60 - 60 = -120 dB, knob 1 is -1.82 - 1.25 = -3.07 dB.
TEST(DynaComp, TheOutputKnobSpansItsTwoTapers) {
    DynaComp low(kBlock, kRate);
    DynaComp high(kBlock, kRate);
    low.setOutput(0.0f, true);
    high.setOutput(1.0f, true);
    const float ratioDb = 20.0f * std::log10(peakAfter(low, 0.1f, 1.0f) / peakAfter(high, 0.1f, 1.0f));
    EXPECT_NEAR(ratioDb, -120.0f + 3.07f, 0.1f);

    DynaComp stereo(kBlock, kRate);
    std::vector<float> left(kBlock, 0.2f), right(kBlock, -0.1f), outL(kBlock), outR(kBlock);
    stereo.process(left.data(), right.data(), outL.data(), outR.data());
    EXPECT_EQ(outL, outR);
}

// On silence the bias settles at ceiling - floor x 0.6548 x span of the smoothed sensitivity; the
// sensitivity knob's ends (0.1 and 1) and its quarter (0.7) land on points 1, 10 and 7 of the three
// bias tapers, so the settled bias holds those points to their printed digits.
TEST(DynaComp, TheSettledBiasHoldsTheTapersPointsAtTheSensitivityKnobsEnds) {
    struct Case {
        float knob;
        double span, ceiling, floor;
    };
    const Case cases[] = {
        {0.0f, 0.308862, 1.510279e-05, 5.9181e-07},
        {0.25f, 0.825621, 4.02669e-05, 1.05e-06},
        {1.0f, 5.360931, 2.580868e-04, 3.15e-06},
        // Knob 0.75 reads the sensitivity taper's 0.948, 0.48 of the way from the 10th to the 11th point.
        {0.75f, 1.883287 + 0.48 * (5.360931 - 1.883287), 9.167158e-05 + 0.48 * (2.580868e-04 - 9.167158e-05),
         1.7e-06 + 0.48 * (3.15e-06 - 1.7e-06)},
    };
    for (const Case& c : cases) {
        DynaComp comp(kBlock, kRate);
        comp.setSensitivity(c.knob, true);
        peakAfter(comp, 0.0f, 0.2f);
        const double expected = c.ceiling - c.floor * 0.6548 * c.span;
        // Inside a segment the float interpolation of the tapers rounds by some parts in 1e7.
        EXPECT_NEAR(comp.getBiasCurrent(), expected, c.knob == 0.75f ? 1e-10 : 5e-12) << c.knob;
    }
}

// The circuit with its own parts and figures, sample for sample: the 31 Hz coupling, the input stage
// (1000 and 100 ohm, 1e-14 A, 9 V rail, ideality 1, 0.026 V) biased at 1.25 V, the 0.15 Hz bias
// follower from 0.60502237, the 16/9/18 kHz low-passes and the 18.8 kHz all-pass into the OTA's
// tanh, the 1061 Hz low-pass and 82 Hz high-pass of 150000 x its current, the +1.5 dB 1400 Hz Q 0.707
// shelf, the rectifier curve (its breakpoints and rows as listed) into the 0.8775/1.5 s follower
// under 7.27e-05, and the bias law with its least value 3.4e-11. A loud burst and its decay. The input
// stage is an omega diode stage and the follower a bounded envelope follower, as the circuit's own.
TEST(DynaComp, TheCircuitRunsItsPartsAsWritten) {
    const float breakpoints[7] = {-1.4f, -0.7f, -0.45f, 0.1f, 0.62f, 1.0f, 1.5f};
    const float rows[8][4] = {
        {0.0087794038f, 0.11336452f, 0.34491748f, -0.16343303f}, {0.089174643f, 0.38389793f, 0.62968701f, -0.07439664f},
        {-2.1707428f, -3.0161004f, -0.80823219f, -0.19009253f},  {-0.83982646f, -0.19092868f, 0.9258908f, 0.13944526f},
        {-2.5794513f, 2.1353896f, 0.51281583f, 0.15922919f},     {0.16970725f, -0.5833391f, 0.71370989f, 0.42455277f},
        {0.025013899f, -0.1264662f, 0.23404416f, 0.59203899f},   {0.095101304f, -0.4782517f, 0.81631064f, 0.27361158f},
    };
    const auto taper = [](std::vector<float> points) {
        TaperPiecewiseLinear t;
        t.init(std::move(points));
        return t;
    };
    TaperPiecewiseLinear span = taper({0.27958f, 0.308862f, 0.344679f, 0.390087f, 0.449444f, 0.529708f, 0.646819f,
                                       0.825621f, 1.147245f, 1.883287f, 5.360931f});
    TaperPiecewiseLinear ceiling = taper({1.36862e-05f, 1.510279e-05f, 1.685745e-05f, 1.906446e-05f, 2.194082e-05f,
                                          2.585916e-05f, 3.1478e-05f, 4.02669e-05f, 5.5897e-05f, 9.167158e-05f,
                                          2.580868e-04f});
    TaperPiecewiseLinear floor = taper({5.5881e-07f, 5.9181e-07f, 6.309e-07f, 6.7797e-07f, 7.3608e-07f, 8.1019e-07f,
                                        9.0909e-07f, 1.05e-06f, 1.27e-06f, 1.7e-06f, 3.15e-06f});
    EXPECT_EQ(BoundedEnvelopeFollower::kCeiling, 7.27e-05f);

    // Set at once to sensitivity 1 and output 1, or left as built: the sensitivity then glides from 0
    // toward the taper's 0.912 at knob 0.5 and both output gains from 0 toward -7.84 dB and -16 dB
    // (the fade-in), each smoother a 49.73592 Hz one at the sample rate.
    for (const bool set : {true, false}) {
    DynaComp comp(kBlock, kRate);
    SmoothedValue sensitivity(49.73592f, kRate), outputA(49.73592f, kRate), outputB(49.73592f, kRate);
    if (set) {
        comp.setSensitivity(1.0f, true);
        comp.setOutput(1.0f, true);
        sensitivity.setTarget(1.0f, true);
        outputA.setTarget(std::pow(10.0f, -1.82f / 20.0f), true);
        outputB.setTarget(std::pow(10.0f, -1.25f / 20.0f), true);
    } else {
        sensitivity.setTarget(0.912f, false);
        outputA.setTarget(std::pow(10.0f, -7.84f / 20.0f), false);
        outputB.setTarget(std::pow(10.0f, -16.0f / 20.0f), false);
    }
    OmegaDiodeStage stage(1000.0f, 100.0f, 1e-14f, 9.0f, kRate, 1.0f, 0.026f);
    OnePoleLag coupling(31.0f, kRate, 0.0f), biasFollower(0.15f, kRate, 0.60502237f);
    OnePoleLpf lowA(16000.0f, kRate), lowB(9000.0f, kRate), lowC(18000.0f, kRate);
    FirstOrderAllpass allpass(kRate, 18800.0f);
    OnePoleLpfWithZero outputLowPass(1061.0f, kRate, kBlock);
    OnePoleHpf outputHighPass(82.0f, kRate, kBlock);
    SVHighShelf shelf(1.5f, 1400.0f, 0.707f, kRate);
    const PiecewiseCubic curve(rows, breakpoints, 1.0f, -1.630101f, 1.6128401f);
    BoundedEnvelopeFollower follower(0.8775f, 1.5f, 1.0f, kRate);
    follower.setState(0.0f);
    float bias = 1.353e-05f;
    for (int i = 0; i < 3 * static_cast<int>(kRate); ++i) {
        const float s = sensitivity.process();
        const float gainA = outputA.process();
        const float gainB = outputB.process();
        const float x = i < static_cast<int>(kRate) ? 0.5f * std::sin(2.0f * kPi * 220.0f * static_cast<float>(i) / kRate) : 0.0f;
        const float coupled = x - coupling.process(x);
        const float d = stage.process(coupled * 0.97f + 1.25f);
        const float u = lowA.process(d - biasFollower.process(d));
        const float w = u * 0.94f;
        const float ap = allpass.process(lowC.process(lowB.process(w)));
        const float current = std::tanh((w - 0.87f * ap) / 0.052f) * -bias;
        const float o = outputHighPass.process(150000.0f * outputLowPass.process(current));
        float y = gainB * gainA * o;
        shelf.process(&y, &y + 1, &y);
        const float c1 = curve.calc(-o * 0.99f);
        const float c2 = curve.calc(o * 0.83f);
        const auto r = std::fabs(static_cast<float>((std::exp(c2 / 0.02558f) - 1.0f) * 9.99e-15) +
                                 static_cast<float>((std::exp(c1 / 0.0257f) - 1.0f) * 9.99e-15));
        const float q = follower.process(r);
        const float next = ceiling.calc(s) - (q + floor.calc(s)) * 0.6548f * span.calc(s);
        bias = static_cast<double>(next) < 3.4e-11 ? 3.4e-11f : next;
        ASSERT_EQ(comp.processSample(x), -y) << (set ? "set, " : "as built, ") << i;
    }
    }
}

// The two output tapers, A at every tenth of the knob and B at every quarter (both linear between):
// the output gain scales the OTA's output after the rectifier taps it, so two compressors that differ
// only in the output knob differ by exactly the ratio of their gains.
TEST(DynaComp, TheOutputKnobFollowsBothTapersPointByPoint) {
    const double tableA[] = {-60, -21.82, -15.81, -12.27, -9.77, -7.84, -6.26, -4.19, -3.76, -2.73, -1.82};
    const double tableB[] = {-60, -18, -16, -4.25, -1.25};
    const auto along = [](const double* points, int segments, double knob) {
        const double position = knob * segments;
        const int i = std::min(static_cast<int>(position), segments - 1);
        return points[i] + (points[i + 1] - points[i]) * (position - i);
    };
    const auto levelOf = [](float knob) {
        DynaComp comp(kBlock, kRate);
        comp.setOutput(knob, true);
        double sum = 0.0;
        for (int i = 0; i < 2205; ++i) {
            const float y = comp.processSample(0.1f * std::sin(2.0f * kPi * 220.0f * static_cast<float>(i) / kRate));
            sum += std::fabs(static_cast<double>(y));
        }
        return sum;
    };
    const double top = levelOf(1.0f);
    for (int step = 0; step <= 10; ++step) {
        const float knob = 0.1f * static_cast<float>(step);
        const double expectedDb = along(tableA, 10, knob) + along(tableB, 4, knob) - (-1.82 - 1.25);
        EXPECT_NEAR(20.0 * std::log10(levelOf(knob) / top), expectedDb, 1e-3) << knob;
    }
    // Output and sensitivity knobs past either end act as that end.
    EXPECT_EQ(levelOf(1.5f), top);
    EXPECT_EQ(levelOf(-0.5f), levelOf(0.0f));
    const auto runWithSensitivity = [](float knob) {
        DynaComp comp(kBlock, kRate);
        comp.setSensitivity(knob, true);
        comp.setOutput(1.0f, true);
        std::vector<float> out(4410);
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = comp.processSample(0.4f * std::sin(2.0f * kPi * 220.0f * static_cast<float>(i) / kRate));
        }
        return out;
    };
    EXPECT_EQ(runWithSensitivity(1.5f), runWithSensitivity(1.0f));
    EXPECT_EQ(runWithSensitivity(-0.5f), runWithSensitivity(0.0f));
    EXPECT_NE(runWithSensitivity(1.0f), runWithSensitivity(0.0f));
}

} // namespace

// The block path splits the loop around the bias feedback; it must give processSample's bits,
// across chunk edges, an odd block size and knob moves mid-stream.
TEST(DynaComp, TheBlockPathMatchesTheSampleStepBitForBit) {
    constexpr int kOddBlock = 150;
    DynaComp block(kOddBlock, kRate);
    DynaComp sample(kOddBlock, kRate);
    std::vector<float> left(kOddBlock);
    std::vector<float> right(kOddBlock);
    std::vector<float> outL(kOddBlock);
    std::vector<float> outR(kOddBlock);
    int t = 0;
    for (int b = 0; b < 60; ++b) {
        if (b == 20 || b == 40) {
            const float knob = b == 20 ? 0.9f : 0.1f;
            for (DynaComp* c : {&block, &sample}) {
                c->setSensitivity(knob, false);
                c->setOutput(1.0f - knob, false);
            }
        }
        for (int i = 0; i < kOddBlock; ++i, ++t) {
            const float env = (b / 10) % 2 == 0 ? 0.8f : 0.02f;
            left[static_cast<std::size_t>(i)] = env * std::sin(2.0f * kPi * 220.0f * static_cast<float>(t) / kRate);
            right[static_cast<std::size_t>(i)] = 0.3f * left[static_cast<std::size_t>(i)];
        }
        block.process(left.data(), right.data(), outL.data(), outR.data());
        for (int i = 0; i < kOddBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float y = sample.processSample(0.5f * left[k] + 0.5f * right[k]);
            ASSERT_EQ(std::memcmp(&y, &outL[k], sizeof y), 0) << "block " << b << " sample " << i;
            ASSERT_EQ(std::memcmp(&y, &outR[k], sizeof y), 0) << "block " << b << " sample " << i;
        }
        ASSERT_EQ(block.getBiasCurrent(), sample.getBiasCurrent());
    }
}

// Sensitivity and output jump with the init flag and glide without it, on a tone the circuit
// compresses.
TEST(DynaComp, ItsKnobsJumpWithTheFlagAndGlideWithout) {
    struct Row {
        const char* name;
        void (*set)(DynaComp&, bool);
    };
    const Row rows[] = {
        {"setSensitivity", [](DynaComp& d, bool now) { d.setSensitivity(0.9f, now); }},
        {"setOutput", [](DynaComp& d, bool now) { d.setOutput(0.9f, now); }},
    };
    auto make = [] {
        auto d = std::make_unique<DynaComp>(kBlock, kRate);
        d->setSensitivity(0.3f, true);
        d->setOutput(0.3f, true);
        return d;
    };
    auto run = [](DynaComp& d, int b) {
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.3f * std::sin(2.0f * kPi * 220.0f * static_cast<float>(b * kBlock + i) / kRate);
        }
        d.process(in.data(), in.data(), outL.data(), outR.data());
        return outL;
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.name, make, row.set, run, 100, -1, -1.0);
    }
}
