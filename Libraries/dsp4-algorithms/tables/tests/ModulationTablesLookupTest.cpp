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

// One expected number beside the value computed from the tables. The expected literal also sets
// the tolerance, so adding or dropping digits in it changes how strict the check is.
struct Figure {
    const char* what;
    float value;
    float expected;
};

// The figures the readers' behaviour rests on, each as its reader forms it from the tables.
TEST(ModulationTablesLookup, ControlCurvesGiveTheStatedFigures) {
    // Turns a rate in Hz into a taper position: 4.502 gives 4.245 / 8.49 = 0.5 and 8.747 gives 1.
    // The floor of 0.001 applies at the low end, and nothing limits the top, so 20 Hz gives about
    // 2.33 and relies on the taper holding its last value.
    const auto chorusRatePosition = [](float rateHz) { return std::max(0.001f, (rateHz - 0.257f) / 8.49f); };
    // Maps exponent 0 to 0 and exponent 1 to 1 along a power of ten. A depth of 1 is expected to
    // give (3.1622777 - 1) / 9 = 0.24025308, which means the depth taper ends at exponent 0.5 and
    // not at 1.
    const auto haloCurve = [](float exponent) { return (std::pow(10.0f, exponent) - 1.0f) / 9.0f; };
    // 0.257 Hz lands on position 0 before the floor, so this is the case that exercises the 0.001
    // minimum.
    const float slowest = chorusRatePosition(0.257f);
    const float middle = chorusRatePosition(4.502f);
    // Used twice below. The panner's first entry is expected as 0.333333 where the rotary one is
    // 0.33333334, so the same 0.9 factor gives 0.29999968 here and 0.3 there; the two tapers
    // cannot stand in for one another.
    const float panner = lookUp(kStereoPannerRampScaleTaper, 0.0f);
    // Rows outside the 0 to 1 range, such as ramp -1 and 2, mix 1.2 and feedback 5, pin down that
    // a lookup holds the end value instead of extrapolating. Rows between entries pin down the
    // linear blend: mix 0.55 lies a tenth of the way from 0.15 at 0.5 to 1 at 1, so it gives 0.15
    // + 0.085 = 0.235.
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
        {"Halo depth 1 second swing, ms", haloCurve(lookUp(kHaloDepthTaper, 1.0f)) * 15.0f, 3.603796f},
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
        // Each figure to half a unit in its last digit.
        const double bound = tables::curvetest::halfUnitOfShortest(figure.expected) * (1.0 + 1e-9);
        // The bound follows the digits of the expected number, so 5.747 allows 0.0005. The tiny
        // extra factor keeps a value lying exactly half a unit away from failing through rounding
        // in the bound itself.
        EXPECT_NEAR(figure.value, figure.expected, bound) << figure.what;
    }
}

// The pitch tracker's bounds as periods at 44.1 kHz: the longest window, the shortest accepted period and
// the reference period of B1, each to half a unit in its last digit.
TEST(ModulationTablesLookup, PitchBoundsGiveTheStatedPeriods) {
    // Kept as a float so that the divisions start from single precision.
    const float fs = 44100.0f;
    // Floats near 1388 are about 0.00012 apart, and this window is 0.0001 wide, so at most one
    // float value can pass. The two narrower tolerances below are equally strict for their sizes.
    EXPECT_NEAR(fs / kPitchTrackerMinFreqHz, 1388.0143, 5e-5);
    // A window counted in whole samples has to round up: 1388 samples would fall short of a period
    // of 1388.0143.
    EXPECT_EQ(std::ceil(fs / kPitchTrackerMinFreqHz), 1389.0f);
    EXPECT_NEAR(fs / kPitchTrackerMaxFreqHz, 43.375034, 5e-7);
    // 23/24 of an octave is 11.5 semitones, so the lowest tracked frequency lies that far below
    // B1, and 1388.0143 / 1.94306 gives the 714.343 sample period. The exponent needs float
    // operands, because 23 / 24 in integers would be 0.
    EXPECT_NEAR(fs / (kPitchTrackerMinFreqHz * std::pow(2.0f, 23.0f / 24.0f)), 714.34314, 5e-6);
}

// The stepped LFO's step count: the taper truncated, an even count raised by one.
int phaserStepCount(float ratePosition) {
    // The cast drops the fraction, so a taper value of 10.6 counts as 10. Converting a NaN or an
    // out-of-range float to int is undefined, so this depends on the taper giving a finite value,
    // which the any-input test further down checks.
    const int count = static_cast<int>(lookUp(kPhaserPH3StepCountTaper, ratePosition));
    // An even count goes up, not down, so 12 and 13 both give 13 steps and 10 gives 11. Since
    // neighbouring taper values merge this way, the result moves in steps of two.
    return count % 2 == 0 ? count + 1 : count;
}

// Checks chosen positions first, then walks the whole range. The positions crowd between 0.5 and
// 0.75, where the count drops from 11 to 3, and -1 and 2 show that positions outside the range
// take the end counts 13 and 3.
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
    // Starts at the count expected for position 0, so the first pass of the loop is a real
    // comparison too.
    int previous = 13;
    // Visits 1001 positions including both ends, fine enough to notice a rise between the
    // positions picked above.
    for (int k = 0; k <= 1000; ++k) {
        const int steps = phaserStepCount(static_cast<float>(k) / 1000.0f);
        // The helper already turns even counts into odd ones, so what this adds is the sign: a
        // negative odd count leaves -1 in C++ and would fail.
        EXPECT_EQ(steps % 2, 1) << k;
        // Equal neighbours are allowed, since the count stays level over long stretches, for
        // example 13 from position 0 to 0.375.
        EXPECT_LE(steps, previous) << k;
        previous = steps;
    }
}

// Tests the stored entries themselves and not looked-up values. Linear interpolation between
// entries that never reverse cannot reverse either, so this covers the curve between its entries
// as well.
TEST(ModulationTablesLookup, CurvesRunTheStatedWay) {
    struct Curve {
        const char* name;
        // Holding the entries as a vector lets tables of different lengths share one array of
        // cases.
        std::vector<float> entries;
        // Used as a multiplier on the difference between neighbours, so one comparison serves both
        // directions.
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
        // Starts at 1 because an entry is compared with the one before it. A list with fewer than
        // two entries would pass without a comparison.
        for (std::size_t k = 1; k < curve.entries.size(); ++k) {
            // For a falling curve a step from 0.9 to 0.8 is -0.1, and times -1 it becomes 0.1 and
            // passes. A level step gives 0 and passes in either direction.
            EXPECT_GE(curve.direction * (curve.entries[k] - curve.entries[k - 1]), 0.0f) << curve.name << " " << k;
        }
    }
    // The largest entry bounds the looked-up feedback too, because interpolation stays between
    // entries and positions beyond the range hold the end value. Reading the result needs a list
    // that is not empty.
    EXPECT_LE(*std::max_element(kRackDelayFeedbackTaper.begin(), kRackDelayFeedbackTaper.end()), 0.96f);
}

