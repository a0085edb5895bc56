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

// KorgA2AutoWah: the sweep in Hz against the scaled envelope, the rows of a PiecewiseCubic over
// seven breakpoints, input range [0, 0.55]: 2250 Hz at rest, about 1450 Hz at 0.2 and 450 Hz at
// 0.45, down to 140 Hz from 0.54 on.
extern const float kKorgA2SweepRows[8][4];
extern const float kKorgA2SweepBreakpoints[7];

// KorgA2AutoWah: the knob tapers, each over equally spaced knob positions.
extern const std::array<float, 11> kKorgA2SensitivityGainTaper;
extern const std::array<float, 11> kKorgA2FcHzTaper;
extern const std::array<float, 11> kKorgA2FcGainTaper;
extern const std::array<float, 11> kKorgA2OutputLevelTaper;
extern const std::array<float, 11> kKorgA2HighBellGainDbTaper;
extern const std::array<float, 11> kKorgA2MainBellGainDbTaper;
extern const std::array<float, 11> kKorgA2MainBellQTaper;
// Driven by the attack shaping taper's output, not by the knob itself.
extern const std::array<float, 5> kKorgA2AttackSecTaper;
extern const std::array<float, 5> kKorgA2ReleaseExtensionSecTaper;
extern const std::array<float, 11> kKorgA2AttackShapingTaper;
extern const std::array<float, 5> kKorgA2ReleaseSecTaper;

} // namespace tables
