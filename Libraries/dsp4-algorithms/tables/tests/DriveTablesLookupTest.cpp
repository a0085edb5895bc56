// The drive, filter and wah tables as their readers look them up: figures at the positions the algorithms
// use, the shapes the readers rely on, the wah voicing record, and finite results for any input.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/BluesBreakerTables.h"
#include "tables/BluesDriverTables.h"
#include "tables/CryBabyTables.h"
#include "tables/DrivePotTaper.h"
#include "tables/EPBoosterTables.h"
#include "tables/EndpointList.h"
#include "tables/GreenboxTables.h"
#include "tables/JRockettDudeTables.h"
#include "tables/MarrekTables.h"
#include "tables/NobelsOdr1Tables.h"
#include "tables/ObsessiveDriveTables.h"
#include "tables/RatTables.h"
#include "tables/SwordFuzzTables.h"
#include "tables/TCIntegratedPreTables.h"
#include "tables/TimmyV3Tapers.h"
#include "tables/TubeScreamerTables.h"
#include "tables/DualRectifierTables.h"
#include "tables/JCM800BVSTables.h"
#include "tables/KelderanReverb68Tables.h"
#include "tables/SablinReverb68CustomTables.h"
#include "tables/tests/StatedCurveValues.h"
#include "tables/tests/TaperLookup.h"