// The section update: lo = A + (B - A) e, hi = A + (C - A) e, f = lo + (hi - lo) x; Q = D + (E - D) x e.
TEST(ModulationTablesLookup, PhaserSectionsSweepAsStated) {
    // Here e is the sweep depth and x the position in the sweep. With e at 0 both limits collapse
    // onto the rest frequency, so x has no effect; with e at 1, x runs from the stored start to
    // the stored end.
    const auto frequency = [](int group, int setting, int i, float x, float e) {
        const float a = kPhaserPH3SectionRestHz[group][setting][i];
        const float lo = a + (kPhaserPH3SectionSweepStartHz[group][setting][i] - a) * e;
        const float hi = a + (kPhaserPH3SectionSweepEndHz[group][setting][i] - a) * e;
        return lo + (hi - lo) * x;
    };
    // Full depth at rate position 1 is halved by the rate scale.
    const float halved = lookUp(kPhaserPH3RateScaleTaper, 1.0f);
    // The rate scale at position 1 is 0.5, so the section starts halfway between its rest and its
    // full sweep start: 227.5 means that those two add up to 455. The next line does the same for
    // the sweep end, where the sum is 4575.
    EXPECT_EQ(frequency(0, 0, 0, 0.0f, halved), 227.5f);
    EXPECT_EQ(frequency(0, 0, 1, 1.0f, halved), 2287.5f);
    for (int group = 0; group < kPhaserPH3ModeGroups; ++group) {
        for (int setting = 0; setting < kPhaserPH3StageSettings; ++setting) {
            const int count = kPhaserPH3SectionCounts[group][setting];
            // Both limits are checked before the count is used as an index bound. A count above
            // the maximum would make the loop read past the section dimension, and an ASSERT
            // leaves the test before that happens.
            ASSERT_GE(count, 2);
            ASSERT_LE(count, kPhaserPH3MaxSections);
            for (int i = 0; i < count; ++i) {
                // Failure label in the order group, setting, section, all from zero, so 1/3/0 is
                // the first section of setting 3 in group 1.
                const std::string name =
                    std::to_string(group) + "/" + std::to_string(setting) + "/" + std::to_string(i);
                // Zero depth must return the rest frequency exactly. The position 0.7 is arbitrary
                // and shows that it has no influence here.
                EXPECT_EQ(frequency(group, setting, i, 0.7f, 0.0f), kPhaserPH3SectionRestHz[group][setting][i]) << name;
                // Exact equality needs a + (b - a) to come back as b, which holds while the stored
                // frequencies are simple enough for the difference to fit a float. An entry with
                // many fractional digits could miss by one rounding step with the table still
                // right.
                EXPECT_EQ(frequency(group, setting, i, 0.0f, 1.0f), kPhaserPH3SectionSweepStartHz[group][setting][i])
                    << name;
                // At full depth and position 1 the same reasoning applies to the sweep end, with
                // one more subtraction and addition through lo.
                EXPECT_EQ(frequency(group, setting, i, 1.0f, 1.0f), kPhaserPH3SectionSweepEndHz[group][setting][i])
                    << name;
                // The chain of neighbours described next is checked for this group alone; other
                // groups get the general checks above.
                if (group == 1) {
                    // Each section sweeps from the rest of the one below (20 Hz for the first) to the rest of
                    // the one above, the last to its setting's top (15, 18 and 10 kHz), but in setting 3 only
                    // up to its own rest; Q is 1 but for the last section's start.
                    const float below = i == 0 ? 20.0f : kPhaserPH3SectionRestHz[1][setting][i - 1];
                    // The fourth entry is a filler: setting 3 takes its own branch below and does
                    // not read it. Its presence keeps the array as long as the number of settings.
                    const float tops[kPhaserPH3StageSettings] = {15000.0f, 18000.0f, 10000.0f, 0.0f};
                    // Setting 3 has to be tested first. Otherwise its sections would take the rest
                    // of the next one, or the filler 0 for the last. The bound i + 1 < count then
                    // keeps the neighbour lookup within the sections in use.
                    const float above = setting == 3 ? kPhaserPH3SectionRestHz[1][setting][i]
                                        : i + 1 < count ? kPhaserPH3SectionRestHz[1][setting][i + 1]
                                                        : tops[setting];
                    EXPECT_EQ(kPhaserPH3SectionSweepStartHz[1][setting][i], below) << name;
                    EXPECT_EQ(kPhaserPH3SectionSweepEndHz[1][setting][i], above) << name;
                    // With Q = D + (E - D) x e, the last section goes from 1.5 at the sweep start
                    // to 1 at the end of a full sweep, while the sections below it keep a Q of 1
                    // throughout.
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

// Stages count from 1 and rows and columns from 0. A set is stored row by row with nine cells to a
// row, so cell (4, 4) is entry 40 and the last cell (5, 8) is entry 53. The arguments are not
// checked: stage 0 would read before the array of sets.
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
// Row 0 repeats the highest values of stage 3, such as 250 and 250 in cell (0, 1). Equal lowest
// and highest values are how the range test recognises a flat curve, so these two tables must be
// edited together.
constexpr float kLowest3[6][9] = {
    {200, 250, 170, 225, 215, 200, 200, 200, 200}, {120, 130, 130, 140, 150, 170, 190, 190, 200},
    {120, 130, 130, 140, 150, 170, 190, 200, 170}, {120, 130, 130, 140, 130, 170, 190, 250, 200},
    {120, 130, 130, 140, 150, 170, 250, 300, 500}, {120, 130, 180, 150, 170, 215, 215, 380, 640}};

// Stage 4 rests where stage 3 does but in four cells.
float lowestOfStage4(int row, int column) {
    // The listed cells rest at 290, 250, 590 and 850 Hz where stage 3 rests at 250, 500, 215 and
    // 640. The exception can lie on either side: cell (4, 8) is lower than stage 3, the other
    // three higher.
    const struct {
        int row, column;
        float hz;
    } own[] = {{4, 6, 290}, {4, 8, 250}, {5, 6, 590}, {5, 8, 850}};
    for (const auto& cell : own) {
        if (cell.row == row && cell.column == column) {
            return cell.hz;
        }
    }
    // Reached when no exception matches, so a cell added to the stage 3 table applies to stage 4
    // as well unless it is listed above.
    return kLowest3[row][column];
}

// Compares exactly against the first point, so one point off by a rounding step makes the curve
// count as sweeping. An empty curve would pass without reading its first point; the caller has
// already required 64 points.
bool constantCurve(const UniVibeCurve& curve) {
    return std::all_of(curve.begin(), curve.end(), [&](float v) { return v == curve[0]; });
}

// Works through 4 stages of 54 cells. Size comes first, then the lowest and highest value, and
// after that either flatness or the single peak with its rise and fall. The later steps index by
// peak point, so they depend on the size check having passed.
TEST(UniVibeCurves, EveryCellHasItsRangeAndItsPeakPoint) {
    for (int stage = 1; stage <= 4; ++stage) {
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 9; ++column) {
                const std::string name = "stage " + std::to_string(stage) + " cell (" + std::to_string(row) + ", " +
                                         std::to_string(column) + ")";
                const UniVibeCurve& curve = curveOf(stage, row, column);
                // A curve is a vector: the lookup reads its 64 points unchecked, so each must hold them all.
                ASSERT_EQ(curve.size(), static_cast<std::size_t>(kUniVibePoints)) << name;
                // The expectation tables count stages from 0, hence the minus one; curveOf
                // subtracts its own.
                const float hi = kHighest[stage - 1][row][column];
                // Matters for stages 1 and 2 only, although it is computed for the others as well.
                // A peak point of -1 marks a cell that is flat in all stages. Cell (5, 8) of stage
                // 2 is singled out because it stays at 1 while the other three stages sweep there.
                const bool sweeps12 = kPeakPoint[row][column] >= 0 && !(stage == 2 && row == 5 && column == 8);
                // In cell (0, 4) the peak point is -1, so stages 1 and 2 take their highest value
                // 20 as the lowest too and are treated as flat. In cell (1, 0) they sweep, which
                // gives a lowest value of 1 below a highest of 20.
                const float lo = stage == 4   ? lowestOfStage4(row, column)
                                 : stage == 3 ? kLowest3[row][column]
                                              : (sweeps12 ? 1.0f : hi);
                EXPECT_EQ(*std::min_element(curve.begin(), curve.end()), lo) << name;
                EXPECT_EQ(*std::max_element(curve.begin(), curve.end()), hi) << name;
                // Must come before the peak is used. Stage 3 in cell (0, 1) is flat at 250, yet
                // that cell has peak point 29 because stages 1 and 2 sweep there.
                if (lo == hi) {
                    EXPECT_TRUE(constantCurve(curve)) << name;
                    continue;
                }
                const int peak = kPeakPoint[row][column];
                // A sweeping curve in a cell marked -1 would otherwise index the curve with a
                // negative number on the next line.
                ASSERT_GE(peak, 0) << name;
                EXPECT_EQ(curve[peak], hi) << name;
                // The peak has to be a single point. A plateau, or a second hump of the same
                // height, would leave the peak point ambiguous.
                EXPECT_EQ(std::count(curve.begin(), curve.end(), hi), 1) << name;
                // Cell (0, 2) has several small rises and dips, and cell (4, 4) has two humps, so
                // neither rises once and falls once. The range, peak point and single maximum have
                // been checked for them by now; only the slope checks are skipped.
                const bool special = (row == 0 && column == 2) || (row == 4 && column == 4);
                if (special) {
                    continue;
                }
                // Rise to the single peak, fall back toward the rest value.
                for (int k = 1; k <= peak; ++k) {
                    // Strictly greater, so level stretches fail as well. Stage 1 in cell (1, 0)
                    // climbs from 1 at point 0 to 20 at point 29.
                    EXPECT_GT(curve[k], curve[k - 1]) << name << " point " << k;
                }
                // Runs to the last point, 63. The curve need not get back to its lowest value
                // there: the same cell ends at 1.4612944, and the remaining gap to 1 is closed
                // when the phase wraps to point 0.
                for (int k = peak + 1; k < 64; ++k) {
                    EXPECT_LT(curve[k], curve[k - 1]) << name << " point " << k;
                }
            }
        }
    }
}

// Start, peak and end of cells across all four stages; (4, 4) and (0, 2) by their stated points.
TEST(UniVibeCurves, StatedPointsReadBack) {
    // Stage counts from 1, the other three indices from 0. The value is a float literal with
    // enough digits to name one particular float, which is why the comparison can be exact.
    struct Point {
        int stage, row, column, point;
        float value;
    };
    // For cell (4, 4) the points 13 and 41 are the first hump and the dip between the humps, for
    // example 248.58824 and 1 in stage 1. For cell (0, 2) points 6, 36 and 41 sample its irregular
    // middle.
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
        // Points are indexed without a size check here, so a shortened curve shows up properly in
        // the range test, which requires all 64 points.
        EXPECT_EQ(curveOf(p.stage, p.row, p.column)[p.point], p.value)
            << "stage " << p.stage << " cell (" << p.row << ", " << p.column << ") point " << p.point;
    }
}

// Every sweep of every stage by its value at point 0, its peak with the point it lies at, and its value at
// point 63 (two-humped cell (4, 4) and cell (0, 2), whose curves are given in full, apart).
TEST(UniVibeCurves, EverySweepStartsPeaksAndEndsOnItsFigures) {
    // The fields follow the course of a sweep: value at point 0, index and height of the peak,
    // value at point 63.
    struct Sweep {
        int stage, row, column;
        float first;
        int peakPoint;
        float peak;
        float last;
    };
    // Flat curves are left out, which is why stages 3 and 4 start at row 1 and stage 2 has no row
    // for cell (5, 8). In cells (1, 7) and (4, 2) the lowest value lies at point 63 and not at
    // point 0, so stage 1 starts there at 1.0267078 and 1.0192683 and ends at 1.
    const Sweep sweeps[] = {{1, 0, 1, 1.0f, 29, 20.0f, 1.4612944f},      {1, 0, 3, 1.0f, 28, 20.0f, 1.3028909f},
                            {1, 1, 0, 1.0f, 29, 20.0f, 1.4612944f},      {1, 1, 1, 1.0f, 29, 20.0f, 1.4612944f},
                            {1, 1, 2, 1.0f, 28, 20.0f, 1.2212996f},      {1, 1, 3, 1.0f, 28, 20.0f, 1.3028909f},
                            {1, 1, 4, 1.0f, 27, 40.0f, 1.2188041f},      {1, 1, 5, 1.0f, 26, 40.0f, 1.1187501f},
                            {1, 1, 6, 1.0f, 25, 10.0f, 1.0303296f},      {1, 1, 7, 1.0267078f, 27, 20.0f, 1.0f},
                            {1, 1, 8, 1.0f, 25, 20.0f, 1.0640291f},      {1, 2, 0, 1.0f, 28, 20.0f, 1.3367958f},
                            {1, 2, 1, 1.0f, 28, 20.0f, 1.3367958f},      {1, 2, 2, 1.0f, 26, 20.0f, 1.0517379f},
                            {1, 2, 3, 1.0f, 25, 40.0f, 1.2025437f},      {1, 2, 4, 1.0f, 23, 60.0f, 1.2295614f},
                            {1, 2, 5, 1.0f, 22, 80.0f, 1.2464736f},      {1, 2, 6, 1.0f, 23, 190.0f, 2.0219393f},
                            {1, 2, 7, 1.0f, 25, 40.0f, 1.0378455f},      {1, 2, 8, 1.0f, 25, 40.0f, 1.0378455f},
                            {1, 3, 0, 1.0f, 28, 20.0f, 1.1730728f},      {1, 3, 1, 1.0f, 28, 150.0f, 2.357255f},
                            {1, 3, 2, 1.0f, 25, 20.0f, 1.0311756f},      {1, 3, 3, 1.0f, 22, 60.0f, 1.0602169f},
                            {1, 3, 4, 1.0f, 21, 100.0f, 1.0465989f},     {1, 3, 5, 1.0f, 20, 100.0f, 1.149618f},
                            {1, 3, 6, 1.0f, 20, 700.0f, 1.2743344f},     {1, 3, 7, 1.0f, 23, 80.0f, 1.1288542f},
                            {1, 3, 8, 1.0f, 23, 60.0f, 1.0962329f},      {1, 4, 0, 1.0f, 27, 20.0f, 1.1144571f},
                            {1, 4, 1, 1.0f, 27, 160.0f, 1.9578254f},     {1, 4, 2, 1.0192683f, 22, 20.0f, 1.0f},
                            {1, 4, 3, 1.0f, 19, 120.0f, 1.1785736f},     {1, 4, 5, 1.0f, 18, 300.0f, 1.1073842f},
                            {1, 4, 6, 1.0f, 18, 700.0f, 1.1595194f},     {1, 4, 7, 1.0f, 20, 200.0f, 1.1478947f},
                            {1, 4, 8, 1.0f, 20, 100.0f, 1.0735757f},     {1, 5, 0, 1.0f, 25, 20.0f, 1.1021291f},
                            {1, 5, 1, 1.0f, 25, 200.0f, 2.0696685f},     {1, 5, 2, 1.0f, 19, 320.0f, 1.0265828f},
                            {1, 5, 3, 1.0f, 16, 180.0f, 1.0419731f},     {1, 5, 4, 1.0f, 14, 600.0f, 1.0978532f},
                            {1, 5, 5, 1.0f, 15, 700.0f, 1.1112899f},     {1, 5, 6, 1.0f, 17, 2470.0f, 1.4481453f},
                            {1, 5, 7, 1.0f, 18, 1000.0f, 2.3983707f},    {1, 5, 8, 1.0f, 18, 1700.0f, 3.37821f},
                            {2, 0, 1, 1.0f, 29, 20.0f, 1.4612944f},      {2, 0, 3, 1.0f, 28, 20.0f, 1.3028909f},
                            {2, 1, 0, 1.0f, 29, 20.0f, 1.4612944f},      {2, 1, 1, 1.0f, 29, 20.0f, 1.4612944f},
                            {2, 1, 2, 1.0f, 28, 20.0f, 1.2212996f},      {2, 1, 3, 1.0f, 28, 20.0f, 1.3028909f},
                            {2, 1, 4, 1.0f, 27, 20.0f, 1.106597f},       {2, 1, 5, 1.0f, 26, 20.0f, 1.0578526f},
                            {2, 1, 6, 1.0f, 25, 20.0f, 1.0640291f},      {2, 1, 7, 1.0267078f, 27, 20.0f, 1.0f},
                            {2, 1, 8, 1.0f, 25, 20.0f, 1.0640291f},      {2, 2, 0, 1.0f, 28, 20.0f, 1.3367958f},
                            {2, 2, 1, 1.0f, 28, 20.0f, 1.3367958f},      {2, 2, 2, 1.0f, 26, 20.0f, 1.0517379f},
                            {2, 2, 3, 1.0f, 25, 40.0f, 1.2025437f},      {2, 2, 4, 1.0f, 23, 20.0f, 1.0739266f},
                            {2, 2, 5, 1.0f, 22, 40.0f, 1.1216768f},      {2, 2, 6, 1.0f, 23, 20.0f, 1.1027347f},
                            {2, 2, 7, 1.0f, 25, 20.0f, 1.0184375f},      {2, 2, 8, 1.0f, 25, 20.0f, 1.0184375f},
                            {2, 3, 0, 1.0f, 28, 20.0f, 1.1730728f},      {2, 3, 1, 1.0f, 28, 20.0f, 1.1730728f},
                            {2, 3, 2, 1.0f, 25, 20.0f, 1.0311756f},      {2, 3, 3, 1.0f, 22, 60.0f, 1.0602169f},
                            {2, 3, 4, 1.0f, 21, 40.0f, 1.0183572f},      {2, 3, 5, 1.0f, 20, 60.0f, 1.0891663f},
                            {2, 3, 6, 1.0f, 20, 60.0f, 1.0231556f},      {2, 3, 7, 1.0f, 23, 60.0f, 1.0962329f},
                            {2, 3, 8, 1.0f, 23, 40.0f, 1.0636116f},      {2, 4, 0, 1.0f, 27, 20.0f, 1.1144571f},
                            {2, 4, 1, 1.0f, 27, 20.0f, 1.1144571f},      {2, 4, 2, 1.0192683f, 22, 20.0f, 1.0f},
                            {2, 4, 3, 1.0f, 19, 120.0f, 1.1785736f},     {2, 4, 5, 1.0f, 18, 100.0f, 1.0355552f},
                            {2, 4, 6, 1.0f, 18, 80.0f, 1.0180286f},      {2, 4, 7, 1.0f, 20, 80.0f, 1.058712f},
                            {2, 4, 8, 1.0f, 20, 80.0f, 1.058712f},       {2, 5, 0, 1.0f, 25, 20.0f, 1.1021291f},
                            {2, 5, 1, 1.0f, 25, 20.0f, 1.1021291f},      {2, 5, 2, 1.0f, 19, 20.0f, 1.0015833f},
                            {2, 5, 3, 1.0f, 16, 180.0f, 1.0419731f},     {2, 5, 4, 1.0f, 14, 40.0f, 1.006371f},
                            {2, 5, 5, 1.0f, 15, 150.0f, 1.0237228f},     {2, 5, 6, 1.0f, 17, 20.0f, 1.0034487f},
                            {2, 5, 7, 1.0f, 18, 20.0f, 1.0265956f},      {3, 1, 0, 120.0f, 29, 450.0f, 128.01196f},
                            {3, 1, 1, 130.0f, 29, 1000.0f, 151.12242f},  {3, 1, 2, 130.0f, 28, 400.0f, 133.14479f},
                            {3, 1, 3, 140.0f, 28, 700.0f, 148.9273f},    {3, 1, 4, 150.0f, 27, 1000.0f, 154.76881f},
                            {3, 1, 5, 170.0f, 26, 500.0f, 171.0048f},    {3, 1, 6, 190.0f, 25, 2070.0f, 196.33551f},
                            {3, 1, 7, 190.2952f, 27, 400.0f, 190.0f},    {3, 1, 8, 200.0f, 25, 300.0f, 200.33699f},
                            {3, 2, 0, 120.0f, 28, 600.0f, 128.50853f},   {3, 2, 1, 130.0f, 28, 500.0f, 136.55865f},
                            {3, 2, 2, 130.0f, 26, 650.0f, 131.41599f},   {3, 2, 3, 140.0f, 25, 1400.0f, 146.54372f},
                            {3, 2, 4, 150.0f, 23, 2200.0f, 157.97629f},  {3, 2, 5, 170.0f, 22, 1000.0f, 172.58954f},
                            {3, 2, 6, 190.0f, 23, 7880.0f, 231.58049f},  {3, 2, 7, 200.0f, 25, 900.0f, 200.67928f},
                            {3, 2, 8, 170.0f, 25, 500.0f, 170.32024f},   {3, 3, 0, 120.0f, 28, 700.0f, 125.28327f},
                            {3, 3, 1, 130.0f, 28, 600.0f, 134.28128f},   {3, 3, 2, 130.0f, 25, 1250.0f, 131.83772f},
                            {3, 3, 3, 140.0f, 22, 2800.0f, 142.71486f},  {3, 3, 4, 130.0f, 21, 4500.0f, 132.05695f},
                            {3, 3, 5, 170.0f, 20, 2400.0f, 173.37018f},  {3, 3, 6, 190.0f, 20, 10100.0f, 193.88934f},
                            {3, 3, 7, 250.0f, 23, 2200.0f, 253.18057f},  {3, 3, 8, 200.0f, 23, 1200.0f, 201.63107f},
                            {3, 4, 0, 120.0f, 27, 950.0f, 124.99997f},   {3, 4, 1, 130.0f, 27, 850.0f, 134.33733f},
                            {3, 4, 2, 132.50488f, 22, 2600.0f, 130.0f},  {3, 4, 3, 140.0f, 19, 5000.0f, 147.29301f},
                            {3, 4, 5, 170.0f, 18, 7800.0f, 172.74026f},  {3, 4, 6, 250.0f, 18, 17100.0f, 253.84535f},
                            {3, 4, 7, 300.0f, 20, 9000.0f, 306.46576f},  {3, 4, 8, 500.0f, 20, 4000.0f, 502.60117f},
                            {3, 5, 0, 120.0f, 25, 1000.0f, 124.730194f}, {3, 5, 1, 130.0f, 25, 1200.0f, 135.75148f},
                            {3, 5, 2, 180.0f, 19, 5000.0f, 180.40166f},  {3, 5, 3, 150.0f, 16, 10000.0f, 152.3097f},
                            {3, 5, 4, 170.0f, 14, 18000.0f, 172.91272f}, {3, 5, 5, 215.0f, 15, 18000.0f, 217.8316f},
                            {3, 5, 6, 215.0f, 17, 20000.0f, 218.59116f}, {3, 5, 7, 380.0f, 18, 20000.0f, 407.4635f},
                            {3, 5, 8, 640.0f, 18, 22000.0f, 669.8991f},  {4, 1, 0, 120.0f, 29, 130.0f, 120.24279f},
                            {4, 1, 1, 130.0f, 29, 150.0f, 130.48558f},   {4, 1, 2, 130.0f, 28, 150.0f, 130.23294f},
                            {4, 1, 3, 140.0f, 28, 160.0f, 140.31883f},   {4, 1, 4, 150.0f, 27, 175.0f, 150.14026f},
                            {4, 1, 5, 170.0f, 26, 200.0f, 170.09134f},   {4, 1, 6, 190.0f, 25, 200.0f, 190.0337f},
                            {4, 1, 7, 190.01405f, 27, 200.0f, 190.0f},   {4, 1, 8, 200.0f, 25, 210.0f, 200.0337f},
                            {4, 2, 0, 120.0f, 28, 140.0f, 120.35452f},   {4, 2, 1, 130.0f, 28, 170.0f, 130.70905f},
                            {4, 2, 2, 130.0f, 26, 150.0f, 130.05446f},   {4, 2, 3, 140.0f, 25, 200.0f, 140.3116f},
                            {4, 2, 4, 150.0f, 23, 250.0f, 150.38908f},   {4, 2, 5, 170.0f, 22, 400.0f, 170.71758f},
                            {4, 2, 6, 190.0f, 23, 300.0f, 190.59477f},   {4, 2, 7, 200.0f, 25, 280.0f, 200.07764f},
                            {4, 2, 8, 170.0f, 25, 200.0f, 170.02911f},   {4, 3, 0, 120.0f, 28, 150.0f, 120.27327f},
                            {4, 3, 1, 130.0f, 28, 200.0f, 130.63763f},   {4, 3, 2, 130.0f, 25, 200.0f, 130.11485f},
                            {4, 3, 3, 140.0f, 22, 200.0f, 140.06123f},   {4, 3, 4, 130.0f, 21, 400.0f, 130.12709f},
                            {4, 3, 5, 170.0f, 20, 800.0f, 170.95212f},   {4, 3, 6, 190.0f, 20, 500.0f, 190.12166f},
                            {4, 3, 7, 250.0f, 23, 400.0f, 250.24466f},   {4, 3, 8, 200.0f, 23, 300.0f, 200.1631f},
                            {4, 4, 0, 120.0f, 27, 180.0f, 120.36144f},   {4, 4, 1, 130.0f, 27, 250.0f, 130.72289f},
                            {4, 4, 2, 130.12169f, 22, 250.0f, 130.0f},   {4, 4, 3, 140.0f, 19, 250.0f, 140.16507f},
                            {4, 4, 5, 170.0f, 18, 2000.0f, 170.65723f},  {4, 4, 6, 290.0f, 18, 1970.0f, 290.3834f},
                            {4, 4, 7, 300.0f, 20, 1000.0f, 300.52023f},  {4, 4, 8, 250.0f, 20, 800.0f, 250.40875f},
                            {4, 5, 0, 120.0f, 25, 200.0f, 120.430016f},  {4, 5, 1, 130.0f, 25, 250.0f, 130.64502f},
                            {4, 5, 2, 180.0f, 19, 250.0f, 180.00583f},   {4, 5, 3, 150.0f, 16, 800.0f, 150.15242f},
                            {4, 5, 4, 170.0f, 14, 2000.0f, 170.29895f},  {4, 5, 5, 215.0f, 15, 3000.0f, 215.4434f},
                            {4, 5, 6, 590.0f, 17, 1000.0f, 590.0744f},   {4, 5, 7, 380.0f, 18, 1100.0f, 381.00784f},
                            {4, 5, 8, 850.0f, 18, 1770.0f, 851.2878f}};
    for (const Sweep& w : sweeps) {
        const UniVibeCurve& curve = curveOf(w.stage, w.row, w.column);
        const std::string name = "stage " + std::to_string(w.stage) + " cell (" + std::to_string(w.row) + ", " +
                                 std::to_string(w.column) + ")";
        EXPECT_EQ(curve[0], w.first) << name;
        // The cast gives an unsigned index for the subscript; the peak points listed are all
        // positive.
        EXPECT_EQ(curve[static_cast<std::size_t>(w.peakPoint)], w.peak) << name;
        // The line above shows the value at the listed point, and this one that no other point is
        // higher. Together they place the maximum, so a changed peak point needs its peak value
        // looked at too.
        EXPECT_EQ(*std::max_element(curve.begin(), curve.end()), w.peak) << name;
        // Point 63 is the last of the 64, and a phase beyond it blends back toward point 0.
        EXPECT_EQ(curve[63], w.last) << name;
    }
}

// The curves given in full, every point as written: stage 1's sweep in cell (0, 1), which cells (1, 0)
// and (1, 1) hold too, its irregular cell (0, 2), its two-humped cell (4, 4) and its widest sweep, cell
// (5, 8); stage 3's and stage 4's gentlest sweep, cell (1, 0), their two-humped cell (4, 4) and their
// widest sweep, cell (5, 8).
TEST(UniVibeCurves, CurvesGivenInFullReadBackPointForPoint) {
    // A full curve needs 64 numbers. With fewer, the array would be filled up with zeros and the
    // comparison would fail at the first missing point; with more, it would not compile. The peak
    // 20 sits at point 29, the sixth number of the fourth line.
    const std::array<float, 64> stage1Row0Column1{
        1.0f,       1.1952139f, 1.5576655f, 2.0000021f, 2.5012493f, 3.0606382f, 3.6853104f, 4.3641944f,
        5.110125f,  5.9079113f, 6.7533135f, 7.646324f,  8.588467f,  9.572092f,  10.592596f, 11.647633f,
        12.721558f, 13.770513f, 14.745176f, 15.625748f, 16.433208f, 17.209848f, 17.98011f,  18.692154f,
        19.26007f,  19.592672f, 19.738007f, 19.863613f, 19.97021f,  20.0f,      19.939272f, 19.84798f,
        19.677895f, 19.314373f, 18.790838f, 18.22025f,  17.646776f, 17.010708f, 16.346697f, 15.660621f,
        14.907438f, 14.10334f,  13.287522f, 12.472832f, 11.671828f, 10.850584f, 10.025435f, 9.206017f,
        8.427325f,  7.6880417f, 6.994606f,  6.327998f,  5.68586f,   5.0717025f, 4.4894757f, 3.9373732f,
        3.4326131f, 2.9930215f, 2.6058109f, 2.3190289f, 2.0603368f, 1.8370752f, 1.5793091f, 1.4612944f};
    // Runs from 640 to 22000 at point 18 and ends at 669.8991, still about 30 Hz above its start.
    const std::array<float, 64> stage3Row5Column8{
        640.0f,     648.75946f, 681.1005f,  752.457f,   893.8041f,  1155.2915f, 1607.9281f, 2338.9788f,
        3440.013f,  4975.2397f, 6931.38f,   9205.238f,  11652.056f, 14128.838f, 16507.361f, 18654.645f,
        20408.54f,  21578.732f, 22000.0f,   21652.154f, 20717.617f, 19427.082f, 17895.918f, 16199.669f,
        14456.495f, 12779.379f, 11236.874f, 9864.451f,  8674.619f,  7655.028f,  6782.134f,  6032.1265f,
        5385.0947f, 4828.352f,  4350.211f,  3938.9558f, 3583.3418f, 3269.9746f, 2990.267f,  2742.4128f,
        2524.012f,  2330.861f,  2161.6238f, 2011.8091f, 1874.4089f, 1747.034f,  1632.1729f, 1529.08f,
        1436.0914f, 1351.657f,  1274.5454f, 1202.3667f, 1135.4735f, 1073.8774f, 1017.0087f, 964.0826f,
        915.13934f, 869.6523f,  827.35614f, 789.26715f, 754.7452f,  723.38635f, 693.4319f,  669.8991f};
    // Climbs from 120 to 450 at point 29. Its point 1 is 3.39056 / 330 = 0.010274 of the way up, a
    // fraction that the stage 4 curve of this cell repeats.
    const std::array<float, 64> stage3Row1Column0{
        120.0f,     123.39056f, 129.68576f, 137.36845f, 146.07433f, 155.79004f, 166.6396f,  178.43074f,
        191.38638f, 205.24268f, 219.92598f, 235.43616f, 251.79968f, 268.8837f,  286.60825f, 304.93256f,
        323.58496f, 341.80365f, 358.732f,   374.02615f, 388.05045f, 401.53946f, 414.9177f,  427.2848f,
        437.1486f,  442.92535f, 445.4496f,  447.6312f,  449.48257f, 450.0f,     448.94525f, 447.35968f,
        444.40555f, 438.09174f, 428.99875f, 419.08853f, 409.1282f,  398.08072f, 386.5479f,  374.63184f,
        361.55023f, 347.58432f, 333.41486f, 319.26498f, 305.3528f,  291.08908f, 276.75757f, 262.52557f,
        249.00092f, 236.16072f, 224.11684f, 212.53891f, 201.38599f, 190.71904f, 180.60669f, 171.01753f,
        162.25064f, 154.61563f, 147.8904f,  142.90945f, 138.41638f, 134.53868f, 130.06169f, 128.01196f};
    // The humps are 9944.153 at point 13 and 10000 at point 54, with the lowest value 150 at point
    // 41 between them. The curve does not start at its lowest value, so point 0 cannot serve as
    // the rest value here.
    const std::array<float, 64> stage3Row4Column4{
        158.22546f, 167.85802f, 217.75665f, 336.59857f, 575.21f,    1011.8072f, 1719.4944f, 2777.4224f,
        4148.5146f, 5711.069f,  7272.116f,  8582.773f,  9515.094f,  9944.153f,  9862.005f,  9366.666f,
        8546.786f,  7563.0156f, 6520.432f,  5515.3716f, 4610.1045f, 3853.546f,  3219.5693f, 2705.2476f,
        2268.9473f, 1938.6146f, 1648.0559f, 1407.9965f, 1209.0446f, 1038.76f,   887.2381f,  760.54333f,
        661.35394f, 556.4308f,  477.22903f, 402.53186f, 342.16537f, 280.2561f,  247.61504f, 195.5872f,
        180.83754f, 150.0f,     187.53845f, 236.46233f, 414.27444f, 689.0815f,  1221.1733f, 2036.506f,
        3232.0415f, 4669.973f,  6279.1704f, 7776.75f,   8980.033f,  9726.486f,  10000.0f,   9777.481f,
        9118.004f,  8264.346f,  7196.639f,  6205.8774f, 5151.374f,  4423.3447f, 3520.723f,  3240.267f};
    // The whole sweep spans 10 Hz. Applying the stage 3 fraction 0.010274 to that span gives 120 +
    // 0.10274, which agrees with point 1 here.
    const std::array<float, 64> stage4Row1Column0{
        120.0f,     120.102745f, 120.29351f, 120.52631f, 120.79013f,  121.08455f, 121.41332f, 121.77063f,
        122.16322f, 122.583115f, 123.02806f, 123.49806f, 123.99393f,  124.51163f, 125.04874f, 125.60402f,
        126.16924f, 126.72132f,  127.23431f, 127.69776f, 128.12274f,  128.5315f,  128.9369f,  129.31166f,
        129.61057f, 129.78561f,  129.8621f,  129.92822f, 129.98431f,  130.0f,     129.96803f, 129.91998f,
        129.83047f, 129.63914f,  129.3636f,  129.0633f,  128.76146f,  128.42668f, 128.07721f, 127.71612f,
        127.3197f,  126.89649f,  126.46712f, 126.03833f, 125.61675f,  125.18452f, 124.75023f, 124.318954f,
        123.90912f, 123.52002f,  123.15505f, 122.80421f, 122.46624f,  122.143f,   121.83656f, 121.54598f,
        121.28032f, 121.04896f,  120.84516f, 120.69423f, 120.558075f, 120.44057f, 120.3049f,  120.24279f};
    // Follows the stage 3 curve of the same cell on a smaller range. At point 13, (9944.153 - 150)
    // / 9850 = 0.99433, and 150 + 450 * 0.99433 gives 597.4486.
    const std::array<float, 64> stage4Row4Column4{
        150.37578f, 150.81584f, 153.09547f, 158.52481f, 169.42584f, 189.3719f,  221.70279f, 270.03452f,
        332.67328f, 404.059f,   475.3759f,  535.2536f,  577.8469f,  597.44867f, 593.6957f,  571.0659f,
        533.6095f,  488.66568f, 441.03497f, 395.1185f,  353.7611f,  319.19754f, 290.23413f, 266.7372f,
        246.8047f,  231.71336f, 218.4391f,  207.47192f, 198.38274f, 190.60326f, 183.68092f, 177.89284f,
        173.36134f, 168.5679f,  164.94955f, 161.53699f, 158.77913f, 155.95079f, 154.45956f, 152.08266f,
        151.40883f, 150.0f,     151.71495f, 153.95006f, 162.07346f, 174.62808f, 198.93686f, 236.18555f,
        290.80392f, 356.49625f, 430.01288f, 498.4302f,  553.4025f,  587.50446f, 600.0f,     589.83417f,
        559.70575f, 520.7061f,  471.92767f, 426.66446f, 378.48917f, 345.22894f, 303.99243f, 291.17972f};
    // Rests at 850 and peaks at 1770, at the same point 18 as stage 3. At point 17 stage 3 is
    // 0.980278 of the way up, and 850 + 920 * 0.980278 gives 1751.856, in line with the value
    // listed.
    const std::array<float, 64> stage4Row5Column8{
        850.0f,     850.37726f, 851.77026f, 854.8436f,  860.93164f, 872.1942f,  891.68976f, 923.177f,
        970.5998f,  1036.7238f, 1120.977f,  1218.9148f, 1324.302f,  1430.9799f, 1533.4257f, 1625.9117f,
        1701.454f,  1751.8555f, 1770.0f,    1755.018f,  1714.7662f, 1659.1814f, 1593.2324f, 1520.173f,
        1445.0925f, 1372.8572f, 1306.4197f, 1247.3079f, 1196.0604f, 1152.1454f, 1114.5488f, 1082.2451f,
        1054.3767f, 1030.3972f, 1009.8031f, 992.08984f, 976.77313f, 963.27606f, 951.22876f, 940.55334f,
        931.1466f,  922.82733f, 915.5381f,  909.0854f,  903.1674f,  897.6812f,  892.734f,   888.2937f,
        884.2886f,  880.6519f,  877.3306f,  874.2218f,  871.34064f, 868.6876f,  866.2382f,  863.9586f,
        861.8506f,  859.8914f,  858.06964f, 856.42914f, 854.9422f,  853.59155f, 852.3014f,  851.2878f};
    // Touches its highest value 20 at point 20, but also has a local top of 19.513737 at point 27,
    // a dip to 1.1747473 at point 36 and another top of 12.083968 at point 41. That is why the
    // rise-and-fall check passes over this cell.
    const std::array<float, 64> stage1Row0Column2{
        1.0f,       1.8516314f, 4.577267f,  9.085742f,  13.902379f, 17.025116f, 17.878765f, 17.947613f,
        18.017412f, 18.075602f, 18.14411f,  18.102085f, 17.971693f, 17.787455f, 17.603872f, 17.505213f,
        17.672787f, 18.226177f, 19.090967f, 19.868587f, 20.0f,      19.150291f, 17.923386f, 17.295948f,
        17.381973f, 17.977137f, 18.89783f,  19.513737f, 18.89562f,  16.330345f, 12.024447f, 7.337576f,
        4.1184726f, 2.9363499f, 2.3266714f, 1.5457654f, 1.1747473f, 1.9662534f, 4.5158043f, 8.374735f,
        11.669695f, 12.083968f, 9.008658f,  4.960753f,  2.8913908f, 2.5457523f, 2.4949062f, 2.4723485f,
        2.4508758f, 2.45521f,   2.555229f,  2.6193779f, 2.633971f,  2.6358743f, 2.5894117f, 2.449664f,
        2.2878218f, 2.2899578f, 2.5161471f, 2.7972264f, 2.940956f,  2.7475953f, 2.1631284f, 1.3635204f};
    // Has 248.58824 at point 13, the lowest value 1 at point 41 and 250 at point 54. The first
    // hump is slightly lower, which leaves a single highest point as the range test requires.
    const std::array<float, 64> stage1Row4Column4{
        1.2079328f, 1.451436f,  2.7128334f, 5.71706f,   11.748963f, 22.785786f, 40.67554f,  67.419106f,
        102.07921f, 141.5793f,  181.04132f, 214.17366f, 237.74197f, 248.58824f, 246.5116f,  233.98982f,
        213.26393f, 188.395f,   162.03935f, 136.63223f, 113.74782f, 94.622635f, 78.59622f,  65.59458f,
        54.565266f, 46.214725f, 38.869637f, 32.80113f,  27.771786f, 23.46713f,  19.63678f,  16.43404f,
        13.926612f, 11.27424f,  9.272084f,  7.3838005f, 5.8577843f, 4.292769f,  3.4676287f, 2.1524074f,
        1.7795478f, 1.0f,       1.9489417f, 3.1856976f, 7.6806436f, 14.627542f, 28.078392f, 48.68934f,
        78.91151f,  115.26125f, 155.94046f, 193.79805f, 224.21608f, 243.08582f, 250.0f,     244.37491f,
        227.70386f, 206.12405f, 179.13332f, 154.08768f, 127.43067f, 109.02668f, 86.20914f,  79.119446f};
    // Spans 1 to 1700, the widest of the stage 1 curves given here, and ends at 3.37821.
    const std::array<float, 64> stage1Row5Column8{
        1.0f,       1.6967361f, 4.2691855f,  9.944963f,  21.187881f, 41.9869f,   77.99016f,  136.1388f,
        223.71638f, 345.83017f, 501.42392f,  682.2893f,  876.91205f, 1073.9183f, 1263.109f,  1433.9065f,
        1573.4133f, 1666.4918f, 1700.0f,     1672.3319f, 1597.9977f, 1495.347f,  1373.5564f, 1238.6346f,
        1099.9806f, 966.58075f, 843.888f,    734.7239f,  640.08325f, 558.9837f,  489.55267f, 429.89618f,
        378.43054f, 334.14655f, 296.11462f,  263.4029f,  235.11694f, 210.19133f, 187.94305f, 168.22844f,
        150.85658f, 135.49312f, 122.031784f, 110.11534f, 99.18637f,  89.05481f,  79.91862f,  71.71848f,
        64.32207f,  57.606052f, 51.4725f,    45.731316f, 40.410553f, 35.51113f,  30.987728f, 26.777914f,
        22.884914f, 19.266817f, 15.902532f,  12.872889f, 10.12697f,  7.6326513f, 5.250037f,  3.37821f};
    // The points are held by reference to avoid copying the arrays. The arrays are declared above
    // in the same test body, so they outlive this table; a reference to a temporary would not be
    // good enough.
    const struct {
        int stage, row, column;
        const std::array<float, 64>& points;
    } curves[] = {{1, 0, 1, stage1Row0Column1}, {1, 0, 2, stage1Row0Column2}, {1, 4, 4, stage1Row4Column4},
                  {1, 5, 8, stage1Row5Column8}, {3, 1, 0, stage3Row1Column0}, {3, 4, 4, stage3Row4Column4},
                  {3, 5, 8, stage3Row5Column8}, {4, 1, 0, stage4Row1Column0}, {4, 4, 4, stage4Row4Column4},
                  {4, 5, 8, stage4Row5Column8}};
    for (const auto& c : curves) {
        const UniVibeCurve& curve = curveOf(c.stage, c.row, c.column);
        // Guards the subscript in the loop below, which runs to the listed length of 64.
        ASSERT_EQ(curve.size(), c.points.size());
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_EQ(curve[k], c.points[k])
                << "stage " << c.stage << " cell (" << c.row << ", " << c.column << ") point " << k;
        }
    }
}

// Works in two directions. The listed pairs must be equal, and the counts of distinct curves must
// then come out right, so an unlisted pair that became equal would show up in the counts.
TEST(UniVibeCurves, CellsThatHoldOneCurveHoldItExactly) {
    struct Same {
        // Two full curve addresses, A and B, each as stage, row and column.
        int stageA, rowA, columnA, stageB, rowB, columnB;
    };
    std::vector<Same> same;
    // The 27 cells whose curve is the same in stages 1 and 2. They include the flat cells of row 0
    // and the irregular cell (0, 2).
    const int shared12[][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8},
                               {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 7}, {1, 8}, {2, 0}, {2, 1}, {2, 2},
                               {2, 3}, {3, 0}, {3, 2}, {3, 3}, {4, 0}, {4, 2}, {4, 3}, {5, 0}, {5, 3}};
    for (const auto& cell : shared12) {
        same.push_back({1, cell[0], cell[1], 2, cell[0], cell[1]});
    }
    // Row 0 is flat in stages 3 and 4, at the same frequency in both.
    for (int column = 0; column < 9; ++column) {
        same.push_back({3, 0, column, 4, 0, column});
    }
    // These repeats occur inside stage 1 and likewise inside stage 2, so they are written once.
    // The stage numbers of 0 in the pairs are placeholders, replaced by the loop's stage before
    // use.
    for (int stage : {1, 2}) {
        for (const auto& pair :
             {Same{0, 0, 1, 0, 1, 0}, Same{0, 0, 1, 0, 1, 1}, Same{0, 0, 3, 0, 1, 3}, Same{0, 2, 0, 0, 2, 1},
              Same{0, 2, 7, 0, 2, 8}, Same{0, 0, 0, 0, 0, 4}, Same{0, 0, 0, 0, 0, 8}}) {
            same.push_back({stage, pair.rowA, pair.columnA, stage, pair.rowB, pair.columnB});
        }
    }
    // Repeats that belong to one stage or cross between two, so their stage numbers are real.
    // Equalities also chain: cell (1, 8) of stage 1 equals cell (1, 6) of stage 2, which equals
    // cell (1, 8) of stage 2.
    for (const auto& pair : {Same{2, 1, 6, 2, 1, 8}, Same{2, 3, 0, 2, 3, 1}, Same{2, 4, 0, 2, 4, 1},
                             Same{2, 4, 7, 2, 4, 8}, Same{2, 5, 0, 2, 5, 1}, Same{1, 3, 8, 2, 3, 7},
                             Same{1, 1, 8, 2, 1, 6}, Same{3, 0, 0, 3, 0, 5}, Same{4, 0, 0, 4, 0, 8}}) {
        same.push_back(pair);
    }
    for (const Same& s : same) {
        // Compares whole vectors, length and every point, without a tolerance.
        EXPECT_EQ(curveOf(s.stageA, s.rowA, s.columnA), curveOf(s.stageB, s.rowB, s.columnB))
            << "stage " << s.stageA << " (" << s.rowA << ", " << s.columnA << ") against stage " << s.stageB << " ("
            << s.rowB << ", " << s.columnB << ")";
    }
    // And no more: the sets hold 44, 39, 50 and 50 distinct curves, none of stages 1 and 2 in 3 and 4.
    std::set<UniVibeCurve> low;
    // The set orders curves point by point with the less-than of floats, so it merges two curves
    // only when no point differs. A NaN in a table would break that ordering and make the counts
    // meaningless.
    std::set<UniVibeCurve> high;
    const std::size_t distinct[4] = {
        std::set<UniVibeCurve>(kUniVibeStage1Curves.begin(), kUniVibeStage1Curves.end()).size(),
        std::set<UniVibeCurve>(kUniVibeStage2Curves.begin(), kUniVibeStage2Curves.end()).size(),
        std::set<UniVibeCurve>(kUniVibeStage3Curves.begin(), kUniVibeStage3Curves.end()).size(),
        std::set<UniVibeCurve>(kUniVibeStage4Curves.begin(), kUniVibeStage4Curves.end()).size()};
    // 54 cells less 10 repeats: the flat 20 fills six cells and accounts for five, the sweep of
    // cells (0, 1), (1, 0) and (1, 1) for two, and the pairs (0, 3) with (1, 3), (2, 0) with (2,
    // 1) and (2, 7) with (2, 8) for one each.
    EXPECT_EQ(distinct[0], 44u);
    // The same 10 repeats and five more: (1, 6) with (1, 8), (3, 0) with (3, 1), (4, 0) with (4,
    // 1), (4, 7) with (4, 8) and (5, 0) with (5, 1).
    EXPECT_EQ(distinct[1], 39u);
    // The flat 200 fills five cells of row 0, which makes four repeats in 54. Stage 4 has the same
    // row 0, so it reaches 50 in the same way.
    EXPECT_EQ(distinct[2], 50u);
    EXPECT_EQ(distinct[3], 50u);
    low.insert(kUniVibeStage1Curves.begin(), kUniVibeStage1Curves.end());
    low.insert(kUniVibeStage2Curves.begin(), kUniVibeStage2Curves.end());
    high.insert(kUniVibeStage3Curves.begin(), kUniVibeStage3Curves.end());
    high.insert(kUniVibeStage4Curves.begin(), kUniVibeStage4Curves.end());
    // 159 different curves fill the 216 cells of the four sets.
    std::set<UniVibeCurve> all = low;
    all.insert(high.begin(), high.end());
    // Stages 1 and 2 share 19 distinct curves, giving 44 + 39 - 19 = 64. Stages 3 and 4 share the
    // five flat values of row 0, giving 50 + 50 - 5 = 95. The sum is 159 provided that the two
    // groups have none in common.
    EXPECT_EQ(all.size(), 159u);
    for (const UniVibeCurve& curve : low) {
        // Looks up each low curve among the high ones, so a failure points at the two groups
        // overlapping when the total above is off.
        EXPECT_EQ(high.count(curve), 0u) << "a curve of stages 1 and 2 recurs in stages 3 and 4";
    }
}

