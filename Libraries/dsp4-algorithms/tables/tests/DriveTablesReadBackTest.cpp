// The drive, filter and wah tables, each held here in up to three hand-kept listings under different
// names and checked against the one stored table (through the second names of TableAliases.h where a
// listing uses them), so two listings that disagree fail here.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "TableAliases.h"
#include "tables/BigFuzzKVTables.h"
#include "tables/BigFuzzTables.h"
#include "tables/DistortionPlusTables.h"
#include "tables/FuzzTables.h"
#include "tables/GreenboxTables.h"
#include "tables/JRockettDudeTables.h"
#include "tables/KlonCentaurTables.h"
#include "tables/LoFiTables.h"
#include "tables/PalladiumTables.h"
#include "tables/PlumesTables.h"
#include "tables/SD1Tables.h"
#include "tables/tests/ListedTables.h"

namespace {

using tables::CryBabyQ535TableSet;

using tables::tabletest::ListedList;


// The first listing, under the second names of TableAliases.h.
const std::vector<ListedList> kListingA = {
    LISTED(JRockettDudeDriveTaper, {0, 0.0031, 0.0413, 0.0793, 0.1101, 0.141, 0.3169, 0.4928, 0.7303, 0.9704, 0.99}),
    LISTED(JRockettDudeDeepShelfGainDb, {-19.1, -21.5, -9.9, -8.2, 0}),
    LISTED(JRockettDudeDeepShelfFreqHz, {670, 820, 1170, 2280, 2280}),
    LISTED(JRockettDudeDeepShelfQ, {2, 1.4, 1.7, 1.8, 1.8}),
    LISTED(JRockettDudeDeepHighPassFreqHz, {1, 12, 62, 105, 280}),
    LISTED(JRockettDudeDeepBranchGainDb, {23.4, 25.1, 22.5, 24.2, 24}),
    LISTED(JRockettDudeDriveTaperPoints, {0, 0.0031, 0.0413, 0.0793, 0.1101, 0.141, 0.3169, 0.4928, 0.7303, 0.9704, 0.99}),
    LISTED(JRockettDudeDeepShelfGainPoints, {-19.1, -21.5, -9.9, -8.2, 0}),
    LISTED(JRockettDudeDeepShelfFreqPoints, {670, 820, 1170, 2280, 2280}),
    LISTED(JRockettDudeDeepShelfQPoints, {2, 1.4, 1.7, 1.8, 1.8}),
    LISTED(JRockettDudeDeepHighPassPoints, {1, 12, 62, 105, 280}),
    LISTED(JRockettDudeDeepGainPoints, {23.4, 25.1, 22.5, 24.2, 24}),
    LISTED(BluesDriverInputShelf1GainDb, {23.92, 27.369, 33.49, 38.75, 42.81}),
    LISTED(BluesDriverInputShelf1FreqHz, {190, 155, 104.6, 71.8, 49.7}),
    LISTED(BluesDriverInputShelf1Q, {1.95, 2, 2, 2, 2}),
    LISTED(BluesDriverInputShelf2GainDb, {-0.13, -0.34, -1.3, -3.45, -6.5}),
    LISTED(BluesDriverInputShelf2FreqHz, {14000, 14700, 13000, 12300, 12000}),
    LISTED(BluesDriverInputShelf2Q, {2, 2, 2, 2, 1.7}),
    LISTED(BluesDriverInterShelf1GainDb, {24.09, 26.41, 31.52, 36.39, 40.47}),
    LISTED(BluesDriverInterShelf1FreqHz, {40.2, 36.2, 28.9, 22.5, 18.3}),
    LISTED(BluesDriverInterShelf1Q, {2.88, 2.9, 3, 3, 3.1}),
    LISTED(BluesDriverInterPeak1GainDb, {0, 0, -0.115, -0.15, -0.15}),
    LISTED(BluesDriverInterPeak1FreqHz, {5000, 5000, 5000, 1600, 1800}),
    LISTED(BluesDriverInterPeak1Q, {0.4, 0.4, 0.4, 0.5, 0.5}),
    LISTED(BluesDriverInterShelf2GainDb, {-1.2, -1.9, -4.2, -8.5, -11.2}),
    LISTED(BluesDriverInterShelf2FreqHz, {14000, 14000, 12000, 11000, 8600}),
    LISTED(BluesDriverInterShelf2Q, {1.7, 1.7, 2, 1.65, 1.9}),
    LISTED(BluesDriverInterPeak2GainDb, {2, 2.6, 2.65, 2.75, 5.05}),
    LISTED(BluesDriverInterPeak2FreqHz, {39, 39, 39, 35, 32.5}),
    LISTED(BluesDriverInterPeak2Q, {0.7, 0.7, 0.6, 0.75, 0.55}),
    LISTED(BluesDriverInterLowShelfGainDb, {0, 0, 1, 1.65, 1}),
    LISTED(BluesDriverInterLowShelfFreqHz, {150, 150, 200, 250, 500}),
    LISTED(BluesDriverInterLowShelfQ, {0.7, 0.7, 0.7, 0.7, 1.5}),
    LISTED(BluesDriverInterHighPassGainDb, {-0.35, -0.35, -0.2, 0, 0}),
    LISTED(BluesDriverInterHighPassFreqHz, {5, 5, 5, 5, 3}),
    LISTED(BluesDriverLevelTaper, {0.00006, 0.0443, 0.175, 0.55, 0.988}),
    LISTED(BluesBreakerGainTaper,
           {3.4324942e-06, 5.720824e-06, 2.860412e-05, 0.0010297482, 0.0017276888, 0.0026201373, 0.003478261,
            0.004874142,   0.024702517,  0.051372997,  0.07688787,   0.08993135,   0.110869564,  0.1312357,
            0.15263158,    0.1735698,    0.19359268,   0.20629291,   0.23558353,   0.25572082,   0.2791762,
            0.36270022,    0.4450801,    0.5423341,    0.6544622,    0.7768879,    0.89816934,   1,
            0.9965675,     0.9954233,    0.9954233}),
    LISTED(
        BluesBreakerToneTaper,
        {4.4077136e-05, 5.5096418e-05, 6.060606e-05, 0.0021707988, 0.0044187326, 0.030964186, 0.06986226, 0.119008265,
         0.19063361,    0.22644629,    0.26666668,   0.3217631,    0.3614325,    0.41597795,  0.47107437, 0.5057851,
         0.55922866,    0.60826445,    0.6435262,    0.6732782,    0.72727275,   0.75812674,  0.8264463,  0.8545455,
         0.8892562,     0.93663913,    0.9895317,    0.9966942,    0.999449,     1,           1}),
    LISTED(BluesBreakerVolumeTaper, {5.0188205e-06,
                                     5.0188205e-06,
                                     5.897114e-05,
                                     0.0012760351,
                                     0.0016976161,
                                     0.0023713927,
                                     0.0032622335,
                                     0.004404015,
                                     0.010288582,
                                     0.03647428,
                                     0.046173148,
                                     0.071643665,
                                     0.08820577,
                                     0.11279799,
                                     0.12973651,
                                     0.14529486,
                                     0.16599749,
                                     0.18544541,
                                     0.20401506,
                                     0.22609787,
                                     0.2498118,
                                     0.33588457,
                                     0.4404015,
                                     0.5545797,
                                     0.67879546,
                                     0.76787955,
                                     0.86700124,
                                     0.9974906,
                                     1,
                                     1,
                                     1}),
    LISTED(RatDriveGainTaper, {1, 4.01415, 10.8, 18.855, 38.46211, 95.06635, 220.4855}),
    LISTED(RatPeakGainTaper, {1, 15.803, 19.241, 19.743, 17.74, 8.78, 7.5}),
    LISTED(RatPeakFrequencyTaper, {10465, 5229.17, 2383, 1786.86, 1288.746, 762.821, 552.885}),
    LISTED(RatPeakQTaper, {0.64, 0.232, 0.504, 0.8784, 0.947, 1.271, 1.6}),
    LISTED(RatFilterCutoffTaper, {20000, 8500, 5000, 3526, 1800, 1000, 425}),
    LISTED(RatVolumeTaper, {0, 0.0114, 0.0477, 0.08, 0.2895, 0.495, 0.95}),
    LISTED(MarrekStageAGainPotTaper, {0.02, 0.25, 0.475, 0.75, 1}),
    LISTED(MarrekStageBGainPotTaper, {0.009, 0.45, 0.6, 0.8, 1}),
    LISTED(MarrekStageAPostClipGainTaper, {0.1, 0.1}),
    LISTED(MarrekStageBPostClipGainTaper, {0.1, 0.1, 0.095, 0.1, 0.055}),
    LISTED(MarrekStageACurvePositionTaper, {0, 0.425, 0.775}),
    LISTED(MarrekStageBCurvePositionTaper, {0, 0.31, 0.36, 0.5, 0.55}),
    LISTED(MarrekStageAOutputGainTaper, {1.2, 1.35, 1.25}),
    LISTED(MarrekStageBOutputGainTaper, {6, 0.8, 1.5, 1.2, 1.5}),
    LISTED(MarrekDistortionStageToneCutoffTaper, {420, 600, 2100, 3500, 5750}),
    LISTED(MarrekLevelTaper, {0.0001, 0.07079, 1}),
    LISTED(ObsessiveDriveDrivePotTaper, {0.005, 0.015, 0.046, 0.07, 0.09, 0.14, 0.25, 0.39, 0.61, 0.77, 0.83}),
    LISTED(ObsessiveDriveLowShelfGainTaper, {1, 1, 0, 0, 0, -1, -1, -1.5, -1.5, -1.5, -1.5}),
    LISTED(ObsessiveDriveLowShelfFrequencyTaper, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}),
    LISTED(ObsessiveDriveToneStageTonePotTaper, {0.06, 0.16, 0.26, 0.36, 0.47, 0.57, 0.66, 0.74, 0.85, 0.9, 0.95}),
    LISTED(ObsessiveDriveToneStageVolumePotTaper, {0, 0.06, 0.17, 0.3, 0.41, 0.52, 0.62, 0.75, 0.88, 0.98, 1}),
    LISTED(ObsessiveDriveToneStageCapacitorTaper, {0.85, 0.85, 0.87, 0.9, 0.95, 1, 1, 1, 1, 1, 1}),
    LISTED(SwordFuzzWeightHighPassFrequencyTaper, {400, 336, 272, 208, 144, 80, 80, 80, 80, 80, 80}),
    LISTED(SwordFuzzWeightHighPassQTaper, {0.7, 0.76, 0.83, 0.9, 1.025, 1.15, 1.15, 1.15, 1.15, 1.15, 1.15}),
    LISTED(SwordFuzzWeightLowShelfGainTaper, {0, 0, 0, 0, 0, 0, 0.532, 1.064, 1.596, 2.128, 2.66}),
    LISTED(SwordFuzzSharpnessLowPassFrequencyTaper,
           {8850, 10280, 11710, 13140, 14570, 16000, 16000, 16000, 16000, 16000, 16000}),
    LISTED(SwordFuzzSharpnessHighShelfGainTaper, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5}),
    LISTED(TCIntegratedPreToneStackTreblePotTaper, {0.12, 0.13, 0.51, 0.73, 0.87, 0.92, 0.95, 0.97, 0.98, 0.99, 1}),
    LISTED(TCIntegratedPreToneStackBassPotTaper, {0.04, 0.09, 0.48, 0.77, 0.88, 0.94, 0.96, 0.96, 0.98, 0.99, 1}),
    LISTED(TCIntegratedPreTrebleLowPassTaper,
           {20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000, 16705, 13411.3}),
    LISTED(TCIntegratedPreBassShelfAGainTaper, {0, 0, 1.94, 2.89, 1.77, 1.77, 1.78, 3.55, 2.98, 1.62, -1.45}),
    LISTED(TCIntegratedPreBassShelfAFrequencyTaper,
           {548.4, 548.4, 524.2, 338.7, 500, 580.6, 459.6, 339.7, 217.7, 322.6, 1000}),
    LISTED(TCIntegratedPreBassShelfAQTaper, {0.7, 0.7, 0.66, 0.58, 0.74, 0.74, 0.56, 0.59, 0.42, 0.18, 0.7}),
    LISTED(TCIntegratedPreBassShelfBGainTaper, {0, 0, 0, 0, 0, -1.62, 0, 0, -4.9, 2.84, 2.58}),
    LISTED(TCIntegratedPreBassShelfBFrequencyTaper,
           {548.4, 548.4, 524.2, 330.6, 500, 153.2, 169.4, 169.4, 24, 7.8, 96.8}),
    LISTED(TCIntegratedPreBassShelfBQTaper, {0.58, 0.62, 0.62, 0.62, 0.62, 0.62, 0.62, 0.62, 0.58, 0.1, 0.7}),
    LISTED(TCIntegratedPreLevelTaper, {0, 0.02, 0.03, 0.05, 0.08, 0.1, 0.17, 0.25, 0.45, 0.7, 0.79}),
    LISTED(TCIntegratedPreStaticLevelTaper, {0, 0.16, 0.32, 0.47, 0.63, 0.79, 0.85, 0.91, 0.96, 1.02, 1.08}),
    LISTED(TimmyV3GainVolumeTaper, {0.002, 0.016, 0.052, 0.095, 0.115, 0.148, 0.34, 0.55, 0.76, 0.94, 0.97}),
    LISTED(TimmyV3BassTrebleTaper, {0.12, 0.18, 0.35, 0.56, 0.73, 0.86, 0.9, 0.92, 0.96, 0.999, 1}),
    LISTED(TubeScreamerCleanLevelGains, {-60, 8, 14.5, 18, 20.75}),
    LISTED(TubeScreamerDriveInputGains, {1.67, 2.22, 4.44}),
    LISTED(TubeScreamerDriveOutputGains, {-0.5, -0.75, -1.75}),
    LISTED(TubeScreamerToneTaper, {0, 0.01, 0.035, 0.12, 0.33, 0.6, 0.77, 0.92, 0.95, 0.99, 1}),
    LISTED(EPBoosterInputShelfGains, {4.645, 7.16, 14, 15.8, 17.643}),
    LISTED(EPBoosterInputShelfFrequencies, {3.2, 3.2, 5.85, 6.8, 7.88}),
    LISTED(EPBoosterInputBellQ, {0.53, 0.53, 0.6, 0.6, 0.55}),
    LISTED(EPBoosterOutputShelfGains, {-2.5, -5.5, -8}),
    LISTED(EPBoosterOutputShelfFrequencies, {10, 20, 25}),
    LISTED(EPBoosterOutputLevels, {-1.6, -1.75, -1.75}),
    LISTED(Greenbox10DriveTaper, {0, 0.02, 0.08, 0.13, 0.17, 0.22, 0.28, 0.35, 0.6, 0.99, 1}),
    LISTED(Greenbox10LevelTaper, {0, 0, 0.13, 0.23, 0.33, 0.44, 0.57, 0.66, 0.82, 0.99, 1}),
    LISTED(Greenbox10ToneTaper, {0, 0.03, 0.13, 0.21, 0.47, 0.74, 0.82, 0.92, 0.95, 0.995, 1}),
    LISTED(NobelsOdr1LevelTaper, {0, 0.005028613, 0.035771687, 0.06497766, 0.095872514, 0.12129819, 0.14603889,
                                  0.35295048, 0.61753833, 0.998007, 1}),
};

