#pragma once

#include <array>

// The two inverting transistor curves of GeFuzzFace: seven breakpoints and eight rows (a, b, c, d)
// of ((a x + b) x + c) x + d in double, evaluated in double precision after the input is held to
// the curve's range; a sample on a breakpoint stays in the lower segment.
namespace tables {

// Over [-1.8642292, 1.25268507]: about 0.463 at the low end, -0.011 at 0, -0.464 at the high end.
extern const std::array<float, 7> kGeFuzzFaceStage1Breakpoints;
extern const std::array<std::array<double, 4>, 8> kGeFuzzFaceStage1Rows;
constexpr float kGeFuzzFaceStage1Lower = -1.8642292f;
constexpr float kGeFuzzFaceStage1Upper = 1.25268507f;
// Over [-0.0697449, 0.85286063]: about 4.098 at the low end, 0 at 0, -4.096 at the high end.
extern const std::array<float, 7> kGeFuzzFaceStage2Breakpoints;
extern const std::array<std::array<double, 4>, 8> kGeFuzzFaceStage2Rows;
constexpr float kGeFuzzFaceStage2Lower = -0.0697449f;
constexpr float kGeFuzzFaceStage2Upper = 0.85286063f;

} // namespace tables
