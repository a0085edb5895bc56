#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/DS1/DS1.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float distortion;
    float tone;
    float level;
};

void apply(DS1& drive, const Knobs& k, bool immediate) {
    drive.setDistortion(k.distortion, immediate);
    drive.setTone(k.tone, immediate);
    drive.setLevel(k.level, immediate);
}

BlockRun runOf(std::shared_ptr<DS1> drive, int blockSize) {
    return stereoRun(drive, blockSize);
}

// The cutoffs always glide: each run starts after a second of silence.
Factory factoryOf(const Knobs& k) {
    return [k](int blockSize) {
        auto drive = std::make_shared<DS1>(blockSize, kRate, 3, 10);
        apply(*drive, k, true);
        const BlockRun run = runOf(drive, blockSize);
        warmUp(run, blockSize);
        return run;
    };
}

// The curves: A saturates asymmetrically, B passes its input (less 2.1 mV, which the 0.002135 added
// after it cancels) between -4.2 and 2.5, C limits near +0.625 and -0.61.
TEST(DS1, CurvesKeepTheirShapes) {
    DS1 drive(kBlock, kRate, 3, 10);
    EXPECT_NEAR(drive.boosterCurve().calc(5.0f), 3.914f, 0.01f);
    EXPECT_NEAR(drive.boosterCurve().calc(-5.0f), -4.239f, 0.01f);
    EXPECT_NEAR(drive.boosterCurve().calc(0.05f), 2.456f, 0.01f);
    for (float x : {-4.0f, -1.0f, 0.0f, 1.3f, 2.4f}) {
        EXPECT_NEAR(drive.railsCurve().calc(x) + 0.002135f, x, 0.01f) << x;
    }
    EXPECT_NEAR(drive.railsCurve().calc(4.0f), 3.0005f, 1e-3f);
    EXPECT_NEAR(drive.railsCurve().calc(-4.7f), -4.4991f, 1e-3f);
    EXPECT_NEAR(drive.diodeCurve().calc(9.0f), 0.625f, 1e-3f);
    EXPECT_NEAR(drive.diodeCurve().calc(-9.0f), -0.61f, 1e-3f);
}

// The network's numerator carries the level; level 0 leaves the tapered 0.01.
TEST(DS1, ToneLevelNumeratorCarriesTheLevel) {
    for (double t : {0.01, 0.5, 0.99}) {
        const DS1ToneLevelPrototype quiet = ds1ToneLevelPrototype(t, 0.01);
        const DS1ToneLevelPrototype loud = ds1ToneLevelPrototype(t, 0.9999);
        EXPECT_NEAR(quiet.numerator[1] / loud.numerator[1], 0.01 / 0.9999, 1e-9) << t;
        EXPECT_GT(quiet.denominator[0], 0.0);
    }
    const std::vector<float> in = sine(500.0f, 0.1f, kBlock * 200);
    const auto level = [&](float knob) {
        const std::vector<float> out = runBlocks(factoryOf({0.5f, 0.5f, knob})(kBlock), in, kBlock);
        return toneAmplitude(out, 500.0f, out.size() / 2);
    };
    EXPECT_LT(toDb(level(0.0f) / level(1.0f)), -30.0f);
}

TEST(DS1, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 0.5f, 1.0f}, Knobs{0.0f, 0.0f, 1.0f}, Knobs{0.5f, 1.0f, 0.5f}}) {
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 4.0f, 800, "DS1");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "DS1");
    }
}

// More distortion, more drive; immediate moves only the drive, the cutoffs glide; the setter fuzz
// keeps the output finite.
TEST(DS1, DistortionDrivesHarderAndSetterFuzzStaysFinite) {
    const std::vector<float> in = sine(300.0f, 0.005f, kBlock * 200);
    const auto level = [&](float distortion) {
        const std::vector<float> out = runBlocks(factoryOf({distortion, 0.5f, 1.0f})(kBlock), in, kBlock);
        return toneAmplitude(out, 300.0f, out.size() / 2);
    };
    EXPECT_GT(level(1.0f), 2.0f * level(0.0f));

    auto drive = std::make_shared<DS1>(kBlock, kRate, 3, 10);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a}, step % 2 == 0);
        },
        100.0f, 8.0f);
}

} // namespace
