/*
 * Splits a block into a low and a high path and mixes them with weights that one smoothed knob
 * moves in opposite directions. The filters fill two member buffers, then a single loop blends
 * them into the output. Corner and range setters act from the next block without a glide; only the
 * knob is smoothed.
 */
#include "dsp4-math/BlendTone.h"

namespace {
constexpr float kKnobTimeConstantSec = 0.02f;
} // namespace

// A negative size becomes 0 before the buffers are sized from blockSize_, which is declared ahead
// of them.
BlendTone::BlendTone(int blockSize, float sampleRate, float lpfHz, float hpfHz, float minA, float maxA, float minB,
                     float maxB)
    : blockSize_(blockSize < 0 ? 0 : blockSize), sampleRate_(sampleRate), lowPass_(lpfHz, sampleRate),
      lag_(hpfHz, sampleRate, 0.0f), lpfHz_(lpfHz), hpfHz_(hpfHz), minA_(minA), maxA_(maxA), spanA_(maxA - minA),
      minB_(minB), maxB_(maxB), spanB_(maxB - minB), low_(static_cast<std::size_t>(blockSize_)),
      high_(static_cast<std::size_t>(blockSize_)), knob_(0.5f, TimeConstantSec{kKnobTimeConstantSec}, sampleRate) {}

void BlendTone::processBlock(const float* in, float* out, int count) {
    const int n = count < 0 ? 0 : (count > blockSize_ ? blockSize_ : count);
    lowPass_.processBlock(in, in + n, low_.data());
    lag_.processHighPass(in, in + n, high_.data());
    for (int i = 0; i < n; ++i) {
        // The smoother advances once per sample, so splitting a block does not change the glide.
        const float k = knob_.process();
        const auto n = static_cast<std::size_t>(i);
        // The low path's weight is formed in double precision and rounded once.
        const auto lowWeight = static_cast<float>(static_cast<double>(minA_) +
                                                  (1.0 - static_cast<double>(k)) * static_cast<double>(spanA_));
        // With minA 0.2, maxA 1 and k 0.25 the low weight is 0.2 + 0.75 · 0.8 = 0.8.
        out[i] = lowWeight * low_[n] + (minB_ + k * spanB_) * high_[n];
    }
}

void BlendTone::reset() {
    lowPass_.reset();
    lag_.reset();
    knob_.setImmediate(knob_.getTarget());
}

void BlendTone::setKnob(float k, bool immediate) {
    k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
    knob_.setTarget(k, immediate);
}

void BlendTone::setLpfFreq(float hz) {
    lpfHz_ = hz;
    lowPass_.setFreq(hz);
}

void BlendTone::setHpfFreq(float hz) {
    hpfHz_ = hz;
    lag_.setFreq(hz);
}

void BlendTone::setMinA(float v) {
    // The loop reads only minA_ and spanA_, so the span must follow either limit.
    minA_ = v;
    recomputeSpanA();
}

void BlendTone::setMaxA(float v) {
    maxA_ = v;
    recomputeSpanA();
}

void BlendTone::setMinB(float v) {
    minB_ = v;
    recomputeSpanB();
}

void BlendTone::setMaxB(float v) {
    maxB_ = v;
    recomputeSpanB();
}
