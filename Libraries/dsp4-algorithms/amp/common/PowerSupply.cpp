#include "amp/common/PowerSupply.h"

#include <algorithm>
#include <cmath>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/OnePoleMath.h"
#include "tables/PowerSupplyConstants.h"

// The sag threshold's bounds, -3 dB and -60 dB, each the single-precision power 10^(dB/20) taken at
// start-up; every operation that derives the threshold from the sag amount reads them.
namespace tables {
const float kPowerSupplyMaxThreshold = std::pow(10.0f, -0.15f);
const float kPowerSupplyMinThreshold = std::pow(10.0f, -3.0f);
} // namespace tables

namespace {

constexpr float kKneeAtShape0 = 0.9990011f;
constexpr float kKneePerShape = 0.88789f;

// 1 - exp(-1 / (time * rate)); a time of 0 gives 1 (the envelope follows at once).
float envelopeCoef(float seconds, float sampleRate) {
    const float coef = onepole::oneMinusExp(1.0 / (static_cast<double>(seconds) * static_cast<double>(sampleRate)));
    return std::isfinite(coef) ? coef : 1.0f;
}

// A negative amount below -T0 / (T1 - T0) would give a negative threshold, and with it a
// division by a zero envelope; the threshold stops at 0 (the floor gain for any signal). The sum
// is written min + span x amount; float addition commutes, so it is the same bits as
// span x amount + min.
float thresholdFor(float amount) {
    const float threshold = tables::kPowerSupplyMinThreshold +
                            (tables::kPowerSupplyMaxThreshold - tables::kPowerSupplyMinThreshold) * amount;
    return threshold > 0.0f ? threshold : 0.0f;
}

} // namespace

PowerSupply::PowerSupply(float attackSec, float releaseSec, float amount, float shape, float sampleRate,
                         float outputGain)
    : sampleRate_(sampleRate), outputGain_(outputGain) {
    setParams({attackSec, releaseSec, amount, shape});
}

PowerSupply::PowerSupply(const SagSetting& row, float sampleRate, float outputGain)
    : PowerSupply(row.attackSec, row.releaseSec, row.amount, row.shape, sampleRate, outputGain) {}

void PowerSupply::setAttackTime(float seconds) {
    attackCoef_ = envelopeCoef(seconds, sampleRate_);
}

void PowerSupply::setReleaseTime(float seconds) {
    releaseCoef_ = envelopeCoef(seconds, sampleRate_);
}

// A non-finite amount or shape keeps the last one: either would make every gain NaN.
void PowerSupply::setAmount(float amount) {
    if (!std::isfinite(amount)) {
        return;
    }
    amount_ = amount;
    threshold_ = thresholdFor(amount);
    updateCurveParameter(amount_, shape_);
}

void PowerSupply::setShape(float shape) {
    if (!std::isfinite(shape)) {
        return;
    }
    shape_ = shape;
    knee_ = kKneeAtShape0 - kKneePerShape * shape;
    normaliser_ = 1.0f / (knee_ + 1.0f);
    threshold_ = thresholdFor(amount_);
    updateCurveParameter(amount_, shape_);
}

void PowerSupply::setParams(const SagSetting& row) {
    setAttackTime(row.attackSec);
    setReleaseTime(row.releaseSec);
    setAmount(row.amount);
    setShape(row.shape);
}

void PowerSupply::setSag(const SagSettings& rows, int setting) {
    // The table has three rows: a setting outside 0..2 would read past it.
    setParams(rows[static_cast<std::size_t>(std::clamp(setting, 0, 2))]);
}

void PowerSupply::setInputGainDb(float db) {
    inputGain_ = std::pow(10.0f, db * 0.05f);
}

float PowerSupply::updateCurveParameter(float amount, float shape) {
    const float t = thresholdFor(amount);
    const float s = 7.999f * shape + 2.001f;
    curveParameter_ = (t * t - 2.0f * t - s + 1.0f) / (t * t * s - 2.0f * t * s);
    return curveParameter_;
}

void PowerSupply::processBlock(const float* first, const float* last, float* gains) {
    for (; first != last; ++first, ++gains) {
        *gains = process(*first);
    }
}

void PowerSupply::applyBlock(const float* gains, const float* first, const float* last, float* out) const {
    for (; first != last; ++first, ++gains, ++out) {
        *out = *first * *gains * outputGain_;
    }
}
