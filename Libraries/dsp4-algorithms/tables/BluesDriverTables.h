#pragma once

#include <vector>

// Breakpoint lists of BluesDriver, entry k at knob k/4. The input shelving stage copies the six PreShelf
// lists, the inter-stage equaliser the seventeen Stage lists and the tone-and-level network the level
// taper into TaperPiecewiseLinear members in their constructors. The two equalising stages look theirs up
// once per block at their smoothed Gain and Level positions; BluesDriver::setLevel looks the level taper up
// when it is set. Gains in dB, corners in Hz, Q as the filter's Q setter takes it.
// The lists also go by the names BluesDriverInputShelf1GainDb.. (PreShelf),
// BluesDriverInterShelf1GainDb.. (Stage; Inter..HighPass for StageHpf) and with FreqHz for Freq; the k-names
// below hold, as for all 25 lists this header defines, in its order (tests/TableAliases.h keeps the
// other names as references to these same lists).
// The lists are defined here, in this order, in the header their algorithm's sources include: inline
// immutable vectors, one object each for the whole program, built during static initialisation (no static
// initialiser reads them); their readers copy them when they are built.
namespace tables {

// Gain -> inter-stage equaliser, first high shelf.
inline const std::vector<float> kBluesDriverStageShelf1Freq{40.2f, 36.2f, 28.9f, 22.5f, 18.3f};
inline const std::vector<float> kBluesDriverStageShelf1GainDb{24.09f, 26.41f, 31.52f, 36.39f, 40.47f};
inline const std::vector<float> kBluesDriverStageShelf1Q{2.88f, 2.9f, 3.0f, 3.0f, 3.1f};
// Gain -> inter-stage equaliser, second high shelf. The Q is not monotonic.
inline const std::vector<float> kBluesDriverStageShelf2Freq{14000.0f, 14000.0f, 12000.0f, 11000.0f, 8600.0f};
inline const std::vector<float> kBluesDriverStageShelf2GainDb{-1.2f, -1.9f, -4.2f, -8.5f, -11.2f};
inline const std::vector<float> kBluesDriverStageShelf2Q{1.7f, 1.7f, 2.0f, 1.65f, 1.9f};
// Gain -> inter-stage equaliser, first peaking filter (flat up to Gain 0.25 or 0.5, then moves).
inline const std::vector<float> kBluesDriverStagePeak1Freq{5000.0f, 5000.0f, 5000.0f, 1600.0f, 1800.0f};
inline const std::vector<float> kBluesDriverStagePeak1GainDb{0.0f, 0.0f, -0.115f, -0.15f, -0.15f};
inline const std::vector<float> kBluesDriverStagePeak1Q{0.4f, 0.4f, 0.4f, 0.5f, 0.5f};
// Gain -> input shelving stage, first high shelf.
inline const std::vector<float> kBluesDriverPreShelf1Freq{190.0f, 155.0f, 104.6f, 71.8f, 49.7f};
inline const std::vector<float> kBluesDriverPreShelf1GainDb{23.92f, 27.369f, 33.49f, 38.75f, 42.81f};
inline const std::vector<float> kBluesDriverPreShelf1Q{1.95f, 2.0f, 2.0f, 2.0f, 2.0f};
// Gain -> input shelving stage, second high shelf. The corner rises, then falls.
inline const std::vector<float> kBluesDriverPreShelf2Freq{14000.0f, 14700.0f, 13000.0f, 12300.0f, 12000.0f};
inline const std::vector<float> kBluesDriverPreShelf2GainDb{-0.13f, -0.34f, -1.3f, -3.45f, -6.5f};
inline const std::vector<float> kBluesDriverPreShelf2Q{2.0f, 2.0f, 2.0f, 2.0f, 1.7f};
// Level -> level potentiometer position of the tone-and-level network (0.00006 to 0.988, never 0 or 1).
inline const std::vector<float> kBluesDriverLevelTaper{0.00006f, 0.0443f, 0.175f, 0.55f, 0.988f};
// Read by no stage.
inline const std::vector<float> kBluesDriverSecondTaper{0.0f, 0.205f, 0.484f, 0.7695f, 0.98f};
// Level -> inter-stage equaliser, high-pass section: cutoff (Hz) and pass-band gain (dB).
inline const std::vector<float> kBluesDriverStageHpfFreq{5.0f, 5.0f, 5.0f, 5.0f, 3.0f};
inline const std::vector<float> kBluesDriverStageHpfGainDb{-0.35f, -0.35f, -0.2f, 0.0f, 0.0f};
// Level -> inter-stage equaliser, low shelf. The gain is not monotonic.
inline const std::vector<float> kBluesDriverStageLowShelfFreq{150.0f, 150.0f, 200.0f, 250.0f, 500.0f};
inline const std::vector<float> kBluesDriverStageLowShelfGainDb{0.0f, 0.0f, 1.0f, 1.65f, 1.0f};
inline const std::vector<float> kBluesDriverStageLowShelfQ{0.7f, 0.7f, 0.7f, 0.7f, 1.5f};
// Level -> inter-stage equaliser, second peaking filter. The Q is not monotonic.
inline const std::vector<float> kBluesDriverStagePeak2Freq{39.0f, 39.0f, 39.0f, 35.0f, 32.5f};
inline const std::vector<float> kBluesDriverStagePeak2GainDb{2.0f, 2.6f, 2.65f, 2.75f, 5.05f};
inline const std::vector<float> kBluesDriverStagePeak2Q{0.7f, 0.7f, 0.6f, 0.75f, 0.55f};

} // namespace tables
