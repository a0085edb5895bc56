#pragma once

#include <array>
#include <vector>

#include "tables/fitted/FittedCurve.h"

// The control curves of the chorus, rotary-speaker, auto-panner and PH3 phaser algorithms. Every
// std::array or std::vector of floats here is an endpoint list: entry k stands at control position
// k/(N - 1), and the reader copies it into a TaperPiecewiseLinear in its constructor (tables::endpoints),
// which clamps the position and interpolates linearly. The phaser's section tables are read in place, for
// every sample.
//
// The chorus lists also go by the names Chorus_CE5RateTaper, Chorus_CE5HighpassTaper,
// Chorus_CE5LowpassTaper and Chorus_CE5DepthScaleTaper; the k-names below hold, as for every table
// this header defines (tests/TableAliases.h keeps the other names as references).
namespace tables {

// Chorus_CE5Mono and Chorus_CE5Stereo. The chorus rate position is max(0.001, (rate Hz - 0.257) / 8.49),
// so the slowest LFO runs at 0.25908 Hz. The LFO, high-pass and low-pass start at the first entries.
// These four lists and the two ramp lists below are immutable vectors, built during static
// initialisation (no static initialiser reads them) and read by their algorithms' constructors only.
extern const std::vector<float> kChorusCE5RateTaper;           // LFO rate, Hz
extern const std::vector<float> kChorusCE5DepthScaleTaper;     // factor on the modulated delay
extern const std::vector<float> kChorusCE5HighpassCutoffTaper; // "highpassfilter": wet high-pass, Hz
extern const std::vector<float> kChorusCE5LowpassCutoffTaper;  // "lowpassfilter": wet low-pass, Hz (falls)

// The "ramp" control's factor m on the speed-change times of TorvaneLeslie122, TorvaneLeslie147,
// TorvaneOssiter and BVTorvaneOssiter (first entry the float nearest 1/3), and on the rate-change times of
// StereoPanner (first entry 0.333333: its fastest rise is 0.29999968 s, not 0.3 s).
extern const std::vector<float> kTorvaneRampScaleTaper;
extern const std::vector<float> kStereoPannerRampScaleTaper;

// PhaserPH3. The rate position is p = (rate Hz - 0.1) / 21.9. The six control curves are immutable
// vectors: built during static initialisation (so no other static initialiser may read them), copied
// into the phaser's TaperPiecewiseLinear members by its constructor (tables::endpoints takes either
// form), never read per sample.
// The phaser's tables also go by the names PhaserPH3StandardRateTaper,
// PhaserPH3StepRateTaper, PhaserPH3SweepRateTaper, PhaserPH3StepCounts, PhaserPH3RateScale,
// PhaserPH3SweepModeCurve, PhaserPH3RestFrequencies, PhaserPH3SweepStartFrequencies,
// PhaserPH3SweepEndFrequencies, PhaserPH3SweepStartQ and PhaserPH3SweepEndQ; the k-names below hold,
// as for every table this header defines (tests/TableAliases.h keeps the other names as
// references to these same tables).
extern const std::vector<float> kPhaserPH3StandardRateTaper;    // LFO rate, Hz, mode "Standard"
extern const std::vector<float> kPhaserPH3StepRateTaper;        // LFO rate, Hz, mode "Step"
extern const std::vector<float> kPhaserPH3FallRiseRateTaper;    // sawtooth rate, Hz, "Fall" and "Rise"
extern const std::vector<float> kPhaserPH3StepCountTaper;       // step count, truncated and made odd
extern const std::vector<float> kPhaserPH3RateScaleTaper;       // factor on depth and resonance
extern const std::vector<float> kPhaserPH3FallRiseControlTaper; // depth or resonance map, "Fall", "Rise"

// The section tables, indexed [mode group][stage setting][section]: group 0 serves "Standard" and "Step",
// group 1 "Fall" and "Rise"; the stage setting is "numstages" 0..3. Each [group][setting] is one list
// holding the kPhaserPH3SectionCounts[group][setting] sections that setting drives, section 0
// first (in group 0 setting 3 the same three serve both cascades in series), so the lists differ in
// length: 2, 4, 5 and 3 entries in group 0, 2, 4, 5 and 6 in group 1 (in group 1 each section's sweep
// ends on the next section's rest, the last on the setting's top; see kSweepEndHz13 for setting 3).
// PhaserPH3::updateStages, the phaser's section update, reads them for every sample.
inline constexpr int kPhaserPH3ModeGroups = 2;
inline constexpr int kPhaserPH3StageSettings = 4;
inline constexpr int kPhaserPH3MaxSections = 6;
using PhaserPH3SectionTable = const float* const[kPhaserPH3ModeGroups][kPhaserPH3StageSettings];
extern const int kPhaserPH3SectionCounts[kPhaserPH3ModeGroups][kPhaserPH3StageSettings];
extern const PhaserPH3SectionTable kPhaserPH3SectionRestHz;       // frequency at depth 0
extern const PhaserPH3SectionTable kPhaserPH3SectionSweepStartHz; // at modulation 0, full depth
extern const PhaserPH3SectionTable kPhaserPH3SectionSweepEndHz;   // at modulation 1, full depth
extern const PhaserPH3SectionTable kPhaserPH3SectionSweepStartQ;  // Q at modulation 0 (and at depth 0)
extern const PhaserPH3SectionTable kPhaserPH3SectionSweepEndQ;    // Q at modulation 1, full depth

// UniVibe. The LFO rate (Hz) over the grid of 6 intensity rows by 9 speed columns that the stage curves
// of UniVibeCurves.h share; the voicing, speed, intensity and volume (dB) control curves.
inline constexpr int kUniVibeRateRows = 6;
inline constexpr int kUniVibeRateColumns = 9;
extern const float kUniVibeRateTable[kUniVibeRateRows][kUniVibeRateColumns];
extern const std::array<float, 11> kUniVibeVoicingTaper;
extern const std::array<float, 11> kUniVibeSpeedTaperA;
extern const std::array<float, 11> kUniVibeSpeedTaperB;
extern const std::array<float, 11> kUniVibeIntensityTaperA;
extern const std::array<float, 11> kUniVibeIntensityTaperB;
extern const std::array<float, 3> kUniVibeVolumeTaperDb;
// SmallStone: the stage corner frequencies (Hz) over the LFO's 0..1, stages 1-2 and 3-4, colour off
// ("Plain") and on; the rate knob's map (Hz).
extern const std::array<float, 11> kSmallStoneStage12PlainHz;
extern const std::array<float, 10> kSmallStoneStage34PlainHz;
extern const std::array<float, 11> kSmallStoneStage12ColourHz;
extern const std::array<float, 11> kSmallStoneStage34ColourHz;
extern const std::array<float, 7> kSmallStoneRateKnobHz;
// KdzFlanger: the transfer curves before the bucket-brigade line, in its regeneration path and at the
// output (each with its rows below and above its range; scale 1).
extern const FittedPiecewiseCubic<10> kKdzFlangerInputCurve;
extern const FittedPiecewiseCubic<10> kKdzFlangerFeedbackCurve;
extern const FittedPiecewiseCubic<10> kKdzFlangerOutputCurve;
// VibratoVB2: the rates (Hz) at the rate knob's positions 0, 0.1, ..., 1; the clock deviation (Hz) of
// the positive and the negative half of the sweep, by rate knob x 10 (row) and depth x 10 (column); the
// output filter's coefficient set at 88,200 Hz, five sections in processing order (a1, a2, b2, b1, b0).
extern const std::array<float, 11> kVibratoVB2RateToKnob;
extern const float kVibratoVB2DeviationUp[11][11];
extern const float kVibratoVB2DeviationDown[11][11];
extern const float kVibratoVB2BiquadSosFilterCoefs88200[5][5];
// ElectricMistress: the sweep ends and fixed delays (s) by depth, the feedback gain by its knob, the
// sweep clipper's knee and drive by the normalised rate, and the slow-rate offset, knee and drive by
// the upper half of the feedback knob.
extern const std::array<float, 5> kElectricMistressMaxDelaySec;
extern const std::array<float, 5> kElectricMistressMinDepthSec;
extern const std::array<float, 5> kElectricMistressMaxDepthSec;
extern const std::array<float, 3> kElectricMistressFeedbackGain;
extern const std::array<float, 3> kElectricMistressRateKnee;
extern const std::array<float, 3> kElectricMistressRateDrive;
extern const std::array<float, 2> kElectricMistressOffset;
extern const std::array<float, 2> kElectricMistressSlowKnee;
extern const std::array<float, 2> kElectricMistressSlowDrive;
extern const std::array<float, 5> kElectricMistressMatrixDelaySec;
// TriStereoChorus and TriStereoChorusLite: the manual sweep's rate (Hz) by its knob.
extern const std::array<float, 5> kTriStereoChorusRateHz;
// DimensionChorus: the wet and dry gain curves (dB) of the mix, and per mode (each button alone, then
// the pairs 1+2, 1+3, 1+4, 2+3, 2+4, 3+4) the longest and shortest delay (ms) and the sweep rate (Hz).
// The delay times are doubles: a delay in samples is the sample rate times the time, rounded once,
// and a time held as a float is already off the listed figure before the product rounds again.
extern const std::array<float, 2> kDimensionChorusWetCurveDb;
extern const std::array<float, 2> kDimensionChorusDryCurveDb;
extern const std::array<double, 10> kDimensionChorusMaxDelayMs;
extern const std::array<double, 10> kDimensionChorusMinDelayMs;
extern const std::array<float, 10> kDimensionChorusRateHz;
} // namespace tables
