#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/StandardTaper.h"

#include "dynamicRange/Sustain/Sustain.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// The gain after a few seconds of a DC level (the slow follower released or the fast one
// attacked onto it).
float settledGain(float sensitivityKnob, float levelDb) {
    Sustain sustain(kBlock, kRate, 1.0f);
    sustain.setSensitivity(sensitivityKnob, true);
    sustain.setOutput(1.0f, true);
    std::vector<float> in(kBlock, std::pow(10.0f, levelDb / 20.0f)), out(kBlock);
    for (int b = 0; b < 44100 * 20 / kBlock; ++b) {
        sustain.process(in.data(), out.data());
    }
    return sustain.getGain();
}

// Sensitivity 0 reads the first curve at the measured points; every curve gives about 0.47 at
// 0 dBFS; more sensitivity lifts quiet signals, never past the last curve.
TEST(Sustain, TheStaticGainFollowsTheMeasuredCurves) {
    struct Case {
        float knob;
        float levelDb;
        float expected;
        float tolerance;
    };
    const Case cases[] = {
        {0.0f, -60.0f, 3.443f, 0.01f},  {0.0f, -40.0f, 3.432f, 0.01f},   {0.0f, -20.0f, 2.622f, 0.01f},
        {0.0f, -10.0f, 1.216f, 0.01f},  {0.0f, 0.0f, 0.469f, 0.005f},    {0.5f, 0.0f, 0.475f, 0.01f},
        {0.999f, 0.0f, 0.477f, 0.005f}, {0.999f, -60.0f, 64.983f, 5.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(settledGain(c.knob, c.levelDb), c.expected, c.tolerance) << c.knob << " at " << c.levelDb << " dB";
    }
    EXPECT_EQ(settledGain(1.0f, -30.0f), settledGain(0.999f, -30.0f)); // limited to 0.999
    EXPECT_GT(settledGain(0.9f, -40.0f), settledGain(0.3f, -40.0f));
}

// Every curve meets the measured gains to their three decimals, at both range ends too (a level
// below -76.99 dB reads the curve there).
TEST(Sustain, EachCurveMeetsItsMeasuredGains) {
    const float levels[9] = {-76.99f, -60.0f, -50.0f, -40.0f, -30.0f, -20.0f, -10.0f, 0.0f, 9.03f};
    const float gains[7][9] = {
        {0.191f, 3.443f, 3.441f, 3.432f, 3.377f, 2.622f, 1.216f, 0.469f, 0.191f},
        {0.192f, 8.541f, 8.516f, 8.338f, 6.519f, 3.219f, 1.282f, 0.473f, 0.192f},
        {0.192f, 18.776f, 18.352f, 14.933f, 7.996f, 3.398f, 1.292f, 0.475f, 0.192f},
        {0.192f, 29.641f, 27.402f, 17.951f, 8.336f, 3.434f, 1.298f, 0.475f, 0.192f},
        {0.192f, 40.603f, 34.104f, 19.416f, 8.496f, 3.462f, 1.303f, 0.477f, 0.192f},
        {0.192f, 60.859f, 42.054f, 20.490f, 8.605f, 3.473f, 1.304f, 0.477f, 0.193f},
        {0.192f, 64.983f, 43.209f, 20.648f, 8.637f, 3.487f, 1.306f, 0.477f, 0.193f},
    };
    const Sustain sustain(kBlock, kRate, 1.0f);
    ASSERT_EQ(sustain.getCurves().size(), 7u);
    for (int c = 0; c < 7; ++c) {
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(sustain.getCurves()[c].calc(levels[i]), gains[c][i], 0.0005f)
                << "curve " << c << " at " << levels[i] << " dB";
        }
    }
}

TEST(Sustain, SilenceReadsTheLowEndOfTheCurveAndTheOutputKnobScales) {
    EXPECT_NEAR(settledGain(0.5f, -200.0f), 0.192f, 0.002f);

    Sustain sustain(kBlock, kRate, 1.0f);
    sustain.setOutput(1.5f, true); // limited to 1: the "t25" taper of 1
    std::vector<float> in(kBlock, 1.0f), out(kBlock);
    sustain.process(in.data(), out.data());
    EXPECT_NEAR(out.back(), sustain.getGain() * 1.0f, 1e-6f);
    sustain.setOutput(0.0f, true);
    sustain.process(in.data(), out.data());
    EXPECT_NEAR(out.back(), 0.0f, 1e-6f);
}

// The output level glides in block steps with a 0.1 s time constant: each block moves it
// 1 - exp(-N / (0.1 fs)) of the way to its target (0.0144 for 64 samples at 44.1 kHz), from the
// "t25" taper of the knob it left. The sensitivity's smoother is built the same way.
TEST(Sustain, TheOutputLevelGlidesWithATenthOfASecondTimeConstant) {
    Sustain sustain(kBlock, kRate, 1.0f);
    sustain.setSensitivity(0.5f, true);
    const float full = StandardTaper("t25").calc(1.0f);
    sustain.setOutput(1.0f, true);
    std::vector<float> in(kBlock, 0.25f), out(kBlock);
    sustain.process(in.data(), out.data());
    EXPECT_NEAR(out.back(), sustain.getGain() * 0.25f * full, 1e-7f);
    sustain.setOutput(0.0f, false);
    const double step = 1.0 - std::exp(-static_cast<double>(kBlock) / (0.1 * kRate));
    double level = full;
    for (int b = 0; b < 40; ++b) {
        sustain.process(in.data(), out.data());
        level *= 1.0 - step;
        EXPECT_NEAR(out.back() / (sustain.getGain() * 0.25f), level, 5e-6) << b;
    }
}

} // namespace
