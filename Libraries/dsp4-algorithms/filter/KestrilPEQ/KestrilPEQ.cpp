#include "filter/KestrilPEQ/KestrilPEQ.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kLowestMidFreqHz = 20.0f;
constexpr float kHighestMidFreqHz = 20000.0f;
constexpr float kLowestDesignHz = 1.0f;
constexpr float kHighestDesignFraction = 0.49f;

} // namespace

namespace kestril {

void setAmplitudeTarget(SmoothedValue& amplitude, float knob) {
    const float target = KestrilPEQ::amplitudeForKnob(knob);
    if (std::isfinite(target)) {
        amplitude.setTarget(target);
    }
}

void setMidFreqTarget(SmoothedValue& midFreq, float hz, float sampleRate) {
    if (!(hz >= kLowestMidFreqHz && hz <= kHighestMidFreqHz)) {
        VLX_LOG_ERROR("unexpected valueHz == %f", static_cast<double>(hz));
    }
    if (std::isnan(hz)) {
        return;
    }
    const float highest = kHighestDesignFraction * sampleRate;
    midFreq.setTarget(hz < kLowestDesignHz ? kLowestDesignHz : (hz > highest ? highest : hz));
}

} // namespace kestril

KestrilPEQ::KestrilPEQ(int blockSize, float sampleRate, const Band& low, const Band& mid, const Band& high)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate),
      low_(low.gainDb, low.freqHz, low.q, sampleRate), mid_(mid.gainDb, mid.freqHz, mid.q, sampleRate),
      high_(high.gainDb, high.freqHz, high.q, sampleRate), midQ_(mid.q), lowAmplitude_(sampleRate),
      midAmplitude_(sampleRate), highAmplitude_(sampleRate), midFreq_(sampleRate) {
    lowAmplitude_.setTarget(1.0f);
    midAmplitude_.setTarget(1.0f);
    highAmplitude_.setTarget(1.0f);
    midFreq_.setTarget(kInitialMidFreqHz);
}

void KestrilPEQ::process(float* block) {
    for (int i = 0; i < blockSize_; ++i) {
        low_.setGainLinear(lowAmplitude_.process());
        mid_.setAllParameters(midAmplitude_.process(), midFreq_.process(), midQ_);
        high_.setGainLinear(highAmplitude_.process());
        const auto trimmed = static_cast<float>(static_cast<double>(block[i]) * kInputTrim);
        block[i] = high_.processSample(mid_.processSample(low_.processSample(trimmed)));
    }
}

float KestrilPEQ::amplitudeForKnob(float knob) {
    return std::pow(10.0f, (30.0f * knob - 15.0f) / 40.0f);
}

void KestrilPEQ::setBass(float knob) {
    kestril::setAmplitudeTarget(lowAmplitude_, knob);
}

void KestrilPEQ::setMid(float knob) {
    kestril::setAmplitudeTarget(midAmplitude_, knob);
}

void KestrilPEQ::setTreble(float knob) {
    kestril::setAmplitudeTarget(highAmplitude_, knob);
}

void KestrilPEQ::setMidFreq(float hz) {
    kestril::setMidFreqTarget(midFreq_, hz, sampleRate_);
}

void KestrilPEQ::reset() {
    low_.reset();
    mid_.reset();
    high_.reset();
    lowAmplitude_.setImmediate(lowAmplitude_.getTarget());
    midAmplitude_.setImmediate(midAmplitude_.getTarget());
    highAmplitude_.setImmediate(highAmplitude_.getTarget());
    midFreq_.setImmediate(midFreq_.getTarget());
}
