// The modulation, delay and reverb tables as their readers use them: the endpoint lists through
// TaperPiecewiseLinear, the phaser sections by index, and the UniVibe curve sets through their lookup.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/DelayReverbTables.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"
#include "tables/UniVibeCurves.h"
#include "tables/tests/StatedCurveValues.h"
#include "tables/tests/TaperLookup.h"

namespace {

using namespace tables;
using tables::curvetest::halfUnitOf;
using tables::tabletest::lookUp;

struct Figure {
    const char* what;
    float value;
    float expected;
};

// The figures the readers' behaviour rests on, each as its reader forms it from the tables.
TEST(ModulationTablesLookup, ControlCurvesGiveTheStatedFigures) {
    const auto chorusRatePosition = [](float rateHz) { return std::max(0.001f, (rateHz - 0.257f) / 8.49f); };
    const auto haloCurve = [](float exponent) { return (std::pow(10.0f, exponent) - 1.0f) / 9.0f; };
    const float slowest = chorusRatePosition(0.257f);
    const float middle = chorusRatePosition(4.502f);
    const float panner = lookUp(kStereoPannerRampScaleTaper, 0.0f);
    const Figure figures[] = {
        {"chorus rate 0.257 position", slowest, 0.001f},
        {"chorus rate 0.257 LFO", lookUp(kChorusCE5RateTaper, slowest), 0.25908f},
        {"chorus rate 0.257 depth", lookUp(kChorusCE5DepthScaleTaper, slowest), 0.9998f},
        {"chorus rate 4.502 position", middle, 0.5f},
        {"chorus rate 4.502 LFO", lookUp(kChorusCE5RateTaper, middle), 1.354f},
        {"chorus rate 4.502 depth", lookUp(kChorusCE5DepthScaleTaper, middle), 0.9f},
        {"chorus rate 8.747 LFO", lookUp(kChorusCE5RateTaper, chorusRatePosition(8.747f)), 5.747f},
        {"chorus rate 20 depth", lookUp(kChorusCE5DepthScaleTaper, chorusRatePosition(20.0f)), 0.8f},
        {"highpassfilter 0", lookUp(kChorusCE5HighpassCutoffTaper, 0.0f), 97.76f},
        {"highpassfilter 0.5", lookUp(kChorusCE5HighpassCutoffTaper, 0.5f), 381.41f},
        {"highpassfilter 1", lookUp(kChorusCE5HighpassCutoffTaper, 1.0f), 976.0f},
        {"lowpassfilter 0", lookUp(kChorusCE5LowpassCutoffTaper, 0.0f), 8880.0f},
        {"lowpassfilter 0.125", lookUp(kChorusCE5LowpassCutoffTaper, 0.125f), 7160.0f},
        {"lowpassfilter 0.5", lookUp(kChorusCE5LowpassCutoffTaper, 0.5f), 3200.0f},
        {"lowpassfilter 1", lookUp(kChorusCE5LowpassCutoffTaper, 1.0f), 517.63f},
        {"rotary ramp 0", lookUp(kTorvaneRampScaleTaper, 0.0f), 0.33333334f},
        {"rotary ramp 0.25", lookUp(kTorvaneRampScaleTaper, 0.25f), 0.6666666f},
        {"rotary ramp 0.5", lookUp(kTorvaneRampScaleTaper, 0.5f), 1.0f},
        {"rotary ramp 0.75", lookUp(kTorvaneRampScaleTaper, 0.75f), 2.0f},
        {"rotary ramp 1", lookUp(kTorvaneRampScaleTaper, 1.0f), 3.0f},
        {"rotary ramp -1", lookUp(kTorvaneRampScaleTaper, -1.0f), 0.33333334f},
        {"rotary ramp 2", lookUp(kTorvaneRampScaleTaper, 2.0f), 3.0f},
        {"horn rise at ramp 0", 0.9f * lookUp(kTorvaneRampScaleTaper, 0.0f), 0.3f},
        {"horn rise at ramp 1", 0.9f * lookUp(kTorvaneRampScaleTaper, 1.0f), 2.7f},
        {"panner ramp 0", panner, 0.333333f},
        {"panner rise at ramp 0", 0.9f * panner, 0.29999968f},
        {"phaser Standard p 0", lookUp(kPhaserPH3StandardRateTaper, 0.0f), 0.0001f},
        {"phaser Step p 0", lookUp(kPhaserPH3StepRateTaper, 0.0f), 0.0001f},
        {"phaser Fall/Rise p 0", lookUp(kPhaserPH3FallRiseRateTaper, 0.0f), 0.0001f},
        {"phaser Standard p 0.25", lookUp(kPhaserPH3StandardRateTaper, 0.25f), 0.25f},
        {"phaser Step p 0.25", lookUp(kPhaserPH3StepRateTaper, 0.25f), 0.14f},
        {"phaser Fall/Rise p 0.25", lookUp(kPhaserPH3FallRiseRateTaper, 0.25f), 0.125f},
        {"phaser Standard p 0.5", lookUp(kPhaserPH3StandardRateTaper, 0.5f), 0.6f},
        {"phaser Fall/Rise p 0.5", lookUp(kPhaserPH3FallRiseRateTaper, 0.5f), 0.3f},
        {"phaser Step rate 22 Hz", lookUp(kPhaserPH3StepRateTaper, (22.0f - 0.1f) / 21.9f), 22.0f},
        {"phaser Fall/Rise above 22 Hz", lookUp(kPhaserPH3FallRiseRateTaper, (30.0f - 0.1f) / 21.9f), 11.0f},
        {"phaser rate scale p 0.5", lookUp(kPhaserPH3RateScaleTaper, 0.5f), 1.0f},
        {"phaser feedback factor p 1", 0.85f * lookUp(kPhaserPH3RateScaleTaper, 1.0f), 0.425f},
        {"phaser control map 0.25", lookUp(kPhaserPH3FallRiseControlTaper, 0.25f), 0.375f},
        {"phaser control map 0.5", lookUp(kPhaserPH3FallRiseControlTaper, 0.5f), 0.75f},
        {"phaser control map 1", lookUp(kPhaserPH3FallRiseControlTaper, 1.0f), 1.0f},
        {"mix 0.5", lookUp(kConvReverbMixTaper, 0.5f), 0.15f},
        {"mix 0.55", lookUp(kConvReverbMixTaper, 0.55f), 0.235f},
        {"mix 1.2", lookUp(kConvReverbMixTaper, 1.2f), 1.0f},
        {"mix -0.1", lookUp(kConvReverbMixTaper, -0.1f), 0.0f},
        {"feedback 1", lookUp(kRackDelayFeedbackTaper, 1.0f), 0.96f},
        {"feedback 5", lookUp(kRackDelayFeedbackTaper, 5.0f), 0.96f},
        {"feedback 0.35", lookUp(kRackDelayFeedbackTaper, 0.35f), 0.308f},
        {"diffusion 10/22", lookUp(kRackDelayDiffusionTaper, 10.0f / 22.0f), 0.0f},
        {"diffusion 0.5", lookUp(kRackDelayDiffusionTaper, 0.5f), 0.2f},
        {"diffusion 15/22", lookUp(kRackDelayDiffusionTaper, 15.0f / 22.0f), 1.0f},
        {"Halo depth 1 curve", haloCurve(lookUp(kHaloDepthTaper, 1.0f)), 0.24025308f},
        {"Halo depth 1 swing, ms", haloCurve(lookUp(kHaloDepthTaper, 1.0f)) * 9.0f, 2.1622777f},
        {"Halo depth 0 curve", haloCurve(lookUp(kHaloDepthTaper, 0.0f)), 0.0f},
        {"Halo rate 0 Hz", 0.1f + 9.9f * haloCurve(lookUp(kHaloRateTaper, 0.0f)), 0.1f},
        {"Halo rate 0.5 Hz", 0.1f + 9.9f * haloCurve(lookUp(kHaloRateTaper, 0.5f)), 0.9561074f},
        {"Halo rate 1 Hz", 0.1f + 9.9f * haloCurve(lookUp(kHaloRateTaper, 1.0f)), 10.0f},
        {"Halo saturation 0.05 drive", lookUp(kHaloSaturationDriveTaper, 0.05f), 0.19f},
        {"Halo saturation 0.05 blend", lookUp(kHaloSaturationBlendTaper, 0.05f), 0.5f},
        {"Halo saturation 0.05 make-up", lookUp(kHaloSaturationMakeupTaper, 0.05f), 2.25f},
        {"Halo saturation 1 drive", lookUp(kHaloSaturationDriveTaper, 1.0f), 3.0f},
        {"Halo saturation 1 make-up", lookUp(kHaloSaturationMakeupTaper, 1.0f), 0.35f},
        {"Halo saturation 0 blend", lookUp(kHaloSaturationBlendTaper, 0.0f), 0.0f},
        {"Halo tone 0.5 cutoff", 1000.0f + 7750.0f * lookUp(kHaloToneTaper, 0.5f), 2162.5f},
    };
    for (const Figure& figure : figures) {
        EXPECT_FLOAT_EQ(figure.value, figure.expected) << figure.what;
    }
}

// The pitch tracker's bounds as periods at 44.1 kHz: the longest window, the shortest accepted period and
// the reference period of B1.
TEST(ModulationTablesLookup, PitchBoundsGiveTheStatedPeriods) {
    const float fs = 44100.0f;
    EXPECT_FLOAT_EQ(fs / kPitchTrackerMinFreqHz, 1388.0143f);
    EXPECT_EQ(std::ceil(fs / kPitchTrackerMinFreqHz), 1389.0f);
    EXPECT_FLOAT_EQ(fs / kPitchTrackerMaxFreqHz, 43.375034f);
    EXPECT_FLOAT_EQ(fs / (kPitchTrackerMinFreqHz * std::pow(2.0f, 23.0f / 24.0f)), 714.34314f);
}

// The stepped LFO's step count: the taper truncated, an even count raised by one.
int phaserStepCount(float ratePosition) {
    const int count = static_cast<int>(lookUp(kPhaserPH3StepCountTaper, ratePosition));
    return count % 2 == 0 ? count + 1 : count;
}

TEST(ModulationTablesLookup, PhaserStepCountsAreOddAndFallWithTheRate) {
    const struct {
        float position;
        int steps;
    } cases[] = {{0.0f, 13},   {0.25f, 13},    {0.325f, 13}, {0.375f, 13}, {0.5f, 11},
                 {0.525f, 11}, {0.53125f, 11}, {0.59f, 9},   {0.6f, 7},    {0.65f, 7},
                 {0.7f, 5},    {0.75f, 3},     {1.0f, 3},    {-1.0f, 13},  {2.0f, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(phaserStepCount(c.position), c.steps) << "p = " << c.position;
    }
    int previous = 13;
    for (int k = 0; k <= 1000; ++k) {
        const int steps = phaserStepCount(static_cast<float>(k) / 1000.0f);
        EXPECT_EQ(steps % 2, 1) << k;
        EXPECT_LE(steps, previous) << k;
        previous = steps;
    }
}

TEST(ModulationTablesLookup, CurvesRunTheStatedWay) {
    struct Curve {
        const char* name;
        std::vector<float> entries;
        int direction; // +1 never falls, -1 never rises
    };
    const Curve curves[] = {
        {"kChorusCE5RateTaper", endpoints(kChorusCE5RateTaper), 1},
        {"kChorusCE5HighpassCutoffTaper", endpoints(kChorusCE5HighpassCutoffTaper), 1},
        {"kChorusCE5LowpassCutoffTaper", endpoints(kChorusCE5LowpassCutoffTaper), -1},
        {"kChorusCE5DepthScaleTaper", endpoints(kChorusCE5DepthScaleTaper), -1},
        {"kTorvaneRampScaleTaper", endpoints(kTorvaneRampScaleTaper), 1},
        {"kStereoPannerRampScaleTaper", endpoints(kStereoPannerRampScaleTaper), 1},
        {"kPhaserPH3StandardRateTaper", endpoints(kPhaserPH3StandardRateTaper), 1},
        {"kPhaserPH3StepRateTaper", endpoints(kPhaserPH3StepRateTaper), 1},
        {"kPhaserPH3FallRiseRateTaper", endpoints(kPhaserPH3FallRiseRateTaper), 1},
        {"kPhaserPH3StepCountTaper", endpoints(kPhaserPH3StepCountTaper), -1},
        {"kPhaserPH3RateScaleTaper", endpoints(kPhaserPH3RateScaleTaper), -1},
        {"kPhaserPH3FallRiseControlTaper", endpoints(kPhaserPH3FallRiseControlTaper), 1},
        {"kConvReverbMixTaper", endpoints(kConvReverbMixTaper), 1},
        {"kHaloDepthTaper", endpoints(kHaloDepthTaper), 1},
        {"kHaloRateTaper", endpoints(kHaloRateTaper), 1},
        {"kHaloSaturationDriveTaper", endpoints(kHaloSaturationDriveTaper), 1},
        {"kHaloToneTaper", endpoints(kHaloToneTaper), 1},
        {"kRackDelayFeedbackTaper", endpoints(kRackDelayFeedbackTaper), 1},
        {"kRackDelayDiffusionTaper", endpoints(kRackDelayDiffusionTaper), 1},
    };
    for (const Curve& curve : curves) {
        for (std::size_t k = 1; k < curve.entries.size(); ++k) {
            EXPECT_GE(curve.direction * (curve.entries[k] - curve.entries[k - 1]), 0.0f) << curve.name << " " << k;
        }
    }
    EXPECT_LE(*std::max_element(kRackDelayFeedbackTaper.begin(), kRackDelayFeedbackTaper.end()), 0.96f);
}

// The section update: lo = A + (B - A) e, hi = A + (C - A) e, f = lo + (hi - lo) x; Q = D + (E - D) x e.
TEST(ModulationTablesLookup, PhaserSectionsSweepAsStated) {
    const auto frequency = [](int group, int setting, int i, float x, float e) {
        const float a = kPhaserPH3SectionRestHz[group][setting][i];
        const float lo = a + (kPhaserPH3SectionSweepStartHz[group][setting][i] - a) * e;
        const float hi = a + (kPhaserPH3SectionSweepEndHz[group][setting][i] - a) * e;
        return lo + (hi - lo) * x;
    };
    // Full depth at rate position 1 is halved by the rate scale.
    const float halved = lookUp(kPhaserPH3RateScaleTaper, 1.0f);
    EXPECT_EQ(frequency(0, 0, 0, 0.0f, halved), 227.5f);
    EXPECT_EQ(frequency(0, 0, 1, 1.0f, halved), 2287.5f);
    for (int group = 0; group < kPhaserPH3ModeGroups; ++group) {
        for (int setting = 0; setting < kPhaserPH3StageSettings; ++setting) {
            const int count = kPhaserPH3SectionCounts[group][setting];
            ASSERT_GE(count, 2);
            ASSERT_LE(count, kPhaserPH3MaxSections);
            for (int i = 0; i < count; ++i) {
                const std::string name =
                    std::to_string(group) + "/" + std::to_string(setting) + "/" + std::to_string(i);
                EXPECT_EQ(frequency(group, setting, i, 0.7f, 0.0f), kPhaserPH3SectionRestHz[group][setting][i]) << name;
                EXPECT_EQ(frequency(group, setting, i, 0.0f, 1.0f), kPhaserPH3SectionSweepStartHz[group][setting][i])
                    << name;
                EXPECT_EQ(frequency(group, setting, i, 1.0f, 1.0f), kPhaserPH3SectionSweepEndHz[group][setting][i])
                    << name;
                if (group == 1) {
                    // Each section sweeps from the rest of the one below (20 Hz for the first) to the rest of
                    // the one above, but in setting 3 only up to its own rest; Q is 1 but for the last
                    // section's start.
                    const float below = i == 0 ? 20.0f : kPhaserPH3SectionRestHz[1][setting][i - 1];
                    EXPECT_EQ(kPhaserPH3SectionSweepStartHz[1][setting][i], below) << name;
                    if (setting == 3) {
                        EXPECT_EQ(kPhaserPH3SectionSweepEndHz[1][setting][i], kPhaserPH3SectionRestHz[1][setting][i])
                            << name;
                    } else if (i + 1 < count) {
                        EXPECT_EQ(kPhaserPH3SectionSweepEndHz[1][setting][i],
                                  kPhaserPH3SectionRestHz[1][setting][i + 1])
                            << name;
                    }
                    EXPECT_EQ(kPhaserPH3SectionSweepStartQ[1][setting][i], i + 1 == count ? 1.5f : 1.0f) << name;
                    EXPECT_EQ(kPhaserPH3SectionSweepEndQ[1][setting][i], 1.0f) << name;
                }
            }
        }
    }
}

// ---- UniVibe ----

const UniVibeCurveSet* const kStages[4] = {&kUniVibeStage1Curves, &kUniVibeStage2Curves, &kUniVibeStage3Curves,
                                           &kUniVibeStage4Curves};

const UniVibeCurve& curveOf(int stage, int row, int column) {
    return (*kStages[stage - 1])[row * 9 + column];
}

// Peak point per cell, -1 where all four stages are constant.
constexpr int kPeakPoint[6][9] = {{-1, 29, 20, 28, -1, -1, -1, -1, -1}, {29, 29, 28, 28, 27, 26, 25, 27, 25},
                                  {28, 28, 26, 25, 23, 22, 23, 25, 25}, {28, 28, 25, 22, 21, 20, 20, 23, 23},
                                  {27, 27, 22, 19, 54, 18, 18, 20, 20}, {25, 25, 19, 16, 14, 15, 17, 18, 18}};

// Highest value per stage and cell, and the lowest values of stage 3 (stages 1 and 2 rest at 1 Hz where
// they sweep).
constexpr float kHighest[4][6][9] = {{{20, 20, 20, 20, 20, 20, 20, 20, 20},
                                      {20, 20, 20, 20, 40, 40, 10, 20, 20},
                                      {20, 20, 20, 40, 60, 80, 190, 40, 40},
                                      {20, 150, 20, 60, 100, 100, 700, 80, 60},
                                      {20, 160, 20, 120, 250, 300, 700, 200, 100},
                                      {20, 200, 320, 180, 600, 700, 2470, 1000, 1700}},
                                     {{20, 20, 20, 20, 20, 20, 20, 20, 20},
                                      {20, 20, 20, 20, 20, 20, 20, 20, 20},
                                      {20, 20, 20, 40, 20, 40, 20, 20, 20},
                                      {20, 20, 20, 60, 40, 60, 60, 60, 40},
                                      {20, 20, 20, 120, 40, 100, 80, 80, 80},
                                      {20, 20, 20, 180, 40, 150, 20, 20, 1}},
                                     {{200, 250, 170, 225, 215, 200, 200, 200, 200},
                                      {450, 1000, 400, 700, 1000, 500, 2070, 400, 300},
                                      {600, 500, 650, 1400, 2200, 1000, 7880, 900, 500},
                                      {700, 600, 1250, 2800, 4500, 2400, 10100, 2200, 1200},
                                      {950, 850, 2600, 5000, 10000, 7800, 17100, 9000, 4000},
                                      {1000, 1200, 5000, 10000, 18000, 18000, 20000, 20000, 22000}},
                                     {{200, 250, 170, 225, 215, 200, 200, 200, 200},
                                      {130, 150, 150, 160, 175, 200, 200, 200, 210},
                                      {140, 170, 150, 200, 250, 400, 300, 280, 200},
                                      {150, 200, 200, 200, 400, 800, 500, 400, 300},
                                      {180, 250, 250, 250, 600, 2000, 1970, 1000, 800},
                                      {200, 250, 250, 800, 2000, 3000, 1000, 1100, 1770}}};
constexpr float kLowest3[6][9] = {
    {200, 250, 170, 225, 215, 200, 200, 200, 200}, {120, 130, 130, 140, 150, 170, 190, 190, 200},
    {120, 130, 130, 140, 150, 170, 190, 200, 170}, {120, 130, 130, 140, 130, 170, 190, 250, 200},
    {120, 130, 130, 140, 150, 170, 250, 300, 500}, {120, 130, 180, 150, 170, 215, 215, 380, 640}};

// Stage 4 rests where stage 3 does but in four cells.
float lowestOfStage4(int row, int column) {
    const struct {
        int row, column;
        float hz;
    } own[] = {{4, 6, 290}, {4, 8, 250}, {5, 6, 590}, {5, 8, 850}};
    for (const auto& cell : own) {
        if (cell.row == row && cell.column == column) {
            return cell.hz;
        }
    }
    return kLowest3[row][column];
}

bool constantCurve(const UniVibeCurve& curve) {
    return std::all_of(curve.begin(), curve.end(), [&](float v) { return v == curve[0]; });
}

TEST(UniVibeCurves, EveryCellHasItsRangeAndItsPeakPoint) {
    for (int stage = 1; stage <= 4; ++stage) {
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 9; ++column) {
                const std::string name = "stage " + std::to_string(stage) + " cell (" + std::to_string(row) + ", " +
                                         std::to_string(column) + ")";
                const UniVibeCurve& curve = curveOf(stage, row, column);
                // A curve is a vector: the lookup reads its 64 points unchecked, so each must hold them all.
                ASSERT_EQ(curve.size(), static_cast<std::size_t>(kUniVibePoints)) << name;
                const float hi = kHighest[stage - 1][row][column];
                const bool sweeps12 = kPeakPoint[row][column] >= 0 && !(stage == 2 && row == 5 && column == 8);
                const float lo = stage == 4   ? lowestOfStage4(row, column)
                                 : stage == 3 ? kLowest3[row][column]
                                              : (sweeps12 ? 1.0f : hi);
                EXPECT_EQ(*std::min_element(curve.begin(), curve.end()), lo) << name;
                EXPECT_EQ(*std::max_element(curve.begin(), curve.end()), hi) << name;
                if (lo == hi) {
                    EXPECT_TRUE(constantCurve(curve)) << name;
                    continue;
                }
                const int peak = kPeakPoint[row][column];
                ASSERT_GE(peak, 0) << name;
                EXPECT_EQ(curve[peak], hi) << name;
                EXPECT_EQ(std::count(curve.begin(), curve.end(), hi), 1) << name;
                const bool special = (row == 0 && column == 2) || (row == 4 && column == 4);
                if (special) {
                    continue;
                }
                // Rise to the single peak, fall back toward the rest value.
                for (int k = 1; k <= peak; ++k) {
                    EXPECT_GT(curve[k], curve[k - 1]) << name << " point " << k;
                }
                for (int k = peak + 1; k < 64; ++k) {
                    EXPECT_LT(curve[k], curve[k - 1]) << name << " point " << k;
                }
            }
        }
    }
}

