/*
 * Binds the names used by the tables' readers to the stored k-tables, so a test can compare a
 * value under either name. The includes come in three groups, and each group must stay above the
 * namespace block that follows it, because a reference can only bind to a table already declared.
 * The const auto& form takes over the table's full type, length included, and copies nothing.
 * Since the references are constexpr, they must bind to objects with static storage, and inline
 * lets several test sources include the header without clashing definitions. Renaming or removing
 * a k-table therefore stops this header from compiling until its alias follows.
 */
#pragma once

#include "tables/JTM45Tables.h"
#include "tables/DiezelVh4Ch3Tables.h"
#include "tables/AC30CutTaper.h"
#include "tables/AC30Tables.h"
#include "tables/KelderanReverb68Tables.h"
#include "tables/SablinReverb68CustomTables.h"
#include "tables/JCM800BVSTables.h"
#include "tables/DualRectifierTables.h"
#include "tables/BVDrovinV3Tables.h"
#include "tables/BVDorrickTVTables.h"
#include "tables/BVWrennet57Tables.h"

// The second names of the tables, for the tests that read them back: the names the stages that
// read them use. Each is a reference to the one stored table, so a value cannot differ between
// its names; code uses the k-names.
//
// Why the k-names: most of these tables have two names, the one the stage that reads them uses and the
// k-name in the header that holds them, which defines every table of that header in its definition
// order, the unread ones included. The library defines each table once, under its k-name, so that a
// header stays the full list of its tables; the readers' names are kept
// here, where the read-back tests check each one against the same stored values.
namespace tables {

// The JTM45 volume network.
inline constexpr const auto& JTM45VolumeOutputGain = kVolNetGain;
inline constexpr const auto& JTM45VolumeLowShelfGainDb = kVolNetLowShelfGain;
inline constexpr const auto& JTM45VolumeLowShelfFreqHz = kVolNetLowShelfFreq;
inline constexpr const auto& JTM45VolumeLowShelfQ = kVolNetLowShelfQ;
inline constexpr const auto& JTM45VolumeHighShelf1GainDb = kVolNetHighShelf1Gain;
inline constexpr const auto& JTM45VolumeHighShelf1FreqHz = kVolNetHighShelf1Freq;
inline constexpr const auto& JTM45VolumeHighShelf1Q = kVolNetHighShelf1Q;
inline constexpr const auto& JTM45VolumeHighShelf2GainDb = kVolNetHighShelf2Gain;
inline constexpr const auto& JTM45VolumeHighShelf2FreqHz = kVolNetHighShelf2Freq;
inline constexpr const auto& JTM45VolumeHighShelf2Q = kVolNetHighShelf2Q;
inline constexpr const auto& JTM45VolumePeakGainDb = kVolNetPeakGain;
inline constexpr const auto& JTM45VolumePeakFreqHz = kVolNetPeakFreq;
inline constexpr const auto& JTM45VolumePeakQ = kVolNetPeakQ;

// DiezelVh4Ch3.
inline constexpr const auto& DiezelVh4Ch3LowBellGainDb = kVh4Ch3LowBellGainDb;
// These are grids too, but with five nodes a side and presence before deep. Passing the JTM45
// count of 6 here would put the nodes at the wrong positions.
inline constexpr const auto& DiezelVh4Ch3MidBellGainDb = kVh4Ch3MidBellGainDb;
inline constexpr const auto& DiezelVh4Ch3MidBellFreqHz = kVh4Ch3MidBellFreq;
inline constexpr const auto& DiezelVh4Ch3MidBellQ = kVh4Ch3MidBellQ;

// AC30Brilliant and AC30Normal.
inline constexpr const auto& AC30BrilliantVolumeTaper = kAC30BrilliantVolumeTaper;
inline constexpr const auto& AC30BrilliantShelfFreqHz = kAC30BrilliantShelfFreq;
inline constexpr const auto& AC30BrilliantTrebleTaper = kAC30BrilliantTrebleTaper;
// Read at the treble taper's output in the same way: treble 0.5 becomes 0.102, which gives 36124
// Hz. The list has three entries, so its one inner breakpoint lies at 0.5 of the tapered position,
// not of the knob.
inline constexpr const auto& AC30BrilliantLowPassFreqHz = kAC30BrilliantLpfFreq;
inline constexpr const auto& AC30BrilliantBassTaper = kAC30BrilliantBassTaper;
inline constexpr const auto& AC30NormalVolumeTaper = kAC30NormalVolumeTaper;
// With 32 entries this taper has 31 equal segments. A knob at 0.5 lands at 15.5, halfway between
// entries 15 and 16.
inline constexpr const auto& AC30CutTaper = kAC30CutTaper;

// KelderanReverb68.
inline constexpr const auto& KelderanReverb68TrebleShelfGainDb = kKelderanReverb68TrebShelfGainDbTaper;
// The gain and frequency lists are read at the same control position: at 0.1 they give -1.615 dB
// and 2750 Hz. Unlike a pot taper, the gain list dips, so code must not assume that it rises.
inline constexpr const auto& KelderanReverb68TrebleShelfFreqHz = kKelderanReverb68TrebShelfFreqTaper;
inline constexpr const auto& KelderanReverb68TrebleShelfQ = kKelderanReverb68TrebShelfQTaper;

// SablinReverb68Custom.
inline constexpr const auto& SablinReverb68CustomVolumePeakGainDb = kSablin68VolPeakGainDb;
inline constexpr const auto& SablinReverb68CustomVolumePeakFreqHz = kSablin68VolPeakFreq;
inline constexpr const auto& SablinReverb68CustomVolumePeakQ = kSablin68VolPeakQ;
// The second peak has an alias for its gain alone. The same header also holds kSablin68VolTable1,
// kSablin68VolTable6 and kSablin68VolTable7, which get no second name here and are tested under
// their k-names.
inline constexpr const auto& SablinReverb68CustomVolumePeak2GainDb = kSablin68VolPeak2GainDb;

// JCM800BVS.
inline constexpr const auto& JCM800BVSPreampTaper = kJCM800BVSPreampTaper;
inline constexpr const auto& JCM800BVSBassTaper = kJCM800BVSBassTaper;
inline constexpr const auto& JCM800BVSMidTaper = kJCM800BVSMidTaper;
inline constexpr const auto& JCM800BVSTrebleTaper = kJCM800BVSTrebleTaper;
inline constexpr const auto& JCM800BVSMasterTaper = kJCM800BVSMasterTaper;
// The entries are shelf amplitudes A = 10^(dB / 40), not decibels and not plain gain factors. The
// first one, about 0.891, therefore means -2 dB; reading it with 20 log10 would give half of that.
inline constexpr const auto& JCM800BVSMasterShelfAmplitude = kJCM800BVSMasterShelfGain;
inline constexpr const auto& JCM800BVSTrebleOutputFactor = kJCM800BVSTrebleOutputGain;
inline constexpr const auto& JCM800BVSMidOutputFactor = kJCM800BVSMidOutputGain;
// The tenths are ranges of the treble position, while both weight lists are read at the Mid
// position. At Mid 0.15 they give 0.325 and 0.24, and lowTrebleCorrectionWeight blends them:
// treble 0.05 lies halfway through the first tenth, so the weight is about 0.2825. From Mid 0.2 up
// both lists read 0.
inline constexpr const auto& JCM800BVSCorrectionWeightFirstTenth = kJCM800BVSLowTrebleWeightA;
inline constexpr const auto& JCM800BVSCorrectionWeightSecondTenth = kJCM800BVSLowTrebleWeightB;
// Notch in these two aliases and MasterPeak in the k-names mean the same lists. The reference
// changes no sign, so a reader gets the depth exactly as it is stored.
inline constexpr const auto& JCM800BVSNotchDepthScale = kJCM800BVSMasterPeakDepth;
inline constexpr const auto& JCM800BVSNotchFreqHz = kJCM800BVSMasterPeakFreq;
inline constexpr const auto& JCM800BVSPresenceDriveFactor = kJCM800BVSPresenceInputGain;
inline constexpr const auto& JCM800BVSPresenceBellGainDb = kJCM800BVSPresenceBellGainDb;
inline constexpr const auto& JCM800BVSPresenceLowShelfGainDb = kJCM800BVSPresenceLowShelfGainDb;
inline constexpr const auto& JCM800BVSPresenceLowShelfFreqHz = kJCM800BVSPresenceLowShelfFreq;
inline constexpr const auto& JCM800BVSPresenceHighShelfGainDb = kJCM800BVSPresenceHighShelfGainDb;

// DualRectifier.
inline constexpr const auto& DualRectifierInputGain = kDualRectGainLevel;
// The gain, frequency and Q lists are read together at one gain position. With nine entries,
// 0.5625 lies at 4.5, midway between entries 4 and 5, and gives -0.75 dB, 6500 Hz and Q 0.707.
inline constexpr const auto& DualRectifierInputShelfGainDb = kDualRectGainShelfGainDb;
inline constexpr const auto& DualRectifierInputShelfFreqHz = kDualRectGainShelfFreq;
inline constexpr const auto& DualRectifierInputShelfQ = kDualRectGainShelfQ;
// The aliases name the two lower shelves by frequency, 275 Hz and 30 Hz, where the k-names say
// LowShelf and SubShelf. Both lists have the same form, so a swap would compile; at position
// 0.5625 the first reads -9.25 dB and the second -14.5 dB.
inline constexpr const auto& DualRectifierInputLowShelf275GainDb = kDualRectGainLowShelfGainDb;
inline constexpr const auto& DualRectifierInputLowShelf30GainDb = kDualRectGainSubShelfGainDb;
inline constexpr const auto& DualRectifierGainPotTaper = kDualRectGainTaper;
inline constexpr const auto& DualRectifierBassPotTaper = kDualRectBassTaper;
inline constexpr const auto& DualRectifierBassShelfGainDb = kDualRectBassShelfGainDb;
inline constexpr const auto& DualRectifierMidPotTaper = kDualRectMidTaper;
// This list has five entries where its neighbours have nine, so its breakpoints lie a quarter
// apart. Position 0.3 falls at 1.2, a fifth of the way from entry 1 to entry 2. A reader must take
// the length from the table.
inline constexpr const auto& DualRectifierMidShelfGainDb = kDualRectMidShelfGainDb;
inline constexpr const auto& DualRectifierTrebPotTaper = kDualRectTrebleTaper;
inline constexpr const auto& DualRectifierTrebShelfGainDb = kDualRectTrebleShelfGainDb;
// These are linear factors, unlike the shelf gains around them, which are in decibels. An entry of
// 0.25 dB is stored as about 1.029.
inline constexpr const auto& DualRectifierTrebGain = kDualRectTrebleLevel;
inline constexpr const auto& DualRectifierMasterPotTaper = kDualRectMasterTaper;
inline constexpr const auto& DualRectifierPresencePotTaper = kDualRectPresenceTaper;
inline constexpr const auto& DualRectifierPresenceShelfGainDb = kDualRectPresenceShelfGainDb;
inline constexpr const auto& DualRectifierPowerAmpShelfGainDb = kDualRectPowerShelfGainDb;
inline constexpr const auto& DualRectifierPowerAmpTopShelfFreqHz = kDualRectPowerTopShelfFreq;
inline constexpr const auto& DualRectifierPowerAmpTopShelfGainDb = kDualRectPowerTopShelfGainDb;

// BVDrovinV3; the gain lists are named by filter frequency, not by the old names' low/high.
inline constexpr const auto& BVDrovinV3BassTaper = kBVDrovinV3BassTaper;
inline constexpr const auto& BVDrovinV3MidLoTaper = kBVDrovinV3MidLoTaper;
inline constexpr const auto& BVDrovinV3MidHiTaper = kBVDrovinV3MidHiTaper;
inline constexpr const auto& BVDrovinV3TrebTaper = kBVDrovinV3TrebTaper;
// Low means different things on the two sides here. The alias's low peak is the 31.5 Hz list,
// whose k-name says BassSub, while the k-name BassLow belongs to the 150 Hz list, the alias's high
// peak. At taper output 0.16 they read -1.7 dB and 1.428 dB, so a mix-up even turns the sign.
inline constexpr const auto& BVDrovinV3BassLowPeakGainDb = kBVDrovinV3BassSubTaper;
inline constexpr const auto& BVDrovinV3BassHighPeakGainDb = kBVDrovinV3BassLowTaper;
inline constexpr const auto& BVDrovinV3BassShelfGainDb = kBVDrovinV3BassShelfTaper;
// Although the k-names from here to the treble peak end in Taper, the lists hold gains in
// decibels. They are read at the output of the matching pot taper, which is 0.03 when MidLo stands
// at 0.
inline constexpr const auto& BVDrovinV3MidLoPeakGainDb = kBVDrovinV3MidLoPeakTaper;
inline constexpr const auto& BVDrovinV3MidLoShelfGainDb = kBVDrovinV3MidLoShelfTaper;
inline constexpr const auto& BVDrovinV3MidHiPeakGainDb = kBVDrovinV3MidHiPeakTaper;
inline constexpr const auto& BVDrovinV3MidHiShelfGainDb = kBVDrovinV3MidHiShelfTaper;
inline constexpr const auto& BVDrovinV3TrebPeakGainDb = kBVDrovinV3TrebPeakTaper;

// BVDorrickTV: peak 1 is the upper mid peak, peak 2 the lower one.
inline constexpr const auto& BVDorrickTVPreampGainTaper = kBVDorrickTVGainTaper;
inline constexpr const auto& BVDorrickTVPreampTrebleTaper = kBVDorrickTVTrebleTaper;
inline constexpr const auto& BVDorrickTVPreampMidEqPeak1GainDb = kBVDorrickTVMidGainTaper;
inline constexpr const auto& BVDorrickTVPreampMidEqPeak1FreqHz = kBVDorrickTVMidFreqTaper;
inline constexpr const auto& BVDorrickTVPreampMidEqPeak1Q = kBVDorrickTVMidQTaper;
// Peak 2 binds to the LowMid lists and peak 1 to the Mid lists, so the higher number is the lower
// frequency: at position 0.1 peak 1 sits at 830 Hz and peak 2 at 372 Hz. The Q alias exists for
// peak 1 alone.
inline constexpr const auto& BVDorrickTVPreampMidEqPeak2GainDb = kBVDorrickTVLowMidGainTaper;
inline constexpr const auto& BVDorrickTVPreampMidEqPeak2FreqHz = kBVDorrickTVLowMidFreqTaper;

// BVWrennet57: peak 1 is the 12 kHz peak, peak 2 the second (5 kHz) peak.
inline constexpr const auto& BVWrennet57VolumeEqShelfGainDb = kBVWrennet57ShelfGainTaper;
inline constexpr const auto& BVWrennet57VolumeEqShelfQ = kBVWrennet57ShelfQTaper;
inline constexpr const auto& BVWrennet57VolumeEqPeak1GainDb = kBVWrennet57Peak12kGainTaper;
inline constexpr const auto& BVWrennet57VolumeEqPeak1Q = kBVWrennet57Peak12kQTaper;
// Peak 2 has a frequency list but no Q list, and peak 1 the reverse. The 5k in the k-name is a
// label, not a fixed frequency: at volume 0.25 the list gives 6000 Hz.
inline constexpr const auto& BVWrennet57VolumeEqPeak2GainDb = kBVWrennet57Peak5kGainTaper;
inline constexpr const auto& BVWrennet57VolumeEqPeak2FreqHz = kBVWrennet57Peak5kFreqTaper;

} // namespace tables

