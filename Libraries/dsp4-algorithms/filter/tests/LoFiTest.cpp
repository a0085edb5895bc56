#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "FilterTestSignals.h"

#include "filter/LoFi/LoFi.h"
#include "tables/LoFiTables.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The unit's initialisation: every knob at 0.5, tanh drive.
void initialise(LoFi& lofi) {
    lofi.setMix(0.5f, true);
    lofi.setWobbleDepth(0.5f, true);
    lofi.setWobbleRate(0.5f);
    lofi.setDropoutDepth(0.5f, true);
    lofi.setDropoutRate(0.5f);
    lofi.setProfile(0.5f, true);
    lofi.setNoiseLevel(0.5f, true);
    lofi.setDrive(0.5f, true);
    lofi.setDriveType(false);
}

using filtertest::noise;

TEST(LoFi, KnobsAtHalfTravelAndTheRateSettersSkipRepeatedHundredths) {
    LoFi lofi(kBlock, kRate);
    initialise(lofi);
    EXPECT_FLOAT_EQ(lofi.getDryTarget(), 1.0f);
    EXPECT_FLOAT_EQ(lofi.getWetTarget(), 1.0f);
    EXPECT_FLOAT_EQ(lofi.getWobbleRateHz(), 1.4f);
    EXPECT_NEAR(lofi.getDropoutRateHz(), 27.08f, 1e-3f);
    EXPECT_FLOAT_EQ(lofi.getDropoutFloorTarget(), 0.5f);
    EXPECT_NEAR(lofi.getProfileEq().getLevelDB(), 5.0f, 1e-5f);
    EXPECT_NEAR(lofi.getWobbleDepthTarget(), 0.3f, 0.05f);
    EXPECT_NEAR(lofi.getDriveGain(), 12.5f, 0.05f);
    EXPECT_NEAR(20.0f * std::log10(lofi.getDriveOutputTarget()), -14.5f, 0.05f);
    lofi.setWobbleRate(0.501f); // the same hundredth: nothing changes
    EXPECT_FLOAT_EQ(lofi.getWobbleRateHz(), 1.4f);
    lofi.setWobbleRate(0.51f);
    EXPECT_NEAR(lofi.getWobbleRateHz(), 1.4f + 0.02f * 8.6f, 1e-4f);
    lofi.setDropoutRate(0.509f); // still 0.50
    EXPECT_NEAR(lofi.getDropoutRateHz(), 27.08f, 1e-3f);
    lofi.setMix(1.0f, true);
    EXPECT_FLOAT_EQ(lofi.getDryTarget(), 0.0f);
    EXPECT_FLOAT_EQ(lofi.getWetTarget(), 1.0f);
}

TEST(LoFi, MixZeroPassesTheInputUnchanged) {
    LoFi lofi(kBlock, kRate);
    initialise(lofi);
    lofi.setMix(0.0f, true);
    for (int b = 0; b < 20; ++b) {
        const std::vector<float> in = noise(kBlock, 3u + static_cast<unsigned>(b));
        std::vector<float> left(in), right(in);
        lofi.process(left.data(), right.data(), left.data(), right.data());
        ASSERT_EQ(left, in) << b;
        ASSERT_EQ(right, in) << b;
    }
}

// The profile knob: 0 is the flat profile, k/6 is profile k exactly, between them the frequencies
// morph geometrically and the gains linearly.
TEST(LoFi, TheProfileKnobMorphsThroughTheStoredProfiles) {
    LoFi lofi(kBlock, kRate);
    for (int k = 0; k <= 6; ++k) {
        lofi.setProfile(static_cast<float>(k) / 6.0f, true);
        for (std::size_t i = 0; i < 13; ++i) {
            EXPECT_NEAR(lofi.getCurrentProfile()[i], tables::kLoFiProfiles[static_cast<std::size_t>(k)][i],
                        1e-4f * std::fabs(tables::kLoFiProfiles[static_cast<std::size_t>(k)][i]) + 1e-5f)
                << k << " " << i;
        }
    }
    lofi.setProfile(0.25f, true); // halfway between profiles 1 and 2
    EXPECT_NEAR(lofi.getCurrentProfile()[0], std::sqrt(303.0f * 1780.0f), 0.05f);
    EXPECT_NEAR(lofi.getCurrentProfile()[9], (7.77f + 10.2f) / 2.0f, 1e-4f);
    const FiveBandParamEQ& eq = lofi.getProfileEq();
    EXPECT_NEAR(eq.getFilter4GainDB(), (7.77f + 10.2f) / 2.0f, 1e-4f);
    EXPECT_EQ(eq.getFilter1Q(), 0.707f); // the cut bands keep their Q
    EXPECT_EQ(eq.getFilter5Q(), 0.707f);
    lofi.setProfile(7.0f, true); // held at 1
    EXPECT_EQ(lofi.getCurrentProfile()[11], 375.0f);
}

