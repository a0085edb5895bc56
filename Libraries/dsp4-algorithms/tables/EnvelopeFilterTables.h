#pragma once

#include <array>

// The envelope filters' curves and tapers.
namespace tables {

// MicroTronIV: the cutoff in Hz against the envelope, as the rows ((a·x + b)·x + c)·x + d of a
// PiecewiseCubic over seven breakpoints, input range [0, 3]. The up curve rises from 192 Hz (at
// 0.2 and below) through 1100 Hz at 0.38 to 3300 Hz (at 2 and above); the down curve falls from
// 3300 Hz at 0 through 1500 Hz at 0.5 to 780 Hz at 3.
extern const float kMicroTronIVUpRows[8][4];
extern const float kMicroTronIVUpBreakpoints[7];
extern const float kMicroTronIVDownRows[8][4];
extern const float kMicroTronIVDownBreakpoints[7];

// MicroTronIV: the peak knob's share of the Q span 1.9..21.
extern const std::array<float, 3> kMicroTronIVPeakTaper;

} // namespace tables
