#pragma once

#include <array>

// The Morvel65 amp's tone tables (the Kelderan65 amp shares the tone stack).
namespace tables {

// The three-knob tone stack: at every bass, mid and treble position 0, 0.25, 0.5, 0.75 and 1 the low,
// mid and high band gains (linear) and the lower and upper crossovers (Hz); row (b * 5 + m) * 5 + t,
// five floats a row, as ThreeDli reads it. Written by tools/tonestackgrids.py.
extern const std::array<float, 625> kMorvel65TonestackTable;

// The preamp's gain-dependent EQ between its two triodes, as OneDli reads it: row i at gain i/4,
// low, mid and high band gains, lower and upper crossover (Hz).
extern const float kMorvel65PreampGainEq[5][5];

} // namespace tables