// In each cell every sweeping stage is lo + (hi - lo) * w with one shape w, and where stage 2 differs from
// stage 1 only in its peak it is 1 + (P2 - 1) (x - 1) / (P1 - 1).
TEST(UniVibeCurves, StagesShareTheirCellsShape) {
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 9; ++column) {
            // The stage with the largest range supplies the shape, because rounding of its stored
            // values is smallest in proportion to that range. It stays null in a cell where no
            // stage sweeps.
            const UniVibeCurve* widest = nullptr;
            float widestRange = 0.0f;
            for (int stage = 1; stage <= 4; ++stage) {
                const UniVibeCurve& c = curveOf(stage, row, column);
                const float range = *std::max_element(c.begin(), c.end()) - *std::min_element(c.begin(), c.end());
                // Strictly greater, so the first of several equally wide stages is kept, and a
                // flat stage with range 0 is not picked.
                if (range > widestRange) {
                    widest = &c;
                    widestRange = range;
                }
            }
            // Cell (0, 0) is flat in all four stages; there is no shape to compare, and the range
            // would be a division by zero below.
            if (widest == nullptr) {
                continue;
            }
            const float wideLo = *std::min_element(widest->begin(), widest->end());
            for (int stage = 1; stage <= 4; ++stage) {
                const UniVibeCurve& c = curveOf(stage, row, column);
                const float lo = *std::min_element(c.begin(), c.end());
                const float hi = *std::max_element(c.begin(), c.end());
                // A flat stage in a sweeping cell, such as stage 3 in cell (0, 1), carries no
                // shape and is left out.
                if (lo == hi) {
                    continue;
                }
                for (int k = 0; k < 64; ++k) {
                    // Brings the widest curve to a fraction between 0 and 1, divided in double so
                    // that the quotient adds little error of its own.
                    const double w = ((*widest)[k] - wideLo) / static_cast<double>(widestRange);
                    const double expected = lo + (hi - lo) * w;
                    // The tolerance has a part for the range and a part for the value. For stage 4
                    // in cell (1, 0) at point 1 that is 0.00001 + 0.00003, about 0.00004 Hz, where
                    // the small range alone would ask for more than a float near 120 can hold. The
                    // widest stage is compared with itself and passes easily.
                    EXPECT_NEAR(c[k], expected, 1e-6 * (hi - lo) + 2.5e-7 * c[k])
                        << "stage " << stage << " cell (" << row << ", " << column << ") point " << k;
                }
            }
        }
    }
}

