#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/EPBooster/EPBooster.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gain;
    int boost;
    int bright;
};

void apply(EPBooster& booster, const Knobs& k, bool immediate) {
    booster.setGain(k.gain, immediate);
    booster.setBoost(k.boost, immediate);
    booster.setBright(k.bright, immediate);
}

BlockRun runOf(std::shared_ptr<EPBooster> booster, int blockSize) {
    return stereoRun(booster, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return knobbedFactory(k, apply, runOf);
}

// The shapers keep their figures: A limits near -13 and +1.5, B near -7.25 with slope 0.996 above -6.
TEST(EPBooster, ShapersLimitAsymmetrically) {
    EPBooster booster(kBlock, kRate);
    EXPECT_NEAR(booster.shaperA(1.0), 0.937, 0.05);
    EXPECT_NEAR(booster.shaperA(-20.0), -12.714, 0.05);
    EXPECT_NEAR(booster.shaperA(5.0), 1.534, 0.05);
    EXPECT_NEAR(booster.shaperA(100.0), 0.00260750477 * 100.0 + 1.25500103, 1e-5);
    EXPECT_NEAR(booster.shaperB(-1.0), -0.996, 0.02);
    EXPECT_NEAR(booster.shaperB(-8.0), -7.248, 0.02);
    EXPECT_NEAR(booster.shaperB(2.0), 0.996154783 * 2.0, 1e-5);
}

TEST(EPBooster, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1, 1}, Knobs{0.0f, 0, 0}, Knobs{0.5f, 1, 0}}) {
        // Shaper B continues on a line above 0.66: the bound grows with the input. No stage blocks DC,
        // and the fitted shapers are not exactly 0 at 0: silence settles at about -70 dB.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 8.0f, 2000, "EPBooster", 3.0f, 1e-3f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "EPBooster");
    }
}

// Boost off lowers the level by about 2.9 dB; gain 1.3 acts as 1 and -0.2 as 0.
TEST(EPBooster, BoostSwitchAndGainEnds) {
    const std::vector<float> in = sine(1000.0f, 0.01f, kBlock * 200);
    const auto level = [&](const Knobs& k) {
        const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), in, kBlock);
        return toneAmplitude(out, 1000.0f, out.size() / 2);
    };
    EXPECT_NEAR(toDb(level({0.5f, 0, 0}) / level({0.5f, 1, 0})), -2.9f, 0.3f);
    const std::vector<float> noiseIn = noise(kBlock * 20, 6, 0.2f);
    EXPECT_EQ(runBlocks(factoryOf({1.3f, 1, 1})(kBlock), noiseIn, kBlock),
              runBlocks(factoryOf({1.0f, 1, 1})(kBlock), noiseIn, kBlock));
    EXPECT_EQ(runBlocks(factoryOf({-0.2f, 1, 1})(kBlock), noiseIn, kBlock),
              runBlocks(factoryOf({0.0f, 1, 1})(kBlock), noiseIn, kBlock));
}

TEST(EPBooster, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<EPBooster>(kBlock, kRate);
    apply(*gliding, {0.0f, 0, 0}, true);
    apply(*gliding, {0.8f, 1, 1}, false);
    const std::vector<float> in = noise(kBlock * 2000, 8, 0.2f);
    const std::vector<float> glided = runBlocks(runOf(gliding, kBlock), in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf({0.8f, 1, 1})(kBlock), in, kBlock);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-3f) << i;
    }

    auto booster = std::make_shared<EPBooster>(kBlock, kRate);
    expectSetterFuzzStaysFinite(
        runOf(booster, kBlock),
        [&](float a, float b, int step) {
            apply(*booster, {a, step % 3 - 1, static_cast<int>(b > 0.0f)}, step % 2 == 0);
        },
        1.0f, 16.0f);
}

} // namespace
