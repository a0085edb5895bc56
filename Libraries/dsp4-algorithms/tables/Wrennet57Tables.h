#pragma once

#include <array>

// The constants of the Wrennet57 amp: the preamp's gain network and the tone block's parameters. The
// stage curves are fitted, in fitted/Wrennet57StagesCurves.h.
namespace tables {

// OneDli rows at gain 0, 0.25 .. 1: low-, mid-, high-band gain, lower and upper corner (Hz).
extern const float kWrennet57GainTable[5][5];

// The tone block: splits at 200 and 2300 Hz, then per band the gain at control 0 and 1 and its start.
extern const std::array<float, 11> kWrennet57Tone;

} // namespace tables