// The shape bound itself: some one shape s(k) gives every sweeping stage of a cell within 2e-7 of each
// stored value. Each stage admits the s(k) with |x - (lo + (hi - lo) s)| < 2e-7 x, an open interval, and
// the stages of a cell must leave a common one at every point. (The widest stage's own rounding, taken
// as the shape above, would cost the narrower stages more than that bound.)
TEST(UniVibeCurves, OneShapePerCellHoldsEveryStageWithinTwoTenMillionthsOfItself) {
    // Unlike the test above, this one takes no stage as the reference. It narrows down the shape
    // value at one point from the stages in turn and asks whether something is left.
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 9; ++column) {
            for (int k = 0; k < 64; ++k) {
                // Starts with no restriction at all. In a cell with no sweeping stage both limits
                // stay infinite and the check passes.
                double lower = -std::numeric_limits<double>::infinity();
                double upper = std::numeric_limits<double>::infinity();
                for (int stage = 1; stage <= 4; ++stage) {
                    const UniVibeCurve& c = curveOf(stage, row, column);
                    const double lo = *std::min_element(c.begin(), c.end());
                    const double hi = *std::max_element(c.begin(), c.end());
                    // Also keeps the divisions by hi - lo away from zero.
                    if (lo == hi) {
                        continue;
                    }
                    const double x = c[k];
                    // The bound solved for s, which takes x to be positive, as frequencies are. At
                    // point 1 of cell (1, 0), stage 4 admits about 0.0102745 give or take
                    // 0.0000024, while stage 3 with its wider range narrows that to about
                    // 0.0000001 around 0.0102744; the two overlap.
                    lower = std::max(lower, (x * (1.0 - 2e-7) - lo) / (hi - lo));
                    upper = std::min(upper, (x * (1.0 + 2e-7) - lo) / (hi - lo));
                }
                // Strict, because open intervals that just touch have no value in common.
                EXPECT_LT(lower, upper) << "cell (" << row << ", " << column << ") point " << k;
            }
        }
    }
}