// Start, peak and end of cells across all four stages; (4, 4) and (0, 2) by their stated points.
TEST(UniVibeCurves, StatedPointsReadBack) {
    struct Point {
        int stage, row, column, point;
        float value;
    };
    const Point points[] = {{1, 1, 0, 0, 1},           {1, 1, 0, 29, 20},         {1, 1, 0, 63, 1.4612944f},
                            {3, 1, 0, 63, 128.01196f}, {4, 1, 0, 63, 120.24279f}, {1, 2, 6, 63, 2.0219393f},
                            {2, 2, 6, 63, 1.1027347f}, {3, 2, 6, 63, 231.58049f}, {4, 2, 6, 63, 190.59477f},
                            {1, 4, 2, 0, 1.0192683f},  {3, 4, 2, 0, 132.50488f},  {4, 4, 2, 0, 130.12169f},
                            {3, 4, 2, 63, 130},        {1, 1, 7, 0, 1.0267078f},  {3, 1, 7, 0, 190.2952f},
                            {4, 1, 7, 0, 190.01405f},  {4, 1, 7, 63, 190},        {1, 4, 4, 0, 1.2079328f},
                            {1, 4, 4, 13, 248.58824f}, {1, 4, 4, 41, 1},          {1, 4, 4, 63, 79.119446f},
                            {2, 4, 4, 0, 1.0325679f},  {2, 4, 4, 13, 39.77888f},  {2, 4, 4, 63, 13.235576f},
                            {3, 4, 4, 0, 158.22546f},  {3, 4, 4, 13, 9944.153f},  {3, 4, 4, 41, 150},
                            {3, 4, 4, 63, 3240.267f},  {4, 4, 4, 0, 150.37578f},  {4, 4, 4, 13, 597.44867f},
                            {4, 4, 4, 63, 291.17972f}, {1, 5, 6, 63, 1.4481453f}, {2, 5, 6, 63, 1.0034487f},
                            {3, 5, 6, 63, 218.59116f}, {4, 5, 6, 63, 590.0744f},  {1, 5, 8, 63, 3.37821f},
                            {3, 5, 8, 63, 669.8991f},  {4, 5, 8, 63, 851.2878f},  {1, 0, 2, 6, 17.878765f},
                            {1, 0, 2, 36, 1.1747473f}, {1, 0, 2, 41, 12.083968f}, {1, 0, 2, 63, 1.3635204f},
                            {1, 3, 1, 63, 2.357255f},  {2, 5, 7, 63, 1.0265956f}, {3, 5, 0, 63, 124.730194f},
                            {4, 5, 0, 63, 120.430016f}};
    for (const Point& p : points) {
        EXPECT_EQ(curveOf(p.stage, p.row, p.column)[p.point], p.value)
            << "stage " << p.stage << " cell (" << p.row << ", " << p.column << ") point " << p.point;
    }
}

