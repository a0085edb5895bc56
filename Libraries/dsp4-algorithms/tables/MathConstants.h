#pragma once

// Pi and 1/sqrt(2) in single precision: 4 * atanf(1) (the product is exact, so kPi is the float nearest pi)
// and 1 / sqrtf(2), the float nearest 1/sqrt(2). Written out so that both are constant expressions;
// the four-stage phaser's PhaseShiftStage reads this kPi. dsp4-math, a floor below, cannot include this
// header: its SmoothedPair computes its own pi as 4 * atanf(1), the float the table tests hold this kPi
// to. Nothing reads kInvSqrt2.
namespace tables {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kInvSqrt2 = 0.70710677f;

} // namespace tables
