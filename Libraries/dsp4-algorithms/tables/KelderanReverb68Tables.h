#pragma once

#include <array>

// The Treb control's correction high shelf of KelderanReverb68BVS and KelderanReverb68NoFx (a
// BqHighShelfDouble built at 0 dB, 4700 Hz, Q 3). Ten entries, entry k at Treb k/9; the setter smooths
// A = 10^(gain/40), the frequency and the Q, and the shelf takes them once per block.
namespace tables {

// Shelf gain, dB. Not monotonic (-1.2 dB at 2/9, -1.7 dB at 3/9).
extern const std::array<float, 10> kKelderanReverb68TrebShelfGainDbTaper;
// Shelf corner frequency, Hz.
extern const std::array<float, 10> kKelderanReverb68TrebShelfFreqTaper;
// The value handed to the shelf's Q (its slope is a quarter of it).
extern const std::array<float, 10> kKelderanReverb68TrebShelfQTaper;

} // namespace tables
