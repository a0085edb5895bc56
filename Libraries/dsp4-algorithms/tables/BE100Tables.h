#pragma once

#include <array>

// The constants of the BE100 amp: its tone table, the power amp's presence network and the sag
// presets. The stage curves are fitted, in fitted/BE100StagesCurves.h.
namespace tables {

// The ThreeDli table over bass (slowest), treble and mid (fastest) at 0, 0.25 .. 1: low-, mid- and
// high-band gain, lower and upper corner (Hz). Its first two entries are the amp's; the others are
// ours, continuing them: the mid knob moves all three gains and both corners as those two entries do
// (the lower corner held at 30 Hz and above), the bass adds up to 0.6 to the low band and the treble
// up to 0.7 to the high band.
extern const std::array<float, 625> kBE100ToneTable;

// OneDli rows of the presence network at 0, 0.25 .. 1.
extern const float kBE100PresenceTable[5][5];

// Sag presets of the power supply: attack (s), release (s), threshold, ratio.
extern const float kBE100Sag[3][4];

} // namespace tables
