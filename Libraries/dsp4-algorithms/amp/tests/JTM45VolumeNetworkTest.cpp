#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "amp/common/JTM45VolumeNetwork.h"

namespace {

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using Net = JTM45VolumeNetwork;

// A network to read the tables through, on its own grid. Built on first use, not before main: it
// reads the tables when it is built.
const Net& tableReader() {
    static const Net net(kBlock, kRate);
    return net;
}

// The settings at the grid corners and the centre, (bright, normal) as the panel reads them.
TEST(JTM45VolumeNetwork, TablesGiveTheVoicingAtCornersAndCentre) {
    struct Case {
        Net::Setting setting;
        float bright, normal, value, tolerance;
    };
    const Case cases[] = {
        {Net::gain, 0.0f, 0.0f, 4.217e-6f * 0.404255f, 1e-9f},
        {Net::gain, 1.0f, 1.0f, 2.17f * 0.404255f, 1e-4f},
        {Net::gain, 0.2f, 0.8f, 0.6894f * 0.404255f, 1e-4f},
        {Net::lowShelfGain, 1.0f, 0.0f, -3.4f, 1e-3f},
        {Net::lowShelfGain, 0.0f, 1.0f, -8.2f, 1e-3f},
        {Net::lowShelfFreq, 1.0f, 1.0f, 25.0f, 1e-3f},
        {Net::highShelf1Gain, 0.0f, 1.0f, -41.0f, 1e-3f},
        {Net::highShelf1Freq, 0.0f, 0.0f, 3050.0f, 0.1f},
        {Net::highShelf1Freq, 1.0f, 0.0f, 1900.0f, 1.0f},
        {Net::highShelf1Freq, 0.0f, 1.0f, 6950.0f, 1.0f},
        {Net::highShelf1Freq, 1.0f, 1.0f, 1000.0f, 1.0f},
        {Net::highShelf2Freq, 1.0f, 1.0f, 2700.0f, 1.0f},
        {Net::highShelf2Q, 1.0f, 0.0f, 1.3f, 1e-3f},
        {Net::peakFreq, 0.0f, 1.0f, 7800.0f, 1.0f},
        {Net::peakQ, 0.0f, 0.0f, 2.0f, 1e-4f},
        {Net::highShelf1Gain, 0.5f, 0.5f, -3.875f, 1e-3f},
        {Net::highShelf1Freq, 0.5f, 0.5f, 1612.0f, 1.0f},
        {Net::peakFreq, 0.5f, 0.5f, 4715.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(tableReader().tableValue(c.setting, c.bright, c.normal), c.value, c.tolerance)
            << "setting " << c.setting << " at (" << c.bright << ", " << c.normal << ")";
    }
}

// The output gain the network applies, the table's factor times 0.404255, to the last digit given
// (half a unit of it either way): nearly silent with both volumes at 0, and its start level at 0.5.
TEST(JTM45VolumeNetwork, OutputGainTakesTheTableFactorTimes0404255) {
    struct Case {
        float bright, normal;
        double gain, halfUnit;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.7047291e-06, 0.5e-13},
        {0.5f, 0.5f, 0.08702126, 0.5e-8},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(tableReader().tableValue(Net::gain, c.bright, c.normal)), c.gain, c.halfUnit)
            << "gain at (" << c.bright << ", " << c.normal << ")";
    }
    Net fresh(kBlock, kRate);
    EXPECT_NEAR(static_cast<double>(fresh.currentGain()), 0.08702126, 0.5e-8) << "the start level";
}

// 1 and above read the last cell at 0.99999; below 0, NaN and -infinity the first cell at 0.
TEST(JTM45VolumeNetwork, VolumesOutsideTheTravelReadTheEndCells) {
    struct Case {
        float volume, readsAs;
    };
    const Case cases[] = {{1.0f, 0.99999f}, {3.0f, 0.99999f}, {kInf, 0.99999f},
                          {-0.5f, 0.0f},    {-kInf, 0.0f},    {kNaN, 0.0f}};
    for (int s = 0; s < Net::settingCount; ++s) {
        const auto setting = static_cast<Net::Setting>(s);
        for (const Case& c : cases) {
            EXPECT_EQ(tableReader().tableValue(setting, c.volume, 0.3f),
                      tableReader().tableValue(setting, c.readsAs, 0.3f))
                << "setting " << s << " bright " << c.volume;
            EXPECT_EQ(tableReader().tableValue(setting, 0.7f, c.volume),
                      tableReader().tableValue(setting, 0.7f, c.readsAs))
                << "setting " << s << " normal " << c.volume;
        }
    }
}