namespace {

using namespace tables;

using tabletest::List;
using tabletest::lookUp;

// The lists that AnyInputGivesAFiniteValue sweeps with extreme inputs. A list gets that sweep only
// by being named here, so a new breakpoint table needs its own line. The vector is a
// function-local static: it is built once, on the first call, when static initialisation of the
// tables is over, and the reference handed out stays valid for the rest of the run.
const std::vector<List>& allLists() {
    static const std::vector<List> lists{
        LIST(kRatDriveGainTaper),
        LIST(kRatPeakGainDbTaper),
        LIST(kRatPeakFreqTaper),
        LIST(kRatPeakQTaper),
        LIST(kRatFilterCutoffTaper),
        LIST(kRatVolumeTaper),
        LIST(kMarrekStageACurveTaper),
        LIST(kMarrekStageBCurveTaper),
        LIST(kMarrekStageAGainTaper),
        LIST(kMarrekStageBGainTaper),
        LIST(kMarrekStageAPreShaperGainTaper),
        LIST(kMarrekStageBPreShaperGainTaper),
        LIST(kMarrekLevelTaper),
        LIST(kMarrekStageAOutputGainTaper),
        LIST(kMarrekStageBOutputGainTaper),
        LIST(kMarrekToneFreqTaper),
        LIST(kBluesDriverStageShelf1Freq),
        LIST(kBluesDriverStageShelf1GainDb),
        LIST(kBluesDriverStageShelf1Q),
        LIST(kBluesDriverStageShelf2Freq),
        LIST(kBluesDriverStageShelf2GainDb),
        LIST(kBluesDriverStageShelf2Q),
        LIST(kBluesDriverStagePeak1Freq),
        LIST(kBluesDriverStagePeak1GainDb),
        LIST(kBluesDriverStagePeak1Q),
        LIST(kBluesDriverPreShelf1Freq),
        LIST(kBluesDriverPreShelf1GainDb),
        LIST(kBluesDriverPreShelf1Q),
        LIST(kBluesDriverPreShelf2Freq),
        LIST(kBluesDriverPreShelf2GainDb),
        LIST(kBluesDriverPreShelf2Q),
        LIST(kBluesDriverLevelTaper),
        LIST(kBluesDriverSecondTaper),
        LIST(kBluesDriverStageHpfFreq),
        LIST(kBluesDriverStageHpfGainDb),
        LIST(kBluesDriverStageLowShelfFreq),
        LIST(kBluesDriverStageLowShelfGainDb),
        LIST(kBluesDriverStageLowShelfQ),
        LIST(kBluesDriverStagePeak2Freq),
        LIST(kBluesDriverStagePeak2GainDb),
        LIST(kBluesDriverStagePeak2Q),
        LIST(kBluesBreakerGainTaper),
        LIST(kBluesBreakerToneTaper),
        LIST(kBluesBreakerVolumeTaper),
        LIST(kDrivePotTaper),
        LIST(kJRockettDudeDeepGainDb),
        LIST(kJRockettDudeDeepHpfFreq),
        LIST(kJRockettDudeDeepShelfFreq),
        LIST(kJRockettDudeDeepShelfGainDb),
        LIST(kJRockettDudeDeepShelfQ),
        LIST(kNobelsOdr1LevelTaper),
        LIST(kObsessiveDriveToneCapTaper),
        LIST(kObsessiveDriveGainTaper),
        LIST(kObsessiveDriveShelfFreqTaper),
        LIST(kObsessiveDriveShelfGainTaper),
        LIST(kObsessiveDriveAuxToneTaper),
        LIST(kObsessiveDriveToneTaper),
        LIST(kObsessiveDriveVolumeTaper),
        LIST(kGreenbox10DriveTaper),
        LIST(kGreenbox10LevelTaper),
        LIST(kGreenbox10ToneTaper),
        LIST(kSwordFuzzWeightHpfFreqTaper),
        LIST(kSwordFuzzWeightHpfQTaper),
        LIST(kSwordFuzzWeightShelfGainTaper),
        LIST(kSwordFuzzSharpnessLpfFreqTaper),
        LIST(kSwordFuzzSharpnessShelfGainTaper),
        LIST(kTCIntegratedPreShelf1FreqTaper),
        LIST(kTCIntegratedPreShelf1GainTaper),
        LIST(kTCIntegratedPreShelf1QTaper),
        LIST(kTCIntegratedPreShelf2FreqTaper),
        LIST(kTCIntegratedPreShelf2GainTaper),
        LIST(kTCIntegratedPreShelf2QTaper),
        LIST(kTCIntegratedPreBassPotTaper),
        LIST(kTCIntegratedPreLevelTaper),
        LIST(kTCIntegratedPreStaticLevelTaper),
        LIST(kTCIntegratedPreTrebleCutoffTaper),
        LIST(kTCIntegratedPreTreblePotTaper),
        LIST(kTimmyV3GainVolumeTaper),
        LIST(kTimmyV3BassTrebleTaper),
        LIST(kTubeScreamerLevelTaper),
        LIST(kTubeScreamerAuxTaper),
        LIST(kTubeScreamerPostGainTaper),
        LIST(kTubeScreamerPreGainTaper),
        LIST(kTubeScreamerToneTaper),
        LIST(kEPBoosterBellQ),
        LIST(kEPBoosterOutputGainDb),
        LIST(kEPBoosterShelfFreq),
        LIST(kEPBoosterShelfGainDb),
        LIST(kEPBoosterLowShelfFreq),
        LIST(kEPBoosterLowShelfGainDb),
    };
    return lists;
}

// Pins single lookups to written figures. Some positions land on an entry, some between two and
// some outside 0 to 1. The seven-entry Rat Q list read at 0.5 lands on entry 0.5 * 6 = 3 itself;
// the Rat filter read at 1.5 and at -0.2 is held at the ends and gives the last and first entries,
// 425 and 20000.
TEST(DriveTablesLookup, BreakpointListsGiveTheFiguresTheirReadersUse) {
    struct Case {
        const char* what;
        float value;
        // Held in double so that the written decimal is compared almost as it stands. A float here
        // would add a rounding error of its own to the difference being measured.
        double expected;
    };
    // The Marrek A figures show the interpolation. Its list has three entries, so 0.15 lies 0.3 of
    // the way along the first segment, and 0.1275 / 0.3 puts the middle entry at 0.425. At 0.9999
    // the position is 0.9998 of the way from there to 0.775, which gives 0.77493. Rows with a
    // factor in front, such as 1.84f or 4.5e-8f, check the scaled quantity and not the bare list
    // value.
    const Case cases[] = {
        {"Rat input gain at 0.5", lookUp(kRatDriveGainTaper, 0.5f), 18.855},
        {"Rat peak gain at 0.5", lookUp(kRatPeakGainDbTaper, 0.5f), 19.743},
        {"Rat peak frequency at 0.5", lookUp(kRatPeakFreqTaper, 0.5f), 1786.86},
        {"Rat peak Q at 0.5", lookUp(kRatPeakQTaper, 0.5f), 0.8784},
        {"Rat filter at 0.5", lookUp(kRatFilterCutoffTaper, 0.5f), 3526.0},
        {"Rat filter at 1.5", lookUp(kRatFilterCutoffTaper, 1.5f), 425.0},
        {"Rat filter at -0.2", lookUp(kRatFilterCutoffTaper, -0.2f), 20000.0},
        {"Rat input gain at 1", lookUp(kRatDriveGainTaper, 1.0f), 220.4855},
        {"Rat peak Q at 1", lookUp(kRatPeakQTaper, 1.0f), 1.6},
        {"Marrek tone at 0.5", lookUp(kMarrekToneFreqTaper, 0.5f), 2100.0},
        {"Marrek tone at 0.125", lookUp(kMarrekToneFreqTaper, 0.125f), 510.0},
        {"Marrek tone at 0.9", lookUp(kMarrekToneFreqTaper, 0.9f), 4850.0},
        {"Marrek level at 0.25", lookUp(kMarrekLevelTaper, 0.25f), 0.035445},
        {"Marrek level at 0", lookUp(kMarrekLevelTaper, 0.0f), 0.0001},
        {"Marrek A gain pot at 0.15", lookUp(kMarrekStageAGainTaper, 0.15f), 0.158},
        {"Marrek A curve at 0.15", lookUp(kMarrekStageACurveTaper, 0.15f), 0.1275},
        {"Marrek A output at 0.15", lookUp(kMarrekStageAOutputGainTaper, 0.15f), 1.245},
        {"Marrek A curve at 0.9999", lookUp(kMarrekStageACurveTaper, 0.9999f), 0.77493},
        // Stage A's curve position over its five transfer curves, (5 - 1) times the curve list, at the
        // ends of its gain hold: curves 0 and 1 with weight 0.51 on curve 1, and curves 3 and 4.
        {"Marrek A curve position at 0.15", 4.0f * lookUp(kMarrekStageACurveTaper, 0.15f), 0.51},
        {"Marrek A curve position at 0.9999", 4.0f * lookUp(kMarrekStageACurveTaper, 0.9999f), 3.09972},
        {"Marrek A input gain at 0.6", lookUp(kMarrekStageAPreShaperGainTaper, 0.6f), 0.1},
        {"Marrek B gain pot at 0.001", lookUp(kMarrekStageBGainTaper, 0.001f), 0.010764},
        {"Marrek B output at 0.001", lookUp(kMarrekStageBOutputGainTaper, 0.001f), 5.9792},
        {"Marrek B curve at 0.9999", lookUp(kMarrekStageBCurveTaper, 0.9999f), 0.54998},
        {"Marrek B curve position at 0.9999", 8.0f * lookUp(kMarrekStageBCurveTaper, 0.9999f), 4.39984},
        {"BluesDriver input shelf 1 at 0.5", lookUp(kBluesDriverPreShelf1GainDb, 0.5f), 33.49},
        {"BluesDriver input shelf 1 corner at 0.125", lookUp(kBluesDriverPreShelf1Freq, 0.125f), 172.5},
        {"BluesDriver input shelf 1 gain at 0.125", lookUp(kBluesDriverPreShelf1GainDb, 0.125f), 25.6445},
        {"BluesDriver input shelf 2 corner at 0.125", lookUp(kBluesDriverPreShelf2Freq, 0.125f), 14350.0},
        {"BluesDriver input shelf 2 gain at 0.125", lookUp(kBluesDriverPreShelf2GainDb, 0.125f), -0.235},
        {"BluesDriver stage shelf 1 corner at 0.125", lookUp(kBluesDriverStageShelf1Freq, 0.125f), 38.2},
        {"BluesDriver stage shelf 1 gain at 0.125", lookUp(kBluesDriverStageShelf1GainDb, 0.125f), 25.25},
        {"BluesDriver stage peak 1 at 0.875", lookUp(kBluesDriverStagePeak1Freq, 0.875f), 1700.0},
        {"BluesDriver stage shelf 2 corner at 0.875", lookUp(kBluesDriverStageShelf2Freq, 0.875f), 9800.0},
        {"BluesDriver stage shelf 2 gain at 0.875", lookUp(kBluesDriverStageShelf2GainDb, 0.875f), -9.85},
        {"BluesDriver level at 0.875", lookUp(kBluesDriverLevelTaper, 0.875f), 0.769},
        {"BluesDriver low shelf corner at 0.875", lookUp(kBluesDriverStageLowShelfFreq, 0.875f), 375.0},
        {"BluesDriver low shelf gain at 0.875", lookUp(kBluesDriverStageLowShelfGainDb, 0.875f), 1.325},
        {"BluesDriver peak 2 at 0.875", lookUp(kBluesDriverStagePeak2Freq, 0.875f), 33.75},
        {"BluesDriver peak 2 gain at 0.875", lookUp(kBluesDriverStagePeak2GainDb, 0.875f), 3.9},
        {"BluesDriver high-pass at 0.875", lookUp(kBluesDriverStageHpfFreq, 0.875f), 4.0},
        {"drive pot at 0.05", lookUp(kDrivePotTaper, 0.05f), 0.00155},
        {"drive pot at 0.25", lookUp(kDrivePotTaper, 0.25f), 0.0603},
        {"drive pot at 0.5", lookUp(kDrivePotTaper, 0.5f), 0.141},
        {"drive pot at 0.55", lookUp(kDrivePotTaper, 0.55f), 0.22895001},
        {"drive pot at 0.75", lookUp(kDrivePotTaper, 0.75f), 0.61155},
        {"drive pot at 0.95", lookUp(kDrivePotTaper, 0.95f), 0.9802},
        {"JRockettDude Deep shelf gain at 0.125", lookUp(kJRockettDudeDeepShelfGainDb, 0.125f), -20.3},
        {"JRockettDude Deep shelf corner at 0.125", lookUp(kJRockettDudeDeepShelfFreq, 0.125f), 745.0},
        {"JRockettDude Deep shelf Q at 0.125", lookUp(kJRockettDudeDeepShelfQ, 0.125f), 1.7},
        {"JRockettDude Deep high-pass at 0.125", lookUp(kJRockettDudeDeepHpfFreq, 0.125f), 6.5},
        {"JRockettDude Deep gain at 0.125", lookUp(kJRockettDudeDeepGainDb, 0.125f), 24.25},
        {"JRockettDude Deep shelf gain at 0.875", lookUp(kJRockettDudeDeepShelfGainDb, 0.875f), -4.1},
        {"JRockettDude Deep high-pass at 0.875", lookUp(kJRockettDudeDeepHpfFreq, 0.875f), 192.5},
        {"JRockettDude Deep gain at 0.875", lookUp(kJRockettDudeDeepGainDb, 0.875f), 24.1},
        {"NobelsOdr1 level at 0.9", lookUp(kNobelsOdr1LevelTaper, 0.9f), 0.998007},
        {"NobelsOdr1 level at 0.5", lookUp(kNobelsOdr1LevelTaper, 0.5f), 0.12129819},
        {"Greenbox10 drive at 0.85", lookUp(kGreenbox10DriveTaper, 0.85f), 0.795},
        {"Greenbox10 drive at 0.95", lookUp(kGreenbox10DriveTaper, 0.95f), 0.995},
        {"Greenbox10 level at 0.15", lookUp(kGreenbox10LevelTaper, 0.15f), 0.065},
        {"Greenbox10 level at 0.5", lookUp(kGreenbox10LevelTaper, 0.5f), 0.44},
        {"ObsessiveDrive drive pot at 0.25", lookUp(kObsessiveDriveGainTaper, 0.25f), 0.058},
        {"ObsessiveDrive drive resistance at 0.25, megohms", 1.84f * lookUp(kObsessiveDriveGainTaper, 0.25f), 0.10672},
        {"ObsessiveDrive drive resistance at 0, megohms", 1.84f * lookUp(kObsessiveDriveGainTaper, 0.0f), 0.0092},
        {"ObsessiveDrive drive resistance at 1, megohms", 1.84f * lookUp(kObsessiveDriveGainTaper, 1.0f), 1.5272},
        {"ObsessiveDrive shelf gain at 0.65", lookUp(kObsessiveDriveShelfGainTaper, 0.65f), -1.25},
        {"ObsessiveDrive shelf gain at 0.15", lookUp(kObsessiveDriveShelfGainTaper, 0.15f), 0.5},
        {"ObsessiveDrive tone capacitor scale at 0.35", lookUp(kObsessiveDriveToneCapTaper, 0.35f), 0.925},
        {"ObsessiveDrive tone capacitor at 0.35, farads", 4.5e-8f * lookUp(kObsessiveDriveToneCapTaper, 0.35f),
         4.1625e-8},
        {"ObsessiveDrive tone wiper at 0", lookUp(kObsessiveDriveToneTaper, 0.0f), 0.06},
        {"ObsessiveDrive tone wiper at 1", lookUp(kObsessiveDriveToneTaper, 1.0f), 0.95},
        {"SwordFuzz low-pass at Sharpness 0.25", lookUp(kSwordFuzzSharpnessLpfFreqTaper, 0.25f), 12425.0},
        {"SwordFuzz low-pass at Sharpness 0.65", lookUp(kSwordFuzzSharpnessLpfFreqTaper, 0.65f), 16000.0},
        {"SwordFuzz high shelf at Sharpness 0.65", lookUp(kSwordFuzzSharpnessShelfGainTaper, 0.65f), 1.5},
        {"TCIntegratedPre level at 0.55", lookUp(kTCIntegratedPreLevelTaper, 0.55f), 0.135},
        {"TCIntegratedPreStatic level at 0.95", lookUp(kTCIntegratedPreStaticLevelTaper, 0.95f), 1.05},
        {"TubeScreamer clean level at 0.125, dB", lookUp(kTubeScreamerLevelTaper, 0.125f), -26.0},
        {"TubeScreamer pre-curve gain at overdrive 0.25, dB", lookUp(kTubeScreamerPreGainTaper, 0.25f), 1.945},
        {"TubeScreamer post-curve gain at overdrive 0.25, dB", lookUp(kTubeScreamerPostGainTaper, 0.25f), -0.625},
    };
    for (const Case& c : cases) {
        // Each figure to half a unit in its last digit.
        const double bound = curvetest::halfUnitOfShortest(static_cast<float>(c.expected)) * (1.0 + 1e-9);
        // For 18.855, written to three decimals, the bound is 0.0005. The factor 1 + 1e-9 in the
        // bound leaves room for rounding in double, so that a difference of just half a unit still
        // passes. EXPECT_NEAR does not stop the test, so one run reports all the figures that are
        // off.
        EXPECT_NEAR(c.value, c.expected, bound) << c.what;
    }
    // The exact ends the readers rely on: silence at Rat Volume 0 and NobelsOdr1 Level 0, the drive pot
    // short of its end of travel at and above Drive 1, and a negative Drive read as 0.
    EXPECT_EQ(lookUp(kRatVolumeTaper, 0.0f), 0.0f);
    // Exact equality is meant here and below: at an end the lookup has to return the stored entry
    // itself, with no interpolation residue. A tiny nonzero value at position 0 would let signal
    // through where the control should be silent.
    EXPECT_EQ(lookUp(kRatVolumeTaper, 1.0f), 0.95f);
    EXPECT_EQ(lookUp(kNobelsOdr1LevelTaper, 0.0f), 0.0f);
    EXPECT_EQ(lookUp(kNobelsOdr1LevelTaper, 1.0f), 1.0f);
    // Position 0.05 lies between two entries that are both 0, so the level stays at exact silence
    // inside the segment and not only at its ends.
    EXPECT_EQ(lookUp(kGreenbox10LevelTaper, 0.05f), 0.0f);
    EXPECT_EQ(lookUp(kObsessiveDriveVolumeTaper, 0.0f), 0.0f);
    EXPECT_EQ(lookUp(kObsessiveDriveVolumeTaper, 1.0f), 1.0f);
    // The TubeScreamer's clean-path factors, 10^(dB / 20) of the level list in float, interpolated in dB
    // first; the figures are given to the digits below.
    const auto cleanFactor = [](float level) {
        // The order matters: interpolate in dB, then convert. Level 0 is -60 dB and 0.125 gives
        // -26 dB, which puts the next entry at 8 dB. Converting first and averaging the factors
        // 0.001 and 2.512 would give about 1.256 at that position, where the right factor is
        // 10^(-26 / 20) = 0.0501.
        return std::pow(10.0f, lookUp(kTubeScreamerLevelTaper, level) / 20.0f);
    };
    EXPECT_NEAR(cleanFactor(0.0f), 0.001, 5e-9);
    // From here the tolerances are half a unit in the last written digit: 5e-5 for 0.0501, 5e-4
    // for 5.309, 5e-3 for 10.90. The figure at level 0 is held far tighter because 10^(-60 / 20)
    // is 0.001 with nothing rounded off.
    EXPECT_NEAR(cleanFactor(0.125f), 0.0501, 5e-5);
    EXPECT_NEAR(cleanFactor(0.5f), 5.309, 5e-4);
    EXPECT_NEAR(cleanFactor(1.0f), 10.90, 5e-3);
    // The JRockettDude Deep stage's make-up gain, 10^(dB / 20) in float of the gain list at Deep 0, 0.5
    // and 1, to the digits given.
    const auto deepMakeUp = [](float deep) { return std::pow(10.0f, lookUp(kJRockettDudeDeepGainDb, deep) / 20.0f); };
    // The three figures are 23.4, 22.5 and 24 dB turned into factors, for example 10^(24 / 20) =
    // 15.849. The middle one is written to two decimals and so gets the wider tolerance. The
    // make-up gain is lower at Deep 0.5 than at either end, so the list is not monotonic.
    EXPECT_NEAR(deepMakeUp(0.0f), 14.791, 5e-4);
    EXPECT_NEAR(deepMakeUp(0.5f), 13.34, 5e-3);
    EXPECT_NEAR(deepMakeUp(1.0f), 15.849, 5e-4);
    // Anything from 1 up has to be held at the last entry. Carrying the last segment's slope
    // onwards would take the pot beyond 0.99, and at 100 far beyond its travel.
    for (float drive : {1.0f, 1.5f, 100.0f}) {
        EXPECT_EQ(lookUp(kDrivePotTaper, drive), 0.99f) << drive;
    }
    EXPECT_EQ(lookUp(kDrivePotTaper, -0.3f), 0.0f);
    EXPECT_EQ(lookUp(kDrivePotTaper, 0.0f), 0.0f);
    // A Marrek stage blends curve j and j + 1 of its bank; at its highest gain j + 1 still exists.
    EXPECT_LT(4.0f * lookUp(kMarrekStageACurveTaper, 0.9999f), 4.0f);
    // The factor is the number of curves less one. At its top gain stage B reads about 4.4, so it
    // blends curve 4 with weight 0.6 and curve 5 with weight 0.4; stage A reads about 3.1 and
    // needs curve 4, the last of its five. At a position of 4 or 8 itself, curve j + 1 would lie
    // past the end of the bank.
    EXPECT_LT(8.0f * lookUp(kMarrekStageBCurveTaper, 0.9999f), 8.0f);
}

// Lookups at the positions the readers reach after their own clamps, and between entries: each figure is the
// float the reader gets, to the digits it is given.
TEST(DriveTablesLookup, ClampedAndInBetweenPositionsGiveTheReadersFigures) {
    // Unlike the first test's Case, the expected value is a float: many of these figures are
    // written with enough digits to name one particular float, and it is that float which is
    // compared.
    struct Case {
        const char* what;
        float value;
        float expected;
    };
    // The TCIntegratedPre low-pass at 0.81 can be traced by hand: it is a tenth of the way from
    // 20000 at 0.8 to 16705 at 0.9, so 20000 - 329.5 = 19670.5, and float rounding of the position
    // makes it 19670.498. The positions near 0 show whether a list starts at zero: the
    // DualRectifier bass at 1e-10 gives 1.0088e-10, nothing but slope times position, while
    // TimmyV3 at 0.00001 gives its first entry 0.002 plus 0.0000014.
    const Case cases[] = {
        {"BluesBreaker gain at its lowest, 0.00001", lookUp(kBluesBreakerGainTaper, 0.00001f), 3.4331806e-06f},
        {"BluesBreaker gain at 0.25", lookUp(kBluesBreakerGainTaper, 0.25f), 0.01478833f},
        {"BluesBreaker gain at its highest, 0.9999", lookUp(kBluesBreakerGainTaper, 0.9999f), 0.9954233f},
        {"BluesBreaker volume at 0.25", lookUp(kBluesBreakerVolumeTaper, 0.25f), 0.0073462985f},
        {"NobelsOdr1 level at 0.05", lookUp(kNobelsOdr1LevelTaper, 0.05f), 0.0025143065f},
        {"NobelsOdr1 level at 0.75", lookUp(kNobelsOdr1LevelTaper, 0.75f), 0.4852444f},
        {"Greenbox10 tone at 0.35", lookUp(kGreenbox10ToneTaper, 0.35f), 0.33999997f},
        {"Greenbox10 tone at 0.25", lookUp(kGreenbox10ToneTaper, 0.25f), 0.16999999f},
        {"SwordFuzz low-shelf gain at Weight 0.75", lookUp(kSwordFuzzWeightShelfGainTaper, 0.75f), 1.3299999f},
        {"SwordFuzz high-pass at Weight 0.25", lookUp(kSwordFuzzWeightHpfFreqTaper, 0.25f), 240.0f},
        {"SwordFuzz high-pass Q at Weight 0.25", lookUp(kSwordFuzzWeightHpfQTaper, 0.25f), 0.865f},
        {"TCIntegratedPre low-pass at Treble 0.85", lookUp(kTCIntegratedPreTrebleCutoffTaper, 0.85f), 18352.5f},
        {"TCIntegratedPre low-pass at Treble 0.95", lookUp(kTCIntegratedPreTrebleCutoffTaper, 0.95f), 15058.15f},
        {"TCIntegratedPre low-pass at the static treble, 0.81", lookUp(kTCIntegratedPreTrebleCutoffTaper, 0.81f),
         19670.498f},
        {"TCIntegratedPre shelf 1 gain at Bass 1", lookUp(kTCIntegratedPreShelf1GainTaper, 1.0f), -1.4500002f},
        {"TCIntegratedPre shelf 1 corner at Bass 0.95", lookUp(kTCIntegratedPreShelf1FreqTaper, 0.95f), 661.3f},
        {"TimmyV3 gain at its lowest, 0.00001", lookUp(kTimmyV3GainVolumeTaper, 0.00001f), 0.0020014f},
        {"TimmyV3 gain at its highest, 0.9999", lookUp(kTimmyV3GainVolumeTaper, 0.9999f), 0.96997f},
        {"SablinReverb68Custom peak 1 Q at 0.3", lookUp(kSablin68VolPeakQ, 0.3f), 1.3800001f},
        {"SablinReverb68Custom peak 2 gain at 0.3", lookUp(kSablin68VolPeak2GainDb, 0.3f), 0.55999994f},
        // Peak 1 between its first breakpoints and at the volume floor the setter holds, 0.0001.
        {"SablinReverb68Custom peak 1 gain at 0.125", lookUp(kSablin68VolPeakGainDb, 0.125f), -2.35f},
        {"SablinReverb68Custom peak 1 gain at 0.3", lookUp(kSablin68VolPeakGainDb, 0.3f), -2.26f},
        {"SablinReverb68Custom peak 1 Q at the volume floor", lookUp(kSablin68VolPeakQ, 0.0001f), 1.1f},
        {"SablinReverb68Custom peak 1 frequency at the volume floor", lookUp(kSablin68VolPeakFreq, 0.0001f),
         12500.0f},
        // The 68's treble shelf where it starts, Treb 0.5: its smoothers hold the amplitude A = 10^(gain / 40)
        // of the gain halfway between entries 4 and 5, not the gain in dB.
        {"KelderanReverb68 treble shelf amplitude at Treb 0.5",
         std::pow(10.0f, lookUp(kKelderanReverb68TrebShelfGainDbTaper, 0.5f) / 40.0f), 0.98005396f},
        // At Treb 0 the shelf takes its deepest cut, -1.75 dB; from 5/9 up it is flat.
        {"KelderanReverb68 treble shelf amplitude at Treb 0",
         std::pow(10.0f, lookUp(kKelderanReverb68TrebShelfGainDbTaper, 0.0f) / 40.0f), 0.9041698f},
        {"KelderanReverb68 treble shelf amplitude at Treb 1",
         std::pow(10.0f, lookUp(kKelderanReverb68TrebShelfGainDbTaper, 1.0f) / 40.0f), 1.0f},
        {"KelderanReverb68 treble shelf corner at Treb 0.5", lookUp(kKelderanReverb68TrebShelfFreqTaper, 0.5f),
         3800.0f},
        {"KelderanReverb68 treble shelf Q at Treb 0.5", lookUp(kKelderanReverb68TrebShelfQTaper, 0.5f), 3.5f},
        {"DualRectifier bass pot at its lowest, 1e-10", lookUp(kDualRectBassTaper, 1e-10f), 1.0088e-10f},
        {"DualRectifier master pot at its lowest, 1e-10", lookUp(kDualRectMasterTaper, 1e-10f), 1.130636e-10f},
        {"DualRectifier treble pot at its lowest, 1e-10", lookUp(kDualRectTrebleTaper, 1e-10f), 1.0448e-10f},
        {"DualRectifier bass pot at its highest, 0.9999", lookUp(kDualRectBassTaper, 0.9999f), 0.9997584f},
        {"DualRectifier master pot at its highest, 0.9999", lookUp(kDualRectMasterTaper, 0.9999f), 0.99954486f},
        {"DualRectifier mid pot at its highest, 0.9999", lookUp(kDualRectMidTaper, 0.9999f), 0.99988896f},
        {"DualRectifier presence pot at its highest, 0.9999", lookUp(kDualRectPresenceTaper, 0.9999f), 0.9998801f},
        {"DualRectifier treble pot at its highest, 0.9999", lookUp(kDualRectTrebleTaper, 0.9999f), 0.9998853f},
        {"JCM800BVS master pot at its lowest, 0.0001", lookUp(kJCM800BVSMasterTaper, 0.0001f), 6.8949994e-05f},
        {"JCM800BVS master shelf at its lowest, 0.0001", lookUp(kJCM800BVSMasterShelfGain, 0.0001f), 0.89122725f},
        {"EPBooster shelf gain at Gain 0.1", lookUp(kEPBoosterShelfGainDb, 0.1f), 5.651f},
        {"EPBooster shelf gain at Gain 0.4", lookUp(kEPBoosterShelfGainDb, 0.4f), 11.264f},
        {"EPBooster shelf corner at Gain 0.4", lookUp(kEPBoosterShelfFreq, 0.4f), 4.79f},
        {"EPBooster bell Q at Gain 0.4", lookUp(kEPBoosterBellQ, 0.4f), 0.572f},
        {"EPBooster shelf gain at Gain 0.9", lookUp(kEPBoosterShelfGainDb, 0.9f), 16.9058f},
        {"EPBooster shelf corner at Gain 0.9", lookUp(kEPBoosterShelfFreq, 0.9f), 7.448f},
        {"EPBooster bell Q at Gain 0.9", lookUp(kEPBoosterBellQ, 0.9f), 0.57f},
        // The output stage's three-entry lists, at Gain 0.1, 0.25 (halfway along the first segment), 0.4
        // and 0.9.
        {"EPBooster low shelf gain at Gain 0.1", lookUp(kEPBoosterLowShelfGainDb, 0.1f), -3.1f},
        {"EPBooster low shelf corner at Gain 0.1", lookUp(kEPBoosterLowShelfFreq, 0.1f), 12.0f},
        {"EPBooster output level at Gain 0.1", lookUp(kEPBoosterOutputGainDb, 0.1f), -1.63f},
        {"EPBooster low shelf gain at Gain 0.25", lookUp(kEPBoosterLowShelfGainDb, 0.25f), -4.0f},
        {"EPBooster low shelf corner at Gain 0.25", lookUp(kEPBoosterLowShelfFreq, 0.25f), 15.0f},
        {"EPBooster output level at Gain 0.25", lookUp(kEPBoosterOutputGainDb, 0.25f), -1.675f},
        {"EPBooster low shelf gain at Gain 0.4", lookUp(kEPBoosterLowShelfGainDb, 0.4f), -4.9f},
        {"EPBooster low shelf corner at Gain 0.4", lookUp(kEPBoosterLowShelfFreq, 0.4f), 18.0f},
        {"EPBooster output level at Gain 0.4", lookUp(kEPBoosterOutputGainDb, 0.4f), -1.72f},
        {"EPBooster low shelf gain at Gain 0.9", lookUp(kEPBoosterLowShelfGainDb, 0.9f), -7.5f},
        {"EPBooster low shelf corner at Gain 0.9", lookUp(kEPBoosterLowShelfFreq, 0.9f), 24.0f},
        {"TimmyV3 volume at 0.75", lookUp(kTimmyV3GainVolumeTaper, 0.75f), 0.655f},
        {"TubeScreamer output level at 0.1, dB", lookUp(kTubeScreamerLevelTaper, 0.1f), -32.8f},
        {"TubeScreamer pre-curve gain at Overdrive 0.75, dB", lookUp(kTubeScreamerPreGainTaper, 0.75f), 3.33f},
        {"TubeScreamer post-curve gain at Overdrive 0.75, dB", lookUp(kTubeScreamerPostGainTaper, 0.75f), -1.25f},
        // Tone 0.005 reaches the list as the tone stage's floor 0.0001.
        {"TubeScreamer tone pot at the stage's floor 0.0001", lookUp(kTubeScreamerToneTaper, 0.0001f), 0.00001f},
    };
    // The lookups have already run by now, while the array was being built; this loop only
    // compares. A lookup that crashed would therefore do so before any figure was reported.
    for (const Case& c : cases) {
        // Each figure to half a unit in its last digit, so one given to fewer digits than a float holds
        // is held to those digits and one given in full to the float itself.
        const double bound = curvetest::halfUnitOfShortest(c.expected) * (1.0 + 1e-9);
        EXPECT_NEAR(c.value, c.expected, bound) << c.what;
    }
}

// The TCIntegratedPre bass shelves between breakpoints, where two knob settings land halfway along a
// segment: Bass 0.95 (the first shelf on its way back up to 1000 Hz) and Bass 0.85 (the second shelf's
// corner on its fall to 7.8 Hz at 0.9). Each figure holds to half a unit in its last written digit.
TEST(DriveTablesLookup, TCIntegratedPreShelvesBetweenBreakpoints) {
    // The tolerance is carried per row instead of being derived from the figure, because a figure
    // such as 0.44 states how many decimals count, not the shortest way to write the float.
    struct Case {
        const char* what;
        float value;
        double expected;
        double tolerance;
    };
    // Each position is the middle of a segment, so the result is the mean of two entries. The
    // second shelf's corner at 0.85 lies between 24.0 at 0.8 and 7.8 at 0.9, and (24.0 + 7.8) / 2
    // = 15.9. The first shelf's gain at 0.95 is the mean of 1.62 and the end value -1.45, which is
    // 0.085.
    const Case cases[] = {
        {"first shelf gain at Bass 0.95, dB", lookUp(kTCIntegratedPreShelf1GainTaper, 0.95f), 0.085, 5e-4},
        {"first shelf corner at Bass 0.95, Hz", lookUp(kTCIntegratedPreShelf1FreqTaper, 0.95f), 661.3, 5e-2},
        {"first shelf Q at Bass 0.95", lookUp(kTCIntegratedPreShelf1QTaper, 0.95f), 0.44, 5e-3},
        {"second shelf gain at Bass 0.85, dB", lookUp(kTCIntegratedPreShelf2GainTaper, 0.85f), -1.03, 5e-3},
        {"second shelf corner at Bass 0.85, Hz", lookUp(kTCIntegratedPreShelf2FreqTaper, 0.85f), 15.9, 5e-2},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.value, c.expected, c.tolerance) << c.what;
    }
}

