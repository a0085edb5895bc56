// The modulation, delay and reverb tables, each held here in more than one hand-kept listing under
// different names and checked against the one stored table (through the second names of TableAliases.h
// where a listing uses them), so two listings that disagree fail here. The computed constants are worked
// here from their formulas, in single precision, and pinned.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/AnalyticTracking.h"
#include "dsp4-math/BiQuadDesign.h"
#include "dsp4-math/InvSqrt2.h"
#include "dsp4-math/MathConstants.h"
#include "tables/DelayReverbTables.h"
#include "tables/ModulationTables.h"
#include "TableAliases.h"
#include "tables/tests/ListedTables.h"

namespace {

using tables::tabletest::ListedList;


// The listing under the second names.
const std::vector<ListedList> kSecondNames = {
    LISTED(Chorus_CE5RateTaper, {0.257, 0.777, 1.354, 2.729, 5.747}),
    LISTED(Chorus_CE5HighpassTaper, {97.76, 185.1, 381.41, 615.39, 976}),
    LISTED(Chorus_CE5LowpassTaper, {8880, 5440, 3200, 966.4, 517.63}),
    LISTED(Chorus_CE5DepthScaleTaper, {1, 0.8}),
    LISTED(PhaserPH3StandardRateTaper, {0.0001, 0.25, 0.6, 3.93, 22}),
    LISTED(PhaserPH3StepRateTaper, {0.0001, 0.14, 0.6, 3.93, 22}),
    LISTED(PhaserPH3SweepRateTaper, {0.0001, 0.125, 0.3, 1.3, 11}),
    LISTED(PhaserPH3StepCounts, {13, 13, 11, 3, 3}),
    LISTED(PhaserPH3RateScale, {1, 1, 0.5}),
    LISTED(PhaserPH3SweepModeCurve, {0, 0.75, 1}),
};

// The listing under the k-names.
const std::vector<ListedList> kFirstNames = {
    LISTED(kChorusCE5RateTaper, {0.257, 0.777, 1.354, 2.729, 5.747}),
    LISTED(kChorusCE5DepthScaleTaper, {1, 0.8}),
    LISTED(kChorusCE5HighpassCutoffTaper, {97.76, 185.1, 381.41, 615.39, 976}),
    LISTED(kChorusCE5LowpassCutoffTaper, {8880, 5440, 3200, 966.4, 517.63}),
    LISTED(kTorvaneRampScaleTaper, {0.33333334, 1, 3}),
    LISTED(kStereoPannerRampScaleTaper, {0.333333, 1, 3}),
    LISTED(kPhaserPH3StandardRateTaper, {0.0001, 0.25, 0.6, 3.93, 22}),
    LISTED(kPhaserPH3StepRateTaper, {0.0001, 0.14, 0.6, 3.93, 22}),
    LISTED(kPhaserPH3FallRiseRateTaper, {0.0001, 0.125, 0.3, 1.3, 11}),
    LISTED(kPhaserPH3StepCountTaper, {13, 13, 11, 3, 3}),
    LISTED(kPhaserPH3RateScaleTaper, {1, 1, 0.5}),
    LISTED(kPhaserPH3FallRiseControlTaper, {0, 0.75, 1}),
    LISTED(kUniVibeVoicingTaper, {0, 0.2, 0.4, 0.44, 0.48, 0.5, 0.58, 0.65, 0.7, 0.9, 1}),
    LISTED(kUniVibeSpeedTaperA, {0, 0.06, 0.125, 0.237, 0.35, 0.5, 0.55, 0.67, 0.79, 0.89, 1}),
    LISTED(kUniVibeSpeedTaperB, {0, 0.1, 0.2, 0.3, 0.4, 0.45, 0.55, 0.65, 0.76, 0.88, 1}),
    LISTED(kUniVibeIntensityTaperA, {0, 0.15, 0.3, 0.4, 0.51, 0.62, 0.69, 0.74, 0.82, 0.9, 1}),
    LISTED(kUniVibeIntensityTaperB, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.55, 0.6, 0.65, 0.7, 1}),
    LISTED(kUniVibeVolumeTaperDb, {-60, -5, 0}),
    LISTED(kSmallStoneStage12PlainHz,
           {70.3125, 87.8906, 111.3281, 146.4844, 181.6406, 234.375, 304.6875, 375.0, 474.6094, 638.6719, 773.4375}),
    LISTED(kSmallStoneStage34PlainHz,
           {445.3125, 544.9219, 691.4062, 867.1875, 1177.7344, 1517.5781, 1863.2812, 2414.0625, 3058.5938, 4810.5469}),
    LISTED(kSmallStoneStage12ColourHz,
           {52.7344, 70.011, 97.1323, 131.1991, 182.9321, 240.2344, 329.7496, 441.5192, 590.8832, 774.1611, 1037.1094}),
    LISTED(kSmallStoneStage34ColourHz, {298.8281, 517.1868, 614.3688, 897.5589, 1138.2406, 1494.1406, 2046.8401,
                                        2361.6104, 3629.3962, 4912.1113, 6041.0156}),
    LISTED(kSmallStoneRateKnobHz, {0.165, 0.215, 0.342, 0.393, 0.58, 1.81, 16.78}),
    LISTED(kTriStereoChorusRateHz, {0.01, 0.044, 0.4, 1.6, 6.66}),
    LISTED(kDimensionChorusWetCurveDb, {0, -4.4}),
    LISTED(kDimensionChorusDryCurveDb, {0, -0.7}),
    LISTED(kDimensionChorusMaxDelayMs, {7.65, 9.22, 8.14, 8.71, 8.47, 8.01, 8.71, 8.72, 8.77, 8.42}),
    LISTED(kDimensionChorusMinDelayMs, {4.73, 4.17, 4.71, 4.69, 4.33, 4.53, 4.87, 4.47, 4.40, 5.03}),
    LISTED(kDimensionChorusRateHz, {0.2765, 0.2622, 0.5547, 0.7715, 0.2627, 0.3691, 0.3991, 0.3566, 0.3838, 0.6234}),
    LISTED(kElectricMistressMaxDelaySec, {0.0031, 0.0039, 0.0057, 0.0076, 0.0085}),
    LISTED(kElectricMistressMinDepthSec, {0.0006, 0.0007, 0.0013, 0.0018, 0.0021}),
    LISTED(kElectricMistressMaxDepthSec, {0.0006, 0.0008, 0.0014, 0.0022, 0.0025}),
    LISTED(kElectricMistressFeedbackGain, {0, 0.2975, 0.6953}),
    LISTED(kElectricMistressRateKnee, {1.0, 0.88, 0.69}),
    LISTED(kElectricMistressRateDrive, {1.0, 1.1, 1.5}),
    LISTED(kElectricMistressOffset, {0, 0.05}),
    LISTED(kElectricMistressSlowKnee, {1.0, 0.95}),
    LISTED(kElectricMistressSlowDrive, {1.0, 1.01}),
    LISTED(kElectricMistressMatrixDelaySec, {0.00087, 0.00176, 0.00433, 0.00656, 0.00786}),
    LISTED(kVibratoVB2RateToKnob, {2.4530528, 2.5756116, 2.6981704, 3.6886787, 4.6791868, 5.3821511, 6.0851150,
                                   8.1739826, 10.2628498, 12.6425171, 15.0221844}),
    LISTED(kConvReverbMixTaper, {0, 0.03, 0.06, 0.09, 0.12, 0.15, 0.32, 0.49, 0.66, 0.83, 1}),
    LISTED(kHaloDepthTaper, {0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5}),
    LISTED(kHaloRateTaper, {0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.5, 0.7, 0.8, 0.9, 1}),
    LISTED(kHaloSaturationDriveTaper, {0.1, 0.28, 0.46, 0.64, 0.82, 1, 1.4, 1.8, 2.2, 2.6, 3}),
    LISTED(kHaloSaturationBlendTaper, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
    LISTED(kHaloSaturationMakeupTaper, {1, 3.5, 1.85, 1.2, 0.85, 0.6, 0.55, 0.5, 0.5, 0.4, 0.35}),
    LISTED(kHaloToneTaper, {0, 0.03, 0.06, 0.09, 0.12, 0.15, 0.4, 0.6, 0.7, 0.85, 1}),
    LISTED(kRackDelayFeedbackTaper, {0, 0.1, 0.2, 0.27, 0.346, 0.42, 0.523, 0.626, 0.73, 0.845, 0.96}),
    LISTED(kRackDelayDiffuserTimesSec, {0.001519, 0.00238, 0.003628, 0.004807, 0.007006, 0.010544, 0.014489,
                                        0.020657, 0.029705, 0.042199, 0.061269, 0.087233, 0.126099, 0.181995}),
    LISTED(kRackDelayDiffusionTaper, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1, 1, 1, 1, 1}),
};

