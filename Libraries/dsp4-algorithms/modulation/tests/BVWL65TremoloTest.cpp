#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "modulation/BVWL65Tremolo/BVWL65Tremolo.h"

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
    const Case cases[] = {{0.0f, 2.0f, 0.1413f},
                          {1.0f, 10.0f, 0.1905f},
                          {0.5f, 6.0f, 0.1659f},
                          {-3.0f, 2.0f, 0.1413f},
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
        EXPECT_NEAR(lowest, c.lowestGain, 0.03f) << c.speedKnob;
        EXPECT_GT(lowest, 0.1f) << c.speedKnob; // never silence
        EXPECT_NEAR(dips, 3.0f * c.expectedHz, 1.0f) << c.speedKnob;
    }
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
