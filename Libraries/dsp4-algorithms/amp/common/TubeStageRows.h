#pragma once

#include "amp/common/StageHelpers.h"
#include "common/PowerAmpStage.h"
#include "common/TubeStage.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "tables/fitted/FittedCurve.h"
#include "tables/PowerAmpCouplingConstants.h"

// Building the tube stages of the amps that list them as rows of a stage table: the coupling corner
// and oversampling factor, the grid span a, the resting grid voltage b (the stage's bias is
// 2 b / a + 1), the shift depth c, the stage gain, whether the bias shifts, and the grid voltages at
// bias knob 0 and 1. Every such stage removes its curve's output at its resting bias, so silence stays
// silent.
namespace tubestagerows {

// The charge and discharge corners of the bias shift, the same in nearly every row.
constexpr float kChargeCornerHz = 3.1652f;
constexpr float kDischargeCornerHz = 0.48438f;

inline PowerAmpStage record(float couplingHz, int factor, float a, float b, float c, float gain, bool shifts,
                            float sampleRate, int blockSize, float biasLow, float biasHigh,
                            float chargeCornerHz = kChargeCornerHz, float dischargeCornerHz = kDischargeCornerHz) {
    return PowerAmpStage(tables::couplingCoefficient(couplingHz, sampleRate, factor), a, b, c, chargeCornerHz,
                         dischargeCornerHz, gain, shifts, sampleRate, static_cast<float>(blockSize),
                         static_cast<float>(factor), biasLow, biasHigh);
}

template <typename Stage> Stage resting(const PowerAmpStage& stageRecord, const PiecewiseCubic& curve, int size) {
    return Stage(stageRecord, curve, curve.calc(stageRecord.bias), size);
}

inline PiecewiseCubic fitted(const tables::FittedPiecewiseCubic<8>& c) {
    return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

// A bias knob for the output stages, as it comes (outside 0..1 the bias extrapolates along the outer
// segments); NaN is ignored, an infinity held at its end of 0..1. Those two are guarded because the
// bias enters every sample the stage gives: a NaN knob would make every output sample NaN, and an
// infinite one an infinite bias (or NaN, 0 times infinity, where an end equals the nominal bias).
inline void setBiasKnob(PowerAmpStage& stage, float knob) {
    if (knob == knob) {
        stage.setBiasKnob(ampstage::finiteControl(knob));
    }
}

} // namespace tubestagerows
