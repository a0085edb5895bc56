#pragma once

#include <vector>

// Breakpoint lists of BluesDriver, entry k at knob k/4. The input shelving stage copies the six PreShelf
// lists, the inter-stage equaliser the seventeen Stage lists and the tone-and-level network the level
// taper into TaperPiecewiseLinear members in their constructors. The two equalising stages look theirs up
// once per block at their smoothed Gain and Level positions; BluesDriver::setLevel looks the level taper up
// when it is set. Gains in dB, corners in Hz, Q as the filter's Q setter takes it.
// The lists are immutable vectors, built during static initialisation (no static initialiser reads
// them); their readers copy them when they are built.
namespace tables {

// Gain -> inter-stage equaliser, first high shelf.
extern const std::vector<float> kBluesDriverStageShelf1Freq;
extern const std::vector<float> kBluesDriverStageShelf1GainDb;
extern const std::vector<float> kBluesDriverStageShelf1Q;
// Gain -> inter-stage equaliser, second high shelf. The Q is not monotonic.
extern const std::vector<float> kBluesDriverStageShelf2Freq;
extern const std::vector<float> kBluesDriverStageShelf2GainDb;
extern const std::vector<float> kBluesDriverStageShelf2Q;
// Gain -> inter-stage equaliser, first peaking filter (flat up to Gain 0.25 or 0.5, then moves).
extern const std::vector<float> kBluesDriverStagePeak1Freq;
extern const std::vector<float> kBluesDriverStagePeak1GainDb;
extern const std::vector<float> kBluesDriverStagePeak1Q;
// Gain -> input shelving stage, first high shelf.
extern const std::vector<float> kBluesDriverPreShelf1Freq;
extern const std::vector<float> kBluesDriverPreShelf1GainDb;
extern const std::vector<float> kBluesDriverPreShelf1Q;
// Gain -> input shelving stage, second high shelf. The corner rises, then falls.
extern const std::vector<float> kBluesDriverPreShelf2Freq;
extern const std::vector<float> kBluesDriverPreShelf2GainDb;
extern const std::vector<float> kBluesDriverPreShelf2Q;
// Level -> level potentiometer position of the tone-and-level network (0.00006 to 0.988, never 0 or 1).
extern const std::vector<float> kBluesDriverLevelTaper;
// Read by no stage.
extern const std::vector<float> kBluesDriverSecondTaper;
// Level -> inter-stage equaliser, high-pass section: cutoff (Hz) and pass-band gain (dB).
extern const std::vector<float> kBluesDriverStageHpfFreq;
extern const std::vector<float> kBluesDriverStageHpfGainDb;
// Level -> inter-stage equaliser, low shelf. The gain is not monotonic.
extern const std::vector<float> kBluesDriverStageLowShelfFreq;
extern const std::vector<float> kBluesDriverStageLowShelfGainDb;
extern const std::vector<float> kBluesDriverStageLowShelfQ;
// Level -> inter-stage equaliser, second peaking filter. The Q is not monotonic.
extern const std::vector<float> kBluesDriverStagePeak2Freq;
extern const std::vector<float> kBluesDriverStagePeak2GainDb;
extern const std::vector<float> kBluesDriverStagePeak2Q;

} // namespace tables