// The ten tables in the second-name list are also in the k-name list with the same figures, such
// as the CE5 rate taper running 0.257 to 5.747 in both. A retuned value therefore has to be
// changed in both lists as well as in the stored table. The lists run in different orders, so
// entries correspond by table and not by position.
TEST(ModulationTablesReadBack, EveryListingReadsBackItsTable) {
    tables::tabletest::expectListingsAreStored({&kSecondNames, &kFirstNames});
}

// The phaser's sections, listed by group and setting: rest, sweep start, sweep end, start Q, end Q.
struct ListedSections {
    // First index into the stored section tables and into kPhaserPH3SectionCounts; the rows below
    // use 0 and 1.
    int group;
    // Second index into the same tables, 0 to 3 within each group.
    int setting;
    // Five vectors in the order the group comment gives. Each holds one value per section, so
    // their common length is the section count of that group and setting.
    std::vector<std::vector<double>> columns; // A, B, C, D, E
};

// The section count changes with the setting: 2, 4, 5 and 3 sections in group 0, and 2, 4, 5 and 6
// in group 1. In group 1 each section after the first starts its sweep at the rest frequency of
// the section before it; setting 1 rests at 50, 300, 1000 and 5000 and starts at 20, 50, 300 and
// 1000. A changed rest frequency there usually means a changed start beside it.
const std::vector<ListedSections> kPhaserSections = {
    {0, 0, {{375, 375}, {80, 80}, {4200, 4200}, {0.45, 0.45}, {0.5, 0.5}}},
    {0,
     1,
     {{384, 900, 900, 3500}, {530, 530, 250, 250}, {1950, 4750, 7000, 4200}, {0.5, 0.5, 0.07, 0.07}, {0.5, 0.5, 1, 1}}},
    {0,
     2,
     {{375, 750, 1300, 4500, 11000},
      {75, 450, 750, 4000, 11500},
      {2100, 4600, 8000, 13000, 17000},
      {0.55, 0.55, 0.63, 0.85, 1.35},
      {0.85, 1, 2.5, 4, 5}}},
    {0, 3, {{1000, 1100, 4500}, {469.5, 469.5, 469.5}, {4750, 7050, 14000}, {0.5, 0.5, 0.3}, {0.28, 2, 3.25}}},
    {1, 0, {{200, 2000}, {20, 200}, {2000, 15000}, {1, 1.5}, {1, 1}}},
    {1, 1, {{50, 300, 1000, 5000}, {20, 50, 300, 1000}, {300, 1000, 5000, 18000}, {1, 1, 1, 1.5}, {1, 1, 1, 1}}},
    {1,
     2,
     {{50, 200, 500, 2000, 5000},
      {20, 50, 200, 500, 2000},
      {200, 500, 2000, 5000, 10000},
      {1, 1, 1, 1, 1.5},
      {1, 1, 1, 1, 1}}},
    {1,
     3,
     {{50, 150, 300, 700, 2000, 5000},
      {20, 50, 150, 300, 700, 2000},
      {50, 150, 300, 700, 2000, 5000},
      {1, 1, 1, 1, 1, 1.5},
      {1, 1, 1, 1, 1, 1}}},
};