// The second listing.
const std::vector<ListedList> kListingB = {
    LISTED(kBluesBreakerGainTaper,
           {3.4324942e-06, 5.720824e-06, 2.860412e-05, 0.0010297482, 0.0017276888, 0.0026201373, 0.003478261,
            0.004874142,   0.024702517,  0.051372997,  0.07688787,   0.08993135,   0.110869564,  0.1312357,
            0.15263158,    0.1735698,    0.19359268,   0.20629291,   0.23558353,   0.25572082,   0.2791762,
            0.36270022,    0.4450801,    0.5423341,    0.6544622,    0.7768879,    0.89816934,   1,
            0.9965675,     0.9954233,    0.9954233}),
    LISTED(
        kBluesBreakerToneTaper,
        {4.4077136e-05, 5.5096418e-05, 6.060606e-05, 0.0021707988, 0.0044187326, 0.030964186, 0.06986226, 0.119008265,
         0.19063361,    0.22644629,    0.26666668,   0.3217631,    0.3614325,    0.41597795,  0.47107437, 0.5057851,
         0.55922866,    0.60826445,    0.6435262,    0.6732782,    0.72727275,   0.75812674,  0.8264463,  0.8545455,
         0.8892562,     0.93663913,    0.9895317,    0.9966942,    0.999449,     1,           1}),
    LISTED(kBluesBreakerVolumeTaper, {5.0188205e-06,
                                      5.0188205e-06,
                                      5.897114e-05,
                                      0.0012760351,
                                      0.0016976161,
                                      0.0023713927,
                                      0.0032622335,
                                      0.004404015,
                                      0.010288582,
                                      0.03647428,
                                      0.046173148,
                                      0.071643665,
                                      0.08820577,
                                      0.11279799,
                                      0.12973651,
                                      0.14529486,
                                      0.16599749,
                                      0.18544541,
                                      0.20401506,
                                      0.22609787,
                                      0.2498118,
                                      0.33588457,
                                      0.4404015,
                                      0.5545797,
                                      0.67879546,
                                      0.76787955,
                                      0.86700124,
                                      0.9974906,
                                      1,
                                      1,
                                      1}),
    LISTED(kObsessiveDriveDriveTaper, {0.005, 0.015, 0.046, 0.07, 0.09, 0.14, 0.25, 0.39, 0.61, 0.77, 0.83}),
    LISTED(kObsessiveDriveShelfGainTaper, {1, 1, 0, 0, 0, -1, -1, -1.5, -1.5, -1.5, -1.5}),
    LISTED(kObsessiveDriveShelfFreqTaper, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}),
    LISTED(kObsessiveDriveToneTaper, {0.06, 0.16, 0.26, 0.36, 0.47, 0.57, 0.66, 0.74, 0.85, 0.9, 0.95}),
    LISTED(kGreenbox10DriveTaper, {0, 0.02, 0.08, 0.13, 0.17, 0.22, 0.28, 0.35, 0.6, 0.99, 1}),
    LISTED(kGreenbox10ToneTaper, {0, 0.03, 0.13, 0.21, 0.47, 0.74, 0.82, 0.92, 0.95, 0.995, 1}),
    LISTED(kGreenbox10LevelTaper, {0, 0, 0.13, 0.23, 0.33, 0.44, 0.57, 0.66, 0.82, 0.99, 1}),
    LISTED(kMarrekToneCutoffTaper, {420, 600, 2100, 3500, 5750}),
    LISTED(kMarrekStageAGainPotTaper, {0.02, 0.25, 0.475, 0.75, 1}),
    LISTED(kMarrekStageAInputGainTaper, {0.1, 0.1}),
    LISTED(kMarrekStageACurveTaper, {0, 0.425, 0.775}),
    LISTED(kMarrekStageAOutputGainTaper, {1.2, 1.35, 1.25}),
    LISTED(kMarrekStageBGainPotTaper, {0.009, 0.45, 0.6, 0.8, 1}),
    LISTED(kMarrekStageBInputGainTaper, {0.1, 0.1, 0.095, 0.1, 0.055}),
    LISTED(kMarrekStageBCurveTaper, {0, 0.31, 0.36, 0.5, 0.55}),
    LISTED(kMarrekStageBOutputGainTaper, {6, 0.8, 1.5, 1.2, 1.5}),
    LISTED(kMarrekLevelTaper, {0.0001, 0.07079, 1}),
    LISTED(kRatDriveGainTaper, {1, 4.01415, 10.8, 18.855, 38.46211, 95.06635, 220.4855}),
    LISTED(kRatPeakGainDbTaper, {1, 15.803, 19.241, 19.743, 17.74, 8.78, 7.5}),
    LISTED(kRatPeakFreqTaper, {10465, 5229.17, 2383, 1786.86, 1288.746, 762.821, 552.885}),
    LISTED(kRatPeakQTaper, {0.64, 0.232, 0.504, 0.8784, 0.947, 1.271, 1.6}),
    LISTED(kRatFilterCutoffTaper, {20000, 8500, 5000, 3526, 1800, 1000, 425}),
    LISTED(kRatVolumeTaper, {0, 0.0114, 0.0477, 0.08, 0.2895, 0.495, 0.95}),
    LISTED(kSwordFuzzWeightHpfFreqTaper, {400, 336, 272, 208, 144, 80, 80, 80, 80, 80, 80}),
    LISTED(kSwordFuzzWeightHpfQTaper, {0.7, 0.76, 0.83, 0.9, 1.025, 1.15, 1.15, 1.15, 1.15, 1.15, 1.15}),
    LISTED(kSwordFuzzWeightShelfGainTaper, {0, 0, 0, 0, 0, 0, 0.532, 1.064, 1.596, 2.128, 2.66}),
    LISTED(kSwordFuzzSharpnessLpfFreqTaper,
           {8850, 10280, 11710, 13140, 14570, 16000, 16000, 16000, 16000, 16000, 16000}),
    LISTED(kSwordFuzzSharpnessShelfGainTaper, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5}),
    LISTED(kTCIntegratedPreLevelTaper, {0, 0.02, 0.03, 0.05, 0.08, 0.1, 0.17, 0.25, 0.45, 0.7, 0.79}),
    LISTED(kTCIntegratedPreStaticLevelTaper, {0, 0.16, 0.32, 0.47, 0.63, 0.79, 0.85, 0.91, 0.96, 1.02, 1.08}),
    LISTED(kTCIntegratedPreTrebleLpfFreqTaper,
           {20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000, 16705, 13411.3}),
    LISTED(kTCIntegratedPreBassShelf1GainTaper, {0, 0, 1.94, 2.89, 1.77, 1.77, 1.78, 3.55, 2.98, 1.62, -1.45}),
    LISTED(kTCIntegratedPreBassShelf1FreqTaper,
           {548.4, 548.4, 524.2, 338.7, 500, 580.6, 459.6, 339.7, 217.7, 322.6, 1000}),
    LISTED(kTCIntegratedPreBassShelf1QTaper, {0.7, 0.7, 0.66, 0.58, 0.74, 0.74, 0.56, 0.59, 0.42, 0.18, 0.7}),
    LISTED(kTCIntegratedPreBassShelf2GainTaper, {0, 0, 0, 0, 0, -1.62, 0, 0, -4.9, 2.84, 2.58}),
    LISTED(kTCIntegratedPreBassShelf2FreqTaper, {548.4, 548.4, 524.2, 330.6, 500, 153.2, 169.4, 169.4, 24, 7.8, 96.8}),
    LISTED(kTCIntegratedPreBassShelf2QTaper, {0.58, 0.62, 0.62, 0.62, 0.62, 0.62, 0.62, 0.62, 0.58, 0.1, 0.7}),
    LISTED(kTimmyV3GainVolumeTaper, {0.002, 0.016, 0.052, 0.095, 0.115, 0.148, 0.34, 0.55, 0.76, 0.94, 0.97}),
    LISTED(kTimmyV3BassTrebleTaper, {0.12, 0.18, 0.35, 0.56, 0.73, 0.86, 0.9, 0.92, 0.96, 0.999, 1}),
    LISTED(kNobelsOdr1LevelTaper, {0, 0.005028613, 0.035771687, 0.06497766, 0.095872514, 0.12129819, 0.14603889,
                                   0.35295048, 0.61753833, 0.998007, 1}),
    LISTED(kTubeScreamerCleanLevelDbTaper, {-60, 8, 14.5, 18, 20.75}),
};

