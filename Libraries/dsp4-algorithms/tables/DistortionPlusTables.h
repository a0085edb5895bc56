#pragma once

#include <array>

// DistortionPlus: the tapers of its smoothed Distortion and Output positions (entry k at k/(n - 1))
// and its two transfer curves, each seven breakpoints (the eighth entry repeats the top of the range)
// with rows (a, b, c, d) of ((a x + b) x + c) x + d; a sample on a breakpoint belongs to the segment
// below it.
namespace tables {

// Distortion -> gain-stage high-pass corner, Hz.
extern const std::array<float, 9> kDistortionPlusHighPassTaper;
// Distortion -> gain-stage low-pass corner, Hz, from the fifth entry on; the first four entries are
// the Nyquist frequency of the rate the algorithm runs at.
extern const std::array<float, 5> kDistortionPlusLowPassTaperTail;
// Distortion -> gain-stage gain, linear.
extern const std::array<float, 5> kDistortionPlusGainTaper;
// Output -> output level, linear.
extern const std::array<float, 5> kDistortionPlusOutputTaper;

// The op-amp's output swing over [-3.94, 5.06]: nearly unity between -2.64 and 3.56, soft limits
// near -3.07 and +3.98. Eight rows; the input is clamped to the range.
extern const float kDistortionPlusOpAmpBreakpoints[8];
extern const float kDistortionPlusOpAmpRows[8][4];
// The diode pair over [-5.9, 5.72]: about +-0.085 at +-0.3, about 0.22 at 5; rows 8 and 9 are the
// straight lines below and above the range.
extern const float kDistortionPlusDiodeBreakpoints[8];
extern const float kDistortionPlusDiodeRows[10][4];

} // namespace tables