TEST(ModulationTablesReadBack, PhaserSectionsReadBackUnderBothNames) {
    using Table = tables::PhaserPH3SectionTable;
    // The order of these pointers must be that of the listed columns, because one column index
    // picks both the pointer and the figures. Swapping two entries would compare, say, start Q
    // values with end Q figures.
    const Table* firstNames[] = {&tables::kPhaserPH3SectionRestHz, &tables::kPhaserPH3SectionSweepStartHz,
                                 &tables::kPhaserPH3SectionSweepEndHz, &tables::kPhaserPH3SectionSweepStartQ,
                                 &tables::kPhaserPH3SectionSweepEndQ};
    // The same five tables in the same order through their other names. An alias bound to the
    // wrong table shows up as a mismatch in its column, even when the k-named table is right.
    const Table* secondNames[] = {&tables::PhaserPH3RestFrequencies, &tables::PhaserPH3SweepStartFrequencies,
                                  &tables::PhaserPH3SweepEndFrequencies, &tables::PhaserPH3SweepStartQ,
                                  &tables::PhaserPH3SweepEndQ};
    for (const ListedSections& listed : kPhaserSections) {
        // The stored count decides how many entries are read, so slots of the stored arrays past
        // that count are not compared.
        const int count = tables::kPhaserPH3SectionCounts[listed.group][listed.setting];
        for (int column = 0; column < 5; ++column) {
            const std::string name = "group " + std::to_string(listed.group) + " setting " +
                                     std::to_string(listed.setting) + " column " + std::to_string(column);
            // This has to be an ASSERT: the loop below indexes the listed column up to the stored
            // count, and a shorter column would be read past its end. A mismatch ends the whole
            // test, so later groups and settings are not reported until it is settled.
            ASSERT_EQ(static_cast<std::size_t>(count), listed.columns[column].size()) << name;
            for (const Table* table : {firstNames[column], secondNames[column]}) {
                for (int i = 0; i < count; ++i) {
                    // The listed double is narrowed to float before the exact comparison. A figure
                    // such as 0.45 has no exact binary form, so the stored float widened to double
                    // would differ from the double 0.45 even when the table is right.
                    EXPECT_EQ((*table)[listed.group][listed.setting][i], static_cast<float>(listed.columns[column][i]))
                        << name << " section " << i;
                }
            }
        }
    }
}

// A constant computed as it was stated, in single precision, against the stored value and the figure
// that pins it.
struct ComputedConstant {
    // Label printed on failure; it is free text, and for the tank gains it names the hall or room
    // and the field.
    const char* name;
    // The value the library holds, read from the constant itself.
    float stored;
    // The formula worked again in this test, with float arguments so that the float overloads of
    // std::pow, std::atan and std::sqrt are used.
    float computed;
    // The expected result as a literal. It catches the case where the stored constant and the
    // formula move together, which the comparison with the computed value alone would pass.
    float pinned;
};