// Modulation, delay and reverb tables.
#include "tables/ModulationTables.h"
#include "tables/UniVibeCurves.h"

namespace tables {

// Chorus_CE5Mono and Chorus_CE5Stereo.
inline constexpr const auto& Chorus_CE5RateTaper = kChorusCE5RateTaper;
// The k-names state that the high-pass and low-pass lists hold cutoffs; the aliases drop that
// word. The lists are shared by the mono and the stereo chorus, so changing one changes both.
inline constexpr const auto& Chorus_CE5HighpassTaper = kChorusCE5HighpassCutoffTaper;
inline constexpr const auto& Chorus_CE5LowpassTaper = kChorusCE5LowpassCutoffTaper;
inline constexpr const auto& Chorus_CE5DepthScaleTaper = kChorusCE5DepthScaleTaper;

// PhaserPH3; the "Sweep" names are the modes "Fall" and "Rise".
inline constexpr const auto& PhaserPH3StandardRateTaper = kPhaserPH3StandardRateTaper;
inline constexpr const auto& PhaserPH3StepRateTaper = kPhaserPH3StepRateTaper;
// SweepRate and SweepModeCurve stand for the k-names with FallRise in them. In the section lists
// further down, SweepStart and SweepEnd appear in the k-names as well, and there the word marks
// the two ends of a sweep.
inline constexpr const auto& PhaserPH3SweepRateTaper = kPhaserPH3FallRiseRateTaper;
inline constexpr const auto& PhaserPH3StepCounts = kPhaserPH3StepCountTaper;
inline constexpr const auto& PhaserPH3RateScale = kPhaserPH3RateScaleTaper;
inline constexpr const auto& PhaserPH3SweepModeCurve = kPhaserPH3FallRiseControlTaper;
inline constexpr const auto& PhaserPH3RestFrequencies = kPhaserPH3SectionRestHz;
inline constexpr const auto& PhaserPH3SweepStartFrequencies = kPhaserPH3SectionSweepStartHz;
inline constexpr const auto& PhaserPH3SweepEndFrequencies = kPhaserPH3SectionSweepEndHz;
inline constexpr const auto& PhaserPH3SweepStartQ = kPhaserPH3SectionSweepStartQ;
inline constexpr const auto& PhaserPH3SweepEndQ = kPhaserPH3SectionSweepEndQ;

// UniVibe.
inline constexpr const auto& kUniVibeStage1FreqCurves = kUniVibeStage1Curves;
// The k at the front does not make these four names definitions. They are references like the
// rest, and the stored tables are those without Freq in the name.
inline constexpr const auto& kUniVibeStage2FreqCurves = kUniVibeStage2Curves;
inline constexpr const auto& kUniVibeStage3FreqCurves = kUniVibeStage3Curves;
inline constexpr const auto& kUniVibeStage4FreqCurves = kUniVibeStage4Curves;
// A second alias for the same four tables, so each stage's curves can be reached under three
// names, and a change to the stored table shows through all of them.
inline constexpr const auto& UniVibeStage1Curves = kUniVibeStage1Curves;
inline constexpr const auto& UniVibeStage2Curves = kUniVibeStage2Curves;
inline constexpr const auto& UniVibeStage3Curves = kUniVibeStage3Curves;
inline constexpr const auto& UniVibeStage4Curves = kUniVibeStage4Curves;

} // namespace tables

