#pragma once

#include <array>

// Knob tapers of SwordFuzz, entry k at knob k/10. The constructor copies them into TaperPiecewiseLinear
// members; SwordFuzz::setWeight and SwordFuzz::setSharpness look them up when the control is set (no clamp
// before the lookup) and make the results targets of smoothed values. Both controls work in two halves:
// over the first half one filter moves and the other stays put, over the second half the other way round.
//
// The tables carry the k-names of the drive tables. The fuzz's own stages call them
// SwordFuzzWeightHighPassFrequencyTaper, SwordFuzzWeightHighPassQTaper, SwordFuzzWeightLowShelfGainTaper,
// SwordFuzzSharpnessLowPassFrequencyTaper and SwordFuzzSharpnessHighShelfGainTaper; those names are kept
// as references to these same arrays in tables/tests/TableAliases.h.
namespace tables {

// Weight -> cutoff of the input SVHpf, Hz (400 down to 80 by 0.5, then 80).
extern const std::array<float, 11> kSwordFuzzWeightHpfFreqTaper;
// Weight -> Q of that high-pass (0.7 up to 1.15 by 0.5, then 1.15).
extern const std::array<float, 11> kSwordFuzzWeightHpfQTaper;
// Weight -> gain of the output 294 Hz SVLowShelf, dB (0 up to 0.5, then 0.532 a step).
extern const std::array<float, 11> kSwordFuzzWeightShelfGainTaper;
// Sharpness -> cutoff of the output SVLpf, Hz (8850 up to 16000 by 0.5, then 16000).
extern const std::array<float, 11> kSwordFuzzSharpnessLpfFreqTaper;
// Sharpness -> gain of the output 3500 Hz SVHighShelf, dB (0 up to 0.5, then 1 a step).
extern const std::array<float, 11> kSwordFuzzSharpnessShelfGainTaper;

} // namespace tables
