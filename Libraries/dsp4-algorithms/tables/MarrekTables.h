#pragma once

#include <vector>

// Knob tapers of Marrek. Entry k of an n-entry list stands at knob k/(n - 1). MarrekDistortionStage copies
// the tone list, MarrekStageA and MarrekStageB their four gain lists and Marrek the level list into
// TaperPiecewiseLinear members in their constructors. The stages look theirs up once per block at the
// smoothed gain (held within 0.15..0.9999 for stage A, 0.001..0.9999 for stage B) and tone positions;
// Marrek::setLevel looks the level up when it is set. The lists are defined together here, in the header
// that the sources of Marrek and of its stages include: inline immutable vectors, one object each for the
// whole program, built during static initialisation (no other static initialiser reads them) and read only
// by those constructors.
// Also known as MarrekStageAGainPotTaper, MarrekStageBGainPotTaper,
// MarrekStageAPostClipGainTaper, MarrekStageBPostClipGainTaper, MarrekStageACurvePositionTaper,
// MarrekStageBCurvePositionTaper, MarrekStageAOutputGainTaper, MarrekStageBOutputGainTaper,
// MarrekDistortionStageToneCutoffTaper and MarrekLevelTaper, and the Marrek and Rat taper set names
// kMarrekToneCutoffTaper, kMarrekStageAGainPotTaper, kMarrekStageBGainPotTaper, kMarrekStageAInputGainTaper and
// kMarrekStageBInputGainTaper for the tone, gain-pot and input-gain lists; the k-names below hold, as for the
// other drive tables (tests/TableAliases.h keeps the other names as references).
namespace tables {

// Gain A -> position in stage A's five transfer curves, as a fraction of the list (below 1, so the
// curve after the one picked always exists).
inline const std::vector<float> kMarrekStageACurveTaper{0.0f, 0.425f, 0.775f};
// Gain B -> the same for stage B's nine curves.
inline const std::vector<float> kMarrekStageBCurveTaper{0.0f, 0.31f, 0.36f, 0.5f, 0.55f};
// Gain A -> gain-potentiometer fraction of the network ahead of the transfer curves.
inline const std::vector<float> kMarrekStageAGainTaper{0.02f, 0.25f, 0.475f, 0.75f, 1.0f};
// Gain B -> the same for stage B.
inline const std::vector<float> kMarrekStageBGainTaper{0.009f, 0.45f, 0.6f, 0.8f, 1.0f};
// Gain A -> linear gain between the hard clipper and the transfer curves (0.1 everywhere).
inline const std::vector<float> kMarrekStageAPreShaperGainTaper{0.1f, 0.1f};
// Gain B -> the same for stage B. Not monotonic.
inline const std::vector<float> kMarrekStageBPreShaperGainTaper{0.1f, 0.1f, 0.095f, 0.1f, 0.055f};
// Level -> linear output gain of the whole algorithm (-80 dB, about -23 dB, 0 dB); never silence.
inline const std::vector<float> kMarrekLevelTaper{0.0001f, 0.07079f, 1.0f};
// Gain A -> linear gain on every output sample of stage A. Not monotonic.
inline const std::vector<float> kMarrekStageAOutputGainTaper{1.2f, 1.35f, 1.25f};
// Gain B -> the same for stage B. Not monotonic.
inline const std::vector<float> kMarrekStageBOutputGainTaper{6.0f, 0.8f, 1.5f, 1.2f, 1.5f};
// Tone A or Tone B -> cutoff of the stage's one-pole tone low-pass, Hz.
inline const std::vector<float> kMarrekToneFreqTaper{420.0f, 600.0f, 2100.0f, 3500.0f, 5750.0f};

} // namespace tables
