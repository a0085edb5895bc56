#pragma once

#include <array>

// Breakpoint lists of BluesDriver, entry k at knob k/4. The input shelving stage copies the six PreShelf
// lists, the inter-stage equaliser the seventeen Stage lists and the tone-and-level network the level
// taper into TaperPiecewiseLinear members in their constructors. The two equalising stages look theirs up
// once per block at their smoothed Gain and Level positions; BluesDriver::setLevel looks the level taper up
// when it is set. Gains in dB, corners in Hz, Q as the filter's Q setter takes it.
namespace tables {

// Gain -> inter-stage equaliser, first high shelf.
extern const std::array<float, 5> kBluesDriverStageShelf1Freq;
extern const std::array<float, 5> kBluesDriverStageShelf1GainDb;
extern const std::array<float, 5> kBluesDriverStageShelf1Q;
// Gain -> inter-stage equaliser, second high shelf. The Q is not monotonic.
extern const std::array<float, 5> kBluesDriverStageShelf2Freq;
extern const std::array<float, 5> kBluesDriverStageShelf2GainDb;
extern const std::array<float, 5> kBluesDriverStageShelf2Q;
// Gain -> inter-stage equaliser, first peaking filter (flat up to Gain 0.25 or 0.5, then moves).
extern const std::array<float, 5> kBluesDriverStagePeak1Freq;
extern const std::array<float, 5> kBluesDriverStagePeak1GainDb;
extern const std::array<float, 5> kBluesDriverStagePeak1Q;
// Gain -> input shelving stage, first high shelf.
extern const std::array<float, 5> kBluesDriverPreShelf1Freq;
extern const std::array<float, 5> kBluesDriverPreShelf1GainDb;
extern const std::array<float, 5> kBluesDriverPreShelf1Q;
// Gain -> input shelving stage, second high shelf. The corner rises, then falls.
extern const std::array<float, 5> kBluesDriverPreShelf2Freq;
extern const std::array<float, 5> kBluesDriverPreShelf2GainDb;
extern const std::array<float, 5> kBluesDriverPreShelf2Q;
// Level -> level potentiometer position of the tone-and-level network (0.00006 to 0.988, never 0 or 1).
extern const std::array<float, 5> kBluesDriverLevelTaper;
// Read by no stage.
extern const std::array<float, 5> kBluesDriverSecondTaper;
// Level -> inter-stage equaliser, high-pass section: cutoff (Hz) and pass-band gain (dB).
extern const std::array<float, 5> kBluesDriverStageHpfFreq;
extern const std::array<float, 5> kBluesDriverStageHpfGainDb;
// Level -> inter-stage equaliser, low shelf. The gain is not monotonic.
extern const std::array<float, 5> kBluesDriverStageLowShelfFreq;
extern const std::array<float, 5> kBluesDriverStageLowShelfGainDb;
extern const std::array<float, 5> kBluesDriverStageLowShelfQ;
// Level -> inter-stage equaliser, second peaking filter. The Q is not monotonic.
extern const std::array<float, 5> kBluesDriverStagePeak2Freq;
extern const std::array<float, 5> kBluesDriverStagePeak2GainDb;
extern const std::array<float, 5> kBluesDriverStagePeak2Q;

} // namespace tables