TEST(ModulationTablesReadBack, ComputedConstantsAreTheirStatedComputations) {
    using namespace tables;
    // One feed gain shared by the left and right rows of the large hall and both modulated halls,
    // six rows in all. The exponent is a plain power of ten, not decibels: 10 to the -1.04575 is
    // about 0.0900, or roughly -20.9 dB.
    const float largeHallFeed = std::pow(10.0f, -1.04575f);
    // Where the exponent is written as x / 20 it is a decibel gain: -16 dB gives 10 to the -0.8,
    // about 0.1585, and 0 dB gives exactly 1. The two pitch limits are widened by a factor of 2 to
    // the 1/24, half a semitone, so 32.703 Hz drops to about 31.77 and 987.77 Hz rises to about
    // 1016.71. Keep the f suffixes, since working in double can round to a neighbouring float and
    // fail the exact match.
    const ComputedConstant constants[] = {
        {"kCloudReverbTankInputGainLeft", kCloudReverbTankInputGainLeft, std::pow(10.0f, -16.0f / 20.0f), 0.15848932f},
        {"kCloudReverbTankInputGainRight", kCloudReverbTankInputGainRight, std::pow(10.0f, -16.0f / 20.0f),
         0.15848932f},
        {"kCloudReverbWetGain", kCloudReverbWetGain, std::pow(10.0f, 0.0f / 20.0f), 1.0f},
        {"kPitchTrackerMinFreqHz", kPitchTrackerMinFreqHz, 32.703f * std::pow(2.0f, -1.0f / 24.0f), 31.772007f},
        {"kPitchTrackerMaxFreqHz", kPitchTrackerMaxFreqHz, 987.77f * std::pow(2.0f, 1.0f / 24.0f), 1016.71387f},
        {"kAmbientInitialDiffusionGain", kAmbientInitialDiffusionGain, std::pow(10.0f, -0.05f), 0.8912509f},
        {"kArenaInitialDiffusionGain", kArenaInitialDiffusionGain, std::pow(10.0f, -0.0005f), 0.9988494f},
        {"AcdVelmarLargeHall left feed", kAcdVelmarLargeHallTankGains.leftFeed, largeHallFeed, 0.090001546f},
        {"AcdVelmarLargeHall right feed", kAcdVelmarLargeHallTankGains.rightFeed, largeHallFeed, 0.090001546f},
        {"AcdVelmarLargeHall output", kAcdVelmarLargeHallTankGains.output, std::pow(10.0f, 0.0f), 1.0f},
        {"VelmarLargeModulatedHall left feed", kVelmarLargeModulatedHallTankGains.leftFeed, largeHallFeed,
         0.090001546f},
        {"VelmarLargeModulatedHall right feed", kVelmarLargeModulatedHallTankGains.rightFeed, largeHallFeed,
         0.090001546f},
        {"VelmarLargeModulatedHall output", kVelmarLargeModulatedHallTankGains.output, std::pow(10.0f, 0.0f), 1.0f},
        {"VelmarSmallModulatedHall left feed", kVelmarSmallModulatedHallTankGains.leftFeed, largeHallFeed,
         0.090001546f},
        {"VelmarSmallModulatedHall right feed", kVelmarSmallModulatedHallTankGains.rightFeed, largeHallFeed,
         0.090001546f},
        {"VelmarSmallModulatedHall output", kVelmarSmallModulatedHallTankGains.output, std::pow(10.0f, 0.0f), 1.0f},
        {"AcdVelmarSmallRoom left feed", kAcdVelmarSmallRoomTankGains.leftFeed, std::pow(10.0f, -1.0f), 0.1f},
        {"AcdVelmarSmallRoom right feed", kAcdVelmarSmallRoomTankGains.rightFeed, std::pow(10.0f, -1.0f), 0.1f},
        {"AcdVelmarSmallRoom output", kAcdVelmarSmallRoomTankGains.output, std::pow(10.0f, 0.0f), 1.0f},
        {"kPi", math_constants::kPi, 4.0f * std::atan(1.0f), 3.1415927f},
        {"kInvSqrt2", math_constants::kInvSqrt2, 1.0f / std::sqrt(2.0f), 0.70710677f},
    };
    // Both comparisons are exact and non-fatal, so one run reports every constant that has moved
    // and shows whether the formula, the pinned figure or both disagree with it.
    for (const ComputedConstant& c : constants) {
        EXPECT_EQ(c.stored, c.computed) << c.name;
        EXPECT_EQ(c.stored, c.pinned) << c.name;
    }
    // What the reverbs make of them: a new hall feeds each tank half its feed gain (the modulated halls
    // three times that), the room 0.05.
    EXPECT_EQ(0.5f * kAcdVelmarLargeHallTankGains.leftFeed, 0.045000773f);
    // Halving a float of this size is exact, so the only rounding is in the multiplication by 3,
    // done the same way on both sides. The result is about 0.135.
    EXPECT_EQ(3.0f * (0.5f * kVelmarLargeModulatedHallTankGains.rightFeed), 3.0f * 0.045000773f);
    // Exact equality holds because 0.1f and 0.05f have the same significand and differ by one in
    // the exponent.
    EXPECT_EQ(0.5f * kAcdVelmarSmallRoomTankGains.rightFeed, 0.05f);
    // The cloud reverb's left input gain after a further factor of 0.3, about 0.0475. The pinned
    // side repeats the multiplication so that both sides round alike.
    EXPECT_EQ(0.3f * kCloudReverbTankInputGainLeft, 0.3f * 0.15848932f);
}

