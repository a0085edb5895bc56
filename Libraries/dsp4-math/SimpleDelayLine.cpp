#include "dsp4-math/SimpleDelayLine.h"

#include <cmath>

#include "dsp4-math/AnalyticTracking.h"

namespace {

int maxLengthFor(float maxDelaySec, float sampleRate) {
    const float samples = maxDelaySec * sampleRate;
    return samples > 0.0f ? static_cast<int>(samples) + 1 : 1;
}

} // namespace

SimpleDelayLine::SimpleDelayLine(float sampleRate, float maxDelaySec)
    : sampleRate_(sampleRate), filter_(0.0f, 1000.0f, 10.0f, sampleRate), envelope_(1.0f, 0.00001f, sampleRate),
      delay_(std::make_shared<SimpleDelay>(maxLengthFor(maxDelaySec, sampleRate))) {}

float SimpleDelayLine::process(float x) {
    if (++counter_ >= updatePeriod_) {
        counter_ = 0;
        updatePending_ = true;
    }
    const float d = delay_->process(x + feedback_ * lastDelayed_);
    lastDelayed_ = d;

    float re = 0.0f;
    float im = 0.0f;
    filter_.process(d, re, im);
    envelopeOutput_ = envelope_.process(std::sqrt(re * re + im * im));

    if (updatePending_) {
        phaseIncrement_ = tracking::phaseAdvance(re, im, prevRe_, prevImNeg_) * ratio_;
        updatePending_ = false;
    }
    phase_ = tracking::wrapPhase(phase_ + phaseIncrement_);
    prevRe_ = re;
    prevImNeg_ = -im;
    return parabolicSine(phase_) * envelopeOutput_;
}

void SimpleDelayLine::setDelaySamples(float n) {
    delaySamples_ = n;
    delay_->setLength(n * lengthScale_);
}

void SimpleDelayLine::setRate(float rate) {
    lengthScale_ = 1.0f / rate;
    delay_->setLength(delaySamples_ / rate);
}

void SimpleDelayLine::setScaleFactor(float factor) {
    scaleFactor_ = factor;
    delay_->setLength(scaleFactor_ * delaySamples_);
}
