#pragma once

#include <array>

// The tone stack of BigFuzz: nine five-point tapers of the tone position (entry k at tone k/4).
namespace tables {

extern const std::array<float, 5> kBigFuzzPeakGainDb;
extern const std::array<float, 5> kBigFuzzPeakFreq; // times the mids switch's peak scale
extern const std::array<float, 5> kBigFuzzPeakQ;
extern const std::array<float, 5> kBigFuzzShelfGainDb;
extern const std::array<float, 5> kBigFuzzShelfFreq; // times the mids switch's shelf scale
extern const std::array<float, 5> kBigFuzzShelfQ;
extern const std::array<float, 5> kBigFuzzLowPassFreq;
extern const std::array<float, 5> kBigFuzzLowPassQ;
extern const std::array<float, 5> kBigFuzzOutputGain; // linear

} // namespace tables
