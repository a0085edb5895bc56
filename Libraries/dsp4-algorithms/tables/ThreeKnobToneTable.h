#pragma once

#include <array>

// The three-knob tone stack of the Plexi87 amp.
namespace tables {

// At every bass, mid and treble position 0, 0.25, 0.5, 0.75 and 1 the low, mid and high band gains
// (linear) and the lower and upper crossovers (Hz); row (b * 5 + m) * 5 + t, as ThreeDli reads it.
// Written by tools/tonestackgrids.py from its centre, face-centre and two corner rows.
extern const std::array<float, 625> kThreeKnobToneTable;

} // namespace tables
