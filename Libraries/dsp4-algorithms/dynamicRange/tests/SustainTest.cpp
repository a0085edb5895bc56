#include <cmath>
#include <vector>

#include <gtest/gtest.h>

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
        sustain.process(in.data(), in.data() + kBlock, out.data());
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

TEST(Sustain, SilenceReadsTheLowEndOfTheCurveAndTheOutputKnobScales) {
    EXPECT_NEAR(settledGain(0.5f, -200.0f), 0.192f, 0.002f);

    Sustain sustain(kBlock, kRate, 1.0f);
    sustain.setOutput(1.5f, true); // limited to 1: the "t25" taper of 1
    std::vector<float> in(kBlock, 1.0f), out(kBlock);
    sustain.process(in.data(), in.data() + kBlock, out.data());
    EXPECT_NEAR(out.back(), sustain.getGain() * 1.0f, 1e-6f);
    sustain.setOutput(0.0f, true);
    sustain.process(in.data(), in.data() + kBlock, out.data());
    EXPECT_NEAR(out.back(), 0.0f, 1e-6f);
}

} // namespace