// Two curves given in full, every point as written: stage 1's sweep in cell (0, 1), which cells (1, 0)
// and (1, 1) hold too, and stage 3's widest sweep, cell (5, 8).
TEST(UniVibeCurves, CurvesGivenInFullReadBackPointForPoint) {
    const std::array<float, 64> stage1Row0Column1{
        1.0f,       1.1952139f, 1.5576655f, 2.0000021f, 2.5012493f, 3.0606382f, 3.6853104f, 4.3641944f,
        5.110125f,  5.9079113f, 6.7533135f, 7.646324f,  8.588467f,  9.572092f,  10.592596f, 11.647633f,
        12.721558f, 13.770513f, 14.745176f, 15.625748f, 16.433208f, 17.209848f, 17.98011f,  18.692154f,
        19.26007f,  19.592672f, 19.738007f, 19.863613f, 19.97021f,  20.0f,      19.939272f, 19.84798f,
        19.677895f, 19.314373f, 18.790838f, 18.22025f,  17.646776f, 17.010708f, 16.346697f, 15.660621f,
        14.907438f, 14.10334f,  13.287522f, 12.472832f, 11.671828f, 10.850584f, 10.025435f, 9.206017f,
        8.427325f,  7.6880417f, 6.994606f,  6.327998f,  5.68586f,   5.0717025f, 4.4894757f, 3.9373732f,
        3.4326131f, 2.9930215f, 2.6058109f, 2.3190289f, 2.0603368f, 1.8370752f, 1.5793091f, 1.4612944f};
    const std::array<float, 64> stage3Row5Column8{
        640.0f,     648.75946f, 681.1005f,  752.457f,   893.8041f,  1155.2915f, 1607.9281f, 2338.9788f,
        3440.013f,  4975.2397f, 6931.38f,   9205.238f,  11652.056f, 14128.838f, 16507.361f, 18654.645f,
        20408.54f,  21578.732f, 22000.0f,   21652.154f, 20717.617f, 19427.082f, 17895.918f, 16199.669f,
        14456.495f, 12779.379f, 11236.874f, 9864.451f,  8674.619f,  7655.028f,  6782.134f,  6032.1265f,
        5385.0947f, 4828.352f,  4350.211f,  3938.9558f, 3583.3418f, 3269.9746f, 2990.267f,  2742.4128f,
        2524.012f,  2330.861f,  2161.6238f, 2011.8091f, 1874.4089f, 1747.034f,  1632.1729f, 1529.08f,
        1436.0914f, 1351.657f,  1274.5454f, 1202.3667f, 1135.4735f, 1073.8774f, 1017.0087f, 964.0826f,
        915.13934f, 869.6523f,  827.35614f, 789.26715f, 754.7452f,  723.38635f, 693.4319f,  669.8991f};
    const struct {
        int stage, row, column;
        const std::array<float, 64>& points;
    } curves[] = {{1, 0, 1, stage1Row0Column1}, {3, 5, 8, stage3Row5Column8}};
    for (const auto& c : curves) {
        const UniVibeCurve& curve = curveOf(c.stage, c.row, c.column);
        ASSERT_EQ(curve.size(), c.points.size());
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_EQ(curve[k], c.points[k])
                << "stage " << c.stage << " cell (" << c.row << ", " << c.column << ") point " << k;
        }
    }
}

