#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "dynamicRange/NoiseGate/NoiseGate.h"
#include "dynamicRange/NoiseGate/NoiseGatePalomar.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;
constexpr int kSettleBlocks = 200; // ~2.3 s: many time constants of the 3 Hz slow follower

float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// Runs a constant key and a constant input through the gate until it settles; returns the
// last output sample divided by the input.
float settledGain(NoiseGateCore& gate, float key, float input) {
    std::vector<float> keys(kBlock, key), in(kBlock, input), out(kBlock);
    for (int b = 0; b < kSettleBlocks; ++b) {
        gate.process(keys.data(), in.data(), out.data(), kBlock);
    }
    return out.back() / input;
}

TEST(NoiseGateCore, ThresholdsAtOrBelowMinus120DbPassTheSignalUnchanged) {
    for (float thresholdDb : {-200.0f, -250.0f, -120.0f}) {
        NoiseGateCore gate(kRate);
        gate.setDepth(1.0f);
        gate.setThresholdDB(thresholdDb);
        std::vector<float> key(kBlock, 0.0f), in(kBlock), out(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[i] = std::sin(0.05f * static_cast<float>(i));
        }
        gate.process(key.data(), in.data(), out.data(), kBlock);
        EXPECT_EQ(out, in) << thresholdDb;
    }
    NoiseGateCore fresh(kRate); // built switched off
    std::vector<float> key(4, 0.0f), in{0.1f, -0.2f, 0.3f, 0.4f}, out(4);
    fresh.process(key.data(), in.data(), out.data(), 4);
    EXPECT_EQ(out, in);
}

// A DC key lives in the low band only: its gain settles to min(1, min(depth + v, 0.2) + v) with
// v its level against the threshold, while the empty mid and high bands close.
TEST(NoiseGateCore, ADcKeySettlesTheLowBandGainByItsLevelAgainstTheThreshold) {
    struct Case {
        float thresholdDb;
        float keyDb;
        float depthKnob;
        float expectedGain;
    };
    const float v4 = dbToGain(-4.0f);
    const Case cases[] = {
        {-60.0f, -40.0f, 1.0f, 1.0f},             // above: open
        {-60.0f, -64.0f, 1.0f, 0.2f + v4},        // 4 dB below, depth 1
        {-60.0f, -64.0f, 0.0f, 0.2f + v4},        // the ceiling caps depth + slow at 0.2
        {3.0f, -4.0f, 1.0f, 0.2f + v4},           // +3 dB is taken as 0 dB
    };
    for (const Case& c : cases) {
        NoiseGateCore gate(kRate);
        gate.setDepth(c.depthKnob);
        gate.setThresholdDB(c.thresholdDb);
        const float level = dbToGain(c.keyDb);
        EXPECT_NEAR(settledGain(gate, level, level), c.expectedGain, 2e-3f) << c.thresholdDb << " " << c.keyDb;
    }
}

TEST(NoiseGateCore, ASilentKeyClosesEveryBandDownToTheDepthFloor) {
    struct Case {
        float depthKnob;
        float floor;
    };
    for (const Case& c : {Case{1.0f, 0.0f}, Case{0.0f, 0.2f}, Case{-3.0f, 0.2f}, Case{7.0f, 0.0f}}) {
        NoiseGateCore gate(kRate);
        gate.setThresholdDB(-60.0f);
        gate.setDepth(c.depthKnob);
        EXPECT_NEAR(settledGain(gate, 0.0f, 0.5f), c.floor, 1e-4f) << c.depthKnob;
    }
}

TEST(NoiseGatePalomar, PresetsSetThresholdAndDepthAndCustomOrTheSameIndexChangeNothing) {
    // A DC key 3 dB below "mid" (-78 dB, depth 1) and 3 dB above "low" (-84 dB, depth 0).
    const float key = dbToGain(-81.0f);
    NoiseGatePalomar gate(kRate);
    gate.setPreset(2);
    std::vector<float> keys(kBlock, key), out(kBlock);
    for (int b = 0; b < kSettleBlocks; ++b) {
        gate.process(keys.data(), keys.data(), out.data(), kBlock);
    }
    EXPECT_NEAR(out.back() / key, 0.2f + dbToGain(-3.0f), 2e-3f);

    NoiseGatePalomar low(kRate);
    low.setPreset(1); // -84 dB with knob 0
    low.setPreset(5); // custom: nothing loaded
    for (int b = 0; b < kSettleBlocks; ++b) {
        low.process(keys.data(), keys.data(), out.data(), kBlock);
    }
    EXPECT_NEAR(out.back() / key, 1.0f, 2e-3f);

    NoiseGatePalomar off(kRate);
    off.setPreset(0); // the index it starts with: stays switched off
    std::vector<float> silent(kBlock, 0.0f), in(kBlock, 0.25f);
    off.process(silent.data(), in.data(), out.data(), kBlock);
    EXPECT_EQ(out, in);
}

} // namespace