// The lookup's figures: (row, column, phase) to the four stage frequencies, each held to half a unit in
// its last written digit (or to 2e-6 of itself, where that is the tighter: the whole-number figures).
TEST(UniVibeCurves, LookupGivesTheStatedFrequencies) {
    // Covers exact cells, halfway blends in row, column and phase, and the last phase step, where
    // the curve joins its own beginning.
    struct Case {
        float row, column, phase;
        // Kept as text because the written digits set the tolerance, and a number would lose how
        // many there were.
        std::array<const char*, 4> hz; // the figures, as written
    };
    // Row 0, column 0.5 at phase 0 averages 20 and 1 into 10.5. Phase 63.5 in cell (1, 0) averages
    // point 63 with point 0, (1.4612944 + 1) / 2 = 1.2306472. Cell (4, 4) at phase 20 gives
    // 266.3695 and not the stored 113.74782, since the lookup passes over that row there, as the
    // blend test below spells out.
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
        // Fills four frequencies in stage order, so index 0 holds stage 1.
        uniVibeStageFrequencies(c.row, c.column, c.phase, hz);
        for (int stage = 0; stage < 4; ++stage) {
            const double expected = std::strtod(c.hz[stage], nullptr);
            // For "20" half a unit would be 0.5, far too loose, so 0.00004 applies. For "1686.166"
            // half a unit is 0.0005, below the relative limit of 0.0034, and it decides.
            const double bound = std::fmin(halfUnitOf(c.hz[stage]), 2e-6 * expected) * (1.0 + 1e-9);
            EXPECT_NEAR(hz[stage], expected, bound) << "stage " << stage + 1 << " at (" << c.row << ", " << c.column
                                                    << ", " << c.phase << "): " << c.hz[stage];
        }
    }
}