// Where a list must never fall (or never rise) and the ends it must start and stop at.
TEST(DriveTablesLookup, ListsHaveTheShapesTheirReadersRelyOn) {
    // rising and falling let neighbours be equal, so a list with a flat stretch passes;
    // strictlyRising does not. With none only the two end values are checked, which suits a list
    // that turns round on its way.
    enum class Trend { rising, strictlyRising, falling, none };
    // first and last are compared exactly with the list's end entries, so each must be written
    // with the digits that give the same float as the table's own literal.
    struct Shape {
        List list;
        Trend trend;
        float first;
        float last;
    };
    // The trend chosen for a list is a promise to its reader. Greenbox10's level is rising and not
    // strictlyRising because it starts with two zeros. The Rat's peak gain is none because it is
    // largest in the middle. BluesBreaker's gain is none because it reaches 1 at 0.9 and then
    // drops to 0.9954233 at the end.
    const Shape shapes[] = {
        {LIST(kRatDriveGainTaper), Trend::strictlyRising, 1.0f, 220.4855f},
        {LIST(kRatVolumeTaper), Trend::strictlyRising, 0.0f, 0.95f},
        {LIST(kRatPeakFreqTaper), Trend::falling, 10465.0f, 552.885f},
        {LIST(kRatFilterCutoffTaper), Trend::falling, 20000.0f, 425.0f},
        {LIST(kRatPeakGainDbTaper), Trend::none, 1.0f, 7.5f},
        {LIST(kDrivePotTaper), Trend::strictlyRising, 0.0f, 0.99f},
        {LIST(kBluesDriverLevelTaper), Trend::strictlyRising, 0.00006f, 0.988f},
        {LIST(kBluesDriverPreShelf1GainDb), Trend::strictlyRising, 23.92f, 42.81f},
        {LIST(kBluesDriverPreShelf1Freq), Trend::falling, 190.0f, 49.7f},
        {LIST(kBluesDriverStageShelf1GainDb), Trend::strictlyRising, 24.09f, 40.47f},
        {LIST(kBluesDriverStageShelf2Freq), Trend::falling, 14000.0f, 8600.0f},
        {LIST(kMarrekToneFreqTaper), Trend::strictlyRising, 420.0f, 5750.0f},
        {LIST(kMarrekStageAGainTaper), Trend::strictlyRising, 0.02f, 1.0f},
        {LIST(kMarrekStageBGainTaper), Trend::strictlyRising, 0.009f, 1.0f},
        {LIST(kMarrekStageACurveTaper), Trend::strictlyRising, 0.0f, 0.775f},
        {LIST(kMarrekStageBCurveTaper), Trend::strictlyRising, 0.0f, 0.55f},
        {LIST(kGreenbox10DriveTaper), Trend::rising, 0.0f, 1.0f},
        {LIST(kGreenbox10LevelTaper), Trend::rising, 0.0f, 1.0f},
        {LIST(kGreenbox10ToneTaper), Trend::rising, 0.0f, 1.0f},
        {LIST(kObsessiveDriveGainTaper), Trend::strictlyRising, 0.005f, 0.83f},
        {LIST(kObsessiveDriveToneTaper), Trend::strictlyRising, 0.06f, 0.95f},
        {LIST(kObsessiveDriveVolumeTaper), Trend::strictlyRising, 0.0f, 1.0f},
        {LIST(kObsessiveDriveToneCapTaper), Trend::rising, 0.85f, 1.0f},
        {LIST(kSwordFuzzWeightHpfFreqTaper), Trend::falling, 400.0f, 80.0f},
        {LIST(kSwordFuzzWeightHpfQTaper), Trend::rising, 0.7f, 1.15f},
        {LIST(kSwordFuzzSharpnessLpfFreqTaper), Trend::rising, 8850.0f, 16000.0f},
        {LIST(kTCIntegratedPreTrebleCutoffTaper), Trend::falling, 20000.0f, 13411.3f},
        {LIST(kTCIntegratedPreStaticLevelTaper), Trend::strictlyRising, 0.0f, 1.08f},
        {LIST(kTimmyV3GainVolumeTaper), Trend::strictlyRising, 0.002f, 0.97f},
        {LIST(kTimmyV3BassTrebleTaper), Trend::strictlyRising, 0.12f, 1.0f},
        {LIST(kTubeScreamerToneTaper), Trend::strictlyRising, 0.0f, 1.0f},
        {LIST(kEPBoosterShelfGainDb), Trend::strictlyRising, 4.645f, 17.643f},
        {LIST(kEPBoosterShelfFreq), Trend::rising, 3.2f, 7.88f},
        {LIST(kBluesBreakerToneTaper), Trend::rising, 4.4077136e-05f, 1.0f},
        {LIST(kBluesBreakerVolumeTaper), Trend::rising, 5.0188205e-06f, 1.0f},
        {LIST(kBluesBreakerGainTaper), Trend::none, 3.4324942e-06f, 0.9954233f},
    };
    for (const Shape& s : shapes) {
        // The list must hold at least one entry: front and back on an empty vector are undefined
        // behaviour, not a failed check.
        const std::vector<float>& e = s.list.entries;
        EXPECT_EQ(e.front(), s.first) << s.list.name;
        EXPECT_EQ(e.back(), s.last) << s.list.name;
        // Starts at 1 because each step looks back at its predecessor. Checking neighbours is
        // enough for the whole range, since a straight line between two entries in order cannot
        // leave that order. A NaN entry would fail the three ordered trends, as any ordered
        // comparison with NaN is false.
        for (std::size_t k = 1; k < e.size(); ++k) {
            switch (s.trend) {
            case Trend::rising:
                EXPECT_LE(e[k - 1], e[k]) << s.list.name << " falls at entry " << k;
                break;
            case Trend::strictlyRising:
                EXPECT_LT(e[k - 1], e[k]) << s.list.name << " at entry " << k;
                break;
            // There is no strict form for falling lists, so equal neighbours pass here; only a
            // step upwards fails.
            case Trend::falling:
                EXPECT_GE(e[k - 1], e[k]) << s.list.name << " rises at entry " << k;
                break;
            case Trend::none:
                break;
            }
        }
    }
    // Lengths: every family's count, and the lists whose count differs from their neighbours'.
    EXPECT_EQ(kRatPeakQTaper.size(), 7u);
    // Length fixes the meaning of a position: entry k of n stands at k / (n - 1). Here the spacing
    // is 1/30, which is what makes entry 27 the one at 0.9. Adding or dropping an entry would move
    // all the inner breakpoints without changing any stored value.
    EXPECT_EQ(kBluesBreakerGainTaper.size(), 31u);
    // Two entries make a single straight line from end to end, with no breakpoint between.
    EXPECT_EQ(kMarrekStageAPreShaperGainTaper.size(), 2u);
    // Three entries put the only inner breakpoint at 0.5, which is why a gain of 0.15 is 0.3 of
    // the way along the first segment.
    EXPECT_EQ(kMarrekStageACurveTaper.size(), 3u);
    EXPECT_EQ(kTubeScreamerLevelTaper.size(), 5u);
    EXPECT_EQ(kTubeScreamerPreGainTaper.size(), 3u);
    EXPECT_EQ(kEPBoosterLowShelfFreq.size(), 3u);
    // The Rat's peak is largest at the middle of the Distortion travel; its Q dips at 1/6.
    EXPECT_EQ(*std::max_element(kRatPeakGainDbTaper.begin(), kRatPeakGainDbTaper.end()), kRatPeakGainDbTaper[3]);
    // This compares values, not positions, so another entry equal to the smallest would pass as
    // well. With seven entries, index 1 stands at 1/6.
    EXPECT_EQ(*std::min_element(kRatPeakQTaper.begin(), kRatPeakQTaper.end()), kRatPeakQTaper[1]);
    // Repeated entries the readers depend on: the BluesBreaker gain peaks at 0.9 and ends on two equal
    // entries, its volume starts on two; the ObsessiveDrive shelf corner stays at 100 Hz; the Greenbox10
    // level is 0 up to 0.1; the JRockettDude shelf corner and Q are flat from Deep 0.75 on.
    EXPECT_EQ(*std::max_element(kBluesBreakerGainTaper.begin(), kBluesBreakerGainTaper.end()), 1.0f);
    // Together with the maximum just checked, this places the peak at 27 / 30 = 0.9.
    EXPECT_EQ(kBluesBreakerGainTaper[27], 1.0f);
    // The last segment is flat, so the highest gain the reader uses, 0.9999, gives the end value
    // 0.9954233 unchanged, as the test of clamped positions expects.
    EXPECT_EQ(kBluesBreakerGainTaper[29], kBluesBreakerGainTaper[30]);
    EXPECT_EQ(kBluesBreakerVolumeTaper[0], kBluesBreakerVolumeTaper[1]);
    // Every entry is checked because a constant list interpolates to the same constant at any
    // position; one different entry would bend the corner on both sides of it.
    for (float corner : kObsessiveDriveShelfFreqTaper) {
        EXPECT_EQ(corner, 100.0f);
    }
    // As the list never falls and ends at 1.0, an entry 5 of 1.0 means that all the entries after
    // it are 1.0 too.
    EXPECT_EQ(kObsessiveDriveToneCapTaper[5], 1.0f);
    // With a first entry of 0 as well, the whole first segment is silent.
    EXPECT_EQ(kGreenbox10LevelTaper[1], 0.0f);
    EXPECT_EQ(kJRockettDudeDeepShelfFreq[3], kJRockettDudeDeepShelfFreq[4]);
    EXPECT_EQ(kJRockettDudeDeepShelfQ[3], kJRockettDudeDeepShelfQ[4]);
    // The static level may go above unity: it ends at 1.08, and its value of 1.05 at 0.95 puts
    // this entry at 1.02. A reader must not assume that a level list stops at 1.
    EXPECT_GT(kTCIntegratedPreStaticLevelTaper[9], 1.0f);
    // Positive entries are enough to keep each interpolated Q positive, since a blend of two
    // positive numbers is positive. The usual shelf formulas divide by Q, so a zero here would
    // give infinite or NaN coefficients.
    for (float q : kTCIntegratedPreShelf1QTaper) {
        EXPECT_GT(q, 0.0f);
    }
    for (float q : kTCIntegratedPreShelf2QTaper) {
        EXPECT_GT(q, 0.0f);
    }
}