// The bucket-brigade vibrato's clock deviations: every entry of both tables to its 0.1 Hz, and six
// rows also to six significant figures. Each entry is held to half a unit of the last digit of each
// form it has; up 5 d5 is 15010.4 to six figures and 15010.3 to 0.1 Hz, which no value meets
// together, and is held to the full table's 15010.3 alone.
struct DeviationRow {
    // Direction and row number, used only in the failure message.
    const char* name;
    // Pointer to the first row of a table eleven columns wide. Both deviation tables decay to this
    // type, so one struct can refer to either without copying it.
    const float (*table)[11];
    // Row of that table which the figures describe.
    int row;
    // Kept as text because the number of written digits sets the tolerance. The test reads entries
    // 0 to 10, so each row needs eleven, with an empty string where no longer figure is held.
    std::vector<std::string> longer;
};

// The half unit of the last digit of a value in decimal text.
double halfUnitOf(const std::string& figure) {
    // Counts the characters after the point: "554.388" has three decimals and gives 0.0005,
    // "1311.0" has one and gives 0.05, and "13818" has none and gives 0.5. A trailing zero
    // therefore tightens the check and must not be trimmed. An exponent would be counted as
    // decimals, so callers must strip it first.
    const std::size_t point = figure.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(figure.size() - point - 1);
    return 0.5 * std::pow(10.0, -decimals);
}

// The vibrato's output sections for 88,200 Hz, each row a1, a2, b2, b1, b0, in processing order.
TEST(ModulationTablesReadBack, TheVibratoOutputSectionsHoldTheirCoefficients) {
    // Four of the five sections have a b0 of 1, so the small overall scale of the cascade sits in
    // the first section's b coefficients. The same coefficients are listed to seven figures in a
    // later test, and a change to the filter has to be made in both.
    const std::string rows[5][5] = {
        {"-0.80696785", "0.49678439", "-0.0012326374", "-0.0025883380", "-0.0014146547"},
        {"-0.61296028", "0.52821344", "0.89607853", "1.9264076", "1"},
        {"0.29321432", "-0.55927014", "0.92071670", "1.9207168", "1"},
        {"-1.9688637", "0.96893269", "0.84613121", "-1.8461372", "1"},
        {"-1.9990749", "0.99907494", "0.99995208", "-1.9999521", "1"}};
    for (int section = 0; section < 5; ++section) {
        for (int k = 0; k < 5; ++k) {
            const std::string& figure = rows[section][k];
            const double stored = tables::kVibratoVB2BiquadSosFilterCoefs88200[section][k];
            // The nearest float of each figure: within half its last digit or the float's own step.
            const double bound = std::max(halfUnitOf(figure), std::fabs(std::stod(figure)) * 6e-8);
            // The second limit in the bound is needed because some figures are finer than a float
            // can hold. "0.89607853" has a half digit of 5e-9, but the nearest float may lie about
            // 3e-8 away; 6e-8 times the figure, just over the relative rounding error of a float,
            // allows for that.
            EXPECT_LE(std::fabs(stored - std::stod(figure)), bound)
                << "section " << section + 1 << " column " << k << " figure " << figure << ", stored " << stored;
        }
    }
}

