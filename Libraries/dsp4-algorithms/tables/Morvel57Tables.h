#pragma once

#include <array>

// The Morvel57 amp's tone tables.
namespace tables {

// The three-knob tone stack: at every bass, mid and treble position 0, 0.25, 0.5, 0.75 and 1 the low,
// mid and high band gains (linear) and the lower and upper crossovers (Hz); row (b * 5 + m) * 5 + t,
// as ThreeDli reads it. Written by tools/tonestackgrids.py.
extern const std::array<float, 625> kMorvel57TonestackTable;

// The preamp's gain filter ahead of its triodes, as OneDli reads it: row i at gain i/4, low, mid and
// high band gains, lower and upper crossover (Hz).
extern const float kMorvel57PreampGainEq[5][5];

// The presence filter after the tone stack, the same layout, row i at presence i/4.
extern const float kMorvel57PresenceEq[5][5];

} // namespace tables
