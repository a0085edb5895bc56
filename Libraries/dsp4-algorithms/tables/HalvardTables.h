#pragma once

#include <array>

// The Halvard amp's knob tapers (value at knob 0, 1/9, ..., 1) and sag settings.
namespace tables {

// Gain knob -> preamp gain (linear).
extern const std::array<float, 10> kHalvardGainTaper;
// Tone knobs -> wiper fractions of the tone network's bass, mid and treble pots.
extern const std::array<float, 10> kHalvardBassTaper;
extern const std::array<float, 10> kHalvardMidTaper;
extern const std::array<float, 10> kHalvardTrebleTaper;

// The sag settings of the second-generation supply: attack (s), release (s), threshold, ratio.
extern const float kHalvardSagRows[3][4];

} // namespace tables
