#include "filter/KestrilPEQ/KestrilPEQDouble.h"

#include <cmath>

namespace {

float blockRate(float sampleRate, int blockSize) {
    return sampleRate / static_cast<float>(blockSize > 0 ? blockSize : 1);
}

} // namespace

KestrilPEQDouble::KestrilPEQDouble(int blockSize, float sampleRate, const Band& low, const Band& mid, const Band& high)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate),
      low_(low.gainDb, low.freqHz, low.q, sampleRate), mid_(mid.gainDb, mid.freqHz, mid.q, sampleRate),
      high_(high.gainDb, high.freqHz, high.q, sampleRate), midQ_(mid.q),
      lowAmplitude_(blockRate(sampleRate, blockSize)), midAmplitude_(blockRate(sampleRate, blockSize)),
      highAmplitude_(blockRate(sampleRate, blockSize)), midFreq_(blockRate(sampleRate, blockSize)) {
    lowAmplitude_.setTarget(1.0f);
    midAmplitude_.setTarget(1.0f);
    highAmplitude_.setTarget(1.0f);
    midFreq_.setTarget(KestrilPEQ::kInitialMidFreqHz);
}

void KestrilPEQDouble::process(float* block) {
    const float lowA = lowAmplitude_.process();
    const float midA = midAmplitude_.process();
    const float highA = highAmplitude_.process();
    const float midHz = midFreq_.process();
    low_.setGainLinear(static_cast<double>(lowA));
    mid_.setAllParameters(midA, midHz, midQ_);
    high_.setGainLinear(highA);
    for (int i = 0; i < blockSize_; ++i) {
        const float trimmed = static_cast<float>(static_cast<double>(block[i]) * KestrilPEQ::kInputTrim);
        block[i] = high_.processSample(mid_.processSample(low_.processSample(trimmed)));
    }
}

void KestrilPEQDouble::setBass(float knob) {
    kestril::setAmplitudeTarget(lowAmplitude_, knob);
}

void KestrilPEQDouble::setMid(float knob) {
    kestril::setAmplitudeTarget(midAmplitude_, knob);
}

void KestrilPEQDouble::setTreble(float knob) {
    kestril::setAmplitudeTarget(highAmplitude_, knob);
}

void KestrilPEQDouble::setMidFreq(float hz) {
    kestril::setMidFreqTarget(midFreq_, hz, sampleRate_);
}

void KestrilPEQDouble::reset() {
    low_.reset();
    mid_.reset();
    high_.reset();
    lowAmplitude_.setImmediate(lowAmplitude_.getTarget());
    midAmplitude_.setImmediate(midAmplitude_.getTarget());
    highAmplitude_.setImmediate(highAmplitude_.getTarget());
    midFreq_.setImmediate(midFreq_.getTarget());
}