// The third listing.
const std::vector<ListedList> kListingC = {
    LISTED(kDistortionPlusHighPassTaper, {20, 20, 20, 47.58, 60.89, 90.104, 176.17, 359.98, 852.59}),
    LISTED(kDistortionPlusLowPassTaperTail, {18018, 14760, 10100, 4885, 2516}),
    LISTED(kDistortionPlusGainTaper, {3.577, 4.578, 27.9, 74.034, 350}),
    LISTED(kDistortionPlusOutputTaper, {0, 0.0252, 0.0756, 0.5184, 1}),
    LISTED(kKlonCentaurGainTaper, {3.315e-6, 3.315e-6, 3.315e-6, 0.03, 0.09, 0.16, 0.23, 0.29, 0.36, 0.45, 0.51, 0.58,
                                   0.67, 0.72, 0.81, 0.87, 0.95, 0.9995381, 0.9999978, 0.9999989, 0.9999989}),
    LISTED(kBluesDriverStageShelf1Freq, {40.2, 36.2, 28.9, 22.5, 18.3}),
    LISTED(kBluesDriverStageShelf1GainDb, {24.09, 26.41, 31.52, 36.39, 40.47}),
    LISTED(kBluesDriverStageShelf1Q, {2.88, 2.9, 3, 3, 3.1}),
    LISTED(kBluesDriverStageShelf2Freq, {14000, 14000, 12000, 11000, 8600}),
    LISTED(kBluesDriverStageShelf2GainDb, {-1.2, -1.9, -4.2, -8.5, -11.2}),
    LISTED(kBluesDriverStageShelf2Q, {1.7, 1.7, 2, 1.65, 1.9}),
    LISTED(kBluesDriverStagePeak1Freq, {5000, 5000, 5000, 1600, 1800}),
    LISTED(kBluesDriverStagePeak1GainDb, {0, 0, -0.115, -0.15, -0.15}),
    LISTED(kBluesDriverStagePeak1Q, {0.4, 0.4, 0.4, 0.5, 0.5}),
    LISTED(kBluesDriverPreShelf1Freq, {190, 155, 104.6, 71.8, 49.7}),
    LISTED(kBluesDriverPreShelf1GainDb, {23.92, 27.369, 33.49, 38.75, 42.81}),
    LISTED(kBluesDriverPreShelf1Q, {1.95, 2, 2, 2, 2}),
    LISTED(kBluesDriverPreShelf2Freq, {14000, 14700, 13000, 12300, 12000}),
    LISTED(kBluesDriverPreShelf2GainDb, {-0.13, -0.34, -1.3, -3.45, -6.5}),
    LISTED(kBluesDriverPreShelf2Q, {2, 2, 2, 2, 1.7}),
    LISTED(kBluesDriverLevelTaper, {0.00006, 0.0443, 0.175, 0.55, 0.988}),
    LISTED(kBluesDriverSecondTaper, {0, 0.205, 0.484, 0.7695, 0.98}),
    LISTED(kBluesDriverStageHpfFreq, {5, 5, 5, 5, 3}),
    LISTED(kBluesDriverStageHpfGainDb, {-0.35, -0.35, -0.2, 0, 0}),
    LISTED(kBluesDriverStageLowShelfFreq, {150, 150, 200, 250, 500}),
    LISTED(kBluesDriverStageLowShelfGainDb, {0, 0, 1, 1.65, 1}),
    LISTED(kBluesDriverStageLowShelfQ, {0.7, 0.7, 0.7, 0.7, 1.5}),
    LISTED(kBluesDriverStagePeak2Freq, {39, 39, 39, 35, 32.5}),
    LISTED(kBluesDriverStagePeak2GainDb, {2, 2.6, 2.65, 2.75, 5.05}),
    LISTED(kBluesDriverStagePeak2Q, {0.7, 0.7, 0.6, 0.75, 0.55}),
    LISTED(kEPBoosterBellQ, {0.53, 0.53, 0.6, 0.6, 0.55}),
    LISTED(kEPBoosterOutputGainDb, {-1.6, -1.75, -1.75}),
    LISTED(kEPBoosterShelfFreq, {3.2, 3.2, 5.85, 6.8, 7.88}),
    LISTED(kEPBoosterShelfGainDb, {4.645, 7.16, 14, 15.8, 17.643}),
    LISTED(kEPBoosterLowShelfFreq, {10, 20, 25}),
    LISTED(kEPBoosterLowShelfGainDb, {-2.5, -5.5, -8}),
    LISTED(kJRockettDudeDeepGainDb, {23.4, 25.1, 22.5, 24.2, 24}),
    LISTED(kJRockettDudeDeepHpfFreq, {1, 12, 62, 105, 280}),
    LISTED(kJRockettDudeDeepShelfFreq, {670, 820, 1170, 2280, 2280}),
    LISTED(kJRockettDudeDeepShelfGainDb, {-19.1, -21.5, -9.9, -8.2, 0}),
    LISTED(kJRockettDudeDeepShelfQ, {2, 1.4, 1.7, 1.8, 1.8}),
    LISTED(kObsessiveDriveToneCapTaper, {0.85, 0.85, 0.87, 0.9, 0.95, 1, 1, 1, 1, 1, 1}),
    LISTED(kObsessiveDriveGainTaper, {0.005, 0.015, 0.046, 0.07, 0.09, 0.14, 0.25, 0.39, 0.61, 0.77, 0.83}),
    LISTED(kObsessiveDriveShelfFreqTaper, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}),
    LISTED(kObsessiveDriveShelfGainTaper, {1, 1, 0, 0, 0, -1, -1, -1.5, -1.5, -1.5, -1.5}),
    LISTED(kObsessiveDriveAuxToneTaper, {0.17, 0.17, 0.17, 0.17, 0.17, 0.17, 0.07, 0.065, 0.05, 0.035, 0.01}),
    LISTED(kObsessiveDriveToneTaper, {0.06, 0.16, 0.26, 0.36, 0.47, 0.57, 0.66, 0.74, 0.85, 0.9, 0.95}),
    LISTED(kObsessiveDriveVolumeTaper, {0, 0.06, 0.17, 0.3, 0.41, 0.52, 0.62, 0.75, 0.88, 0.98, 1}),
    LISTED(kMarrekStageACurveTaper, {0, 0.425, 0.775}),
    LISTED(kMarrekStageBCurveTaper, {0, 0.31, 0.36, 0.5, 0.55}),
    LISTED(kMarrekStageAGainTaper, {0.02, 0.25, 0.475, 0.75, 1}),
    LISTED(kMarrekStageBGainTaper, {0.009, 0.45, 0.6, 0.8, 1}),
    LISTED(kMarrekStageAPreShaperGainTaper, {0.1, 0.1}),
    LISTED(kMarrekStageBPreShaperGainTaper, {0.1, 0.1, 0.095, 0.1, 0.055}),
    LISTED(kMarrekLevelTaper, {0.0001, 0.07079, 1}),
    LISTED(kMarrekStageAOutputGainTaper, {1.2, 1.35, 1.25}),
    LISTED(kMarrekStageBOutputGainTaper, {6, 0.8, 1.5, 1.2, 1.5}),
    LISTED(kMarrekToneFreqTaper, {420, 600, 2100, 3500, 5750}),
    LISTED(kTCIntegratedPreShelf1FreqTaper, {548.4, 548.4, 524.2, 338.7, 500, 580.6, 459.6, 339.7, 217.7, 322.6, 1000}),
    LISTED(kTCIntegratedPreShelf1GainTaper, {0, 0, 1.94, 2.89, 1.77, 1.77, 1.78, 3.55, 2.98, 1.62, -1.45}),
    LISTED(kTCIntegratedPreShelf1QTaper, {0.7, 0.7, 0.66, 0.58, 0.74, 0.74, 0.56, 0.59, 0.42, 0.18, 0.7}),
    LISTED(kTCIntegratedPreShelf2FreqTaper, {548.4, 548.4, 524.2, 330.6, 500, 153.2, 169.4, 169.4, 24, 7.8, 96.8}),
    LISTED(kTCIntegratedPreShelf2GainTaper, {0, 0, 0, 0, 0, -1.62, 0, 0, -4.9, 2.84, 2.58}),
    LISTED(kTCIntegratedPreShelf2QTaper, {0.58, 0.62, 0.62, 0.62, 0.62, 0.62, 0.62, 0.62, 0.58, 0.1, 0.7}),
    LISTED(kTCIntegratedPreBassPotTaper, {0.04, 0.09, 0.48, 0.77, 0.88, 0.94, 0.96, 0.96, 0.98, 0.99, 1}),
    LISTED(kTCIntegratedPreLevelTaper, {0, 0.02, 0.03, 0.05, 0.08, 0.1, 0.17, 0.25, 0.45, 0.7, 0.79}),
    LISTED(kTCIntegratedPreStaticLevelTaper, {0, 0.16, 0.32, 0.47, 0.63, 0.79, 0.85, 0.91, 0.96, 1.02, 1.08}),
    LISTED(kTCIntegratedPreTrebleCutoffTaper,
           {20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000, 16705, 13411.3}),
    LISTED(kTCIntegratedPreTreblePotTaper, {0.12, 0.13, 0.51, 0.73, 0.87, 0.92, 0.95, 0.97, 0.98, 0.99, 1}),
    LISTED(kTimmyV3GainVolumeTaper, {0.002, 0.016, 0.052, 0.095, 0.115, 0.148, 0.34, 0.55, 0.76, 0.94, 0.97}),
    LISTED(kTimmyV3BassTrebleTaper, {0.12, 0.18, 0.35, 0.56, 0.73, 0.86, 0.9, 0.92, 0.96, 0.999, 1}),
    LISTED(kTubeScreamerLevelTaper, {-60, 8, 14.5, 18, 20.75}),
    LISTED(kTubeScreamerAuxTaper, {0, 0.19, 0.4, 0.69, 0.89}),
    LISTED(kTubeScreamerPostGainTaper, {-0.5, -0.75, -1.75}),
    LISTED(kTubeScreamerPreGainTaper, {1.67, 2.22, 4.44}),
    LISTED(kTubeScreamerToneTaper, {0, 0.01, 0.035, 0.12, 0.33, 0.6, 0.77, 0.92, 0.95, 0.99, 1}),
    LISTED(kDrivePotTaper, {0, 0.0031, 0.0413, 0.0793, 0.1101, 0.141, 0.3169, 0.4928, 0.7303, 0.9704, 0.99}),
    LISTED(kGreenbox10LowShelfGain, {-6, -6, -4, -4, -4, -3, -1, 0, 0, 0, 0}),
    LISTED(kGreenbox10LowShelfFrequency, {75, 70, 70, 68, 65, 80, 60, 0, 0, 0, 0}),
    LISTED(kGreenbox10LowShelfQ, {0.6, 0.6, 0.65, 0.6, 0.6, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4}),
    LISTED(kGreenbox10OutputShelfGain, {1.2, 0.7, 0.3, 0, 0, 0, 0, 0, 0, 0, 1.5}),
    LISTED(kGreenbox10OutputShelfFrequency, {250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 6000}),
    LISTED(kGreenbox10OutputShelfQ, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.7}),
    LISTED(kJRockettDudeDriveOutputGain,
           {0.64565, 0.85114, 0.87096, 1.0116, 0.95499, 1.0593, 0.93325, 0.92257, 0.90157, 0.88105, 0.80353}),
    LISTED(kSD1DrivePotTaper, {3.93e-6, 0.0611, 0.2953, 0.4653, 0.6725, 0.8053, 0.9275, 0.9675, 1}),
    LISTED(kSD1DriveGainTaper, {0.28, 0.6, 1.0902, 1.0902, 1.0902, 1.0902, 1.0902, 1.0902, 1.0902}),
    LISTED(kSD1ToneTaper, {0.000148, 0.0522, 0.5292, 0.9531, 1}),
    LISTED(kSD1LevelTaper, {0.000354, 0.0408, 0.1925, 0.3383, 0.4907, 0.67, 0.7854, 0.9367, 1}),
    LISTED(kSD1ClipGainTaper, {5.2, 1.5, 1, 0.97, 0.97, 0.97, 0.97, 0.97, 0.97}),
    LISTED(kLoFiProfileLevelDbTaper, {0, 2, 6, 9, 8, 5, 5, 4.4, 9.5, 7, 4}),
    LISTED(kLoFiNoiseLevelDbTaper, {-90, -60, -30}),
    LISTED(kLoFiWobbleRateHzTaper, {0.2, 1.4, 10}),
    LISTED(kLoFiDriveGainTaper, {1, 5, 10, 15, 20, 25}),
    LISTED(kLoFiDriveOutputDbTaper, {0, -12, -13, -16, -16, -16}),
    LISTED(kPlumesGainTaper, {1.327886e-06, 9.029622e-03, 3.472932e-02, 5.607763e-02, 7.885598e-02, 0.1055158,
                              0.2408580, 0.4739530, 0.7477018, 0.9509704, 1}),
    LISTED(kPlumesToneTaper, {6.890216e-05, 1.727147e-02, 4.644005e-02, 8.158015e-02, 0.2636656, 0.4607258,
                              0.7009646, 0.9173174, 0.9425815, 0.9784107, 1}),
    LISTED(kPlumesLevelTaper, {2.378490e-05, 5.853154e-04, 9.906929e-02, 0.2165460, 0.3547053, 0.4519131,
                               0.5842813, 0.7290589, 0.8428128, 0.9927611, 1}),
    LISTED(kPlumesBlendTaper, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
    LISTED(kBlumesBlendTaper, {0, 0, 0.3, 0.6, 1, 1, 1, 1, 1, 1, 1}),
    LISTED(kPalladiumResonanceLaw, {0.3, 0.43, 0.635, 0.795, 0.8595, 0.917, 0.967, 0.988, 0.9994}),
    LISTED(kPalladiumGainLaw, {0.25, 0.35, 0.609, 0.84, 0.8793, 0.9205, 0.9572, 0.9875, 0.998}),
};