TEST(JTM45VolumeNetwork, ImmediateJumpsAndOtherwiseGlidesOncePerBlock) {
    std::vector<float> block(kBlock, 0.0f);
    const float centre = tableReader().tableValue(Net::gain, 0.5f, 0.5f);
    const float loud = tableReader().tableValue(Net::gain, 1.0f, 1.0f);

    Net fresh(kBlock, kRate);
    EXPECT_FLOAT_EQ(fresh.currentGain(), centre) << "born at the centre of the tables";

    Net jump(kBlock, kRate);
    jump.setBrightVolume(1.0f, true);
    jump.setNormalVolume(1.0f, true);
    jump.process(block.data(), block.data());
    EXPECT_FLOAT_EQ(jump.currentGain(), loud);

    Net glide(kBlock, kRate);
    glide.setBrightVolume(1.0f, false);
    glide.setNormalVolume(1.0f, false);
    glide.process(block.data(), block.data());
    const float first = glide.currentGain();
    EXPECT_GT(first, centre);
    EXPECT_LT(first, loud);
    // 3.2 ms at the block rate is about two blocks of 64 at 44.1 kHz: settled well within 40 blocks.
    for (int b = 0; b < 40; ++b) {
        glide.process(block.data(), block.data());
    }
    EXPECT_NEAR(glide.currentGain(), loud, 1e-4f * loud);
}

// An ordinary change glides each setting with a 3.2 ms time constant at the block rate, block by
// block as a smoother of that time constant does; the network ends on a 2 Hz one-pole high-pass.
TEST(JTM45VolumeNetwork, SettingsGlideWithThreePointTwoMillisecondsAndAHighPassAtTwoHertzEndsIt) {
    const float centre = tableReader().tableValue(Net::gain, 0.5f, 0.5f);
    const float loud = tableReader().tableValue(Net::gain, 1.0f, 1.0f);
    Net glide(kBlock, kRate);
    glide.setBrightVolume(1.0f, false);
    glide.setNormalVolume(1.0f, false);
    SmoothedValue reference(centre, TimeConstantSec{0.0032f}, kRate / static_cast<float>(kBlock));
    reference.setTarget(loud);
    std::vector<float> block(kBlock, 0.0f);
    for (int b = 0; b < 8; ++b) {
        glide.process(block.data(), block.data());
        EXPECT_EQ(glide.currentGain(), reference.process()) << "block " << b;
    }
    const double pole = std::exp(-2.0 * 3.141592653589793 * 2.0 / kRate);
    EXPECT_NEAR(glide.getHighPass().pole(), pole, 1e-7);
}

// Both volumes down leave the signal about 115 dB lower; silence stays exactly silent; non-finite
// volumes never reach the filters.
TEST(JTM45VolumeNetwork, LevelsAndHighPassOnATone) {
    auto peakOut = [](float bright, float normal, float frequency, int blocks) {
        Net net(kBlock, kRate);
        net.setBrightVolume(bright, true);
        net.setNormalVolume(normal, true);
        std::vector<float> in(kBlock), out(kBlock);
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const float t = static_cast<float>(b * kBlock + i) / kRate;
                in[static_cast<size_t>(i)] = std::sin(6.2831853f * frequency * t);
            }
            net.process(in.data(), out.data());
            if (b >= blocks - 10) {
                for (float y : out) {
                    EXPECT_TRUE(std::isfinite(y));
                    peak = std::fmax(peak, std::fabs(y));
                }
            }
        }
        return peak;
    };
    EXPECT_LT(peakOut(0.0f, 0.0f, 500.0f, 50), 1e-5f);
    EXPECT_GT(peakOut(1.0f, 1.0f, 500.0f, 50), 0.1f);
    EXPECT_EQ(peakOut(kNaN, kInf, 500.0f, 50), peakOut(0.0f, 1.0f, 500.0f, 50));
    EXPECT_EQ(peakOut(-kInf, kNaN, 500.0f, 50), peakOut(0.0f, 0.0f, 500.0f, 50));

    Net silent(kBlock, kRate);
    std::vector<float> zeros(kBlock, 0.0f);
    for (int b = 0; b < 5; ++b) {
        silent.process(zeros.data(), zeros.data());
    }
    for (float y : zeros) {
        EXPECT_EQ(y, 0.0f);
    }
}

// A block that is not a multiple of eight runs the same filters as the per-sample path would:
// the same network at block 13 and 1 agrees while the settings hold still.
TEST(JTM45VolumeNetwork, OddBlockMatchesSampleBySample) {
    Net odd(13, kRate);
    Net single(1, kRate);
    std::vector<float> in(13), outOdd(13), outSingle(13);
    for (int i = 0; i < 13; ++i) {
        in[static_cast<size_t>(i)] = std::sin(0.37f * static_cast<float>(i)) * 0.5f;
    }
    odd.process(in.data(), outOdd.data());
    for (int i = 0; i < 13; ++i) {
        single.process(&in[static_cast<size_t>(i)], &outSingle[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 13; ++i) {
        EXPECT_NEAR(outOdd[static_cast<size_t>(i)], outSingle[static_cast<size_t>(i)], 1e-6f) << "sample " << i;
    }
}

TEST(JTM45VolumeNetwork, ProcessAllocatesNothing) {
    Net net(kBlock, kRate);
    std::vector<float> block(kBlock, 0.25f);
    AllocationCounter allocations;
    net.setBrightVolume(0.9f, false);
    net.setNormalVolume(0.1f, true);
    net.process(block.data(), block.data());
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
