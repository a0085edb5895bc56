#pragma once

#include <cmath>

// Pi in single precision, computed when the program starts rather than written out: 4 * atanf(1)
// (the product is exact, so kPi is the float nearest pi). It has internal linkage: each source that
// includes this header holds its own, built during its static initialisation. The two that do are
// the four-stage phaser's PhaseShiftStage and SmoothedPair, and each reads its own.
namespace math_constants {

const float kPi = 4.0f * std::atan(1.0f);

} // namespace math_constants
