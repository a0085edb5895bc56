#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "ToneAnalysis.h"

#include "AllocationCounter.h"

#include "pitch/Bramlet/Bramlet.h"

namespace {

using tone_analysis::kPi;
using tone_analysis::kRate;
using tone_analysis::powerAt;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

constexpr int kBlock = 64;

// Runs a sine of `hz` through the octaver for two seconds; returns the last second.
std::vector<float> runSine(Bramlet& octaver, double hz) {
    std::vector<float> kept;
    for (int b = 0; b < 2 * 44100 / kBlock; ++b) {
        float* block = octaver.getMonoBuffer();
        for (int i = 0; i < kBlock; ++i) {
            block[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * hz * (b * kBlock + i) / kRate));
        }
        octaver.process(block);
        if (b * kBlock >= 44100) {
            kept.insert(kept.end(), block, block + kBlock);
        }
    }
    return kept;
}

TEST(Bramlet, TheDryLevelAloneGivesTheInputAtPlus6Db) {
    Bramlet octaver(kBlock, kRate);
    EXPECT_FLOAT_EQ(octaver.setLevel(1.0f, true), 1.0f);
    EXPECT_EQ(octaver.setOctdown(0.0f, true), 0.0f);
    EXPECT_EQ(octaver.setOctup(0.0f, true), 0.0f);
    for (int b = 0; b < 4; ++b) {
        float* block = octaver.getMonoBuffer();
        std::vector<float> in(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[i] = block[i] = std::sin(0.07f * static_cast<float>(b * kBlock + i));
        }
        octaver.process(block);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_NEAR(block[i], std::pow(10.0f, 0.3f) * in[i], 1e-5f) << b << " " << i;
        }
    }
}

// The sum leaves at 10^0.3 as the nearest float (1.99526227), and a level past 0..1 goes on along
// its taper: the direct path alone at Level 2 is t30(2) x input x 10^0.3; a NaN keeps the last.
TEST(Bramlet, TheOutputGainIsTenToThePointThreeAndLevelsPassTheirRange) {
    for (float position : {1.0f, 2.0f, -0.5f}) {
        Bramlet octaver(kBlock, kRate);
        const float level = octaver.setLevel(position, true);
        EXPECT_EQ(octaver.setLevel(std::numeric_limits<float>::quiet_NaN(), true), level) << position;
        octaver.setOctdown(0.0f, true);
        octaver.setOctup(0.0f, true);
        float* block = octaver.getMonoBuffer();
        for (int i = 0; i < kBlock; ++i) {
            block[i] = 0.25f;
        }
        octaver.process(block);
        if (position == 1.0f) {
            EXPECT_EQ(block[0], 0.25f * 1.99526227f); // exact: powf's value lies one ulp above
        }
        EXPECT_NEAR(block[0], level * 0.25f * 1.99526227f, 1e-6f * std::fabs(level)) << position;
    }
    Bramlet octaver(kBlock, kRate);
    EXPECT_GT(octaver.setLevel(2.0f, true), 5.0f);
    EXPECT_LT(octaver.setLevel(-0.5f, true), 0.0f);
}

// A sine of f: the flip-flop's octave down lies at f/2 and the rectifier's octave up at 2f,
// each well above the input frequency in its own path. (The octave-down path also carries the
// dry signal's band under 110 Hz, so the notes here sit well above it.)
TEST(Bramlet, TheOctavesLieAtHalfAndTwiceTheInputFrequency) {
    for (double hz : {196.0, 261.6, 329.6}) {
        Bramlet down(kBlock, kRate);
        down.setLevel(0.0f, true);
        down.setOctdown(1.0f, true);
        down.setOctup(0.0f, true);
        const std::vector<float> sub = runSine(down, hz);
        EXPECT_GT(powerAt(sub, hz / 2.0), 10.0 * powerAt(sub, hz)) << hz;
        EXPECT_GT(powerAt(sub, hz / 2.0), 10.0 * powerAt(sub, hz / 2.0 * std::exp2(1.0 / 12.0))) << hz;

        Bramlet up(kBlock, kRate);
        up.setLevel(0.0f, true);
        up.setOctdown(0.0f, true);
        up.setOctup(1.0f, true);
        const std::vector<float> upper = runSine(up, hz);
        EXPECT_GT(powerAt(upper, 2.0 * hz), 10.0 * powerAt(upper, hz)) << hz;
    }
}

TEST(Bramlet, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {
        0.0f, 1.0f, 0.5f, -3.0f, 4.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    Bramlet octaver(kBlock, kRate);
    int n = 0;
    for (float v : values) {
        // Levels past 0..1 pass on along the taper, so the bound scales with the largest one.
        const float largest = std::max({1.0f, std::fabs(octaver.setLevel(v, false)),
                                        std::fabs(octaver.setOctdown(v, true)),
                                        std::fabs(octaver.setOctup(1.0f - v, false))});
        AllocationCounter allocations;
        for (int b = 0; b < 100; ++b) {
            float* block = octaver.getMonoBuffer();
            for (int i = 0; i < kBlock; ++i, ++n) {
                block[i] = (n / 3000) % 2 == 1 ? std::sin(0.05f * static_cast<float>(n)) : 0.0f;
            }
            octaver.process(block);
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_TRUE(std::isfinite(block[i])) << v;
                ASSERT_LT(std::fabs(block[i]), 20.0f * largest) << v;
            }
        }
        EXPECT_EQ(allocations.count(), 0u) << v;
    }
}

} // namespace
