#pragma once

// The Orangebox distortion's tables.
namespace tables {

// The one-knob tone network (a OneDli): five rows of low, mid and high band gain and the lower and
// upper split corners in Hz, from a dark, mid-heavy voice at 0 to a bright one at 1.
extern const float kOrangeboxToneRows[5][5];
// The hard clipper's rational curve (a PolyShaper of order 2): the numerator's coefficients from c²
// down to the constant, then the denominator's. Steep near 0, 1.0024 at 1. The Yellowbox clips on the same curve.
extern const float kOrangeboxClipCurve[6];

} // namespace tables
