#pragma once

#include <array>

// The library's standard three-knob tone stack, shared by the clean reference and studio amps.
namespace tables {

// At every bass, mid and treble position 0, 0.25, 0.5, 0.75 and 1 the low, mid and high band gains
// (linear) and the lower and upper crossovers (Hz); row (b * 5 + m) * 5 + t, as ThreeDli reads it.
// At the centre all three gains are equal, so the stack is flat there. Written by
// tools/tonestackgrids.py.
extern const std::array<float, 625> kStandardTonestackTable;

} // namespace tables
