#pragma once

// The Ranger treble booster's transistor curve: a PiecewiseCubic over seven breakpoints, input range
// [-1, 1], output scale 0.9999999, the rows in the input x itself (cubic, square, linear, constant).
// With its offset of -0.4598069 removed it gives 0 at 0 with a slope of about -1.43, +1.46 at -1 and
// about -0.54 from 0.5 up: inverting, swinging almost three times further for negative inputs.
namespace tables {

extern const float kRangerCurveRows[8][4];
extern const float kRangerCurveBreakpoints[7];
extern const float kRangerCurveOffset;

} // namespace tables
