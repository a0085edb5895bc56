/*
 * Designs a peaking biquad with the all-pass-based formula, keeping the gain as the amplitude
 * 10^(dB/20). Setters store the converted setting and end in design(), which publishes from gain_,
 * w0_ and q_.
 */
#include "dsp4-math/BqPeak2.h"

#include <cmath>

BqPeak2::BqPeak2(float sampleRate) : BqDesignedSection(sampleRate) {}

BqPeak2::BqPeak2(float gainDb, float freqHz, float q, float sampleRate) : BqDesignedSection(sampleRate) {
    gain_ = std::pow(10.0f, gainDb / 20.0f);
    w0_ = w0ForFreq(bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__));
    q_ = q;
    design();
}

void BqPeak2::setAllParameters(float gainDb, float freqHz, float q) {
    // The gain arrives in dB here and needs the same conversion as in setGain: -6 dB becomes about
    // 0.501.
    gain_ = std::pow(10.0f, gainDb / 20.0f);
    w0_ = w0ForFreq(freqHz);
    q_ = q;
    design();
}

float BqPeak2::getGain() const {
    return 20.0f * std::log10(gain_);
}

float BqPeak2::getFreq() const {
    return freqForW0();
}

float BqPeak2::getQ() const {
    return q_;
}

void BqPeak2::setFreq(float freqHz) {
    w0_ = w0ForFreq(freqHz);
    design();
}

void BqPeak2::setGain(float gainDb) {
    gain_ = std::pow(10.0f, gainDb / 20.0f);
    design();
}

void BqPeak2::setQ(float q) {
    q_ = q;
    design();
}

void BqPeak2::design() {
    publish(bqdesign::peakAllpassBased(gain_, w0_, q_));
}