// The cells and weights the lookup blends, against the cells read directly.
TEST(UniVibeCurves, LookupBlendsTheStatedCells) {
    // Takes row and column first to match the order in which the cases list their cells.
    const auto cellAt = [](int row, int column, int stage, int point) { return curveOf(stage, row, column)[point]; };
    struct Case {
        const char* what;
        float row, column;
        // A whole number, so the phase falls on a stored point and the result depends on the row
        // and column blend alone.
        int point;
        // value = sum of weight * cell
        std::vector<std::pair<float, std::array<int, 2>>> cells;
    };
    // The row rule changes at column 3.12. Below it, row 4.5 blends rows 4 and 5 half and half. At
    // 3.12 row 4 is skipped and rows 3 and 5 are blended: 4.5 is three quarters of the way from 3
    // to 5, which gives the weights 0.25 and 0.75. The column weights 0.88 and 0.12 multiply
    // these, and the four products add up to 1.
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
            // Summed afresh for each stage, because the same cells and weights apply to all four
            // stages.
            double expected = 0.0;
            for (const auto& [weight, cell] : c.cells) {
                expected += weight * cellAt(cell[0], cell[1], stage, c.point);
            }
            // Looser than the stored-value checks, since a column such as 3.1199 and its weight
            // 0.1199 are rounded separately to float. The small constant keeps the tolerance above
            // zero.
            EXPECT_NEAR(hz[stage - 1], expected, 1e-4 * expected + 1e-6) << c.what << ", stage " << stage;
        }
    }
    // The phase wraps: 64 reads as 0, 64.25 as 0.25, -0.75 as 63.25.
    for (const auto& [phase, same] : {std::pair{64.0f, 0.0f}, std::pair{64.25f, 0.25f}, std::pair{-0.75f, 63.25f}}) {
        // Both calls use cell (5, 8), whose values change quickly from point to point, so a phase
        // wrapped to the wrong place would be plain to see. The phases are exact in binary, and
        // wrapping adds or takes away 64.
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
    // Infinities and NaN are used both as inputs here and in the equivalence checks at the end.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::nanf("");
    // Besides the special values the list holds numbers just below a limit, such as 4.99999,
    // 7.99999 and 63.99999. There the whole part is the last one before the end, where reading the
    // next cell or point could run past the table.
    const float inputs[] = {nan,   -nan,  inf,       -inf,  -1e30f,
                            1e30f, -0.5f, 0.0f,      -0.0f, 0.5f,
                            1.0f,  3.12f, 4.99999f,  5.0f,  7.99999f,
                            8.0f,  9.0f,  63.99999f, 64.0f, std::numeric_limits<float>::denorm_min()};
    for (float row : inputs) {
        for (float column : inputs) {
            // All 20 inputs are tried in each of the three places, 8000 calls in total, so odd
            // values are met in combination too.
            for (float phase : inputs) {
                float hz[4];
                uniVibeStageFrequencies(row, column, phase, hz);
                for (int stage = 0; stage < 4; ++stage) {
                    // Positive as well as finite, because a blend of positive table values with
                    // weights that add up to 1 cannot reach 0. ASSERT stops at the first failure,
                    // which avoids thousands of messages.
                    ASSERT_TRUE(std::isfinite(hz[stage]) && hz[stage] > 0.0f)
                        << row << " " << column << " " << phase << " stage " << stage + 1;
                }
            }
        }
        // The outer loop's input doubles as a taper position. A braced list of pointers needs a
        // single element type, so tables of another type cannot join this loop and get a line of
        // their own.
        for (const auto* list : {&kConvReverbMixTaper, &kHaloToneTaper, &kRackDelayFeedbackTaper}) {
            EXPECT_TRUE(std::isfinite(lookUp(*list, row))) << row;
        }
        EXPECT_TRUE(std::isfinite(lookUp(kChorusCE5RateTaper, row))) << row;
        // The step count helper converts this value to int, which makes a finite result a
        // requirement there.
        EXPECT_TRUE(std::isfinite(lookUp(kPhaserPH3StepCountTaper, row))) << row;
        EXPECT_TRUE(std::isfinite(lookUp(kRackDelayDiffusionTaper, row))) << row;
    }
    // Compares two lookups exactly, so both inputs must reduce to the same row, column and phase
    // before any blending. A NaN in a result would fail, since it is not equal to itself.
    const auto same = [](float rowA, float columnA, float phaseA, float rowB, float columnB, float phaseB) {
        float a[4];
        float b[4];
        uniVibeStageFrequencies(rowA, columnA, phaseA, a);
        uniVibeStageFrequencies(rowB, columnB, phaseB, b);
        return std::equal(a, a + 4, b);
    };
    EXPECT_TRUE(same(nan, nan, nan, 0, 0, 0));
    // Infinite row and column act as row 5 and column 8, the last cell; the phase is an ordinary
    // 18 so that this pair is tested by itself.
    EXPECT_TRUE(same(inf, inf, 18, 5, 8, 18));
    // An infinite phase has no place within the 64 points to wrap to, and it reads as 0 with
    // either sign.
    EXPECT_TRUE(same(-inf, -inf, inf, 0, 0, 0));
    // A huge but finite column is held at 8 in the same way as an infinite one, while the ordinary
    // row 2.5 next to it is still blended.
    EXPECT_TRUE(same(2.5f, 1e30f, -inf, 2.5f, 8, 0));
}

} // namespace
