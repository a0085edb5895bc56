#pragma once

#include <cmath>

// Pi and 1/sqrt(2) in single precision, computed when the program starts rather than written out:
// 4 * atanf(1) (the product is exact, so kPi is the float nearest pi) and 1 / sqrtf(2), the float
// nearest 1/sqrt(2). Both have internal linkage: each source that includes this header holds its own
// pair, built during its static initialisation, kPi first. The four-stage phaser's PhaseShiftStage and
// SmoothedPair read kPi; nothing reads kInvSqrt2.
namespace math_constants {

const float kPi = 4.0f * std::atan(1.0f);
const float kInvSqrt2 = 1.0f / std::sqrt(2.0f);

} // namespace math_constants
