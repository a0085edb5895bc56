#pragma once

#include <array>

// Kdz3's preamp curves, interpolator tables and tone-stack grid. Its power tubes are Jcm800's
// (kJcm800PowerCurveA and kJcm800PowerCurveB, tables/Jcm800Tables.h).
namespace tables {

// A preamp triode: eight cubic segments over the normalised grid input, clamped to [-1, 1], cut at its own
// seven breakpoints; each falls from about +1 to about -1.
struct Kdz3Curve {
    float breakpoints[7];
    float rows[8][4];
};
extern const Kdz3Curve kKdz3PreampCurve1;
extern const Kdz3Curve kKdz3PreampCurve2;
extern const Kdz3Curve kKdz3PreampCurve3;

// The preamp's gain-dependent tone (looked up at five times the rate) and the presence control (OneDli rows
// at the knob's quarters: low, mid and high gain, lower and upper corner Hz).
extern const float kKdz3GainToneTable[5][5];
extern const float kKdz3PresenceTable[5][5];

// The tone stack (ThreeDli): node (bass, mid, treble) at (25 bass + 5 mid + treble) x 5. The seven telling
// nodes are the amp's (the corners 004, 044, 400 and 440 are our own, chosen so that the edge midpoints 024
// and 420 are met); tables/ToneStackGrid.h builds the nodes between.
extern const std::array<float, 625> kKdz3ToneStack;

} // namespace tables