// The fuzz tone stacks and the treble and output pots of the drive's tone stage, as their sheets list
// them: BigFuzz's nine tone tapers (tone 0, 0.25, 0.5, 0.75, 1) and the 21-point treble and output pots.
const std::vector<ListedList> kToneListing = {
    LISTED(kBigFuzzPeakGainDb, {0, 0, 9, 14.5, 11.7}),
    LISTED(kBigFuzzPeakFreq, {4000, 4000, 7400, 6000, 6380}),
    LISTED(kBigFuzzPeakQ, {1.5, 0.9, 0.28, 0.21, 0.2}),
    LISTED(kBigFuzzShelfGainDb, {-22.5, -10.5, -9.2, -5, 4.9}),
    LISTED(kBigFuzzShelfFreq, {4700, 1280, 790, 350, 930}),
    LISTED(kBigFuzzShelfQ, {1.5, 2.5, 2.8, 3, 4}),
    LISTED(kBigFuzzLowPassFreq, {10283.9, 11997.9, 13269.6, 16587, 16587}),
    LISTED(kBigFuzzLowPassQ, {0.5, 0.57, 0.5, 0.4, 0.4}),
    LISTED(kBigFuzzOutputGain, {1, 0.74131, 0.50119, 0.2884, 0.17783}),
    LISTED(kKlonCentaurTrebleTaper, {3.25e-5, 3.25e-5, 3.25e-5, 3.25e-5, 0.05, 0.11, 0.18, 0.24, 0.3, 0.37, 0.442,
                                     0.52, 0.59, 0.66, 0.74, 0.82, 0.91, 0.96, 0.97, 0.99, 1.0}),
    LISTED(kKlonCentaurOutputTaper, {1e-5, 1e-4, 1e-3, 0.025, 0.079, 0.138, 0.195, 0.246, 0.298, 0.345, 0.416,
                                     0.467, 0.522, 0.59, 0.67, 0.755, 0.87, 0.97, 0.98, 0.99, 1.0}),
};

// This listing has a test of its own, apart from the three drive listings, so a mismatch in the
// tone stack or pot numbers is reported under this name. The nine five-point tapers share one tone
// grid: position 2 (tone 0.5) is read down the rows as peak gain 9 dB at 7400 Hz with Q 0.28,
// shelf gain -9.2 dB at 790 Hz with Q 2.8, low-pass at 13269.6 Hz with Q 0.5 and output gain
// 0.50119. Moving one taper's points therefore means checking the other eight at the same
// position.
TEST(DriveTablesReadBack, TheFuzzToneTapersAndTheTrebleAndOutputPotsAreTheirSheets) {
    // The helper takes a braced list of pointers to listings, so a single listing is still wrapped
    // in braces and passed by address. The listing has to outlive the call, which holds here
    // because it is a namespace-scope constant.
    tables::tabletest::expectListingsAreStored({&kToneListing});
}

