#pragma once

// Tube transfer curves that several amps share, as PiecewiseCubic reads them: eight rows
// {a, b, c, d} of ((a x + b) x + c) x + d in the normalised grid input x, and seven ascending
// breakpoints (the eighth entry is never compared). Each amp gives its own output scale and the
// resting output it removes.
namespace tables {

// A preamp triode (inverting, about 0.995 at x = -1 to -0.995 at x = 1); breakpoints -0.75, -0.5,
// -0.25, 0, 0.25, 0.6, 0.8.
extern const float kPreampTriodeCurveRows[8][4];
extern const float kPreampTriodeCurveBreakpoints[8];

// A preamp triode and power driver of the Morvel57 (inverting, about 0.995 at x = -1 to -0.995 at
// x = 1); breakpoints -0.75, -0.5, -0.25, 0, 0.25, 0.5, 0.7.
extern const float kMorvel57TriodeCurveRows[8][4];
extern const float kMorvel57TriodeCurveBreakpoints[8];

// The driver stage of the push-pull power amps (25 V grid span); breakpoints -0.75, -0.5, -0.25,
// 0, 0.25, 0.5, 0.65.
extern const float kPushPullDriverCurveRows[8][4];
extern const float kPushPullDriverCurveBreakpoints[8];

// The output tube of the push-pull power amps (75 V grid span); breakpoints -0.75, -0.5, -0.25,
// -0.1, 0.05, 0.25, 0.65.
extern const float kPushPullOutputCurveRows[8][4];
extern const float kPushPullOutputCurveBreakpoints[8];

} // namespace tables