TEST(ModulationTablesReadBack, TheVibratoDeviationRowsMeetTheirFiguresAtBothPrecisions) {
    // Row 0 belongs to the slowest rate and column 10 to full depth. Column 0 is zero throughout,
    // as no depth gives no deviation.
    const std::string up[11][11] = {
        {"0", "136.5", "1485.8", "7520.7", "15410.6", "20208.6", "29553.4", "36391.9", "42444.9", "46784.5", "47522.6"},
        {"0", "554.4", "1506.3", "7408.9", "14239.2", "19378.8", "26791.8", "34463.6", "41742.5", "45223.9", "46904.6"},
        {"0", "763.3", "1526.7", "7297.2", "13067.8", "18549.0", "24030.2", "32535.2", "41040.2", "43663.3", "46286.5"},
        {"0", "709.4", "1418.8", "7189.4", "12032.9", "17514.2", "22046.8", "28686.6", "37191.5", "39814.7", "42472.6"},
        {"0", "655.5", "1311.0", "6154.5", "10998.1", "15530.8", "20063.4", "26703.2", "33342.9", "36000.8", "38658.7"},
        {"0", "624.7", "1249.4", "5634.1", "10477.7", "15010.3", "19053.8", "25693.6", "31603.2", "33521.2", "35439.2"},
        {"0", "593.9", "1187.8", "5572.6", "9957.3", "14000.8", "18044.2", "23953.9", "29863.5", "31456.1", "33048.6"},
        {"0", "506.6", "1013.1", "3929.4", "8314.2", "12357.6", "14787.1", "20696.8", "24368.7", "25961.2", "27179.2"},
        {"0", "419.2", "838.5", "3754.8", "6671.0", "9100.5", "11530.0", "15202.0", "18873.9", "20091.8", "21309.8"},
        {"0", "353.9", "707.7", "3624.0", "5607.1", "7385.6", "9815.1", "13487.0", "15778.2", "16996.2", "17563.9"},
        {"0", "288.5", "577.0", "2560.1", "4543.1", "6321.6", "8100.1", "10391.3", "12682.5", "13250.3", "13818.0"}};
    // At d1 these equal the upward figures in rows 1 to 10, and from d2 on they are smaller in
    // every row. Two tables exchanged by mistake would therefore show from d2 onward, and at d1
    // only in row 0.
    const std::string down[11][11] = {
        {"0", "122.6", "1393.9", "6321.9", "11551.9", "14250.8", "18513.1", "21024.3", "22879.6", "24040.2", "24262.4"},
        {"0", "554.4", "1412.0", "6039.7", "10818.4", "13677.9", "17319.1", "20153.6", "22660.3", "23618.4", "24107.4"},
        {"0", "763.3", "1430.1", "5757.5", "10084.8", "13104.9", "16125.0", "19283.0", "22441.0", "23196.6", "23952.3"},
        {"0", "709.4", "1337.0", "5103.4", "9430.8", "12113.0", "15133.1", "18070.5", "21228.4", "22094.8", "22850.5"},
        {"0", "655.5", "1243.9", "5010.3", "8776.7", "11459.0", "14141.3", "17078.6", "20015.9", "20882.3", "21748.6"},
        {"0", "624.7", "1176.5", "4943.0", "8427.1", "10948.9", "13631.1", "16568.5", "19349.6", "20078.5", "20807.4"},
        {"0", "593.9", "1109.2", "4593.3", "8077.4", "10599.2", "13121.0", "15902.2", "18683.4", "19285.0", "19886.6"},
        {"0", "506.6", "953.9", "3400.3", "6884.4", "9406.2", "11132.5", "13346.7", "16127.9", "16729.5", "17366.6"},
        {"0", "419.2", "798.6", "3245.0", "5691.3", "7417.7", "9144.0", "11358.2", "13572.5", "14209.6", "14846.7"},
        {"0", "353.9", "670.8", "3117.2", "4866.0", "6235.0", "7961.4", "10175.6", "11733.7", "12106.6", "12743.8"},
        {"0", "288.5", "543.1", "2291.8", "4040.6", "5409.7", "6778.7", "8336.8", "9894.9", "10267.8", "10640.8"}};
    for (int row = 0; row < 11; ++row) {
        for (int d = 0; d < 11; ++d) {
            // Each pass checks the same cell of both tables. The tuples take their arguments by
            // value, so "up" and "down" become const char* and the tables become row pointers; the
            // two tuples then have one type, which the braced list requires. The figures are
            // passed as pointers into the arrays above, which outlive the loop.
            for (const auto& [name, table, figure] :
                 {std::tuple{"up", tables::kVibratoVB2DeviationUp, &up[row][d]},
                  std::tuple{"down", tables::kVibratoVB2DeviationDown, &down[row][d]}}) {
                const double stored = table[row][d];
                // The limit is 0.05 Hz for a figure with one decimal, so "47522.6" accepts about
                // 47522.55 to 47522.65. Floats of that size are about 0.004 apart, so storing the
                // value in single precision uses up little of the margin.
                EXPECT_LE(std::fabs(stored - std::stod(*figure)), halfUnitOf(*figure))
                    << name << " " << row << " d" << d << " figure " << *figure << ", stored " << stored;
            }
        }
    }
    // These rows repeat entries of the full listing with more digits where six figures allow it.
    // Up 1 at d1 is 554.4 there, within 0.05, and 554.388 here, within 0.0005, and the stored
    // value has to meet both. From 10000 upward six figures reach no further than 0.1 Hz, so there
    // the two listings are equally fine.
    const std::vector<DeviationRow> rows = {
        {"up 1", tables::kVibratoVB2DeviationUp, 1,
         {"0", "554.388", "1506.27", "7408.95", "14239.2", "19378.8", "26791.8", "34463.6", "41742.5", "45223.9", "46904.6"}},
        {"up 5", tables::kVibratoVB2DeviationUp, 5,
         {"0", "624.695", "1249.39", "5634.14", "10477.7", "", "19053.8", "25693.6", "31603.2", "33521.2", "35439.2"}},
        {"up 10", tables::kVibratoVB2DeviationUp, 10,
         {"0", "288.508", "577.016", "2560.07", "4543.12", "6321.61", "8100.1", "10391.3", "12682.5", "13250.3", "13818"}},
        {"down 0", tables::kVibratoVB2DeviationDown, 0,
         {"0", "122.617", "1393.86", "6321.86", "11551.9", "14250.8", "18513.1", "21024.3", "22879.6", "24040.2", "24262.4"}},
        {"down 5", tables::kVibratoVB2DeviationDown, 5,
         {"0", "624.695", "1176.53", "4942.96", "8427.09", "10948.9", "13631.1", "16568.5", "19349.6", "20078.5", "20807.4"}},
        {"down 10", tables::kVibratoVB2DeviationDown, 10,
         {"0", "288.508", "543.068", "2291.84", "4040.62", "5409.68", "6778.74", "8336.8", "9894.85", "10267.8", "10640.8"}},
    };
    for (const DeviationRow& r : rows) {
        for (int d = 0; d < 11; ++d) {
            const std::string& figure = r.longer[d];
            // The skip has to come before std::stod, which throws std::invalid_argument when the
            // text holds no number.
            if (figure.empty()) {
                continue;
            }
            const double stored = r.table[r.row][d];
            EXPECT_LE(std::fabs(stored - std::stod(figure)), halfUnitOf(figure))
                << r.name << " d" << d << " figure " << figure << ", stored " << stored;
        }
    }
    // The check on the full listing accepts anything from about 15010.25 to 15010.35 here; this
    // one fixes the entry to the float nearest 15010.3.
    EXPECT_EQ(tables::kVibratoVB2DeviationUp[5][5], 15010.3f);
}