// Flattens a voicing so that two can be compared with one == and all the fields walked in a loop.
// The order must match the hand-written q1 array in the wah voicing test. A field added to the
// record has to be added here with a larger array size; if initialisers are dropped, the remaining
// elements are silently zero.
std::array<float, 12> fieldsOf(const CryBabyVoicing& v) {
    return {v.freqHzHeel, v.freqHzToe, v.gainDcDbHeel, v.gainDcDbToe, v.hpFreqHzHeel, v.hpFreqHzToe,
            v.peakAHeel,  v.peakAToe,  v.peakQHeel,    v.peakQToe,    v.gainPiDbHeel, v.gainPiDbToe};
}

// Checks how a voicing is mixed from an inductor's q0 and q1 rows: how Q is held, the exact result
// at Q 1, fields that must not move with Q, and indices outside the lists. Most comparisons are
// exact, and since NaN never equals anything, they also rule out NaN in the fields compared.
TEST(DriveTablesLookup, TheWahVoicingBlendsTheInductorsRowsByQ) {
    const float inf = std::numeric_limits<float>::infinity();
    // Q 0.01 is the lowest weight: Q 0, anything below and NaN give the same record, never the q0 row.
    for (int inductor = 0; inductor < 5; ++inductor) {
        for (int range = 0; range < 5; ++range) {
            // The reference record for the low end. The inputs below must reproduce it bit for
            // bit, which shows that they are held at 0.01 and not merely close to it.
            const auto atLowest = fieldsOf(cryBabyQ535Voicing(inductor, range, 0.01f));
            // NaN belongs in this group because the hold has to catch it on purpose: both q < 0.01
            // and q > 1 are false for NaN, so a hold written with those two tests alone would let
            // it through into all the blended fields.
            for (float q : {0.0f, -1.0f, -inf, std::nanf("")}) {
                EXPECT_EQ(fieldsOf(cryBabyQ535Voicing(inductor, range, q)), atLowest) << inductor << range << q;
            }
            const auto atTop = fieldsOf(cryBabyQ535Voicing(inductor, range, 1.0f));
            // Without the upper hold, 1.5 would extrapolate beyond the q1 row and infinity would
            // give infinite or NaN fields.
            for (float q : {1.5f, inf}) {
                EXPECT_EQ(fieldsOf(cryBabyQ535Voicing(inductor, range, q)), atTop) << inductor << range << q;
            }
            // Q 1 gives the q1 rows exactly.
            const CryBabyQ535TableSet& set = kCryBabyQ535Tables[static_cast<std::size_t>(inductor)];
            const auto r = static_cast<std::size_t>(range);
            // The expected record is read straight from the tables, in the order of fieldsOf. Each
            // q1 is a pointer to a row of values by frequency range, hence the dereference before
            // the index. The high-pass corners are literals because they are fixed at 22 and 175
            // Hz and do not come from a row.
            const std::array<float, 12> q1 = {(*set.freqHzHeel.q1)[r],
                                              (*set.freqHzToe.q1)[r],
                                              (*set.gainDcDbHeel.q1)[r],
                                              (*set.gainDcDbToe.q1)[r],
                                              22.0f,
                                              175.0f,
                                              (*set.peakAHeel.q1)[r],
                                              (*set.peakAToe.q1)[r],
                                              (*set.peakQHeel.q1)[r],
                                              (*set.peakQToe.q1)[r],
                                              (*set.gainPiDbHeel.q1)[r],
                                              (*set.gainPiDbToe.q1)[r]};
            // Exact equality limits how the blend may be written: (1 - w) * q0 + w * q1 gives q1
            // itself at w = 1, whereas q0 + w * (q1 - q0) can miss it by a rounding of the
            // difference.
            EXPECT_EQ(atTop, q1) << inductor << range;
        }
    }
    // "Standard": the toe frequency does not move with Q.
    const float standardToe[5] = {712.9023f, 1333.6135f, 1981.664f, 2600.339f, 3810.9214f};
    for (int range = 0; range < 5; ++range) {
        for (float q : {0.0f, 0.3f, 0.5f, 1.0f}) {
            // Here the limit runs the other way. When both rows hold the same value, q0 + w * (q1
            // - q0) returns it exactly, but (1 - w) * q0 + w * q1 may round to a neighbouring
            // float at a weight such as 0.3. A change to the blend has to satisfy this check and
            // the exact q1 check together.
            EXPECT_EQ(cryBabyQ535Voicing(0, range, q).freqHzToe, standardToe[range]) << range << " " << q;
        }
    }
    // The blends at "Standard", "Low", to half a unit in their fifth decimal place: Q 0 counts
    // as 0.01, and Q 0.5 lies halfway.
    EXPECT_NEAR(static_cast<double>(cryBabyQ535Voicing(0, 0, 0.0f).freqHzHeel), 238.97313, 5e-6);
    // This figure and the one at Q 0 imply rows near 239.348 and 201.851 Hz. Had Q 0 not been
    // raised to 0.01, the earlier result would have been the q0 row, about 0.375 Hz higher and far
    // outside the tolerance of 5e-6.
    EXPECT_NEAR(static_cast<double>(cryBabyQ535Voicing(0, 0, 0.5f).freqHzHeel), 220.59933, 5e-6);
    // Floats near 4.26 lie about 4.8e-7 apart, so this tolerance accepts a result up to two floats
    // away from the stated one.
    EXPECT_NEAR(cryBabyQ535Voicing(1, 2, 0.5f).peakAToe, 4.26f, 1e-6f);
    // The toe DC gain is the same for every inductor and Q; the high-pass corners are fixed.
    for (int inductor = 0; inductor < 5; ++inductor) {
        for (float q : {0.0f, 0.5f, 1.0f}) {
            const CryBabyVoicing v = cryBabyQ535Voicing(inductor, 0, q);
            // Checked exactly at the halfway blend too, so the two rows must agree to the last bit
            // and the blend must not disturb them.
            EXPECT_EQ(v.gainDcDbToe, -5.7759323f);
            EXPECT_EQ(v.hpFreqHzHeel, 22.0f);
            EXPECT_EQ(v.hpFreqHzToe, 175.0f);
        }
        // The toe DC gain does depend on the range: -5.52 in range 4 against -5.7759323 in range
        // 0, again the same for all five inductors.
        EXPECT_EQ(cryBabyQ535Voicing(inductor, 4, 0.7f).gainDcDbToe, -5.52f);
    }
    // Inductors that share a row give the same value: "Standard" and "Red" in the toe peak setting.
    EXPECT_EQ(cryBabyQ535Voicing(0, 3, 0.8f).peakAToe, cryBabyQ535Voicing(3, 3, 0.8f).peakAToe);
    // An index outside the lists reads as 0.
    EXPECT_EQ(fieldsOf(cryBabyQ535Voicing(7, -2, 0.5f)), fieldsOf(cryBabyQ535Voicing(0, 0, 0.5f)));
}

