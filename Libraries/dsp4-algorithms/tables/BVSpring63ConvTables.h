#pragma once

#include <array>

// The knob tapers of the standalone tube spring reverb (BVSpring63Conv): 19 endpoints each, 18
// equal segments of the 0..1 knob. Its tube stages' transfer curves are fitted/BVSpring63ConvCurves.h.
namespace tables {

extern const std::array<float, 19> kBVSpring63ConvDwellTaper;
extern const std::array<float, 19> kBVSpring63ConvVolumeTaper;
extern const std::array<float, 19> kBVSpring63ConvTrebleTaper; // the tone mixer's and the dry tone mixer's

} // namespace tables
