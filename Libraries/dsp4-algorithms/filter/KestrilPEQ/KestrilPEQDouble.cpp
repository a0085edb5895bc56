#include "filter/KestrilPEQ/KestrilPEQDouble.h"

#include <cmath>

namespace {

float blockRate(float sampleRate, int blockSize) {
    return sampleRate / static_cast<float>(blockSize > 0 ? blockSize : 1);
}

} // namespace

KestrilPEQDouble::KestrilPEQDouble(int blockSize, float sampleRate, const Band& low, const Band& mid, const Band& high)
    : blockSize_(blockSize > 0 ? blockSize : 0), low_(low.gainDb, low.freqHz, low.q, sampleRate),
      mid_(mid.gainDb, mid.freqHz, mid.q, sampleRate), high_(high.gainDb, high.freqHz, high.q, sampleRate),
      midQ_(mid.q), lowAmplitude_(blockRate(sampleRate, blockSize)), midAmplitude_(blockRate(sampleRate, blockSize)),
      highAmplitude_(blockRate(sampleRate, blockSize)), midFreq_(blockRate(sampleRate, blockSize)) {
    KestrilControls::start(lowAmplitude_, midAmplitude_, highAmplitude_, midFreq_);
}

void KestrilPEQDouble::process(float* block) {
    low_.setGainLinear(static_cast<double>(lowAmplitude_.process()));
    const float midA = midAmplitude_.process();
    const float highA = highAmplitude_.process();
    mid_.setAllParameters(midA, midFreq_.process(), midQ_);
    high_.setGainLinear(highA);
    for (int i = 0; i < blockSize_; ++i) {
        const auto trimmed = static_cast<float>(static_cast<double>(block[i]) * KestrilControls::kInputTrim);
        block[i] = high_.processSample(mid_.processSample(low_.processSample(trimmed)));
    }
}

void KestrilPEQDouble::reset() {
    low_.reset();
    mid_.reset();
    high_.reset();
    KestrilControls::snap(lowAmplitude_, midAmplitude_, highAmplitude_, midFreq_);
}
