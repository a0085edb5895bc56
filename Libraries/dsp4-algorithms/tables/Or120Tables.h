#pragma once

#include <array>

// The Or120 amp's tables. Its triode curves are Kdz3's (Kdz3Tables.h) and its power tubes Jcm800's
// (kJcm800PowerCurveA and kJcm800PowerCurveB, Jcm800Tables.h).
namespace tables {

// The preamp's gain voicing between its first two triodes, looked up at five times the rate (OneDli
// rows at the knob's quarters: low, mid and high gain, lower and upper corner Hz).
extern const float kOr120GainVoicing[5][5];

// Its three-knob tone stack: at every bass, mid and treble position 0, 0.25, 0.5, 0.75 and 1 the low,
// mid and high band gains (linear) and the lower and upper crossovers (Hz); row (b * 5 + m) * 5 + t,
// as ThreeDli reads it. Written by tools/tonestackgrids.py from its centre, face-centre and two corner
// rows.
extern const std::array<float, 625> kOr120ToneTable;

} // namespace tables