TEST(UniVibeCurves, CellsThatHoldOneCurveHoldItExactly) {
    struct Same {
        int stageA, rowA, columnA, stageB, rowB, columnB;
    };
    std::vector<Same> same;
    const int shared12[][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8},
                               {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 7}, {1, 8}, {2, 0}, {2, 1}, {2, 2},
                               {2, 3}, {3, 0}, {3, 2}, {3, 3}, {4, 0}, {4, 2}, {4, 3}, {5, 0}, {5, 3}};
    for (const auto& cell : shared12) {
        same.push_back({1, cell[0], cell[1], 2, cell[0], cell[1]});
    }
    for (int column = 0; column < 9; ++column) {
        same.push_back({3, 0, column, 4, 0, column});
    }
    for (int stage : {1, 2}) {
        for (const auto& pair :
             {Same{0, 0, 1, 0, 1, 0}, Same{0, 0, 1, 0, 1, 1}, Same{0, 0, 3, 0, 1, 3}, Same{0, 2, 0, 0, 2, 1},
              Same{0, 2, 7, 0, 2, 8}, Same{0, 0, 0, 0, 0, 4}, Same{0, 0, 0, 0, 0, 8}}) {
            same.push_back({stage, pair.rowA, pair.columnA, stage, pair.rowB, pair.columnB});
        }
    }
    for (const auto& pair : {Same{2, 1, 6, 2, 1, 8}, Same{2, 3, 0, 2, 3, 1}, Same{2, 4, 0, 2, 4, 1},
                             Same{2, 4, 7, 2, 4, 8}, Same{2, 5, 0, 2, 5, 1}, Same{1, 3, 8, 2, 3, 7},
                             Same{1, 1, 8, 2, 1, 6}, Same{3, 0, 0, 3, 0, 5}, Same{4, 0, 0, 4, 0, 8}}) {
        same.push_back(pair);
    }
    for (const Same& s : same) {
        EXPECT_EQ(curveOf(s.stageA, s.rowA, s.columnA), curveOf(s.stageB, s.rowB, s.columnB))
            << "stage " << s.stageA << " (" << s.rowA << ", " << s.columnA << ") against stage " << s.stageB << " ("
            << s.rowB << ", " << s.columnB << ")";
    }
    // And no more: the sets hold 44, 39, 50 and 50 distinct curves, none of stages 1 and 2 in 3 and 4.
    std::set<UniVibeCurve> low;
    std::set<UniVibeCurve> high;
    const std::size_t distinct[4] = {
        std::set<UniVibeCurve>(kUniVibeStage1Curves.begin(), kUniVibeStage1Curves.end()).size(),
        std::set<UniVibeCurve>(kUniVibeStage2Curves.begin(), kUniVibeStage2Curves.end()).size(),
        std::set<UniVibeCurve>(kUniVibeStage3Curves.begin(), kUniVibeStage3Curves.end()).size(),
        std::set<UniVibeCurve>(kUniVibeStage4Curves.begin(), kUniVibeStage4Curves.end()).size()};
    EXPECT_EQ(distinct[0], 44u);
    EXPECT_EQ(distinct[1], 39u);
    EXPECT_EQ(distinct[2], 50u);
    EXPECT_EQ(distinct[3], 50u);
    low.insert(kUniVibeStage1Curves.begin(), kUniVibeStage1Curves.end());
    low.insert(kUniVibeStage2Curves.begin(), kUniVibeStage2Curves.end());
    high.insert(kUniVibeStage3Curves.begin(), kUniVibeStage3Curves.end());
    high.insert(kUniVibeStage4Curves.begin(), kUniVibeStage4Curves.end());
    for (const UniVibeCurve& curve : low) {
        EXPECT_EQ(high.count(curve), 0u) << "a curve of stages 1 and 2 recurs in stages 3 and 4";
    }
}