// BigFuzzKV's five tone rows (low, mid and high gain, lower and upper corner in Hz, at tone k/4) and
// Fuzz's transistor curve: 18 breakpoints and the (a, b, c, d) of its 19 segments.
TEST(DriveTablesReadBack, TheKVToneRowsAndTheTransistorCurveAreTheirSheets) {
    // The first index is the tone position and the second the column. Rows are packed two to a
    // source line, so the row for tone 0.75 is the second group on the second line: low 0.2565843,
    // mid 0.0885843, high 0.8165842, corners 500 and 3200 Hz. Gains and frequencies share one
    // array, so a value put in the wrong column still compiles and shows up only as a failed
    // comparison.
    const double toneRows[5][5] = {
        {0.6863945, 0.4763945, 0.014, 510, 1240},   {1.0, 0.19727708, 0.4982418, 660, 4030},
        {0.3742981, 0.10829809, 0.5002981, 540, 3360}, {0.2565843, 0.0885843, 0.8165842, 500, 3200},
        {0.1405416, 0.00054162, 1.0, 620, 2460},
    };
    // The bounds are literals that match the dimensions of the listing above. If the stored table
    // gains or loses a tone position, the array, both bounds and the listed rows have to change
    // together.
    for (std::size_t r = 0; r < 5; ++r) {
        for (std::size_t c = 0; c < 5; ++c) {
            // The listed double is rounded to float before the comparison, because the check is
            // for exact equality. Without the cast a value such as 0.014 would fail even when
            // right: neither type can hold it exactly, the nearest float and the nearest double
            // differ, and the float would be widened to double before being compared. EXPECT
            // rather than ASSERT lets one run report each wrong cell, with its row and column.
            EXPECT_EQ(tables::kBigFuzzKVToneRows[r][c], static_cast<float>(toneRows[r][c])) << "row " << r << ", column " << c;
        }
    }
    // The breakpoints are in strictly ascending order, and that order ties them to the segments
    // below: segment k ends at breakpoint k and segment k + 1 starts there. Inserting or removing
    // a point therefore shifts the meaning of each later segment, so both arrays must be edited at
    // the same place.
    const double breakpoints[18] = {-0.858312, -0.662036, -0.58112, -0.5363,  -0.488805, -0.386549,
                                    -0.275963, -0.158791, -0.09831, -0.036882, 0.025251,  0.087843,
                                    0.150647,  0.213415,  0.2759,   0.4592,    0.685031,  0.876717};
    // The loop checks values by position, so two breakpoints swapped in the stored table fail at
    // both indices. It makes no separate check of the ordering; the order is pinned only through
    // the listed numbers.
    for (std::size_t k = 0; k < 18; ++k) {
        // This is exact equality after rounding the listed value to float, with no tolerance. A
        // breakpoint that is merely close would move the place where one polynomial hands over to
        // the next, so a small drift counts as a failure.
        EXPECT_EQ(tables::kFuzzTransistorBreakpoints[k], static_cast<float>(breakpoints[k])) << "breakpoint " << k;
    }
    // Read as a*x^3 + b*x^2 + c*x + d, neighbouring segments meet at their shared breakpoint. At x
    // = -0.858312, segment 0 gives about -0.9997 and segment 1 gives the same; at x = 0.025251,
    // segments 10 and 11 both give about 0.0244. Changing one coefficient in one segment opens a
    // step in the curve at its ends, so a refit has to touch the neighbours too. Segments 0 and 18
    // are the outer ones, each with a breakpoint on one side only.
    const double segments[19][4] = {
        {0.612783, 1.838348, 1.828143, -0.397423},     {0.286845, 0.999079, 1.107787, -0.603519},
        {46.128178, 92.044914, 61.383408, 12.698024},  {-100.62383, -163.79668, -87.29125, -16.10125},
        {18.328604, 27.585903, 15.347221, 2.247089},   {0.06829, 0.808708, 2.258394, 0.114461},
        {-6.386395, -6.676449, -0.634986, -0.25835},   {12.612789, 9.052767, 3.705696, 0.140939},
        {1.065135, 3.551776, 2.832188, 0.094704},      {-115.00489, -30.680756, -0.533212, -0.01558},
        {196.99622, 3.840919, 0.740016, 0.000073},     {44.33243, 15.405659, 0.447995, 0.002531},
        {-397.82227, 131.92558, -9.787407, 0.302232},  {261.5063, -166.05202, 35.102024, -1.951921},
        {-8.706068, 6.950083, -1.819218, 0.674595},    {0.585008, -0.740142, 0.302515, 0.479466},
        {-0.126014, 0.239363, -0.147274, 0.548314},    {0.047222, -0.116654, 0.096608, 0.492625},
        {-0.020407, 0.061222, -0.059338, 0.538199},
    };
    // There are 19 passes for 18 breakpoints, because n points cut the line into n + 1 pieces.
    // This bound must stay one more than the bound of the breakpoint loop.
    for (std::size_t k = 0; k < 19; ++k) {
        // The column index follows the coefficient order from the cubic term down to the constant:
        // 0 is a, 1 is b, 2 is c and 3 is d.
        for (std::size_t c = 0; c < 4; ++c) {
            // The large inner coefficients make exact matching matter. Segment 12, for instance,
            // has -397.82227 on the cubic term and 131.92558 on the square term, which partly
            // cancel over its short span from 0.087843 to 0.150647. A failure message of "segment
            // 12, 1" points at the second of these, the b coefficient.
            EXPECT_EQ(tables::kFuzzTransistorRows[k][c], static_cast<float>(segments[k][c])) << "segment " << k << ", " << c;
        }
    }
}

// The three listings overlap on purpose, and that overlap is the cross-check. The values -60, 8,
// 14.5, 18, 20.75 stand in the first as TubeScreamerCleanLevelGains, in the second as
// kTubeScreamerCleanLevelDbTaper and in the third as kTubeScreamerLevelTaper. When a stored value
// changes, each listing that holds it has to be edited, under whichever name it uses there. A
// table that stands in one listing only, such as kSD1ToneTaper, has just that one copy to keep in
// step.
TEST(DriveTablesReadBack, EveryListedBreakpointListIsTheStoredTable) {
    // All three listings go through one call, and pointers keep the long vectors from being copied
    // into the braced list. A listing added to this file is checked only once its address is put
    // into a call like this one; defining it is not enough.
    tables::tabletest::expectListingsAreStored({&kListingA, &kListingB, &kListingC});
}

// LoFi's seven tone profiles: f1, Q1, then frequency, gain and Q of bands 2 to 4, then f5, Q5.
TEST(DriveTablesReadBack, TheLoFiProfilesAreTheListedVoicings) {
    // The 13 columns are 2 + 3 * 3 + 2. Band b of the middle three starts at index 3b - 4, so its
    // frequency, gain and Q for band 3 are at 5, 6 and 7. In profile 3 that reads 4250 Hz, 15 and
    // 0.71, while index 3 holds the -14 of band 2. Bands with gain 0 still carry a frequency and a
    // Q, and these are compared as well, so they cannot be left blank or altered freely in the
    // stored rows.
    const double listed[7][13] = {
        {10, 0.71, 1350, 0, 0.71, 4250, 0, 0.71, 1140, 0, 0.71, 22000, 0.71},
        {303, 0.82, 1350, -14, 0.71, 4250, 0, 0.71, 1140, 7.77, 0.71, 22000, 0.71},
        {1780, 0.85, 1350, 0, 0.71, 4250, 0, 0.71, 6250, 10.2, 0.71, 22000, 0.71},
        {352, 1.71, 1350, -14, 0.71, 4250, 15, 0.71, 1140, 0, 0.71, 7580, 0.61},
        {126, 0.97, 1350, 0, 0.71, 4250, 0, 0.71, 1140, 0, 0.71, 1380, 0.97},
        {550, 0.66, 1350, 0, 0.71, 4250, 0, 0.71, 1140, 0, 0.71, 600, 2.72},
        {80.8, 0.75, 1350, 0, 0.71, 4250, 0, 0.71, 1140, 0, 0.71, 375, 0.43},
    };
    // The profile number in a failure message is this zero-based index, which is the row of the
    // listing above: profile 6 is the last row, the one that starts at 80.8.
    for (std::size_t p = 0; p < 7; ++p) {
        // The inner bound has to equal the column count of the listing. A column inserted in the
        // middle shifts the later ones and breaks the 3b - 4 rule for the band positions, so
        // stored rows, listing and bound change together.
        for (std::size_t i = 0; i < 13; ++i) {
            // The cast is needed for entries such as 7.77 or 0.71, which float cannot hold
            // exactly. Entries such as 1350 and 0 are exact in both types and would match either
            // way.
            EXPECT_EQ(tables::kLoFiProfiles[p][i], static_cast<float>(listed[p][i])) << "profile " << p << ", value " << i;
        }
    }
}

// Each constant is pinned twice, once to a literal and once to the expression it comes from. The
// literals fix the bits whatever the maths library does, and the powers show where the numbers
// come from. A failure in the power checks alone therefore points to the library's result on this
// platform and not to a changed constant.
TEST(DriveTablesReadBack, TheGreenboxClipGainsAreTheirPowersOfTen) {
    // This is the square root of ten as a float. Eight significant digits are enough here to pick
    // out one float, since neighbouring floats in this range are about 2.4e-7 apart.
    EXPECT_EQ(tables::kGreenboxPreClipGain, 3.1622777f);
    // Neighbouring floats near this value are about 7.5e-9 apart, so the last digits of the
    // literal matter: 0.089125104 and 0.089125097 are two different floats. Shortening the literal
    // can select the wrong one.
    EXPECT_EQ(tables::kGreenboxPostClipGain, 0.089125104f);
    // Both arguments are float, so the single-precision overload of std::pow is used. The exponent
    // 0.5 is exact in binary and adds no error of its own, unlike the exponent of the other gain.
    EXPECT_EQ(tables::kGreenboxPreClipGain, std::pow(10.0f, 0.5f));
    // The power taken in single precision: one ulp above the float nearest 10^-1.05, 0.089125097.
    EXPECT_EQ(tables::kGreenboxPostClipGain, std::pow(10.0f, -1.05f));
    // The exponent explains the difference. As a float, -1.05 becomes about -1.04999995, which
    // raises the power by roughly 9.8e-9, more than one float step at this size. In double the
    // exponent error is far smaller, and rounding the result afterwards gives the neighbour below.
    // The check records that the two routes disagree, so rewriting the constant as a double power
    // rounded to float would change its value.
    EXPECT_NE(tables::kGreenboxPostClipGain, static_cast<float>(std::pow(10.0, -1.05)));
}

// A wah row as a listing holds it: the field, the Q weight it holds (0 or 1), the inductors whose set
// holds it and its entries from "Low" to "High". A sixth entry per row, which belongs to no range, is neither
// stored nor listed here.
struct ListedWahRow {
    // A pointer to member names a field without choosing a set. The same row can then be read from
    // several inductors' sets by applying this pointer to each set in turn, which is what lets one
    // row stand for more than one inductor. It is also the key that indexOfField looks up.
    tables::CryBabyQ535Field CryBabyQ535TableSet::*field;
    // In the first listing this text is more than a label: the group test looks it up as a map
    // key, so it must spell one of the group names exactly. In the second listing it serves only
    // in failure messages, where it gives the field and the Q end.
    const char* name;
    // A value of 0 selects the q0 row and anything else selects q1. The value also indexes the
    // last dimension of the row counter, which has two slots, so it must stay 0 or 1.
    int qEnd;
    // These are zero-based indices into the five sets, so each must be from 0 to 4. Listing an
    // inductor here claims that its set holds exactly these entries. The same field, Q end and
    // inductor may appear only once within a listing, or the count of rows fails.
    std::vector<int> inductors;
    // The entries are kept as doubles, as typed, and rounded to float at the comparison. There
    // must be exactly five, in range order, because position r is compared with range r of the
    // stored row.
    std::vector<double> entries;
};

