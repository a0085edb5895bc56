#pragma once

#include <vector>

// Knob tapers of Marrek. Entry k of an n-entry list stands at knob k/(n - 1). MarrekDistortionStage copies
// the tone list, MarrekStageA and MarrekStageB their four gain lists and Marrek the level list into
// TaperPiecewiseLinear members in their constructors. The stages look theirs up once per block at the
// smoothed gain (held within 0.15..0.9999 for stage A, 0.001..0.9999 for stage B) and tone positions;
// Marrek::setLevel looks the level up when it is set. The lists are immutable vectors, built during static
// initialisation (no other static initialiser reads them) and read only by those constructors.
// Also described under the names MarrekStageAGainPotTaper, MarrekStageBGainPotTaper,
// MarrekStageAPostClipGainTaper, MarrekStageBPostClipGainTaper, MarrekStageACurvePositionTaper,
// MarrekStageBCurvePositionTaper, MarrekStageAOutputGainTaper, MarrekStageBOutputGainTaper,
// MarrekDistortionStageToneCutoffTaper and MarrekLevelTaper, and the list of the Marrek and Rat tapers gives
// kMarrekToneCutoffTaper, kMarrekStageAGainPotTaper, kMarrekStageBGainPotTaper, kMarrekStageAInputGainTaper and
// kMarrekStageBInputGainTaper for the tone, gain-pot and input-gain lists; the k-names below hold, as in the
// drive tables' own list (tests/TableAliases.h keeps the other names as references).
namespace tables {

// Gain A -> position in stage A's five transfer curves, as a fraction of the list (below 1, so the
// curve after the one picked always exists).
extern const std::vector<float> kMarrekStageACurveTaper;
// Gain B -> the same for stage B's nine curves.
extern const std::vector<float> kMarrekStageBCurveTaper;
// Gain A -> gain-potentiometer fraction of the network ahead of the transfer curves.
extern const std::vector<float> kMarrekStageAGainTaper;
// Gain B -> the same for stage B.
extern const std::vector<float> kMarrekStageBGainTaper;
// Gain A -> linear gain between the hard clipper and the transfer curves (0.1 everywhere).
extern const std::vector<float> kMarrekStageAPreShaperGainTaper;
// Gain B -> the same for stage B. Not monotonic.
extern const std::vector<float> kMarrekStageBPreShaperGainTaper;
// Level -> linear output gain of the whole algorithm (-80 dB, about -23 dB, 0 dB); never silence.
extern const std::vector<float> kMarrekLevelTaper;
// Gain A -> linear gain on every output sample of stage A. Not monotonic.
extern const std::vector<float> kMarrekStageAOutputGainTaper;
// Gain B -> the same for stage B. Not monotonic.
extern const std::vector<float> kMarrekStageBOutputGainTaper;
// Tone A or Tone B -> cutoff of the stage's one-pole tone low-pass, Hz.
extern const std::vector<float> kMarrekToneFreqTaper;

} // namespace tables