// In each cell every sweeping stage is lo + (hi - lo) * w with one shape w, and where stage 2 differs from
// stage 1 only in its peak it is 1 + (P2 - 1) (x - 1) / (P1 - 1).
TEST(UniVibeCurves, StagesShareTheirCellsShape) {
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 9; ++column) {
            const UniVibeCurve* widest = nullptr;
            float widestRange = 0.0f;
            for (int stage = 1; stage <= 4; ++stage) {
                const UniVibeCurve& c = curveOf(stage, row, column);
                const float range = *std::max_element(c.begin(), c.end()) - *std::min_element(c.begin(), c.end());
                if (range > widestRange) {
                    widest = &c;
                    widestRange = range;
                }
            }
            if (widest == nullptr) {
                continue;
            }
            const float wideLo = *std::min_element(widest->begin(), widest->end());
            for (int stage = 1; stage <= 4; ++stage) {
                const UniVibeCurve& c = curveOf(stage, row, column);
                const float lo = *std::min_element(c.begin(), c.end());
                const float hi = *std::max_element(c.begin(), c.end());
                if (lo == hi) {
                    continue;
                }
                for (int k = 0; k < 64; ++k) {
                    const double w = ((*widest)[k] - wideLo) / static_cast<double>(widestRange);
                    const double expected = lo + (hi - lo) * w;
                    EXPECT_NEAR(c[k], expected, 1e-6 * (hi - lo) + 2.5e-7 * c[k])
                        << "stage " << stage << " cell (" << row << ", " << column << ") point " << k;
                }
            }
        }
    }
}