// The 41 rows here stand for 100 stored rows once each is spread over its inductors. Rows that are
// equal for several inductors are merged, so peakAToe at Q end 1 takes three rows for {0, 3}, {1}
// and {2, 4}. Both Q ends of a field share one name and are told apart by the number after it.
// Some pairs look alike but are not copies: the two gainPiDbToe rows differ only in the second
// entry, -8.210219 against -10.210219. To change one inductor of a merged row, split the row
// first.
const std::vector<ListedWahRow> kWahListingA = {
    {&CryBabyQ535TableSet::freqHzHeel,
     "CryBabyQ535PeakFreqPos0",
     0,
     {0},
     {239.3481, 324.36203, 495.4844, 662.26227, 984.0791}},
    {&CryBabyQ535TableSet::freqHzHeel,
     "CryBabyQ535PeakFreqPos0",
     0,
     {1},
     {243.79791, 336.53482, 523.6366, 706.36633, 1059.3269}},
    {&CryBabyQ535TableSet::freqHzHeel,
     "CryBabyQ535PeakFreqPos0",
     0,
     {2},
     {238.2484, 324.36203, 497.77145, 665.3191, 993.18463}},
    {&CryBabyQ535TableSet::freqHzHeel,
     "CryBabyQ535PeakFreqPos0",
     0,
     {3},
     {241.56276, 328.87436, 502.3773, 671.4752, 997.769}},
    {&CryBabyQ535TableSet::freqHzHeel,
     "CryBabyQ535PeakFreqPos0",
     0,
     {4},
     {231.75548, 314.07257, 475.36807, 632.4555, 939.7882}},
    {&CryBabyQ535TableSet::freqHzHeel,
     "CryBabyQ535PeakFreqPos0",
     1,
     {0},
     {201.85057, 349.16443, 507.02573, 665.3191, 975.057}},
    {&CryBabyQ535TableSet::freqHzHeel,
     "CryBabyQ535PeakFreqPos0",
     1,
     {1},
     {289.08795, 375.86337, 548.3148, 719.49866, 1049.6149}},
    {&CryBabyQ535TableSet::freqHzHeel,
     "CryBabyQ535PeakFreqPos0",
     1,
     {2},
     {269.79257, 350.7761, 511.71716, 668.3901, 979.5576}},
    {&CryBabyQ535TableSet::freqHzHeel,
     "CryBabyQ535PeakFreqPos0",
     1,
     {3},
     {272.28894, 354.0218, 516.452, 674.57465, 988.6214}},
    {&CryBabyQ535TableSet::freqHzHeel,
     "CryBabyQ535PeakFreqPos0",
     1,
     {4},
     {255.28777, 331.9174, 484.2058, 632.4555, 926.89386}},
    {&CryBabyQ535TableSet::freqHzToe,
     "CryBabyQ535PeakFreqPos1",
     0,
     {0},
     {712.9023, 1333.6135, 1981.664, 2600.339, 3810.9214}},
    {&CryBabyQ535TableSet::freqHzToe,
     "CryBabyQ535PeakFreqPos1",
     0,
     {1},
     {1089.0052, 1469.0277, 2182.8806, 2877.5972, 4217.2563}},
    {&CryBabyQ535TableSet::freqHzToe,
     "CryBabyQ535PeakFreqPos1",
     0,
     {2},
     {1021.01, 1370.9764, 2037.1827, 2685.53, 3917.6895}},
    {&CryBabyQ535TableSet::freqHzToe,
     "CryBabyQ535PeakFreqPos1",
     0,
     {3},
     {1030.4573, 1383.662, 2056.0327, 2710.379, 3953.9392}},
    {&CryBabyQ535TableSet::freqHzToe,
     "CryBabyQ535PeakFreqPos1",
     0,
     {4},
     {966.1176, 1297.2689, 1927.6581, 2541.1482, 3707.0632}},
    {&CryBabyQ535TableSet::freqHzToe,
     "CryBabyQ535PeakFreqPos1",
     1,
     {0},
     {712.9023, 1333.6135, 1981.664, 2600.339, 3810.9214}},
    {&CryBabyQ535TableSet::freqHzToe,
     "CryBabyQ535PeakFreqPos1",
     1,
     {1},
     {1079.0212, 1442.215, 2133.1921, 2812.095, 4121.26}},
    {&CryBabyQ535TableSet::freqHzToe,
     "CryBabyQ535PeakFreqPos1",
     1,
     {2},
     {1007.0012, 1345.9534, 1990.8108, 2624.4, 3828.512}},
    {&CryBabyQ535TableSet::freqHzToe,
     "CryBabyQ535PeakFreqPos1",
     1,
     {3},
     {1011.64935, 1358.4072, 2009.2316, 2648.683, 3863.9365}},
    {&CryBabyQ535TableSet::freqHzToe,
     "CryBabyQ535PeakFreqPos1",
     1,
     {4},
     {948.48395, 1273.5911, 1883.7792, 2483.3047, 3622.6802}},
    {&CryBabyQ535TableSet::gainDcDbHeel,
     "CryBabyQ535ShelfGainDcPos0",
     0,
     {0, 1, 2, 3, 4},
     {-22.055285, -22.274466, -26.09863, -22.0356, -19.98968}},
    {&CryBabyQ535TableSet::gainDcDbHeel,
     "CryBabyQ535ShelfGainDcPos0",
     1,
     {0, 1, 2, 3, 4},
     {-22.055285, -22.274466, -22.09863, -22.0356, -22.98968}},
    {&CryBabyQ535TableSet::gainDcDbToe,
     "CryBabyQ535ShelfGainDcPos1",
     0,
     {0, 1, 2, 3, 4},
     {-5.7759323, -5.588, -5.5462, -5.5311, -5.52}},
    {&CryBabyQ535TableSet::gainDcDbToe,
     "CryBabyQ535ShelfGainDcPos1",
     1,
     {0, 1, 2, 3, 4},
     {-5.7759323, -5.588, -5.5462, -5.5311, -5.52}},
    {&CryBabyQ535TableSet::peakAHeel, "CryBabyQ535PeakGainPos0", 0, {0, 1, 2, 3, 4}, {6.5, 6.4, 8.2, 6.5, 6.5}},
    {&CryBabyQ535TableSet::peakAHeel,
     "CryBabyQ535PeakGainPos0",
     1,
     {0, 1, 2, 3, 4},
     {15.5645, 15.3645, 12.5, 13, 14.6171}},
    {&CryBabyQ535TableSet::peakAToe, "CryBabyQ535PeakGainPos1", 0, {0, 1, 2, 3, 4}, {4.3, 3.8878, 3.76, 4.0614, 4.5}},
    {&CryBabyQ535TableSet::peakAToe, "CryBabyQ535PeakGainPos1", 1, {0, 3}, {4.8724, 4.3878, 4.26, 4.5614, 4.85}},
    {&CryBabyQ535TableSet::peakAToe, "CryBabyQ535PeakGainPos1", 1, {1}, {5.3724, 4.8878, 4.76, 5.0614, 5.35}},
    {&CryBabyQ535TableSet::peakAToe, "CryBabyQ535PeakGainPos1", 1, {2, 4}, {4.3724, 3.8878, 3.76, 4.0614, 4.35}},
    {&CryBabyQ535TableSet::peakQHeel, "CryBabyQ535PeakQPos0", 0, {0, 1, 2, 3, 4}, {0.27, 0.26, 0.15, 0.24, 0.23}},
    {&CryBabyQ535TableSet::peakQHeel,
     "CryBabyQ535PeakQPos0",
     1,
     {0, 1, 2, 3, 4},
     {1.29626, 0.81, 0.6589, 0.4477, 0.3164}},
    {&CryBabyQ535TableSet::peakQToe, "CryBabyQ535PeakQPos1", 0, {0, 1, 2, 3, 4}, {0.7, 0.7, 0.55, 0.5, 0.42}},
    {&CryBabyQ535TableSet::peakQToe, "CryBabyQ535PeakQPos1", 1, {0, 2}, {0.79, 0.79, 0.69, 0.64, 0.59}},
    {&CryBabyQ535TableSet::peakQToe, "CryBabyQ535PeakQPos1", 1, {1}, {0.71, 0.71, 0.61, 0.56, 0.52}},
    {&CryBabyQ535TableSet::peakQToe, "CryBabyQ535PeakQPos1", 1, {3}, {0.69, 0.69, 0.59, 0.58, 0.5}},
    {&CryBabyQ535TableSet::peakQToe, "CryBabyQ535PeakQPos1", 1, {4}, {0.89, 0.89, 0.79, 0.74, 0.69}},
    {&CryBabyQ535TableSet::gainPiDbHeel,
     "CryBabyQ535ShelfGainPiPos0",
     0,
     {0, 1, 2, 3, 4},
     {-29.5, -29.5, -33.5, -29.5, -32.66668}},
    {&CryBabyQ535TableSet::gainPiDbHeel,
     "CryBabyQ535ShelfGainPiPos0",
     1,
     {0, 1, 2, 3, 4},
     {-32.178715, -31.866606, -30.395098, -31.962711, -34.66668}},
    {&CryBabyQ535TableSet::gainPiDbToe,
     "CryBabyQ535ShelfGainPiPos1",
     0,
     {0, 1, 2, 3, 4},
     {-10.5344095, -8.210219, -6.703572, -8.237193, -11.075915}},
    {&CryBabyQ535TableSet::gainPiDbToe,
     "CryBabyQ535ShelfGainPiPos1",
     1,
     {0, 1, 2, 3, 4},
     {-10.5344095, -10.210219, -6.703572, -8.237193, -11.075915}},
};

