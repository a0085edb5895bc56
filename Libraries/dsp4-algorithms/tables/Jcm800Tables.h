#pragma once

#include <array>

// Jcm800's transfer curves, interpolator tables and tone-stack grid.
namespace tables {

// Every Jcm800 curve: eight cubic segments y = (((a x + b) x + c) x + d) over the normalised grid input,
// cut at these breakpoints and clamped to [-1, 1]; each curve falls (the stages invert).
extern const float kJcm800CurveBreakpoints[7];
using Jcm800CurveRows = float[8][4];
extern const Jcm800CurveRows kJcm800PreampCurve1;
extern const Jcm800CurveRows kJcm800PreampCurve2;
extern const Jcm800CurveRows kJcm800PreampCurve3;
extern const Jcm800CurveRows kJcm800PreampCurve4;
extern const Jcm800CurveRows kJcm800PowerCurveA;
extern const Jcm800CurveRows kJcm800PowerCurveB;

// The preamp's gain control and the presence control (OneDli rows at the knob's quarters: low, mid and
// high gain, lower and upper corner Hz).
extern const float kJcm800GainTable[5][5];
extern const float kJcm800PresenceTable[5][5];

// The tone stack (ThreeDli): 5 x 5 x 5 nodes of (low, mid, high gain, lower corner Hz, upper corner Hz),
// node (bass, mid, treble) at index (25 bass + 5 mid + treble) x 5 for knob indices 0..4. The six telling
// nodes (the corners 000, 004, 040, 400, 444 and the centre 222) are the amp's; the other corners are our
// own, and the nodes between are their trilinear blend with a tent-shaped lift that meets the centre.
extern const std::array<float, 625> kJcm800ToneStack;

} // namespace tables