// The lookup's figures: (row, column, phase) to the four stage frequencies, each held to half a unit in
// its last written digit (or to 2e-6 of itself, where that is the tighter: the whole-number figures).
TEST(UniVibeCurves, LookupGivesTheStatedFrequencies) {
    struct Case {
        float row, column, phase;
        std::array<const char*, 4> hz; // the figures, as written
    };
    const Case cases[] = {
        {0, 0, 0, {"20", "20", "200", "200"}},
        {0, 0, 37.25f, {"20", "20", "200", "200"}},
        {0, 0, 63.5f, {"20", "20", "200", "200"}},
        {0, 0.5f, 0, {"10.5", "10.5", "225", "225"}},
        {1, 0, 0, {"1", "1", "120", "120"}},
        {1, 0, 29, {"20", "20", "450", "130"}},
        {1, 0, 63.5f, {"1.2306472", "1.2306472", "124.00598", "120.1214"}},
        {0, 1, 29, {"20", "20", "250", "250"}},
        {0.5f, 0, 29, {"20", "20", "325", "165"}},
        {5, 8, 18, {"1700", "1", "22000", "1770"}},
        {5, 8, 0, {"1", "1", "640", "850"}},
        {5, 8, 18.5f, {"1686.166", "1", "21826.078", "1762.509"}},
        {4, 4, 20, {"266.3695", "34.484146", "8757.536", "944.5717"}},
        {1, 6, 25, {"10", "20", "2070", "200"}},
        {5, 6, 0, {"1", "1", "215", "590"}},
        {4.5f, 6, 0, {"1", "1", "232.5", "440"}},
    };
    for (const Case& c : cases) {
        float hz[4];
        uniVibeStageFrequencies(c.row, c.column, c.phase, hz);
        for (int stage = 0; stage < 4; ++stage) {
            const double expected = std::strtod(c.hz[stage], nullptr);
            const double bound = std::fmin(halfUnitOf(c.hz[stage]), 2e-6 * expected) * (1.0 + 1e-9);
            EXPECT_NEAR(hz[stage], expected, bound) << "stage " << stage + 1 << " at (" << c.row << ", " << c.column
                                                    << ", " << c.phase << "): " << c.hz[stage];
        }
    }
}

