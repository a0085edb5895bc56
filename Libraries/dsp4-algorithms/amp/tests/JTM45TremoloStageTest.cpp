#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "amp/common/JTM45TremoloStage.h"

namespace {

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The gain the stage applies, block after block, to a constant 1.
std::vector<float> gains(JTM45TremoloStage& stage, int blocks) {
    std::vector<float> all;
    std::vector<float> block(kBlock);
    for (int b = 0; b < blocks; ++b) {
        std::fill(block.begin(), block.end(), 1.0f);
        stage.process(block.data(), block.data());
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

TEST(JTM45TremoloStage, KnobsReadTheTapers) {
    struct Case {
        float knob, speedHz, intensity;
    };
    const Case cases[] = {
        {0.0f, 2.9239957f, 0.0f},       {0.5f, 5.8080490f, 0.4500853f}, {1.0f, 7.6337533f, 0.5022936f},
        {0.2f, 3.3222857f, 0.2725047f}, {-1.0f, 2.9239957f, 0.0f},      {4.0f, 7.6337533f, 0.5022936f},
        {kNaN, 2.9239957f, 0.0f},
    };
    // The tapers' ends are their table's figures exactly; between them they interpolate.
    for (const Case& c : cases) {
        JTM45TremoloStage stage(kBlock, kRate);
        stage.setSpeed(c.knob, true);
        stage.setIntensity(c.knob, true);
        gains(stage, 1);
        if (c.knob == 0.5f || c.knob == 0.2f) {
            EXPECT_FLOAT_EQ(stage.currentSpeed(), c.speedHz) << "knob " << c.knob;
            EXPECT_FLOAT_EQ(stage.currentIntensity(), c.intensity) << "knob " << c.knob;
        } else {
            EXPECT_EQ(stage.currentSpeed(), c.speedHz) << "knob " << c.knob;
            EXPECT_EQ(stage.currentIntensity(), c.intensity) << "knob " << c.knob;
        }
    }
}

TEST(JTM45TremoloStage, BuiltAtRestAndIntensityZeroPassesTheSignal) {
    // As built: depth 0 at the slowest speed, 2.9239957 Hz, whatever the unit's stored knobs read.
    JTM45TremoloStage fresh(kBlock, kRate);
    EXPECT_EQ(fresh.currentIntensity(), 0.0f);
    EXPECT_EQ(fresh.currentSpeed(), 2.9239957f);
    for (float g : gains(fresh, 100)) {
        ASSERT_EQ(g, 1.0f);
    }
    JTM45TremoloStage off(kBlock, kRate);
    off.setSpeed(1.0f, true);
    off.setIntensity(0.0f, true);
    std::vector<float> in(kBlock), out(kBlock);
    for (int b = 0; b < 50; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<size_t>(i)] = std::sin(0.05f * static_cast<float>(b * kBlock + i));
        }
        off.process(in.data(), out.data());
        ASSERT_EQ(in, out) << "block " << b;
    }
}

// Intensity 1 at the slowest speed: the level falls to about half and back 2.92 times a second, with
// steep edges (most of the time at one of the two levels).
TEST(JTM45TremoloStage, FullDepthSwingsBetweenHalfAndFullLevel) {
    JTM45TremoloStage stage(kBlock, kRate);
    stage.setSpeed(0.0f, true);
    stage.setIntensity(1.0f, true);
    const std::vector<float> g = gains(stage, static_cast<int>(3.0f * kRate) / kBlock);
    float low = 2.0f, high = 0.0f;
    int falls = 0, nearEnds = 0;
    for (size_t i = 1; i < g.size(); ++i) {
        low = std::fmin(low, g[i]);
        high = std::fmax(high, g[i]);
        falls += g[i - 1] >= 0.75f && g[i] < 0.75f;
        nearEnds += g[i] < 0.51f || g[i] > 0.99f;
    }
    EXPECT_NEAR(low, 1.0f - 0.5022936f, 2e-4f);
    EXPECT_NEAR(high, 1.0f, 2e-4f);
    EXPECT_NEAR(falls, 9, 1); // 2.92 Hz over 3 s
    EXPECT_GT(nearEnds, static_cast<int>(g.size()) / 2);
}

// Speed changes, immediate or gliding, shift the frequency but never restart the LFO: the gain moves by
// no more than the steepest edge allows from one sample to the next.
TEST(JTM45TremoloStage, SpeedChangesKeepThePhase) {
    JTM45TremoloStage stage(kBlock, kRate);
    stage.setIntensity(1.0f, true);
    std::vector<float> g;
    std::vector<float> block(kBlock);
    for (int b = 0; b < 600; ++b) {
        stage.setSpeed(b % 2 == 0 ? 1.0f : 0.0f, b % 3 == 0);
        std::fill(block.begin(), block.end(), 1.0f);
        stage.process(block.data(), block.data());
        g.insert(g.end(), block.begin(), block.end());
    }
    // d/dt of 0.25·tanh(5 sin(2πft)) peaks at 0.25·5·2π·7.63 Hz: 1.4e-3 a sample at 44.1 kHz.
    for (size_t i = 1; i < g.size(); ++i) {
        ASSERT_LT(std::fabs(g[i] - g[i - 1]), 2e-3f) << "sample " << i;
    }
}

TEST(JTM45TremoloStage, ImmediateJumpsAndOtherwiseGlidesOncePerBlock) {
    JTM45TremoloStage jump(kBlock, kRate);
    jump.setSpeed(1.0f, true);
    gains(jump, 1);
    EXPECT_EQ(jump.currentSpeed(), 7.6337533f);

    jump.setIntensity(1.0f, true);
    gains(jump, 1);
    EXPECT_EQ(jump.currentIntensity(), 0.5022936f);

    // After a set both glide one step a block with a 30 ms time constant: after k blocks of 64 at
    // 44.1 kHz they have gone 1 - exp(-k 64 / (0.03 x 44100)) of the way.
    JTM45TremoloStage glide(kBlock, kRate);
    glide.setSpeed(1.0f, false);
    glide.setIntensity(1.0f, false);
    const auto reached = [](int blocks) { return 1.0 - std::exp(-blocks * kBlock / (0.03 * kRate)); };
    int done = 0;
    for (const int blocks : {1, 5, 21, 60}) {
        gains(glide, blocks - done);
        done = blocks;
        SCOPED_TRACE(blocks);
        EXPECT_NEAR(glide.currentSpeed(), 2.9239957 + (7.6337533 - 2.9239957) * reached(blocks), 2e-5);
        EXPECT_NEAR(glide.currentIntensity(), 0.5022936 * reached(blocks), 2e-6);
    }
    gains(glide, 400);
    EXPECT_NEAR(glide.currentSpeed(), 7.6337533f, 1e-5f);
    EXPECT_NEAR(glide.currentIntensity(), 0.5022936f, 1e-6f);
}

TEST(JTM45TremoloStage, OddBlockMatchesSampleBySampleAndAllocatesNothing) {
    JTM45TremoloStage odd(13, kRate);
    JTM45TremoloStage single(1, kRate);
    for (JTM45TremoloStage* stage : {&odd, &single}) {
        stage->setIntensity(0.8f, true);
        stage->setSpeed(0.9f, true);
    }
    std::vector<float> in(13), outOdd(13), outSingle(13);
    for (int i = 0; i < 13; ++i) {
        in[static_cast<size_t>(i)] = 0.3f + 0.01f * static_cast<float>(i);
    }
    AllocationCounter allocations;
    odd.process(in.data(), outOdd.data());
    for (size_t i = 0; i < 13; ++i) {
        single.process(&in[i], &outSingle[i]);
    }
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(outOdd, outSingle);
}

} // namespace