TEST(LoFi, WobbleDepthAndDropoutDepthSetHowFarTheDelayAndTheLevelMove) {
    struct Case {
        const char* name;
        float wobbleDepth;
        float dropoutDepth;
        float minDelayMs;
        float maxDelayMs;
        float minGain;
        float maxGain;
    };
    const float flutterExcess = 0.035f * (7.65f - 4.73f); // 7 % flutter on top of the slow sine
    const Case cases[] = {
        {"no wow, no dropouts", 0.0f, 0.0f, 4.73f - flutterExcess, 7.65f + flutterExcess, 1.0f, 1.0f},
        // The dropout smoother is a second-order low-pass: its steps overshoot by a few per cent.
        {"full wow, full dropouts", 1.0f, 1.0f, 4.73f - flutterExcess, 7.65f + 40.2f + flutterExcess, -0.05f, 1.05f},
    };
    for (const Case& c : cases) {
        LoFi lofi(kBlock, kRate);
        initialise(lofi);
        lofi.setWobbleDepth(c.wobbleDepth, true);
        lofi.setDropoutDepth(c.dropoutDepth, true);
        std::vector<float> left(kBlock, 0.0f), right(kBlock, 0.0f);
        float lowDelay = 1e9f, highDelay = 0.0f, lowGain = 1e9f, highGain = -1e9f;
        for (int b = 0; b < static_cast<int>(8.0f * kRate) / kBlock; ++b) {
            lofi.process(left.data(), right.data(), left.data(), right.data());
            for (float d : {lofi.getDelayLeft(), lofi.getDelayRight()}) {
                lowDelay = std::min(lowDelay, d * 1000.0f / kRate);
                highDelay = std::max(highDelay, d * 1000.0f / kRate);
            }
            lowGain = std::min(lowGain, lofi.getDropoutGain());
            highGain = std::max(highGain, lofi.getDropoutGain());
        }
        EXPECT_GE(lowDelay, c.minDelayMs) << c.name;
        EXPECT_LE(highDelay, c.maxDelayMs) << c.name;
        EXPECT_GE(lowGain, c.minGain - 1e-6f) << c.name;
        EXPECT_LE(highGain, c.maxGain + 1e-6f) << c.name;
        if (c.wobbleDepth == 0.0f) {
            EXPECT_LT(lowDelay, 4.73f + 0.3f) << c.name; // the slow sine spans the sweep
            EXPECT_GT(highDelay, 7.65f - 0.3f) << c.name;
            EXPECT_EQ(lowGain, 1.0f) << c.name;
        } else {
            EXPECT_GT(highDelay, 7.65f + 5.0f) << c.name; // the random wow lengthens the delay
            EXPECT_LT(lowGain, 0.4f) << c.name;           // and the level dips well down
        }
    }
}

TEST(LoFi, InPlaceEqualsSeparateBuffersAndTheDriveGlidesInBlockSteps) {
    LoFi inPlace(kBlock, kRate);
    LoFi separate(kBlock, kRate);
    initialise(inPlace);
    initialise(separate);
    inPlace.setDrive(1.0f, false);
    separate.setDrive(1.0f, false);
    for (int b = 0; b < 50; ++b) {
        const std::vector<float> in = noise(kBlock, 20u + static_cast<unsigned>(b));
        std::vector<float> left(in), right(in), outLeft(kBlock), outRight(kBlock);
        inPlace.process(left.data(), right.data(), left.data(), right.data());
        separate.process(in.data(), in.data(), outLeft.data(), outRight.data());
        ASSERT_EQ(left, outLeft) << b;
        ASSERT_EQ(right, outRight) << b;
    }
    // 50 steps of a smoother made for 49.7 Hz at the sample rate: 30 % of the way from 12.5 to 25.
    const double step = 1.0 - std::exp(-2.0 * 3.141592653589793 * 49.73592 / kRate);
    EXPECT_NEAR(inPlace.getDriveGain(), 12.5 + 12.5 * (1.0 - std::pow(1.0 - step, 50.0)), 0.05);
}

TEST(LoFi, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {kNaN, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f};
    for (float v : values) {
        for (bool sine : {false, true}) {
            LoFi lofi(kBlock, kRate);
            lofi.setMix(v, true);
            lofi.setWobbleDepth(v, true);
            lofi.setWobbleRate(v);
            lofi.setDropoutDepth(v, false);
            lofi.setDropoutRate(v);
            lofi.setProfile(v, false);
            lofi.setNoiseLevel(v, true);
            lofi.setDrive(v, true);
            lofi.setDriveType(sine);
            const std::vector<float> in = noise(kBlock, 4u);
            std::vector<float> left(in), right(in);
            float peak = 0.0f;
            AllocationCounter allocations;
            for (int b = 0; b < 200; ++b) {
                std::copy(in.begin(), in.end(), left.begin());
                std::copy(in.begin(), in.end(), right.begin());
                lofi.process(left.data(), right.data(), left.data(), right.data());
                for (float y : left) {
                    peak = std::isfinite(y) ? std::fmax(peak, std::fabs(y)) : std::numeric_limits<float>::infinity();
                }
            }
            EXPECT_EQ(allocations.count(), 0u);
            EXPECT_LT(peak, 50.0f) << v << " sine " << sine;
        }
    }
}

} // namespace
