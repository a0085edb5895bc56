/*
 * Runs a one-pole high-pass over fixed-size blocks; its history carries across blocks and retuning
 * until reset.
 */
#include "dsp4-math/OnePoleHpf.h"

#include <cmath>

namespace {
constexpr float kPi = 3.1415927f;
}

// a_ is computed from twoPiOverFs_, which must stay declared before it.
OnePoleHpf::OnePoleHpf(float cutoffHz, float sampleRate, int blockSize)
    : twoPiOverFs_(kPi / (0.5f * sampleRate)), blockSize_(blockSize), a_(std::exp(-twoPiOverFs_ * cutoffHz)) {}

void OnePoleHpf::processBlock(const float* in, float* out) {
    for (int n = 0; n < blockSize_; ++n) {
        out[n] = process(in[n]);
    }
}

void OnePoleHpf::setFreq(float cutoffHz) {
    a_ = std::exp(-twoPiOverFs_ * cutoffHz);
}

void OnePoleHpf::reset() {
    // With both histories zero, the next output is (1 + a)/2·x.
    x1_ = 0.0f;
    y1_ = 0.0f;
}