// The cells and weights the lookup blends, against the cells read directly.
TEST(UniVibeCurves, LookupBlendsTheStatedCells) {
    const auto cellAt = [](int row, int column, int stage, int point) { return curveOf(stage, row, column)[point]; };
    struct Case {
        const char* what;
        float row, column;
        int point;
        // value = sum of weight * cell
        std::vector<std::pair<float, std::array<int, 2>>> cells;
    };
    const Case cases[] = {
        {"a = 4, b = 3: cell (4, 3) alone", 4, 3, 10, {{1.0f, {4, 3}}}},
        {"a = 4, b = 3.1: 0.9 of (4, 3), 0.1 of (4, 4)", 4, 3.1f, 10, {{0.9f, {4, 3}}, {0.1f, {4, 4}}}},
        {"a = 4, b = 3.05: row 4 alone", 4, 3.05f, 30, {{0.95f, {4, 3}}, {0.05f, {4, 4}}}},
        {"a = 4, b = 4: rows 3 and 5", 4, 4, 30, {{0.5f, {3, 4}}, {0.5f, {5, 4}}}},
        {"a = 5, b = 4: row 5 alone", 5, 4, 30, {{1.0f, {5, 4}}}},
        {"a = 4.5 at b = 3.12: rows 3 and 5",
         4.5f,
         3.12f,
         5,
         {{0.25f * 0.88f, {3, 3}}, {0.25f * 0.12f, {3, 4}}, {0.75f * 0.88f, {5, 3}}, {0.75f * 0.12f, {5, 4}}}},
        {"a = 4.5 just below 3.12: rows 4 and 5",
         4.5f,
         3.1199f,
         5,
         {{0.5f * 0.8801f, {4, 3}}, {0.5f * 0.1199f, {4, 4}}, {0.5f * 0.8801f, {5, 3}}, {0.5f * 0.1199f, {5, 4}}}},
        {"a = 3 at b = 4: row 3 alone in both rules", 3, 4, 21, {{1.0f, {3, 4}}}},
    };
    for (const Case& c : cases) {
        float hz[4];
        uniVibeStageFrequencies(c.row, c.column, static_cast<float>(c.point), hz);
        for (int stage = 1; stage <= 4; ++stage) {
            double expected = 0.0;
            for (const auto& [weight, cell] : c.cells) {
                expected += weight * cellAt(cell[0], cell[1], stage, c.point);
            }
            EXPECT_NEAR(hz[stage - 1], expected, 1e-4 * expected + 1e-6) << c.what << ", stage " << stage;
        }
    }
    // The phase wraps: 64 reads as 0, 64.25 as 0.25, -0.75 as 63.25.
    for (const auto& [phase, same] : {std::pair{64.0f, 0.0f}, std::pair{64.25f, 0.25f}, std::pair{-0.75f, 63.25f}}) {
        float a[4];
        float b[4];
        uniVibeStageFrequencies(5, 8, phase, a);
        uniVibeStageFrequencies(5, 8, same, b);
        for (int stage = 0; stage < 4; ++stage) {
            EXPECT_FLOAT_EQ(a[stage], b[stage]) << "phase " << phase;
        }
    }
}

