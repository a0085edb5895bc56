#pragma once

#include <array>

// The Uberschall amps' tables (Uberschall and UberschallKV share them).
namespace tables {

// The three-knob tone stack: at every bass, mid and treble position 0, 0.25, 0.5, 0.75 and 1 the low,
// mid and high band gains (linear) and the lower and upper crossovers (Hz); row (b * 5 + m) * 5 + t,
// as ThreeDli reads it. Written by tools/tonestackgrids.py.
extern const std::array<float, 625> kUberschallTonestackTable;

// The preamp's gain EQ between its first and second stages, as OneDli reads it: row i at gain i/4,
// low, mid and high band gains, lower and upper crossover (Hz).
extern const float kUberschallPreampGainEq[5][5];

// The power amp's presence voicing, the same layout, row i at presence i/9.
extern const float kUberschallPresenceVoicing[10][5];

// The sag settings of the second-generation supply: attack (s), release (s), threshold, ratio.
extern const float kUberschallSagRows[3][4];

} // namespace tables
