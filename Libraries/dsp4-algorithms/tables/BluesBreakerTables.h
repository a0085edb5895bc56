#pragma once

#include <array>

// Potentiometer tapers of BluesBreaker and KingOfTone: 31 entries, entry k at knob k/30, each a wiper
// position whose largest entry is exactly 1. Each algorithm copies them into TaperPiecewiseLinear members
// in its constructor; the stages then hold the looked-up position within their own floors and ceilings.
// Also described under the names BluesBreakerGainTaper, BluesBreakerToneTaper and BluesBreakerVolumeTaper;
// the k-names below hold, as in the drive tables' own list (tests/TableAliases.h keeps the other names).
namespace tables {

// Gain -> gain wiper position. Reaches 1 at 0.9 and falls back to 0.9954233 above it, as stored.
extern const std::array<float, 31> kBluesBreakerGainTaper;
// Tone (and KingOfTone's Pres and its Gain) -> wiper position; 1 from 29/30 on.
extern const std::array<float, 31> kBluesBreakerToneTaper;
// Volume -> volume wiper position; its first two entries are equal, 1 from 14/15 on.
extern const std::array<float, 31> kBluesBreakerVolumeTaper;

} // namespace tables
