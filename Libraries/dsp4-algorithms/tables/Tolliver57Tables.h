#pragma once

#include <array>

// The constants of the Tolliver57 amp: its tone table, gain and presence networks, middle tone block and
// sag presets. The stage curves are fitted, in fitted/Tolliver57StagesCurves.h.
namespace tables {

// The ThreeDli table over bass (slowest), an unused middle control (left at 0.5) and treble (fastest)
// at 0, 0.25 .. 1: low-, mid-, high-band gain, lower and upper corner (Hz). Its first two entries are the
// amp's; the others are ours, continuing them along the treble (the high band opening to 0.53 and the
// corners moving to 88 Hz and 900 Hz at full treble), the bass adding up to 0.5 to the low band.
extern const std::array<float, 625> kTolliver57ToneTable;

// OneDli rows at 0, 0.25 .. 1: low-, mid-, high-band gain, lower and upper corner (Hz).
extern const float kTolliver57GainTable[5][5];
extern const float kTolliver57PresenceTable[5][5];

// The middle tone block: splits at 200 and 1000 Hz; low and high band fixed at 0.5, the middle band
// 0.01 .. 0.999, each starting at 0.5.
extern const std::array<float, 11> kTolliver57MidTone;

// Sag presets of the power supply: attack (s), release (s), threshold, ratio.
extern const float kTolliver57Sag[3][4];

} // namespace tables