// Whatever reaches a lookup, infinities and NaN included, the result is finite; NaN reads as 0 and the
// infinities as the ends of the row and column ranges.
TEST(ModulationTablesLookup, AnyInputGivesAFiniteValue) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::nanf("");
    const float inputs[] = {nan,   -nan,  inf,       -inf,  -1e30f,
                            1e30f, -0.5f, 0.0f,      -0.0f, 0.5f,
                            1.0f,  3.12f, 4.99999f,  5.0f,  7.99999f,
                            8.0f,  9.0f,  63.99999f, 64.0f, std::numeric_limits<float>::denorm_min()};
    for (float row : inputs) {
        for (float column : inputs) {
            for (float phase : inputs) {
                float hz[4];
                uniVibeStageFrequencies(row, column, phase, hz);
                for (int stage = 0; stage < 4; ++stage) {
                    ASSERT_TRUE(std::isfinite(hz[stage]) && hz[stage] > 0.0f)
                        << row << " " << column << " " << phase << " stage " << stage + 1;
                }
            }
        }
        for (const auto* list : {&kConvReverbMixTaper, &kHaloToneTaper, &kRackDelayFeedbackTaper}) {
            EXPECT_TRUE(std::isfinite(lookUp(*list, row))) << row;
        }
        EXPECT_TRUE(std::isfinite(lookUp(kChorusCE5RateTaper, row))) << row;
        EXPECT_TRUE(std::isfinite(lookUp(kPhaserPH3StepCountTaper, row))) << row;
        EXPECT_TRUE(std::isfinite(lookUp(kRackDelayDiffusionTaper, row))) << row;
    }
    const auto same = [](float rowA, float columnA, float phaseA, float rowB, float columnB, float phaseB) {
        float a[4];
        float b[4];
        uniVibeStageFrequencies(rowA, columnA, phaseA, a);
        uniVibeStageFrequencies(rowB, columnB, phaseB, b);
        return std::equal(a, a + 4, b);
    };
    EXPECT_TRUE(same(nan, nan, nan, 0, 0, 0));
    EXPECT_TRUE(same(inf, inf, 18, 5, 8, 18));
    EXPECT_TRUE(same(-inf, -inf, inf, 0, 0, 0));
    EXPECT_TRUE(same(2.5f, 1e30f, -inf, 2.5f, 8, 0));
}

} // namespace