// Drive, filter and wah tables.
#include "tables/BluesBreakerTables.h"
#include "tables/BluesDriverTables.h"
#include "tables/CryBabyTables.h"
#include "tables/DrivePotTaper.h"
#include "tables/EPBoosterTables.h"
#include "tables/GreenboxTables.h"
#include "tables/JRockettDudeTables.h"
#include "tables/MarrekTables.h"
#include "tables/NobelsOdr1Tables.h"
#include "tables/ObsessiveDriveTables.h"
#include "tables/TimmyV3Tapers.h"
#include "tables/TubeScreamerTables.h"
#include "tables/RatTables.h"
#include "tables/SwordFuzzTables.h"
#include "tables/TCIntegratedPreTables.h"

namespace tables {

// BluesDriver; Input is the input shelving stage, Inter the inter-stage equaliser.
inline constexpr const auto& BluesDriverInputShelf1GainDb = kBluesDriverPreShelf1GainDb;
inline constexpr const auto& BluesDriverInputShelf1FreqHz = kBluesDriverPreShelf1Freq;
inline constexpr const auto& BluesDriverInputShelf1Q = kBluesDriverPreShelf1Q;
inline constexpr const auto& BluesDriverInputShelf2GainDb = kBluesDriverPreShelf2GainDb;
inline constexpr const auto& BluesDriverInputShelf2FreqHz = kBluesDriverPreShelf2Freq;
inline constexpr const auto& BluesDriverInputShelf2Q = kBluesDriverPreShelf2Q;
// Inter in the alias stands for Stage in the k-name, as Input stands for PreShelf above. Shelf and
// peak numbers are the same on both sides, so a new line must keep its number too.
inline constexpr const auto& BluesDriverInterShelf1GainDb = kBluesDriverStageShelf1GainDb;
inline constexpr const auto& BluesDriverInterShelf1FreqHz = kBluesDriverStageShelf1Freq;
inline constexpr const auto& BluesDriverInterShelf1Q = kBluesDriverStageShelf1Q;
inline constexpr const auto& BluesDriverInterPeak1GainDb = kBluesDriverStagePeak1GainDb;
inline constexpr const auto& BluesDriverInterPeak1FreqHz = kBluesDriverStagePeak1Freq;
inline constexpr const auto& BluesDriverInterPeak1Q = kBluesDriverStagePeak1Q;
inline constexpr const auto& BluesDriverInterShelf2GainDb = kBluesDriverStageShelf2GainDb;
inline constexpr const auto& BluesDriverInterShelf2FreqHz = kBluesDriverStageShelf2Freq;
inline constexpr const auto& BluesDriverInterShelf2Q = kBluesDriverStageShelf2Q;
inline constexpr const auto& BluesDriverInterPeak2GainDb = kBluesDriverStagePeak2GainDb;
inline constexpr const auto& BluesDriverInterPeak2FreqHz = kBluesDriverStagePeak2Freq;
inline constexpr const auto& BluesDriverInterPeak2Q = kBluesDriverStagePeak2Q;
inline constexpr const auto& BluesDriverInterLowShelfGainDb = kBluesDriverStageLowShelfGainDb;
inline constexpr const auto& BluesDriverInterLowShelfFreqHz = kBluesDriverStageLowShelfFreq;
inline constexpr const auto& BluesDriverInterLowShelfQ = kBluesDriverStageLowShelfQ;
// The high-pass entry has a gain and a frequency list but no Q list, unlike the shelves and peaks
// before it.
inline constexpr const auto& BluesDriverInterHighPassGainDb = kBluesDriverStageHpfGainDb;
inline constexpr const auto& BluesDriverInterHighPassFreqHz = kBluesDriverStageHpfFreq;
inline constexpr const auto& BluesDriverLevelTaper = kBluesDriverLevelTaper;

// BluesBreaker and KingOfTone.
inline constexpr const auto& BluesBreakerGainTaper = kBluesBreakerGainTaper;
inline constexpr const auto& BluesBreakerToneTaper = kBluesBreakerToneTaper;
inline constexpr const auto& BluesBreakerVolumeTaper = kBluesBreakerVolumeTaper;

// JRockettDude and NobelsOdr1; the JRockettDude drive taper is the shared drive pot taper.
inline constexpr const auto& JRockettDudeDriveTaper = kDrivePotTaper;
inline constexpr const auto& JRockettDudeDeepShelfGainDb = kJRockettDudeDeepShelfGainDb;
inline constexpr const auto& JRockettDudeDeepShelfFreqHz = kJRockettDudeDeepShelfFreq;
inline constexpr const auto& JRockettDudeDeepShelfQ = kJRockettDudeDeepShelfQ;
inline constexpr const auto& JRockettDudeDeepHighPassFreqHz = kJRockettDudeDeepHpfFreq;
// BranchGain here and JRockettDudeDeepGainPoints below are the same list, whose k-name says only
// DeepGain. It is separate from the Deep shelf's gain list, JRockettDudeDeepShelfGainDb.
inline constexpr const auto& JRockettDudeDeepBranchGainDb = kJRockettDudeDeepGainDb;
// The names the JRockettDude stages give the same lists: its drive taper points and its five Deep
// point lists.
inline constexpr const auto& JRockettDudeDriveTaperPoints = kDrivePotTaper;
inline constexpr const auto& JRockettDudeDeepShelfGainPoints = kJRockettDudeDeepShelfGainDb;
inline constexpr const auto& JRockettDudeDeepShelfFreqPoints = kJRockettDudeDeepShelfFreq;
inline constexpr const auto& JRockettDudeDeepShelfQPoints = kJRockettDudeDeepShelfQ;
inline constexpr const auto& JRockettDudeDeepHighPassPoints = kJRockettDudeDeepHpfFreq;
inline constexpr const auto& JRockettDudeDeepGainPoints = kJRockettDudeDeepGainDb;
inline constexpr const auto& NobelsOdr1LevelTaper = kNobelsOdr1LevelTaper;

// Rat.
inline constexpr const auto& RatDriveGainTaper = kRatDriveGainTaper;
// The k-name records that this list is in decibels, which the alias leaves out. RatDriveGainTaper
// carries no such mark in either of its names.
inline constexpr const auto& RatPeakGainTaper = kRatPeakGainDbTaper;
inline constexpr const auto& RatPeakFrequencyTaper = kRatPeakFreqTaper;
inline constexpr const auto& RatPeakQTaper = kRatPeakQTaper;
inline constexpr const auto& RatFilterCutoffTaper = kRatFilterCutoffTaper;
inline constexpr const auto& RatVolumeTaper = kRatVolumeTaper;

// Marrek; the post-clip, input and pre-shaper gains are one list per stage.
inline constexpr const auto& MarrekStageAGainPotTaper = kMarrekStageAGainTaper;
inline constexpr const auto& MarrekStageBGainPotTaper = kMarrekStageBGainTaper;
// PostClip here, Input further down and PreShaper in the k-name are three names for one table per
// stage. Editing the stored list for one of these roles changes the others with it.
inline constexpr const auto& MarrekStageAPostClipGainTaper = kMarrekStageAPreShaperGainTaper;
inline constexpr const auto& MarrekStageBPostClipGainTaper = kMarrekStageBPreShaperGainTaper;
inline constexpr const auto& MarrekStageACurvePositionTaper = kMarrekStageACurveTaper;
inline constexpr const auto& MarrekStageBCurvePositionTaper = kMarrekStageBCurveTaper;
inline constexpr const auto& MarrekStageAOutputGainTaper = kMarrekStageAOutputGainTaper;
inline constexpr const auto& MarrekStageBOutputGainTaper = kMarrekStageBOutputGainTaper;
// Bound to the same table as kMarrekToneCutoffTaper below; both say cutoff where the stored name
// says frequency.
inline constexpr const auto& MarrekDistortionStageToneCutoffTaper = kMarrekToneFreqTaper;
inline constexpr const auto& MarrekLevelTaper = kMarrekLevelTaper;
inline constexpr const auto& kMarrekToneCutoffTaper = kMarrekToneFreqTaper;
inline constexpr const auto& kMarrekStageAGainPotTaper = kMarrekStageAGainTaper;
inline constexpr const auto& kMarrekStageBGainPotTaper = kMarrekStageBGainTaper;
inline constexpr const auto& kMarrekStageAInputGainTaper = kMarrekStageAPreShaperGainTaper;
inline constexpr const auto& kMarrekStageBInputGainTaper = kMarrekStageBPreShaperGainTaper;

// ObsessiveDrive and its tone stage.
inline constexpr const auto& ObsessiveDriveDrivePotTaper = kObsessiveDriveGainTaper;
// Gain in the stored name is the drive control here, and this alias and the one above reach the
// same list. The low shelf's gain is a different table, kObsessiveDriveShelfGainTaper.
inline constexpr const auto& kObsessiveDriveDriveTaper = kObsessiveDriveGainTaper;
inline constexpr const auto& ObsessiveDriveLowShelfGainTaper = kObsessiveDriveShelfGainTaper;
inline constexpr const auto& ObsessiveDriveLowShelfFrequencyTaper = kObsessiveDriveShelfFreqTaper;
inline constexpr const auto& ObsessiveDriveToneStageTonePotTaper = kObsessiveDriveToneTaper;
inline constexpr const auto& ObsessiveDriveToneStageVolumePotTaper = kObsessiveDriveVolumeTaper;
inline constexpr const auto& ObsessiveDriveToneStageCapacitorTaper = kObsessiveDriveToneCapTaper;

// SwordFuzz.
inline constexpr const auto& SwordFuzzWeightHighPassFrequencyTaper = kSwordFuzzWeightHpfFreqTaper;
inline constexpr const auto& SwordFuzzWeightHighPassQTaper = kSwordFuzzWeightHpfQTaper;
inline constexpr const auto& SwordFuzzWeightLowShelfGainTaper = kSwordFuzzWeightShelfGainTaper;
inline constexpr const auto& SwordFuzzSharpnessLowPassFrequencyTaper = kSwordFuzzSharpnessLpfFreqTaper;
inline constexpr const auto& SwordFuzzSharpnessHighShelfGainTaper = kSwordFuzzSharpnessShelfGainTaper;

// TCIntegratedPre; shelf A is the first low shelf, shelf B the second.
inline constexpr const auto& TCIntegratedPreToneStackTreblePotTaper = kTCIntegratedPreTreblePotTaper;
inline constexpr const auto& TCIntegratedPreToneStackBassPotTaper = kTCIntegratedPreBassPotTaper;
inline constexpr const auto& TCIntegratedPreTrebleLowPassTaper = kTCIntegratedPreTrebleCutoffTaper;
inline constexpr const auto& kTCIntegratedPreTrebleLpfFreqTaper = kTCIntegratedPreTrebleCutoffTaper;
// The letters A and B follow the numbers 1 and 2 of the stored tables, and the k-prefixed aliases
// below reach the same six lists by number. A crossed pair would still compile, and only a
// comparison of values would show it.
inline constexpr const auto& TCIntegratedPreBassShelfAGainTaper = kTCIntegratedPreShelf1GainTaper;
inline constexpr const auto& TCIntegratedPreBassShelfAFrequencyTaper = kTCIntegratedPreShelf1FreqTaper;
inline constexpr const auto& TCIntegratedPreBassShelfAQTaper = kTCIntegratedPreShelf1QTaper;
inline constexpr const auto& TCIntegratedPreBassShelfBGainTaper = kTCIntegratedPreShelf2GainTaper;
inline constexpr const auto& TCIntegratedPreBassShelfBFrequencyTaper = kTCIntegratedPreShelf2FreqTaper;
inline constexpr const auto& TCIntegratedPreBassShelfBQTaper = kTCIntegratedPreShelf2QTaper;
inline constexpr const auto& kTCIntegratedPreBassShelf1GainTaper = kTCIntegratedPreShelf1GainTaper;
inline constexpr const auto& kTCIntegratedPreBassShelf1FreqTaper = kTCIntegratedPreShelf1FreqTaper;
inline constexpr const auto& kTCIntegratedPreBassShelf1QTaper = kTCIntegratedPreShelf1QTaper;
inline constexpr const auto& kTCIntegratedPreBassShelf2GainTaper = kTCIntegratedPreShelf2GainTaper;
inline constexpr const auto& kTCIntegratedPreBassShelf2FreqTaper = kTCIntegratedPreShelf2FreqTaper;
inline constexpr const auto& kTCIntegratedPreBassShelf2QTaper = kTCIntegratedPreShelf2QTaper;
inline constexpr const auto& TCIntegratedPreLevelTaper = kTCIntegratedPreLevelTaper;
// The static level has a table of its own; it is not another name for kTCIntegratedPreLevelTaper.
inline constexpr const auto& TCIntegratedPreStaticLevelTaper = kTCIntegratedPreStaticLevelTaper;

// TimmyV3 and TubeScreamer; the clean-level gains are the TubeScreamer's level list.
inline constexpr const auto& TimmyV3GainVolumeTaper = kTimmyV3GainVolumeTaper;
inline constexpr const auto& TimmyV3BassTrebleTaper = kTimmyV3BassTrebleTaper;
inline constexpr const auto& TubeScreamerCleanLevelGains = kTubeScreamerLevelTaper;
// Gains in the alias above and Db in this one do not mean two versions of the list. A reference
// converts nothing, so both hand out the same stored numbers.
inline constexpr const auto& kTubeScreamerCleanLevelDbTaper = kTubeScreamerLevelTaper;
inline constexpr const auto& TubeScreamerDriveInputGains = kTubeScreamerPreGainTaper;
inline constexpr const auto& TubeScreamerDriveOutputGains = kTubeScreamerPostGainTaper;
inline constexpr const auto& TubeScreamerToneTaper = kTubeScreamerToneTaper;

// EPBooster.
inline constexpr const auto& EPBoosterInputShelfGains = kEPBoosterShelfGainDb;
inline constexpr const auto& EPBoosterInputShelfFrequencies = kEPBoosterShelfFreq;
inline constexpr const auto& EPBoosterInputBellQ = kEPBoosterBellQ;
// Output shelf in the alias is the LowShelf of the k-name, and the input shelf is the plain Shelf.
// The output levels below are in decibels according to their k-name, though the alias does not say
// so.
inline constexpr const auto& EPBoosterOutputShelfGains = kEPBoosterLowShelfGainDb;
inline constexpr const auto& EPBoosterOutputShelfFrequencies = kEPBoosterLowShelfFreq;
inline constexpr const auto& EPBoosterOutputLevels = kEPBoosterOutputGainDb;

// Greenbox10.
inline constexpr const auto& Greenbox10DriveTaper = kGreenbox10DriveTaper;
inline constexpr const auto& Greenbox10LevelTaper = kGreenbox10LevelTaper;
inline constexpr const auto& Greenbox10ToneTaper = kGreenbox10ToneTaper;

} // namespace tables