// This listing covers the same 100 stored rows in 44 rows, because the Q end 1 rows of peakAToe
// and peakQToe are written out once per inductor and not merged. The order of the fields differs
// from the first listing as well, which is harmless, since rows are matched by field, Q end and
// inductor and not by position. A change to a stored wah value has to be made in both listings;
// for peakAToe at Q end 1 and inductor 3 that means the {0, 3} row above and the {3} row here.
const std::vector<ListedWahRow> kWahListingB = {
    {&CryBabyQ535TableSet::gainDcDbHeel,
     "gainDcDbHeel q0",
     0,
     {0, 1, 2, 3, 4},
     {-22.055285, -22.274466, -26.09863, -22.0356, -19.98968}},
    {&CryBabyQ535TableSet::gainDcDbHeel,
     "gainDcDbHeel q1",
     1,
     {0, 1, 2, 3, 4},
     {-22.055285, -22.274466, -22.09863, -22.0356, -22.98968}},
    {&CryBabyQ535TableSet::gainDcDbToe,
     "gainDcDbToe q0",
     0,
     {0, 1, 2, 3, 4},
     {-5.7759323, -5.588, -5.5462, -5.5311, -5.52}},
    {&CryBabyQ535TableSet::gainDcDbToe,
     "gainDcDbToe q1",
     1,
     {0, 1, 2, 3, 4},
     {-5.7759323, -5.588, -5.5462, -5.5311, -5.52}},
    {&CryBabyQ535TableSet::peakAHeel, "peakAHeel q0", 0, {0, 1, 2, 3, 4}, {6.5, 6.4, 8.2, 6.5, 6.5}},
    {&CryBabyQ535TableSet::peakAHeel, "peakAHeel q1", 1, {0, 1, 2, 3, 4}, {15.5645, 15.3645, 12.5, 13, 14.6171}},
    {&CryBabyQ535TableSet::peakAToe, "peakAToe q0", 0, {0, 1, 2, 3, 4}, {4.3, 3.8878, 3.76, 4.0614, 4.5}},
    {&CryBabyQ535TableSet::peakQHeel, "peakQHeel q0", 0, {0, 1, 2, 3, 4}, {0.27, 0.26, 0.15, 0.24, 0.23}},
    {&CryBabyQ535TableSet::peakQHeel, "peakQHeel q1", 1, {0, 1, 2, 3, 4}, {1.29626, 0.81, 0.6589, 0.4477, 0.3164}},
    {&CryBabyQ535TableSet::peakQToe, "peakQToe q0", 0, {0, 1, 2, 3, 4}, {0.7, 0.7, 0.55, 0.5, 0.42}},
    {&CryBabyQ535TableSet::gainPiDbHeel,
     "gainPiDbHeel q0",
     0,
     {0, 1, 2, 3, 4},
     {-29.5, -29.5, -33.5, -29.5, -32.66668}},
    {&CryBabyQ535TableSet::gainPiDbHeel,
     "gainPiDbHeel q1",
     1,
     {0, 1, 2, 3, 4},
     {-32.178715, -31.866606, -30.395098, -31.962711, -34.66668}},
    {&CryBabyQ535TableSet::gainPiDbToe,
     "gainPiDbToe q0",
     0,
     {0, 1, 2, 3, 4},
     {-10.5344095, -8.210219, -6.703572, -8.237193, -11.075915}},
    {&CryBabyQ535TableSet::gainPiDbToe,
     "gainPiDbToe q1",
     1,
     {0, 1, 2, 3, 4},
     {-10.5344095, -10.210219, -6.703572, -8.237193, -11.075915}},
    {&CryBabyQ535TableSet::freqHzHeel, "freqHzHeel q0", 0, {0}, {239.3481, 324.36203, 495.4844, 662.26227, 984.0791}},
    {&CryBabyQ535TableSet::freqHzHeel, "freqHzHeel q0", 0, {1}, {243.79791, 336.53482, 523.6366, 706.36633, 1059.3269}},
    {&CryBabyQ535TableSet::freqHzHeel, "freqHzHeel q0", 0, {2}, {238.2484, 324.36203, 497.77145, 665.3191, 993.18463}},
    {&CryBabyQ535TableSet::freqHzHeel, "freqHzHeel q0", 0, {3}, {241.56276, 328.87436, 502.3773, 671.4752, 997.769}},
    {&CryBabyQ535TableSet::freqHzHeel, "freqHzHeel q0", 0, {4}, {231.75548, 314.07257, 475.36807, 632.4555, 939.7882}},
    {&CryBabyQ535TableSet::freqHzHeel, "freqHzHeel q1", 1, {0}, {201.85057, 349.16443, 507.02573, 665.3191, 975.057}},
    {&CryBabyQ535TableSet::freqHzHeel, "freqHzHeel q1", 1, {1}, {289.08795, 375.86337, 548.3148, 719.49866, 1049.6149}},
    {&CryBabyQ535TableSet::freqHzHeel, "freqHzHeel q1", 1, {2}, {269.79257, 350.7761, 511.71716, 668.3901, 979.5576}},
    {&CryBabyQ535TableSet::freqHzHeel, "freqHzHeel q1", 1, {3}, {272.28894, 354.0218, 516.452, 674.57465, 988.6214}},
    {&CryBabyQ535TableSet::freqHzHeel, "freqHzHeel q1", 1, {4}, {255.28777, 331.9174, 484.2058, 632.4555, 926.89386}},
    {&CryBabyQ535TableSet::freqHzToe, "freqHzToe q0", 0, {0}, {712.9023, 1333.6135, 1981.664, 2600.339, 3810.9214}},
    {&CryBabyQ535TableSet::freqHzToe, "freqHzToe q0", 0, {1}, {1089.0052, 1469.0277, 2182.8806, 2877.5972, 4217.2563}},
    {&CryBabyQ535TableSet::freqHzToe, "freqHzToe q0", 0, {2}, {1021.01, 1370.9764, 2037.1827, 2685.53, 3917.6895}},
    {&CryBabyQ535TableSet::freqHzToe, "freqHzToe q0", 0, {3}, {1030.4573, 1383.662, 2056.0327, 2710.379, 3953.9392}},
    {&CryBabyQ535TableSet::freqHzToe, "freqHzToe q0", 0, {4}, {966.1176, 1297.2689, 1927.6581, 2541.1482, 3707.0632}},
    {&CryBabyQ535TableSet::freqHzToe, "freqHzToe q1", 1, {0}, {712.9023, 1333.6135, 1981.664, 2600.339, 3810.9214}},
    {&CryBabyQ535TableSet::freqHzToe, "freqHzToe q1", 1, {1}, {1079.0212, 1442.215, 2133.1921, 2812.095, 4121.26}},
    {&CryBabyQ535TableSet::freqHzToe, "freqHzToe q1", 1, {2}, {1007.0012, 1345.9534, 1990.8108, 2624.4, 3828.512}},
    {&CryBabyQ535TableSet::freqHzToe, "freqHzToe q1", 1, {3}, {1011.64935, 1358.4072, 2009.2316, 2648.683, 3863.9365}},
    {&CryBabyQ535TableSet::freqHzToe, "freqHzToe q1", 1, {4}, {948.48395, 1273.5911, 1883.7792, 2483.3047, 3622.6802}},
    {&CryBabyQ535TableSet::peakAToe, "peakAToe q1", 1, {0}, {4.8724, 4.3878, 4.26, 4.5614, 4.85}},
    {&CryBabyQ535TableSet::peakAToe, "peakAToe q1", 1, {1}, {5.3724, 4.8878, 4.76, 5.0614, 5.35}},
    {&CryBabyQ535TableSet::peakAToe, "peakAToe q1", 1, {2}, {4.3724, 3.8878, 3.76, 4.0614, 4.35}},
    {&CryBabyQ535TableSet::peakAToe, "peakAToe q1", 1, {3}, {4.8724, 4.3878, 4.26, 4.5614, 4.85}},
    {&CryBabyQ535TableSet::peakAToe, "peakAToe q1", 1, {4}, {4.3724, 3.8878, 3.76, 4.0614, 4.35}},
    {&CryBabyQ535TableSet::peakQToe, "peakQToe q1", 1, {0}, {0.79, 0.79, 0.69, 0.64, 0.59}},
    {&CryBabyQ535TableSet::peakQToe, "peakQToe q1", 1, {1}, {0.71, 0.71, 0.61, 0.56, 0.52}},
    {&CryBabyQ535TableSet::peakQToe, "peakQToe q1", 1, {2}, {0.79, 0.79, 0.69, 0.64, 0.59}},
    {&CryBabyQ535TableSet::peakQToe, "peakQToe q1", 1, {3}, {0.69, 0.69, 0.59, 0.58, 0.5}},
    {&CryBabyQ535TableSet::peakQToe, "peakQToe q1", 1, {4}, {0.89, 0.89, 0.79, 0.74, 0.69}},
};

// The place of a field among the ten fields of a set.
std::size_t indexOfField(tables::CryBabyQ535Field CryBabyQ535TableSet::*field) {
    // The order in this array decides only which counter slot a field uses, and as all slots must
    // end at the same count, reordering it changes no result. Completeness does matter. A field
    // used in a listing but absent here would not be found and would give index 10, one past the
    // last of the ten counter slots, so a new field needs an entry here and a larger counter
    // dimension in the wah row test.
    constexpr tables::CryBabyQ535Field CryBabyQ535TableSet::*kFields[10] = {
        &CryBabyQ535TableSet::freqHzHeel,  &CryBabyQ535TableSet::freqHzToe, &CryBabyQ535TableSet::gainDcDbHeel,
        &CryBabyQ535TableSet::gainDcDbToe, &CryBabyQ535TableSet::peakAHeel, &CryBabyQ535TableSet::peakAToe,
        &CryBabyQ535TableSet::peakQHeel,   &CryBabyQ535TableSet::peakQToe,  &CryBabyQ535TableSet::gainPiDbHeel,
        &CryBabyQ535TableSet::gainPiDbToe};
    // Pointers to members can be compared for equality but not ordered, which is why this is a
    // linear search. The distance from the start is the index: peakQHeel is found after six other
    // fields and gives 6. The cast turns the signed iterator distance into the unsigned index type
    // of the caller.
    return static_cast<std::size_t>(std::find(std::begin(kFields), std::end(kFields), field) - std::begin(kFields));
}

// Each wah row is a float vector of its five ranges' entries.
static_assert(std::is_same_v<tables::CryBabyQ535Row, std::vector<float>>, "a wah row is a float vector");

