#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/GeFuzzFace/GeFuzzFace.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

BlockRun runOf(std::shared_ptr<GeFuzzFace> fuzz, int blockSize) {
    return [fuzz, blockSize](const float* in, float* out) {
        std::copy(in, in + blockSize, fuzz->getInputBuffer());
        fuzz->process(fuzz->getInputBuffer(), fuzz->getOutputBuffer());
        std::copy(fuzz->getOutputBuffer(), fuzz->getOutputBuffer() + blockSize, out);
    };
}

// The knob's filter settings always glide: each run starts after a second of silence.
Factory factoryOf(float gain, float level) {
    return [gain, level](int blockSize) {
        auto fuzz = std::make_shared<GeFuzzFace>(blockSize, kRate);
        fuzz->setGain(gain, true);
        fuzz->setLevel(level, true);
        const BlockRun run = runOf(fuzz, blockSize);
        std::vector<float> silence(static_cast<std::size_t>(blockSize), 0.0f), out(silence);
        for (int i = 0; i < 44100 / blockSize; ++i) {
            run(silence.data(), out.data());
        }
        return run;
    };
}

TEST(GeFuzzFace, FamilyPropertiesAndSilenceStaysNearlySilent) {
    for (float gain : {0.0f, 0.5f, 1.0f}) {
        expectBoundedSettlingAndAllocationFree(factoryOf(gain, 1.0f), 1.0f, 400, "GeFuzzFace");
        // The steep second curve magnifies the last bit of the block-rate settings (a smoother at
        // fs / 13 and one at fs settle a bit apart).
        expectOddBlocksMatchSingleSamples(factoryOf(gain, 1.0f), 1e-3f, "GeFuzzFace");
        const std::vector<float> silent =
            runBlocks(factoryOf(gain, 1.0f)(kBlock), std::vector<float>(kBlock * 10), kBlock);
        EXPECT_LT(peakOf(silent), 1e-6f) << gain; // the curves' small offsets at 0 are blocked
    }
}

// The level is t15(knob) x 0.02, a straight factor on the output; the fuzz knob raises the drive of
// a quiet signal.
TEST(GeFuzzFace, LevelScalesTheOutputAndFuzzRaisesTheDrive) {
    const std::vector<float> in = sine(440.0f, 0.01f, kBlock * 100);
    const std::vector<float> full = runBlocks(factoryOf(0.5f, 1.0f)(kBlock), in, kBlock);
    const std::vector<float> muted = runBlocks(factoryOf(0.5f, 0.0f)(kBlock), in, kBlock);
    EXPECT_EQ(peakOf(muted), 0.0f);
    const StandardTaper t15("t15");
    const std::vector<float> half = runBlocks(factoryOf(0.5f, 0.5f)(kBlock), in, kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(half[i], full[i] * t15.calc(0.5f), 1e-6f) << i;
    }
    // Knobs past the travel reach the tapers as they come: a level knob of 1.5 is t15(1.5) / t15(1)
    // louder, a negative one turns the output over.
    for (float knob : {1.5f, 2.0f, -0.5f}) {
        const std::vector<float> past = runBlocks(factoryOf(0.5f, knob)(kBlock), in, kBlock);
        const float scale = t15.calc(knob) / t15.calc(1.0f);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_NEAR(past[i], full[i] * scale, 1e-6f + 1e-6f * std::fabs(past[i])) << knob << " " << i;
        }
    }
    const auto level = [&](float gain) {
        const std::vector<float> out = runBlocks(factoryOf(gain, 1.0f)(kBlock), in, kBlock);
        return toneAmplitude(out, 440.0f, out.size() / 2);
    };
    EXPECT_LT(level(0.0f), level(1.0f));
    // The fuzz knob, too, drives harder past its travel.
    EXPECT_LT(level(1.0f), level(1.5f));
}

// Gliding settings arrive where immediate ones start; NaN and infinite knobs, and a level knob past
// the taper's float range, are ignored and leave the output finite.
TEST(GeFuzzFace, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<GeFuzzFace>(kBlock, kRate);
    gliding->setGain(0.0f, true);
    gliding->setLevel(0.0f, true);
    const BlockRun glide = runOf(gliding, kBlock);
    std::vector<float> silence(kBlock), sink(kBlock);
    for (int i = 0; i < 700; ++i) {
        glide(silence.data(), sink.data());
    }
    gliding->setGain(0.8f, false);
    gliding->setLevel(0.9f, false);
    const std::vector<float> in = noise(kBlock * 300, 8, 0.2f);
    const std::vector<float> glided = runBlocks(glide, in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf(0.8f, 0.9f)(kBlock), in, kBlock);
    EXPECT_LT(peakOf(std::vector<float>(glided.begin(), glided.begin() + kBlock)), 0.5f * peakOf(direct, 0));
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-4f) << i;
    }

    auto fuzz = std::make_shared<GeFuzzFace>(kBlock, kRate);
    const BlockRun run = runOf(fuzz, kBlock);
    const float values[] = {std::nanf(""), -INFINITY, INFINITY, -1.0f, 0.0f, 0.5f, 1.0f, 9.0f, 30.0f};
    const std::vector<float> signal = sine(100.0f, 5.0f, kBlock);
    std::vector<float> out(kBlock);
    int step = 0;
    for (float a : values) {
        for (float b : values) {
            fuzz->setGain(a, step % 2 == 0);
            fuzz->setLevel(b, step++ % 3 == 0);
            AllocationCounter allocations;
            run(signal.data(), out.data());
            ASSERT_EQ(allocations.count(), 0u);
            ASSERT_TRUE(allFinite(out)) << a << " " << b;
            // Within the level a knob as large as 9 gives (t15(9) x 0.02) times the curve's end, 4.1,
            // the second shelf's 15.8 dB treble gain and twice that for the filters' overshoot.
            ASSERT_LT(peakOf(out), 4.1f * 6.2f * 2.0f * StandardTaper("t15").calc(9.0f) * 0.02f) << a << " " << b;
        }
    }
}

} // namespace
