#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "dynamicRange/DynaComp/DynaComp.h"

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
    };
    for (const Case& c : cases) {
        DynaComp comp(kBlock, kRate);
        comp.setSensitivity(c.knob, true);
        peakAfter(comp, 0.0f, 0.2f);
        const double expected = c.ceiling - c.floor * 0.6548 * c.span;
        EXPECT_NEAR(comp.getBiasCurrent(), expected, 5e-12) << c.knob;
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