// The vibrato's de-emphasis at 88,200 Hz: five sections (a1, a2, b2, b1, b0), each coefficient within
// half a unit of the last digit of its seven-figure value; and the slowest rate's widest upward
// deviation, 47522.6 Hz at full depth.
TEST(ModulationTablesReadBack, TheVibratoOutputFilterSectionsMeetTheirSevenFigures) {
    // The first section's b coefficients are written with an exponent so that they too carry seven
    // significant figures; the loop below has to take that form apart to find the tolerance.
    const std::string figures[5][5] = {
        {"-0.8069679", "0.4967844", "-1.232637e-3", "-2.588338e-3", "-1.414655e-3"},
        {"-0.6129603", "0.5282134", "0.8960785", "1.926408", "1"},
        {"0.2932143", "-0.5592701", "0.9207167", "1.920717", "1"},
        {"-1.968864", "0.9689327", "0.8461312", "-1.846137", "1"},
        {"-1.999075", "0.9990749", "0.9999521", "-1.999952", "1"}};
    for (int s = 0; s < 5; ++s) {
        for (int k = 0; k < 5; ++k) {
            const std::string& figure = figures[s][k];
            // For a figure without an exponent, find returns npos; substr then yields the whole
            // text as the mantissa, and the scale is 1.
            const std::size_t e = figure.find('e');
            const std::string mantissa = figure.substr(0, e);
            const double scale = e == std::string::npos ? 1.0 : std::pow(10.0, std::stod(figure.substr(e + 1)));
            const double stored = tables::kVibratoVB2BiquadSosFilterCoefs88200[s][k];
            // The tolerance is taken from the mantissa and then scaled by the exponent.
            // "-1.232637e-3" has six decimals, giving 5e-7, and the scale of 0.001 brings that to
            // 5e-10. std::stod reads the full text, exponent included, so the compared value needs
            // no scaling.
            EXPECT_LE(std::fabs(stored - std::stod(figure)), halfUnitOf(mantissa) * scale)
                << "section " << s + 1 << " entry " << k << " figure " << figure << ", stored " << stored;
        }
    }
    EXPECT_LE(std::fabs(tables::kVibratoVB2DeviationUp[0][10] - 47522.6), 0.05);
}

// The math library's other written-out pi values must be the same float.
TEST(ModulationTablesReadBack, PiIsTheSameFloatAsTheMathLibrarys) {
    // The computed-constants test pins math_constants::kPi to 3.1415927f, so equality here ties
    // the other two to that float as well. Exact comparison matters: code mixing these headers
    // would otherwise work with slightly different values of pi.
    EXPECT_EQ(math_constants::kPi, tracking::kPi);
    EXPECT_EQ(math_constants::kPi, bqdesign::kPiF);
}

} // namespace