// Two things are checked for each listing: that a listed row equals the stored one, and that the
// listing is complete. The second is needed because the comparisons visit only what is listed, so
// a deleted row would otherwise pass unnoticed.
TEST(DriveTablesReadBack, EveryListedWahRowIsTheStoredRowOfEachInductorNamed) {
    // The loop runs over addresses, so neither vector of rows is copied. Both listings go through
    // the same body and have to satisfy it independently.
    for (const auto* listing : {&kWahListingA, &kWahListingB}) {
        // The counter is declared inside the loop and zeroed by the empty braces, so each listing
        // starts from nothing. Were it declared outside, the second listing would add to the
        // counts of the first and a row missing from one could be hidden by the other. The
        // dimensions are inductor set, field slot from indexOfField, and Q end.
        std::size_t rowsPerSetAndField[5][10][2] = {};
        // A row is visited by reference, as each one owns two vectors that would otherwise be
        // copied on each pass.
        for (const ListedWahRow& row : *listing) {
            // This is an ASSERT because the loop below indexes entries 0 to 4 without a bounds
            // check. On failure it leaves the whole test, so neither the remaining rows nor the
            // counts are looked at; fix the length first and run again before trusting that there
            // are no other failures.
            ASSERT_EQ(row.entries.size(), 5u) << row.name;
            // One listed row is checked against each set it names. An empty inductor list would
            // compare nothing here, and the counts after the loop would then show the gap as a
            // zero.
            for (int inductor : row.inductors) {
                // The subscript and the access to row.field both bind tighter than the
                // pointer-to-member operator, so this reads as (set of the inductor).*(row.field)
                // and needs no extra brackets. For a row with freqHzToe and inductor 2 it yields
                // the freqHzToe field of the third set. The cast only turns the signed inductor
                // number into an index type.
                const tables::CryBabyQ535Field& field =
                    tables::kCryBabyQ535Tables[static_cast<std::size_t>(inductor)].*row.field;
                // A field reaches its two rows through q0 and q1, and both branches dereference to
                // the same row type, so the reference binds to the stored row itself without
                // copying it.
                const tables::CryBabyQ535Row& stored = row.qEnd == 0 ? *field.q0 : *field.q1;
                // The stored row is a vector, so its length is known only at run time and has to
                // be checked before it is indexed. The check also catches a stored row that still
                // carries a sixth entry.
                ASSERT_EQ(stored.size(), 5u) << row.name;
                // The index r is the range, from 0 for "Low" to 4 for "High", and both sides use
                // the same order.
                for (std::size_t r = 0; r < 5; ++r) {
                    // The message names the row, Q end, inductor and range, because a row listed
                    // for several inductors can fail for just one of them. The row name alone
                    // would not tell which set is wrong, nor, in the first listing, which Q end.
                    EXPECT_EQ(stored[r], static_cast<float>(row.entries[r]))
                        << row.name << " Q end " << row.qEnd << " inductor " << inductor << " range " << r;
                }
                // The row carries a pointer to member, which cannot index an array, so it is
                // turned into a slot number from 0 to 9 first.
                const std::size_t fieldIndex = indexOfField(row.field);
                // The count rises once per inductor and not once per listed row. The merged
                // peakAToe row for inductors 0 and 3 at Q end 1 adds one to [0][5][1] and one to
                // [3][5][1]. It rises even when a value above did not match, so a wrong number is
                // not reported a second time as a missing row.
                ++rowsPerSetAndField[inductor][fieldIndex][row.qEnd];
            }
        }
        // Each listing gives every field of every set at both Q weights exactly once.
        for (const auto& set : rowsPerSetAndField) {
            // The walk covers all 5 * 10 * 2 = 100 counters, including those that no listed row
            // touched, which is how an omission becomes visible.
            for (const auto& field : set) {
                // A count of 0 means that the listing leaves out the Q end 0 row of this field for
                // this inductor; 2 or more means that it is listed twice, for example after
                // splitting a merged row without removing the inductor from the old one.
                EXPECT_EQ(field[0], 1u);
                // The two Q ends are checked separately, so a row entered with the wrong Q number
                // shows up as a missing row at one end and a duplicate at the other.
                EXPECT_EQ(field[1], 1u);
            }
        }
    }
}

// The named end-value groups hand out the rows of the first listing under its own group names.
TEST(DriveTablesReadBack, EachNamedWahGroupHoldsTheListedRowsOfItsEndValue) {
    // The keys have to match the name text of the first listing character for character. Its rows
    // tie the two naming schemes together: Pos0 goes with the heel fields and Pos1 with the toe
    // fields, PeakGain with peakA, ShelfGainDc with gainDcDb and ShelfGainPi with gainPiDb. The
    // map holds addresses, so the comparison reads the real groups and not copies of them. A new
    // group needs an entry here before the listing can use its name.
    const std::map<std::string, const tables::CryBabyQ535Group*> groups = {
        {"CryBabyQ535PeakFreqPos0", &tables::CryBabyQ535PeakFreqPos0},
        {"CryBabyQ535PeakFreqPos1", &tables::CryBabyQ535PeakFreqPos1},
        {"CryBabyQ535ShelfGainDcPos0", &tables::CryBabyQ535ShelfGainDcPos0},
        {"CryBabyQ535ShelfGainDcPos1", &tables::CryBabyQ535ShelfGainDcPos1},
        {"CryBabyQ535PeakGainPos0", &tables::CryBabyQ535PeakGainPos0},
        {"CryBabyQ535PeakGainPos1", &tables::CryBabyQ535PeakGainPos1},
        {"CryBabyQ535PeakQPos0", &tables::CryBabyQ535PeakQPos0},
        {"CryBabyQ535PeakQPos1", &tables::CryBabyQ535PeakQPos1},
        {"CryBabyQ535ShelfGainPiPos0", &tables::CryBabyQ535ShelfGainPiPos0},
        {"CryBabyQ535ShelfGainPiPos1", &tables::CryBabyQ535ShelfGainPiPos1},
    };
    // This counts pairs of listed row and inductor, not rows, so that the total can be compared
    // with the number of stored rows at the end.
    std::size_t checked = 0;
    // Only the first listing is used, since the names in the second, such as "gainDcDbHeel q0",
    // are labels for messages and match no group.
    for (const ListedWahRow& row : kWahListingA) {
        // The group is chosen by name alone; the row's field pointer plays no part in this test. A
        // row filed under the wrong group name is thus compared with another group's values, even
        // if its field pointer is right.
        const auto group = groups.find(row.name);
        // An unknown name must stop the test here, because the lines below dereference the
        // iterator. The message prints the name that was not found, which is usually a spelling
        // difference between the row and the map.
        ASSERT_NE(group, groups.end()) << row.name;
        // The merged rows are spread out again, since a group holds one field per inductor and
        // each has to be compared on its own.
        for (int inductor : row.inductors) {
            // The lookup runs the other way round from the previous test. There the inductor picks
            // a set and the field is taken from it; here the field is fixed by the group and the
            // inductor picks the element. Both routes have to lead to the same five values, so
            // this guards against a group whose elements are in the wrong inductor order or taken
            // from the wrong end.
            const tables::CryBabyQ535Field& field = (*group->second)[static_cast<std::size_t>(inductor)];
            // A group element has the same type as a field of a set, so the Q end is chosen in the
            // same way as in the previous test.
            const tables::CryBabyQ535Row& stored = row.qEnd == 0 ? *field.q0 : *field.q1;
            for (std::size_t r = 0; r < 5; ++r) {
                // The expected values are the same listed numbers that the set test uses, rounded
                // to float in the same way. If this fails while the set test passes, the stored
                // rows are right and the group's wiring is the place to look.
                EXPECT_EQ(stored[r], static_cast<float>(row.entries[r]))
                    << row.name << " Q end " << row.qEnd << " inductor " << inductor << " range " << r;
            }
            // The count rises after the five ranges of one inductor, whether or not they matched,
            // so it measures coverage and not correctness.
            ++checked;
        }
    }
    // The total is 10 groups * 5 inductors * 2 Q ends. Without this line an emptied or shortened
    // listing would pass, as there would be fewer comparisons to fail. The figure has to be
    // updated if an inductor or a group is added.
    EXPECT_EQ(checked, 100u);
}

// These voicings are plain records of single values with no inductor, range or Q end to choose by,
// so they need neither the member pointers nor the listings used for the wah rows above.
TEST(DriveTablesReadBack, TheConstantWahRecordsAreTheListedOnes) {
    // The local struct pairs a stored record with its twelve expected values, so the same loop can
    // check each voicing and a further one needs only a new entry in the array.
    struct Record {
        const char* name;
        // The reference binds to the stored record without copying it, so the test reads the
        // constant itself. Having a reference member also means that each entry must name a record
        // when it is initialised.
        const tables::CryBabyVoicing& stored;
        // The order is six pairs, heel before toe: peak frequency, DC gain, hp frequency, peak
        // gain, peak Q and the gain called gainPiDb. The array gives no names, so it is the
        // position alone that ties a number to its field.
        float listed[12];
    };
    // The values carry the f suffix and are floats from the start, which is why no cast is needed
    // at the comparison. Positions 4 and 5 hold the hp frequency pair, 22 and 175 in the first
    // record against 22 and 150 in the second; the wah rows listed above have no such pair.
    // Leaving a number out would still compile, since the missing tail is filled with zeros, but
    // the values after the gap would shift and fail.
    const Record records[] = {
        {"GCB95",
         tables::kCryBabyGCB95Voicing,
         {520.685f, 2348.44f, -21.5f, -6.0f, 22.0f, 175.0f, 9.0f, 4.0f, 0.74f, 0.73f, -27.361542f, -5.5f}},
        {"V847",
         tables::kCryBabyV847Voicing,
         {412.12598f, 1595.9894f, -20.0f, -3.7759323f, 22.0f, 150.0f, 11.8f, 3.9882379f, 0.72f, 0.82f, -29.361542f,
          -9.123503f}},
    };
    // Each record goes through the same twelve comparisons, and a failure in one does not keep the
    // next from being checked.
    for (const Record& r : records) {
        // The fields are gathered by name into the order of the listed array, so the check does
        // not depend on the order in which the record declares its members. This initialiser and
        // the listed numbers must follow the same sequence. A new field in the record is not
        // covered until it is added here, in both lists and in the three places that give the
        // count of 12.
        const float stored[12] = {r.stored.freqHzHeel,  r.stored.freqHzToe,    r.stored.gainDcDbHeel,
                                  r.stored.gainDcDbToe, r.stored.hpFreqHzHeel, r.stored.hpFreqHzToe,
                                  r.stored.peakAHeel,   r.stored.peakAToe,     r.stored.peakQHeel,
                                  r.stored.peakQToe,    r.stored.gainPiDbHeel, r.stored.gainPiDbToe};
        // An even index is a heel value and the odd one after it is the toe value of the same
        // quantity.
        for (int k = 0; k < 12; ++k) {
            // The comparison is exact, float against float. A message such as "field 7" means
            // peakAToe, the toe half of the fourth pair, which is 4.0 in the first record and
            // 3.9882379 in the second.
            EXPECT_EQ(stored[k], r.listed[k]) << r.name << " field " << k;
        }
    }
}

} // namespace
