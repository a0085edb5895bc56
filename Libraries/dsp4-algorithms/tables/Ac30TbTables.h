#pragma once

#include <array>

// The constants of the Ac30Tb amp: its tone table, gain and cut networks and middle tone block. The
// stage curves are fitted, in fitted/Ac30TbStagesCurves.h (the first and third triodes are the DR103's).
namespace tables {

// The ThreeDli table over bass (slowest), an unused middle control (left at 0.5) and treble (fastest)
// at 0, 0.25 .. 1: low-, mid-, high-band gain, lower and upper corner (Hz). Ours: the bass lifts the low
// band from 0.05 to 0.75 and the treble the high band from 0.05 to 0.85 over fixed corners at 150 Hz and
// 1800 Hz.
extern const std::array<float, 625> kAc30TbToneTable;

// OneDli rows at 0, 0.25 .. 1. The gain network's rows at 0, 0.5 and 1 are the amp's, the cut network's
// at 0 and 1; the rows between are ours, halfway between (gain) or linear (cut).
extern const float kAc30TbGainTable[5][5];
extern const float kAc30TbCutTable[5][5];

// The middle tone block: splits at 100 and 2000 Hz; low and high band fixed at 0.5, the middle band
// 0.01 .. 0.999, each starting at 0.5.
extern const std::array<float, 11> kAc30TbMidTone;

} // namespace tables
