#include <vector>

#include <gtest/gtest.h>

#include "amp/HarwickDrive/HarwickDrive.h"

namespace {

constexpr float kRate = 44100.0f;

// A block size below 1 builds an amp that processes nothing: no buffer of an impossible length is
// asked for, and the outputs are left as they were.
TEST(HarwickDrive, ABlockSizeBelowOneBuildsAnAmpThatProcessesNothing) {
    for (int blockSize : {0, -1, -64}) {
        std::vector<float> in(4, 0.5f), outL(4, 7.0f), outR(4, 7.0f);
        EXPECT_NO_THROW({
            HarwickDrive amp(blockSize, kRate);
            amp.setGain(0.5f, true);
            amp.process(in.data(), in.data(), outL.data(), outR.data());
        }) << blockSize;
        EXPECT_EQ(outL, std::vector<float>(4, 7.0f)) << blockSize;
        EXPECT_EQ(outR, std::vector<float>(4, 7.0f)) << blockSize;
    }
}

// Exactly the block size given at construction is written, as each input's half summed; samples
// past the block stay as they were.
TEST(HarwickDrive, WritesTheInputsHalvesForItsBlockOnly) {
    const int blockSize = 8;
    std::vector<float> inL(10), inR(10), outL(10, 7.0f), outR(10, 7.0f);
    for (int i = 0; i < 10; ++i) {
        inL[static_cast<std::size_t>(i)] = 0.25f * static_cast<float>(i) - 1.0f;
        inR[static_cast<std::size_t>(i)] = 0.1f * static_cast<float>(i * i);
    }
    HarwickDrive amp(blockSize, kRate);
    amp.process(inL.data(), inR.data(), outL.data(), outR.data());
    for (int i = 0; i < 10; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const float expected = i < blockSize ? inL[k] * 0.5f + inR[k] * 0.5f : 7.0f;
        EXPECT_EQ(outL[k], expected) << i;
        EXPECT_EQ(outR[k], expected) << i;
    }
    // Every input is read before an output is written, so the outputs may be the inputs.
    std::vector<float> left = inL, right = inR;
    amp.process(left.data(), right.data(), left.data(), right.data());
    for (int i = 0; i < 10; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        EXPECT_EQ(left[k], i < blockSize ? outL[k] : inL[k]) << i;
        EXPECT_EQ(right[k], i < blockSize ? outR[k] : inR[k]) << i;
    }
}

// The fourteen controls are kept by the unit alone: whatever the amp is told, init or set, in range
// or past it, each block is still the inputs' halves summed.
TEST(HarwickDrive, NoControlChangesTheSound) {
    const int blockSize = 16;
    std::vector<float> inL(blockSize), inR(blockSize);
    for (int i = 0; i < blockSize; ++i) {
        inL[static_cast<std::size_t>(i)] = 0.3f * static_cast<float>(i % 5) - 0.6f;
        inR[static_cast<std::size_t>(i)] = 0.05f * static_cast<float>(i) - 0.2f;
    }
    HarwickDrive amp(blockSize, kRate);
    for (const float value : {0.0f, 1.0f, 2.0f, -1.0f}) {
        for (const bool flag : {true, false}) {
            amp.setGain(value, flag);
            amp.setTreble(value, flag);
            amp.setMiddle(value, flag);
            amp.setBass(value, flag);
            amp.setLeadGain(value, flag);
            amp.setLeadMaster(value, flag);
            amp.setMaster(value, flag);
            amp.setPresence(value, flag);
            amp.setEq(flag);
            amp.setBright(flag);
            amp.setMidSwitch(flag);
            amp.setDeep(flag);
            amp.setTonestackBypass(flag);
            amp.setLeadSwitch(flag);
            std::vector<float> outL(blockSize), outR(blockSize);
            amp.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (int i = 0; i < blockSize; ++i) {
                const std::size_t k = static_cast<std::size_t>(i);
                EXPECT_EQ(outL[k], inL[k] * 0.5f + inR[k] * 0.5f) << value << " " << flag << " " << i;
                EXPECT_EQ(outR[k], outL[k]) << value << " " << flag << " " << i;
            }
        }
    }
}

} // namespace