namespace {

// A transfer curve with its rows below and above its range, as listed: the ten rows (a, b, c, d of
// ((a x + b) x + c) x + d), the seven breakpoints and the limits.
struct ListedCurve {
    const char* name;
    // The stored curve to compare with. Its template argument of 10 matches the number of listed
    // rows.
    const tables::FittedPiecewiseCubic<10>* stored;
    // Rows 0 to 7 cover the eight intervals that the breakpoints make between the limits, row 8
    // lies below lo and row 9 above hi. The input curve shows the joins: rows 0 and 8 both give
    // about 0.7213 at -3.2, and rows 7 and 9 both give about -0.6898 at 2.8.
    double rows[10][4];
    // Inner boundaries in ascending order; the outer limits are not among them.
    double breakpoints[7];
    // Lower end of the fitted range, below the first breakpoint.
    double lo;
    // Upper end of the fitted range, above the last breakpoint.
    double hi;
};

// In all three curves the middle breakpoint is 0, and rows 3 and 4 on either side of it share the
// same c and have d = 0. Each curve therefore passes through zero with one slope on both sides,
// and changing c or d in one of these rows alone would put a kink or a step at silence. The outer
// rows of the feedback and output curves are constants, so those two level off beyond their
// limits, while the input curve goes on as a straight line.
const ListedCurve kFlangerCurves[] = {
    {"input",
     &tables::kKdzFlangerInputCurve,
     {{0.0011975481, -0.0055025965, -0.20227633, 0.16955514},
      {-0.024584886, -0.13243748, -0.40062666, 0.074334562},
      {0.054987073, -0.13938573, -0.52732497, 0.016343554},
      {0.58922255, 0.18585545, -0.52356511, 0},
      {0.96292549, -0.52808267, -0.52356511, 0},
      {-0.17459223, 0.52970791, -0.72821742, -0.019931775},
      {-0.029532719, 0.15620051, -0.43306711, -0.085727341},
      {-7.3613366e-05, 0.0061954511, -0.18655616, -0.21440189},
      {0, 0, -0.13027105, 0.30438426},
      {0, 0, -0.15359302, -0.25974229}},
     {-2, -0.7, -0.4, 0, 0.5, 1.1, 2},
     -3.2,
     2.8},
    {"feedback",
     &tables::kKdzFlangerFeedbackCurve,
     {{0.00029372165, 0.0060434844, 0.041336078, -5.7420959},
      {-0.66778463, -10.358761, -53.343403, -96.97435},
      {-3.6966751, -54.540291, -266.79807, -438.14792},
      {-0.0025643175, -0.026939323, 1.033632, 0},
      {-0.00089917367, -0.0080502369, 1.033632, 0},
      {-3.63936, 55.942825, -285.59058, 489.15668},
      {-0.29665905, 4.6486096, -24.032511, 46.127476},
      {0.00033309709, -0.0072072167, 0.051473763, 5.1165166},
      {0, 0, 0, -5.8361063},
      {0, 0, 0, 5.2380681}},
     {-5.5, -5.25, -4.75, 0, 5, 5.4, 5.75},
     -6.5,
     6.5},
    {"output",
     &tables::kKdzFlangerOutputCurve,
     {{0, 0, 0, 5.1331096},
      {0.30419055, 1.0772502, 1.1784647, 5.5036368},
      {72.77449, 273.22757, 338.276, 142.87236},
      {0.26008627, -0.023925824, -4.2653346, 0},
      {0.31938478, -0.79289818, -4.2653346, 0},
      {628.37366, -2218.6306, 2604.9561, -1022.7062},
      {1.9807158, -4.0166235, 0.015319648, -3.4847057},
      {0, 0, 0, -5.9110169},
      {0, 0, 0, 5.1331096},
      {0, 0, 0, -5.9110169}},
     {-1.5, -1.38, -1.2, 0, 1.15, 1.23, 1.35},
     -2,
     2},
};

} // namespace

// The bucket-brigade flanger's three transfer curves, every coefficient, breakpoint and limit the
// float of its listed figure, and each curve at output scale 1.
TEST(ModulationTablesReadBack, TheFlangerShaperCurvesReadBackRowForRow) {
    for (const ListedCurve& c : kFlangerCurves) {
        for (int r = 0; r < 10; ++r) {
            for (int k = 0; k < 4; ++k) {
                // Exact comparison after narrowing. The middle coefficients of the steep rows are
                // large and nearly cancel, as with 628.37366 and -2218.6306 in the output curve,
                // so a small change in one can move the result noticeably.
                EXPECT_EQ(c.stored->rows[r][k], static_cast<float>(c.rows[r][k])) << c.name << " row " << r << " " << k;
            }
        }
        for (int b = 0; b < 7; ++b) {
            EXPECT_EQ(c.stored->breakpoints[b], static_cast<float>(c.breakpoints[b])) << c.name << " breakpoint " << b;
        }
        EXPECT_EQ(c.stored->lo, static_cast<float>(c.lo)) << c.name;
        EXPECT_EQ(c.stored->hi, static_cast<float>(c.hi)) << c.name;
        EXPECT_EQ(c.stored->scale, 1.0f) << c.name;
    }
}

// The phase vibrato's rate grid: every intensity row runs 0.8 .. 8.3 Hz over the nine speed
// positions, row 0 with 2.18 Hz in place of 2.2 at position 4.
TEST(ModulationTablesReadBack, TheUniVibeRateGridHoldsItsRates) {
    // One list serves all six intensity rows, so a rate that should differ by intensity needs its
    // own exception in the loop, like the one for row 0.
    const double row[9] = {0.8, 0.88, 1.12, 1.45, 2.2, 3.125, 4.3, 6.1, 8.3};
    // The two shape checks come first and are fatal. With more than nine columns the loop would
    // read past the end of the row above, and with a different number of rows the single exception
    // might no longer fit the grid.
    ASSERT_EQ(tables::kUniVibeRateRows, 6);
    ASSERT_EQ(tables::kUniVibeRateColumns, 9);
    for (int i = 0; i < tables::kUniVibeRateRows; ++i) {
        for (int j = 0; j < tables::kUniVibeRateColumns; ++j) {
            // The condition groups as (i == 0 && j == 4), so cell [0][4] expects 2.18 while [1][4]
            // expects 2.2 and [0][3] expects 1.45.
            const double listed = i == 0 && j == 4 ? 2.18 : row[j];
            EXPECT_EQ(tables::kUniVibeRateTable[i][j], static_cast<float>(listed)) << i << " " << j;
        }
    }
}