// Each name goes through both lookups, so a valid inductor name also serves as an unknown range
// name and the other way round. An unknown name gives index 0, the same as "Standard" or "Low", so
// those two rows alone cannot tell a match from the fallback; the rows with a nonzero index show
// that matching works.
TEST(DriveTablesLookup, WahNamesAreMatchedExactly) {
    struct Case {
        // A std::string and not a const char* because one case carries a zero byte inside it,
        // which a C string could not hold.
        std::string name;
        int inductor;
        int range;
    };
    // The near misses cover letter case, a trailing space, a doubled space and the empty name. The
    // last one is "Red" followed by a zero byte, four characters long: it must give 0, although a
    // comparison that stopped at the zero byte would take it for "Red" and give 3.
    const Case cases[] = {
        {"Standard", 0, 0},
        {"Halo", 1, 0},
        {"Jorvo Stack", 2, 0},
        {"Red", 3, 0},
        {"Yellow", 4, 0},
        {"Low", 0, 0},
        {"Low Mid", 0, 1},
        {"Mid", 0, 2},
        {"High Mid", 0, 3},
        {"High", 0, 4},
        {"high", 0, 0},
        {"HIGH", 0, 0},
        {"High ", 0, 0},
        {"halo", 0, 0},
        {"Jorvo  Stack", 0, 0},
        {"", 0, 0},
        {std::string("Red\0", 4), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cryBabyQ535InductorIndex(c.name), c.inductor) << '"' << c.name << '"';
        EXPECT_EQ(cryBabyQ535FreqRangeIndex(c.name), c.range) << '"' << c.name << '"';
    }
}

