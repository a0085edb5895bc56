#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "amp/common/AmpVibrato.h"
#include "common/AmpReverbTank.h"
#include "common/CubicSplineDistortionMinMax.h"

namespace {

constexpr float kRate = 44100.0f;

const auto& kDriveRows = kSpringDriveCurve.rows;
const auto& kDriveBreakpoints = kSpringDriveCurve.breakpoints;
const auto& kReturnRows = kSpringReturnCurve.rows;
const auto& kReturnBreakpoints = kSpringReturnCurve.breakpoints;

TEST(CubicSplineDistortionMinMax, SilenceMapsToTheZeroOffsetAndCentredToExactZeros) {
    struct Case {
        const char* name;
        CubicSplineDistortionMinMax curve;
        float zeroOffset;
    };
    const Case cases[] = {
        {"drive", {13, 18.95668f, -2.747685f, 4.608292f, kDriveRows, kDriveBreakpoints, 1.0f}, 0.870f},
        {"return", {13, 10.0f, 70.13475f, 207.2241f, kReturnRows, kReturnBreakpoints, 1.0f}, 159.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve.zeroOffset(), c.zeroOffset, 0.05f) << c.name;
        std::vector<float> silence(13, 0.0f), centred(13, 0.0f);
        c.curve.process(silence.data());
        c.curve.processCentred(centred.data());
        EXPECT_EQ(silence, std::vector<float>(13, c.curve.zeroOffset())) << c.name;
        EXPECT_EQ(centred, std::vector<float>(13, 0.0f)) << c.name;
    }
    // At and beyond the input scale every sample takes the curve's value at x = 1; NaN its value at -1.
    const CubicSplineDistortionMinMax& drive = cases[0].curve;
    for (float x : {18.95668f, 40.0f, 1e30f}) {
        EXPECT_EQ(drive.map(x), drive.map(18.95668f)) << x;
    }
    EXPECT_EQ(drive.map(std::numeric_limits<float>::quiet_NaN()), drive.map(-1e30f));
}

// The input scale divides the input ahead of the clip: a curve built with 2 maps 2 x as the curve
// built with 1 maps x, bit for bit (doubling and halving are exact), over the clip and past it.
TEST(CubicSplineDistortionMinMax, TheInputScaleDividesTheInput) {
    const CubicSplineDistortionMinMax unity(1, 1.0f, -2.747685f, 4.608292f, kDriveRows, kDriveBreakpoints, 1.0f);
    const CubicSplineDistortionMinMax twice(1, 2.0f, -2.747685f, 4.608292f, kDriveRows, kDriveBreakpoints, 1.0f);
    bool moves = false;
    for (int i = -130; i <= 130; ++i) {
        const float x = 0.01f * static_cast<float>(i);
        ASSERT_EQ(twice.map(2.0f * x), unity.map(x)) << x;
        moves = moves || twice.map(x) != unity.map(x);
    }
    EXPECT_TRUE(moves);
}

TEST(CubicSplineDistortionMinMax, LaneFormsGiveMapsBitsOnEveryPath) {
    // A wide sweep with the breakpoints (scaled back to inputs), just above them, the clip ends, both
    // zeros, the infinities and NaN; 103 samples so a vector tail is left.
    const float scale = 18.95668f;
    const CubicSplineDistortionMinMax curve(103, scale, -2.747685f, 4.608292f, kDriveRows, kDriveBreakpoints, 1.3f);
    std::vector<float> in;
    for (int i = 0; i < 60; ++i) {
        in.push_back(-45.0f + 1.5f * static_cast<float>(i) + 0.0137f * static_cast<float>(i * i));
    }
    for (const float b : kDriveBreakpoints) {
        in.push_back(b * scale);
        in.push_back(std::nextafter(b * scale, 100.0f));
    }
    for (const float x : {scale, -scale, 0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        in.push_back(x);
    }
    while (in.size() < 103) {
        in.push_back(0.3f * static_cast<float>(in.size()));
    }
    std::vector<float> plain = in, centred = in;
    curve.processLanes(plain.data(), static_cast<int>(plain.size()));
    curve.processCentredLanes(centred.data(), static_cast<int>(centred.size()));
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(plain[i], curve.map(in[i])) << "input " << in[i];
        EXPECT_EQ(centred[i], curve.map(in[i]) - curve.zeroOffset()) << "centred, input " << in[i];
    }
}

TEST(CubicSplineDistortionMinMax, ABreakpointTakesTheLowerSegment) {
    std::array<CubicSplineDistortionMinMax::Row, 8> marked{};
    for (std::size_t k = 0; k < marked.size(); ++k) {
        marked[k] = {0.0f, 0.0f, 0.0f, static_cast<float>(k) / 8.0f};
    }
    // Range [-1, 1] maps y to itself.
    const CubicSplineDistortionMinMax curve(1, 1.0f, -1.0f, 1.0f, marked, kReturnBreakpoints, 1.0f);
    for (std::size_t k = 0; k < kReturnBreakpoints.size(); ++k) {
        EXPECT_FLOAT_EQ(curve.map(kReturnBreakpoints[k]), static_cast<float>(k) / 8.0f) << k;
    }
}

// The smallest and largest gain the vibrato applies to a constant over a second.
std::pair<float, float> gainRange(AmpVibrato& vibrato, int blockSize) {
    std::vector<float> block(static_cast<std::size_t>(blockSize));
    float lowest = 2.0f, highest = -1.0f;
    for (int b = 0; b < static_cast<int>(kRate) / blockSize; ++b) {
        block.assign(block.size(), 1.0f);
        vibrato.process(block.data());
        for (float g : block) {
            lowest = std::min(lowest, g);
            highest = std::max(highest, g);
        }
    }
    return {lowest, highest};
}

// The reduction at the two ends of the speed knob is 10^-0.85 and 10^-0.72 as their nearest floats.
TEST(AmpVibrato, TheReductionsAreTheirPowersOfTen) {
    EXPECT_EQ(AmpVibrato::kReductionAtSlowest, static_cast<float>(std::pow(10.0, -0.85)));
    EXPECT_EQ(AmpVibrato::kReductionAtFastest, static_cast<float>(std::pow(10.0, -0.72)));
}

TEST(AmpVibrato, ModulatesWithinZeroAndOneAndPassesWhenOffOrMuted) {
    constexpr int kN = 128;
    AmpVibrato fresh(kN, kRate);
    const auto untouched = gainRange(fresh, kN);
    EXPECT_EQ(untouched.first, 1.0f) << "every smoother starts at 0";
    EXPECT_EQ(untouched.second, 1.0f);

    AmpVibrato full(kN, kRate);
    full.setSpeed(0.5f, true);
    full.setIntensity(1.0f, true);
    full.setMute(false, true);
    const auto range = gainRange(full, kN);
    EXPECT_GE(range.first, 0.0f);
    EXPECT_LT(range.first, 0.5f) << "the lamp lit deepens the cut";
    EXPECT_LE(range.second, 1.0f);
    EXPECT_GT(range.second, 0.7f);

    AmpVibrato still(kN, kRate);
    still.setSpeed(0.5f, true);
    still.setIntensity(0.0f, true);
    still.setMute(false, true);
    EXPECT_EQ(gainRange(still, kN).first, 1.0f) << "intensity 0";

    full.setMute(true, false);
    gainRange(full, kN); // the fade out
    const auto muted = gainRange(full, kN);
    EXPECT_NEAR(muted.first, 1.0f, 1e-6f) << "muted after the fade";

    // The intensity knob is held to 0..1: past either end the gain is that end's, sample for sample,
    // and a setting just inside the top end is not moved.
    const auto gainsAt = [](float intensity) {
        AmpVibrato v(kN, kRate);
        v.setSpeed(0.5f, true);
        v.setIntensity(intensity, true);
        v.setMute(false, true);
        std::vector<float> all;
        std::vector<float> block(kN);
        for (int b = 0; b < 200; ++b) {
            block.assign(block.size(), 1.0f);
            v.process(block.data());
            all.insert(all.end(), block.begin(), block.end());
        }
        return all;
    };
    EXPECT_EQ(gainsAt(2.5f), gainsAt(1.0f));
    EXPECT_NE(gainsAt(0.999f), gainsAt(1.0f));
    EXPECT_EQ(gainsAt(-0.5f), std::vector<float>(200 * kN, 1.0f));
    EXPECT_NE(gainsAt(0.001f), gainsAt(0.0f));

    // Between the ends the depth is the knob itself (the straight "t50" taper): each sample's cut
    // from unity is that fraction of the full-intensity cut.
    const std::vector<float> fullCut = gainsAt(1.0f);
    for (const float knob : {0.2f, 0.5f, 0.8f}) {
        const std::vector<float> g = gainsAt(knob);
        float deepest = 0.0f;
        for (std::size_t i = 0; i < g.size(); ++i) {
            ASSERT_NEAR(1.0f - g[i], knob * (1.0f - fullCut[i]), 2e-7f) << "intensity " << knob << ", sample " << i;
            deepest = std::max(deepest, 1.0f - g[i]);
        }
        EXPECT_GT(deepest, 0.4f * knob) << "intensity " << knob;
    }
}

// The tremolo rate runs linearly from 3.22 Hz at speed 0 to 9.9 Hz at speed 1, and a speed beyond
// either end takes that end's rate. Each period of the
// gain crosses its middle downward once (with hysteresis, so the lamp's steps cannot count twice);
// over about forty seconds the crossings give the rate to well under a thousandth of a hertz.
TEST(AmpVibrato, SpeedSetsTheRateFromSlowestToFastest) {
    constexpr int kN = 512;
    constexpr int kBlocks = 3500; // 40.6 s
    const struct {
        float speed;
        double hz;
        double tolerance; // half a unit of the last digit given
    } cases[] = {{0.0f, 3.22, 0.005}, {0.5f, 6.56, 0.005}, {1.0f, 9.9, 0.05}, {1.5f, 9.9, 0.05}, {-0.5f, 3.22, 0.005}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        AmpVibrato vibrato(kN, kRate);
        vibrato.setSpeed(c.speed, true);
        vibrato.setIntensity(1.0f, true);
        vibrato.setMute(false, true);
        std::vector<float> gain(static_cast<std::size_t>(kN) * kBlocks);
        for (int b = 0; b < kBlocks; ++b) {
            float* block = gain.data() + static_cast<std::size_t>(b) * kN;
            std::fill(block, block + kN, 1.0f);
            vibrato.process(block);
        }
        // Skip the first second while the lamp finds its cycle.
        const std::size_t settle = static_cast<std::size_t>(kRate);
        float lowest = 1.0f;
        float highest = 0.0f;
        for (std::size_t i = settle; i < gain.size(); ++i) {
            lowest = std::min(lowest, gain[i]);
            highest = std::max(highest, gain[i]);
        }
        ASSERT_GT(highest - lowest, 0.2f);
        const float middle = 0.5f * (lowest + highest);
        const float rearm = middle + 0.25f * (highest - lowest);
        bool armed = false;
        long first = -1;
        long last = -1;
        int crossings = 0;
        for (std::size_t i = settle; i < gain.size(); ++i) {
            if (gain[i] > rearm) {
                armed = true;
            } else if (armed && gain[i] < middle) {
                armed = false;
                last = static_cast<long>(i);
                first = first < 0 ? last : first;
                ++crossings;
            }
        }
        ASSERT_GT(crossings, 100);
        const double hz = (crossings - 1) * static_cast<double>(kRate) / static_cast<double>(last - first);
        EXPECT_NEAR(hz, c.hz, c.tolerance);
    }
}

// Once no smoother moves, a block takes every smoothed value once. Blocks of one sample take that
// form from the first settled sample, blocks of 512 only from the next block: across a glide the
// two give the same bits.
TEST(AmpVibrato, ASettledBlockGivesThePerSampleBits) {
    constexpr int kLong = 512;
    constexpr int kSamples = 24 * kLong;
    AmpVibrato perSample(1, kRate);
    AmpVibrato perBlock(kLong, kRate);
    for (AmpVibrato* v : {&perSample, &perBlock}) {
        v->setSpeed(0.3f, true);
        v->setIntensity(0.8f, false);
        v->setMute(false, false);
    }
    std::vector<float> a(kSamples, 1.0f), b(kSamples, 1.0f);
    for (int i = 0; i < kSamples; ++i) {
        if (i % kLong == 0) {
            if (i == 12 * kLong) {
                for (AmpVibrato* v : {&perSample, &perBlock}) {
                    v->setSpeed(0.9f, false); // a second glide, and a second settling
                }
            }
            perBlock.process(&b[static_cast<std::size_t>(i)]);
        }
        perSample.process(&a[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < kSamples; ++i) {
        ASSERT_EQ(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)]) << i;
    }
}

TEST(AmpVibrato, HostileSettingsStayBoundedWithoutAllocation) {
    constexpr int kN = 64;
    AmpVibrato vibrato(kN, kRate);
    std::vector<float> block(kN);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e9f, 1e9f}) {
        vibrato.setSpeed(bad, false);
        vibrato.setIntensity(bad, true);
        vibrato.setMute(false, false);
        for (int b = 0; b < 50; ++b) {
            block.assign(block.size(), 0.5f);
            AllocationCounter allocations;
            vibrato.process(block.data());
            ASSERT_EQ(allocations.count(), 0u);
            for (float y : block) {
                ASSERT_TRUE(std::isfinite(y)) << bad;
                ASSERT_LE(std::fabs(y), 0.5f) << bad;
            }
        }
    }
}

} // namespace
