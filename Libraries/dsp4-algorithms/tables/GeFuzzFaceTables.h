#pragma once

// The two inverting transistor curves of GeFuzzFace: seven breakpoints (the eighth entry repeats the
// top of the range) and eight rows (a, b, c, d) of ((a x + b) x + c) x + d, evaluated in double
// precision after the input is clamped to the range; a sample on a breakpoint stays in the lower
// segment.
namespace tables {

// Over [-1.8642292, 1.25268507]: about 0.463 at the low end, -0.011 at 0, -0.464 at the high end.
extern const float kGeFuzzFaceStage1Breakpoints[8];
extern const float kGeFuzzFaceStage1Rows[8][4];
// Over [-0.0697449, 0.85286063]: about 4.098 at the low end, 0 at 0, -4.096 at the high end.
extern const float kGeFuzzFaceStage2Breakpoints[8];
extern const float kGeFuzzFaceStage2Rows[8][4];

} // namespace tables