// Feeds hostile values to each list's taper and to the wah voicing. It guards the conversion from
// position to entry index: turning a NaN, an infinity or 1e30 into an int is undefined behaviour
// unless the position has been held in range first.
TEST(DriveTablesLookup, AnyInputGivesAFiniteValue) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Besides the non-finite values and those outside 0 to 1, the list holds both signs of zero,
    // the smallest denormal, and 0.99999, which falls just short of the last entry, where an index
    // one too high would read past the end.
    const float inputs[] = {nan,
                            -nan,
                            inf,
                            -inf,
                            -1e30f,
                            1e30f,
                            -0.5f,
                            2.0f,
                            0.99999f,
                            1.0f,
                            0.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            0.5f};
    for (const List& list : allLists()) {
        // A new taper for each list, so no state from the previous one can hide a fault in init.
        // It has to be initialised before the first calc.
        TaperPiecewiseLinear taper;
        taper.init(list.entries);
        for (float x : inputs) {
            EXPECT_TRUE(std::isfinite(taper.calc(x))) << list.name << " at " << x;
        }
        // NaN reads as position 0, infinities as the ends.
        EXPECT_EQ(taper.calc(nan), taper.calc(0.0f)) << list.name;
        // Infinities are compared with the taper's own results at 0 and 1, exactly, so they must
        // take the same path as an ordinary position at the end of the range.
        EXPECT_EQ(taper.calc(-inf), taper.calc(0.0f)) << list.name;
        EXPECT_EQ(taper.calc(inf), taper.calc(1.0f)) << list.name;
        // Ties the upper end to the stored entry, with a millionth of its size allowed for the
        // interpolation's rounding. For a list that ends at 0 the tolerance is 0 as well, and the
        // result must then be exactly 0.
        EXPECT_NEAR(taper.calc(inf), list.entries.back(), 1e-6f * std::fabs(list.entries.back())) << list.name;
    }
    // Indices just outside the five entries, -1 and 5, catch an off-by-one in the range check;
    // plus and minus 1000 would reach far outside the tables if it failed. With 14 inputs this
    // makes 6 * 6 * 14 = 504 voicings of 12 fields each.
    for (int inductor : {-1000, -1, 0, 4, 5, 1000}) {
        for (int range : {-1000, -1, 0, 4, 5, 1000}) {
            for (float q : inputs) {
                // The loop may run over a temporary because fieldsOf returns its array by value,
                // which the range-for keeps alive. Returning a reference into the voicing would
                // leave the loop reading a destroyed object.
                for (float field : fieldsOf(cryBabyQ535Voicing(inductor, range, q))) {
                    EXPECT_TRUE(std::isfinite(field)) << inductor << " " << range << " " << q;
                }
            }
        }
    }
}

} // namespace
