/*
 * Tracks the charge on a capacitor sample by sample and outputs either that bias or the amplified
 * signal minus it. The constructor reduces the component values to two pole coefficients, step
 * picks one per sample, and the bias carries over between blocks.
 */
#include "dsp4-math/BiasShiftAcCouplingCap.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// One-pole coefficient of a time constant: exp(-2π·fc/fs) with fc = 1/(2π·τ).
float poleForTimeConstant(float tauSec, float sampleRate) {
    // A longer time constant puts the pole nearer to 1: 10 ms at 48000 Hz gives exp(-1/480), about
    // 0.9979.
    const float fc = static_cast<float>(1.0 / (static_cast<double>(tauSec) * kTwoPi));
    return std::exp(fc * -6.2831855f / sampleRate);
}

} // namespace

BiasShiftAcCouplingCap::BiasShiftAcCouplingCap(float inputGain, float excursionScale, float recoveryScale,
                                               float capacitance, float r1, float r2, float r3, float threshold,
                                               int blockSize, float sampleRate)
    : inputGain_(inputGain), blockSize_(blockSize), sampleRate_(sampleRate), threshold_(threshold) {
    const float excursionTau = excursionScale * capacitance * (r1 + r2 * r3 / (r2 + r3));
    const float recoveryTau = recoveryScale * capacitance * (r1 + r3);
    excursion_ = poleForTimeConstant(excursionTau, sampleRate_);
    recovery_ = poleForTimeConstant(recoveryTau, sampleRate_);
    vlx::VelmarLogger::log("BiasShiftAcCouplingCap", "excursionTau=%f, recoveryTau=%f", excursionTau, recoveryTau);
}

void BiasShiftAcCouplingCap::processBlock(const float* src, float* dst) {
    for (int n = 0; n < blockSize_; ++n) {
        dst[n] = step(src[n]);
    }
}

void BiasShiftAcCouplingCap::processCorrected(const float* src, float* dst) {
    for (int n = 0; n < blockSize_; ++n) {
        const float x = src[n];
        // step updates the bias first, so the value subtracted already includes this sample.
        dst[n] = x * inputGain_ - step(x);
    }
}
