#pragma once

#include <cmath>

// 1/sqrt(2) in single precision, computed when the program starts rather than written out: 1 divides
// the single-precision square root of 2, and the quotient is the float nearest 1/sqrt(2). It has
// internal linkage and nothing reads it: the library defines it six times over, in sources of the
// unit layer (DspUnit, DspUnitStereo, DspUnitBypassStereo, DspUnitHost, DspUnitHostBVS) and the
// cabinet list (CabinetLists), each of which includes this header for that copy alone.
namespace math_constants {

const float kInvSqrt2 = 1.0f / std::sqrt(2.0f);

} // namespace math_constants
