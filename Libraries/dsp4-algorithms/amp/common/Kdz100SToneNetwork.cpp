/*
 * Filters a block in place through passive tone networks whose coefficients track three smoothed
 * knob positions. For every sample, process advances the smoothers, has updateCoefficients
 * redesign the section if a position differs from the last design, and then filters the sample.
 * The two classes share the position limits but hold separate sections, one of fourth order and
 * one of third.
 */
#include "amp/common/Kdz100SToneNetwork.h"

#include "amp/common/TonestackCore.h"

Kdz100SToneNetwork::Kdz100SToneNetwork(int blockSize, float sampleRate, Network network)
    : network_(network), blockSize_(blockSize > 0 ? blockSize : 0),
      bass_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate), mid_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      treble_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate), section_(sampleRate) {}

void Kdz100SToneNetwork::setPosition(SmoothedValue& smoother, float position, bool immediate) {
    // The comparisons are ordered so that a NaN fails the first one and lands on 0.0001; a knob of
    // 1 becomes 0.999, and 0.5 passes unchanged.
    const float p = position > 0.0001f ? (position < 0.999f ? position : 0.999f) : 0.0001f;
    smoother.setTarget(p, immediate);
}

void Kdz100SToneNetwork::updateCoefficients(double bass, double mid, double treble) {
    const NetworkPolynomials p = network_(bass, mid, treble);
    section_.setAnalog(p.n, p.d);
}

void Kdz100SToneNetwork::process(float* block) {
    for (int i = 0; i < blockSize_; ++i) {
        const std::array<float, 3> now = {bass_.process(), mid_.process(), treble_.process()};
        // applied_ starts as zeros that no design was made for, so the flag forces the first
        // design whatever the smoothers return.
        if (!designed_ || now != applied_) {
            updateCoefficients(now[0], now[1], now[2]);
            applied_ = now;
            designed_ = true;
        }
        block[i] = static_cast<float>(section_.processSampleNumeratorFirst(block[i]));
    }
}

Kdz100SGreenToneNetwork::Kdz100SGreenToneNetwork(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), bass_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      mid_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      treble_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate), network_(sampleRate) {}

void Kdz100SGreenToneNetwork::updateCoefficients(double bass, double mid, double treble) {
    network_.setAnalog(thirdOrderNetwork(kdz100SGreenToneNetworkPolynomials(bass, mid, treble)));
}

void Kdz100SGreenToneNetwork::process(float* block) {
    for (int i = 0; i < blockSize_; ++i) {
        const std::array<float, 3> now = {bass_.process(), mid_.process(), treble_.process()};
        if (!designed_ || now != applied_) {
            updateCoefficients(now[0], now[1], now[2]);
            applied_ = now;
            designed_ = true;
        }
        block[i] = static_cast<float>(network_.processSample(block[i]));
    }
}
