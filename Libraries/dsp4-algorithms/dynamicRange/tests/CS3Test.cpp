#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "dynamicRange/CS3/CS3.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kPi = 3.14159265f;

TEST(CS3, AttackAndSustainSetTheCompressorTimes) {
    struct Case {
        float attack;
        float sustain;
        float releaseSec;
        float attackSec;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.015f, 0.002f}, {0.0f, 1.0f, 1.0f, 0.004f},     {0.0f, 0.0f, 0.1f, 0.004f},
        {1.0f, 1.0f, 0.1f, 0.002f},   {0.5f, 0.5f, 0.30375f, 0.003f},
    };
    for (const Case& c : cases) {
        CS3 cs3(kBlock, kRate);
        cs3.setAttack(c.attack);
        cs3.setSustain(c.sustain);
        EXPECT_NEAR(cs3.getReleaseTime(), c.releaseSec, 1e-6f) << c.attack << " " << c.sustain;
        EXPECT_NEAR(cs3.getAttackTime(), c.attackSec, 1e-7f) << c.attack << " " << c.sustain;
        for (float ignored : {1.2f, -0.1f, std::nanf("")}) {
            cs3.setAttack(ignored);
            cs3.setSustain(ignored);
        }
        EXPECT_NEAR(cs3.getReleaseTime(), c.releaseSec, 1e-6f) << "after values outside the knob";
    }
}

// Peak of the settled output for a 440 Hz sine of the given amplitude.
float settledPeak(CS3& cs3, float amplitude) {
    std::vector<float> left(kBlock), right(kBlock);
    float peak = 0.0f;
    const int blocks = 44100 / kBlock;
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            left[i] = amplitude * std::sin(2.0f * kPi * 440.0f * static_cast<float>(b * kBlock + i) / kRate);
            right[i] = left[i];
        }
        cs3.process(left.data(), right.data(), left.data(), right.data());
        if (b > blocks - 100) {
            peak = std::max(peak, *std::max_element(left.begin(), left.end()));
        }
    }
    return peak;
}

// A sustainer: with full sustain, a 30 dB quieter note comes out within a few dB of a loud one,
// and the level knob scales the result by its taper (-60 dB at 0, -1.5 dB at 1).
TEST(CS3, FullSustainEvensOutTheLevelAndTheLevelKnobScalesIt) {
    auto peakFor = [](float amplitude, float levelKnob) {
        CS3 cs3(kBlock, kRate);
        cs3.setSustain(1.0f);
        cs3.setLevel(levelKnob, true);
        return settledPeak(cs3, amplitude);
    };
    const float loud = peakFor(0.5f, 1.0f);
    const float quiet = peakFor(0.5f * std::pow(10.0f, -30.0f / 20.0f), 1.0f);
    EXPECT_GT(loud, 0.05f);
    EXPECT_NEAR(20.0f * std::log10(quiet / loud), 0.0f, 4.0f);
    EXPECT_NEAR(20.0f * std::log10(peakFor(0.5f, 0.0f) / loud), -58.5f, 0.1f);

    CS3 silent(kBlock, kRate); // no setLevel: the level smoother is still at 0
    EXPECT_EQ(settledPeak(silent, 0.5f), 0.0f);
}

} // namespace
