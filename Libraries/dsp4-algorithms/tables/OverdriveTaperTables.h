#pragma once

#include <vector>

// Knob tapers of RackPreamp, TimmyV3 and TubeScreamer. Entry k of an n-entry list stands at knob
// k/(n - 1). Each algorithm (or its stage) copies its lists into TaperPiecewiseLinear members in its
// constructor; its setters look them up when a control is set.
//
// The tables carry the k-names of the drive tables' full list. The description of the TimmyV3 and
// TubeScreamer tables names them TimmyV3GainVolumeTaper, TimmyV3BassTrebleTaper,
// TubeScreamerCleanLevelGains, TubeScreamerDriveInputGains, TubeScreamerDriveOutputGains and
// TubeScreamerToneTaper (and the level list kTubeScreamerCleanLevelDbTaper); those names are kept as
// references to these same lists in tables/tests/TableAliases.h.
// The lists are immutable vectors, built during static initialisation (no static initialiser reads
// them); their readers copy them when they are built. They are defined here with the other constant tables
// rather than in the source of the stage that reads each: every table the algorithms read is defined in this
// one library.
namespace tables {

// RackPreamp: Pre -> linear gain after the input stage's 20 Hz high-pass.
extern const std::vector<float> kRackPreampPreTaper;
// RackPreamp: Level -> potentiometer position of the oversampled drive stage.
extern const std::vector<float> kRackPreampLevelTaper;
// RackPreamp: Post -> fraction v of the output range; the output level is 26.5 v - 26.5 dB.
extern const std::vector<float> kRackPreampPostTaper;

// TimmyV3: Gain and Volume -> potentiometer position (ends at 0.97, not 1).
extern const std::vector<float> kTimmyV3GainVolumeTaper;
// TimmyV3: Bass and Treble -> potentiometer position.
extern const std::vector<float> kTimmyV3BassTrebleTaper;

// TubeScreamer: Level -> gain in dB, applied as 10^(dB/20). Five entries.
extern const std::vector<float> kTubeScreamerLevelTaper;
// Read by no stage.
extern const std::vector<float> kTubeScreamerAuxTaper;
// TubeScreamer: Overdrive -> gain after the clipping curves, dB. Three entries.
extern const std::vector<float> kTubeScreamerPostGainTaper;
// TubeScreamer: Overdrive -> gain ahead of the clipping curves, dB. Three entries.
extern const std::vector<float> kTubeScreamerPreGainTaper;
// TubeScreamer: Tone -> tone-potentiometer position of the tone-and-level stage.
extern const std::vector<float> kTubeScreamerToneTaper;

} // namespace tables
