#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "DriveTestKit.h"

#include "dist/ModernBassOverdrive/ModernBassOverdrive.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float level;
    float drive;
    float blend;
    float bass;
    float treble;
    float presence;
};

void apply(ModernBassOverdrive& drive, const Knobs& k, bool immediate) {
    drive.setLevel(k.level, immediate);
    drive.setDrive(k.drive, immediate);
    drive.setBlend(k.blend, immediate);
    drive.setBass(k.bass, immediate);
    drive.setTreb(k.treble, immediate);
    drive.setPres(k.presence, immediate);
}

BlockRun runOf(std::shared_ptr<ModernBassOverdrive> drive, int blockSize) {
    return stereoRun(drive, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return [k](int blockSize) {
        auto drive = std::make_shared<ModernBassOverdrive>(blockSize, kRate, 1.0f);
        apply(*drive, k, true);
        return runOf(drive, blockSize);
    };
}

TEST(ModernBassOverdrive, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, Knobs{0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                           Knobs{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}}) {
        // The clean shares are linear: the bound grows with the input.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 8.0f, 800, "ModernBassOverdrive", 4.0f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "ModernBassOverdrive");
    }
}

// Level 0.5 is unity, 0 is -12 dB and 1 is +12 dB: a straight factor on the output.
TEST(ModernBassOverdrive, LevelRunsFromMinusToPlusTwelveDecibels) {
    const std::vector<float> in = noise(kBlock * 20, 3, 0.2f);
    const std::vector<float> unity = runBlocks(factoryOf({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f})(kBlock), in, kBlock);
    for (float level : {0.0f, 1.0f}) {
        const std::vector<float> out = runBlocks(factoryOf({level, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f})(kBlock), in, kBlock);
        const float factor = std::pow(10.0f, (24.0f * level - 12.0f) / 20.0f);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_NEAR(out[i], unity[i] * factor, 1e-5f) << level << " " << i;
        }
    }
}

// Drive 0 keeps a 28 dB step in level nearly whole; drive 1 compresses it.
TEST(ModernBassOverdrive, DriveCompressesTheDrivenPath) {
    const auto spread = [](float driveKnob) {
        const Factory f = factoryOf({0.5f, driveKnob, 1.0f, 0.5f, 0.5f, 0.5f});
        const std::vector<float> quiet = runBlocks(f(kBlock), sine(110.0f, 0.02f, kBlock * 200), kBlock);
        const std::vector<float> loud = runBlocks(f(kBlock), sine(110.0f, 0.5f, kBlock * 200), kBlock);
        return toDb(toneAmplitude(loud, 110.0f, loud.size() / 2) / toneAmplitude(quiet, 110.0f, quiet.size() / 2));
    };
    EXPECT_NEAR(spread(0.0f), toDb(25.0f), 4.0f); // the clean half keeps it within a few dB of linear
    EXPECT_LT(spread(1.0f), spread(0.0f) - 6.0f);
}

TEST(ModernBassOverdrive, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<ModernBassOverdrive>(kBlock, kRate, 1.0f);
    apply(*gliding, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, true);
    apply(*gliding, {0.8f, 0.7f, 0.6f, 0.9f, 0.4f, 0.7f}, false);
    expectGlideSettles(runOf(gliding, kBlock), factoryOf({0.8f, 0.7f, 0.6f, 0.9f, 0.4f, 0.7f})(kBlock),
                       noise(kBlock * 1000, 8, 0.2f), 1e-3f, 4);

    auto drive = std::make_shared<ModernBassOverdrive>(kBlock, kRate, 1.0f);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            // Level, drive and blend are used as given: the fuzz keeps them to finite settings in 0..1.
            const float level = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : a;
            const float blend = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : b;
            apply(*drive, {level, a, blend, b, a, b}, step % 2 == 0);
        },
        1.0f, 16.0f);
}

} // namespace
