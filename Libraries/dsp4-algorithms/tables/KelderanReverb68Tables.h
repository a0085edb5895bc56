#pragma once

#include <array>

// The Treb control's correction high shelf of KelderanReverb68BVS and KelderanReverb68NoFx (a
// BqHighShelfDouble built at 0 dB, 4700 Hz, Q 3). Ten entries, entry k at Treb k/9; the setter smooths
// A = 10^(gain/40), the frequency and the Q, and the shelf takes them once per block.
// The three shelf tables also go by the names KelderanReverb68TrebleShelfGainDb,
// KelderanReverb68TrebleShelfFreqHz and KelderanReverb68TrebleShelfQ; the k...Taper names below hold, as
// they do for every other amp taper table the amps read, and the table tests use the others as aliases.
namespace tables {

// Shelf gain, dB. Not monotonic (-1.2 dB at 2/9, -1.7 dB at 3/9).
extern const std::array<float, 10> kKelderanReverb68TrebShelfGainDbTaper;
// Shelf corner frequency, Hz.
extern const std::array<float, 10> kKelderanReverb68TrebShelfFreqTaper;
// The value handed to the shelf's Q (its slope is a quarter of it).
extern const std::array<float, 10> kKelderanReverb68TrebShelfQTaper;

// The 68 tone stack's pot positions (volume and treble stop at 0.76 and 0.77 at full knob).
extern const std::array<float, 10> kKelderanReverb68VolumeTaper;
extern const std::array<float, 10> kKelderanReverb68BassTaper;
extern const std::array<float, 10> kKelderanReverb68TrebleTaper;
// The volume shelf's gain in dB (a BqHighShelfDouble at 4700 Hz, Q 3, after the reverb-pot network).
extern const std::array<float, 10> kKelderanReverb68VolumeShelfGainDbTaper;

} // namespace tables
