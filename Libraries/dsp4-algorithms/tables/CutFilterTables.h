#pragma once

#include <array>

// The resonant cut filters' constants (HighPass, LowPass).
namespace tables {

// The resonance the 24 dB/octave pair runs at over the control's range 0.1..10 scaled to 0..1: the
// two sections in series peak much more than one, so their Q stops at 3.1.
extern const std::array<float, 11> kCutFilterQTaper;

// The tuning divisor (HighPass) or multiplier (LowPass) of the 24, 36 and 48 dB/octave chains, which
// keeps their -3 dB point near the control's cutoff.
inline constexpr float kCutFilterOrder2Correction = 1.2478f;
inline constexpr float kCutFilterOrder3Correction = 1.4f;
inline constexpr float kCutFilterOrder4Correction = 1.51f;

} // namespace tables
