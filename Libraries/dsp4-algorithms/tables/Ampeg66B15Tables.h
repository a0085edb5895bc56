#pragma once

#include <array>

// The constants of the Ampeg66B15 amps: the tone table of their bass/treble network. The stage curves
// are fitted, in fitted/Ampeg66B15StagesCurves.h.
namespace tables {

// The ThreeDli table over bass (slowest), the unused middle control (left at 0.5) and treble (fastest) at
// 0, 0.25 .. 1: low-, mid-, high-band gain, lower and upper corner (Hz). The first entry is the amp's
// (0.0253, 0.1013, 0.004, 60 Hz, 440 Hz); the others are ours: the bass lifts the low band to 0.7753,
// the treble the high band to 0.804 and the upper corner to 1440 Hz.
extern const std::array<float, 625> kAmpeg66B15ToneTable;

} // namespace tables
