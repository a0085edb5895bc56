#include "common/PowerAmpStage.h"

#include <cmath>

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kShiftAttackSec = 0.08f;
constexpr float kShiftReleaseSec = 0.2f;
} // namespace

PowerAmpStage::PowerAmpStage(float couplingPole_, float vSpan_, float biasNominal_, float shiftDepth,
                             float chargeCornerHz, float dischargeCornerHz, float gain_, bool flag_, float sampleRate,
                             float blockSize, float /*oversampling*/, float biasLow_, float biasHigh_)
    : flag(flag_), gain(gain_), vSpan(vSpan_), chargePole(std::exp(-kTwoPi * chargeCornerHz * blockSize / sampleRate)),
      chargeGain(2.0f * shiftDepth / vSpan_ * (1.0f - chargePole)),
      dischargePole(std::exp(-kTwoPi * dischargeCornerHz * blockSize / sampleRate)),
      attackCoef(1.0f - std::exp(-blockSize / (kShiftAttackSec * sampleRate))),
      releaseCoef(1.0f - std::exp(-blockSize / (kShiftReleaseSec * sampleRate))),
      bias(2.0f * biasNominal_ / vSpan_ + 1.0f), couplingPole(couplingPole_), biasLow(biasLow_), biasHigh(biasHigh_),
      biasNominal(biasNominal_) {}

float PowerAmpStage::setBiasKnob(float knob) {
    const float nominal = normalisedGrid(biasNominal);
    if (knob > 0.5f) {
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
