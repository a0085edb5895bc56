/*
 * Drives a compressor one sample at a time and checks its settled gain, ratio limits, make-up
 * glide and presets, and that extreme settings still give finite output. Each test builds its own
 * compressor, so nothing passes between tests, but within a test settings and signal state carry
 * over from call to call. Steady gains are read after a constant level has been held for 44100
 * samples.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "dynamicRange/Compressor/Compressor.h"

namespace {

constexpr float kRate = 44100.0f;

// Output over input after a second of a constant level.
float settledGain(Compressor& c, float level) {
    float out = 0.0f;
    for (int i = 0; i < 44100; ++i) {
        out = c.process(level);
    }
    // The level must not be 0, as it is the divisor.
    return out / level;
}

TEST(Compressor, RatioIsKeptBetweenTwoAndAThousand) {
    struct Case {
        float ratio;
        float used;
    };
    for (const Case c :
         {Case{0.5f, 2.0f}, Case{1.0f, 2.0f}, Case{2.0f, 2.0f}, Case{14.0f, 14.0f}, Case{1000.0f, 1000.0f},
          Case{5000.0f, 1000.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 2.0f}}) {
        Compressor compressor(512, kRate);
        compressor.setRatio(c.ratio);
        // Ratio 14 gives k = 1/13 and normaliser 13/14; the lower limit of 2 gives k = 1 and keeps
        // the divisor ratio - 1 away from 0.
        EXPECT_FLOAT_EQ(compressor.activeSettings().k, 1.0f / (c.used - 1.0f)) << "ratio " << c.ratio;
        EXPECT_FLOAT_EQ(compressor.activeSettings().normaliser, 1.0f / (1.0f / (c.used - 1.0f) + 1.0f))
            << "ratio " << c.ratio;
    }
}

TEST(Compressor, GainIsOneBelowTheThresholdAndTendsToOneOverRatio) {
    Compressor compressor(512, kRate);
    compressor.setRatio(14.0f);
    compressor.setThresholdDb(-30.0f, 1);
    compressor.setMakeupGain(1.0f, 1);
    // 0.01 is -40 dB, 10 dB under the threshold.
    EXPECT_NEAR(settledGain(compressor, 0.01f), 1.0f, 1e-5f);
    // Far above: (T / L + 1/13) / (14/13) with T / L = 0.0316 / 10.
    const float threshold = std::pow(10.0f, -1.5f);
    EXPECT_NEAR(settledGain(compressor, 10.0f), (threshold / 10.0f + 1.0f / 13.0f) * 13.0f / 14.0f, 1e-3f);
    EXPECT_NEAR(settledGain(compressor, 1000.0f), 1.0f / 14.0f, 1e-3f);
}

TEST(Compressor, MakeupRisesFromSilenceWithAnEightMillisecondGlide) {
    Compressor compressor(512, kRate);
    compressor.setThresholdDb(0.0f, 1);
    // With 0 the make-up glides to its target; 6 dB is a factor of 10^0.3, about 1.995.
    compressor.setMakeupGainDb(6.0f, 0);
    const float target = std::pow(10.0f, 0.3f);
    compressor.process(0.0f);
    EXPECT_LT(compressor.makeupGain(), 0.01f * target);
    // Counts from 1 because one sample has already run: 352 in all, about one time constant, which
    // brings the gain to 63% of the target, near 1.26.
    for (int i = 1; i < static_cast<int>(0.008f * kRate); ++i) {
        compressor.process(0.0f);
    }
    EXPECT_NEAR(compressor.makeupGain(), target * (1.0f - std::exp(-1.0f)), 0.01f);
    // A reset ends the glide by putting the make-up on its target.
    compressor.reset();
    EXPECT_FLOAT_EQ(compressor.makeupGain(), target);
}

TEST(Compressor, PresetsSelectByIdAndAnUnknownIdChangesNothing) {
    Compressor compressor(512, kRate);
    compressor.addPreset("squash", -20.0f, 10.0f, 0.001f, 0.1f, 3.0f);
    // Held by value, so a later change of the active settings cannot alter it.
    const Compressor::Settings before = compressor.activeSettings();
    compressor.setPreset("missing");
    EXPECT_EQ(compressor.activeSettings().threshold, before.threshold);
    EXPECT_EQ(compressor.activeSettings().k, before.k);
    EXPECT_EQ(compressor.activeSettings().makeup, before.makeup);

    compressor.setPreset("squash");
    EXPECT_FLOAT_EQ(compressor.activeSettings().threshold, 0.1f);
    EXPECT_FLOAT_EQ(compressor.activeSettings().k, 1.0f / 9.0f);
    EXPECT_FLOAT_EQ(compressor.activeSettings().makeup, std::pow(10.0f, 0.15f));
    // Without the reset the measurement could start mid-glide; 0.05 lies below the threshold of
    // 0.1, so the make-up alone remains, about 1.41.
    compressor.reset();
    EXPECT_NEAR(settledGain(compressor, 0.05f), std::pow(10.0f, 0.15f), 1e-4f);
}

TEST(Compressor, HostileSettingsGiveFiniteOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Compressor compressor(512, kRate);
    std::vector<float> out(256);
    // One compressor takes all the values in turn, so state spoiled by an early one would also
    // show under those after it.
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f}) {
        compressor.setRatio(bad);
        compressor.setAttackTime(bad);
        compressor.setReleaseTime(bad);
        compressor.setThresholdDb(bad, 0);
        compressor.setMakeupGainDb(bad, 1);
        // Created after the setters, so that only the process calls fall within the count.
        AllocationCounter allocations;
        for (int i = 0; i < 256; ++i) {
            out[static_cast<std::size_t>(i)] =
                compressor.process(i % 2 ? 0.0f : std::sin(0.1f * static_cast<float>(i)));
        }
        EXPECT_EQ(allocations.count(), 0u) << bad;
        for (float y : out) {
            ASSERT_TRUE(std::isfinite(y)) << "setting " << bad;
        }
    }
}

} // namespace
