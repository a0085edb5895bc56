/*
 * Derives a tube stage's per-block poles, smoothing coefficients and normalised bias from
 * voltages, corner frequencies and rates. The constructor fixes them once; setBiasKnob afterwards
 * changes only bias, working from the stored voltages, so repeated calls do not accumulate.
 * couplingPoleFor stands apart and takes the stage's own rate, not the block rate.
 */
#include "common/PowerAmpStage.h"

#include <cmath>

#include "dsp4-math/OnePoleMath.h"

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr double kShiftAttackSec = 0.08;
constexpr double kShiftReleaseSec = 0.2;
} // namespace

// chargeGain reads chargePole, and members are initialised in declaration order, so chargePole
// must stay declared before it.
PowerAmpStage::PowerAmpStage(float couplingPole_, float vSpan_, float biasNominal_, float shiftDepth,
                             float chargeCornerHz, float dischargeCornerHz, float gain_, bool flag_, float sampleRate,
                             float blockSize, float /*oversampling*/, float biasLow_, float biasHigh_)
    : flag(flag_), gain(gain_), vSpan(vSpan_), chargePole(std::exp(-kTwoPi * chargeCornerHz * blockSize / sampleRate)),
      chargeGain(2.0f * shiftDepth / vSpan_ * (1.0f - chargePole)),
      dischargePole(std::exp(-kTwoPi * dischargeCornerHz * blockSize / sampleRate)),
      attackCoef(
          onepole::oneMinusExp(static_cast<double>(blockSize) / (kShiftAttackSec * static_cast<double>(sampleRate)))),
      releaseCoef(
          onepole::oneMinusExp(static_cast<double>(blockSize) / (kShiftReleaseSec * static_cast<double>(sampleRate)))),
      bias(2.0f * biasNominal_ / vSpan_ + 1.0f), couplingPole(couplingPole_), biasLow(biasLow_), biasHigh(biasHigh_),
      biasNominal(biasNominal_) {}

float PowerAmpStage::setBiasKnob(float knob) {
    const float nominal = normalisedGrid(biasNominal);
    if (knob > 0.5f) {
        // At knob 0.75 the factor is 0.25 * 2 = 0.5, halfway from nominal to high.
        bias = nominal + (normalisedGrid(biasHigh) - nominal) * (knob - 0.5f) * 2.0f;
    } else {
        // Written from the nominal end so that knob 0.5 gives the constructor's bias bit for bit.
        bias = nominal - (nominal - normalisedGrid(biasLow)) * (1.0f - 2.0f * knob);
    }
    return bias;
}

float couplingPoleFor(float cornerHz, float stageRate) {
    return std::exp(-kTwoPi * cornerHz / stageRate);
}
