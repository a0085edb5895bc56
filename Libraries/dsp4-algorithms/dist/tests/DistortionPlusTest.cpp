#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/DistortionPlus/DistortionPlus.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

BlockRun runOf(std::shared_ptr<DistortionPlus> drive, int blockSize) {
    return monoRun(drive, blockSize);
}

Factory factoryOf(float distortion, float output) {
    return [distortion, output](int blockSize) {
        auto drive = std::make_shared<DistortionPlus>(blockSize, kRate, 1.0f, 3, 10);
        drive->setDistortion(distortion, true);
        drive->setOutputLevel(output, true);
        return runOf(drive, blockSize);
    };
}

TEST(DistortionPlus, FamilyProperties) {
    for (float distortion : {0.0f, 0.5f, 1.0f}) {
        expectBoundedSettlingAndAllocationFree(factoryOf(distortion, 1.0f), 0.5f, 400, "DistortionPlus");
        expectOddBlocksMatchSingleSamples(factoryOf(distortion, 1.0f), 1e-5f, "DistortionPlus");
    }
}

// Small signals at distortion 0 see the gain 3.577 and the diode curve's slope 0.2659 at 0 (the op-amp
// curve is unity there, the band 20 Hz to Nyquist); the output taper scales the result linearly:
// 0 silent, 0.5 gives 0.0756 of 1. Knobs above 1 act as 1.
TEST(DistortionPlus, SmallSignalGainAndOutputTaper) {
    const std::vector<float> in = sine(1000.0f, 1e-4f, kBlock * 100);
    const std::vector<float> full = runBlocks(factoryOf(0.0f, 1.0f)(kBlock), in, kBlock);
    EXPECT_NEAR(toDb(toneAmplitude(full, 1000.0f, full.size() / 2) / 1e-4f), toDb(3.577f * 0.26589936f), 0.3f);
    const std::vector<float> half = runBlocks(factoryOf(0.0f, 0.5f)(kBlock), in, kBlock);
    const std::vector<float> muted = runBlocks(factoryOf(0.0f, 0.0f)(kBlock), in, kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(half[i], 0.0756f * full[i], 1e-7f) << i;
        ASSERT_EQ(muted[i], 0.0f) << i;
    }
    const std::vector<float> loud = sine(300.0f, 0.3f, kBlock * 40);
    EXPECT_EQ(runBlocks(factoryOf(1.7f, 3.0f)(kBlock), loud, kBlock),
              runBlocks(factoryOf(1.0f, 1.0f)(kBlock), loud, kBlock));
}

// A full-scale input at distortion 1 ends in the diode curve's region, well below 0.25.
TEST(DistortionPlus, FullScaleAtFullDistortionSitsOnTheDiodeCurve) {
    const std::vector<float> out = runBlocks(factoryOf(1.0f, 1.0f)(kBlock), sine(200.0f, 1.0f, kBlock * 100), kBlock);
    const float p = peakOf(out, out.size() / 2);
    EXPECT_GT(p, 0.1f);
    EXPECT_LT(p, 0.3f);
}

// Gliding settles where an immediate setting starts; NaN and infinite settings are ignored.
TEST(DistortionPlus, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<DistortionPlus>(kBlock, kRate, 1.0f, 3, 10);
    gliding->setDistortion(0.0f, true);
    gliding->setOutputLevel(0.0f, true);
    gliding->setDistortion(0.7f, false);
    gliding->setOutputLevel(0.8f, false);
    const std::vector<float> in = noise(kBlock * 400, 8, 0.2f);
    const std::vector<float> glided = runBlocks(runOf(gliding, kBlock), in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf(0.7f, 0.8f)(kBlock), in, kBlock);
    EXPECT_LT(peakOf(std::vector<float>(glided.begin(), glided.begin() + kBlock)), 0.5f * peakOf(direct, 0));
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-3f) << i;
    }

    auto drive = std::make_shared<DistortionPlus>(kBlock, kRate, 1.0f, 3, 10);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            drive->setDistortion(a, step % 2 == 0);
            drive->setOutputLevel(b, step % 3 == 0);
        },
        5.0f, 0.5f);
}

} // namespace
