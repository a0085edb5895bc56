/*
 * Keeps a high-pass section's linear gain, w0 and Q, and publishes new float coefficients from all
 * three whenever a setter changes one. Only the four-argument constructor limits the frequency.
 */
#include "dsp4-math/BqHpf.h"

#include <cmath>

BqHpf::BqHpf(float sampleRate) : BqDesignedSection(sampleRate) {}

BqHpf::BqHpf(float gainDb, float freqHz, float q, float sampleRate) : BqDesignedSection(sampleRate) {
    gain_ = std::pow(10.0f, gainDb / 20.0f);
    w0_ = w0ForFreq(bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__));
    q_ = q;
    design();
}

void BqHpf::setAllParameters(float gain, float freqHz, float q) {
    // Taken as a linear factor, unlike in setGain: 10 here equals 20 dB there.
    gain_ = gain;
    w0_ = w0ForFreq(freqHz);
    q_ = q;
    design();
}

void BqHpf::getCoefficients(float out[kNumCoefficients]) const {
    copyDesign(out);
}

float BqHpf::getGain() const {
    return 20.0f * std::log10(gain_);
}

float BqHpf::getFreq() const {
    return freqForW0();
}

float BqHpf::getQ() const {
    return q_;
}

void BqHpf::setFreq(float freqHz) {
    w0_ = w0ForFreq(freqHz);
    design();
}

void BqHpf::setGain(float gainDb) {
    gain_ = std::pow(10.0f, gainDb / 20.0f);
    design();
}

void BqHpf::setQ(float q) {
    q_ = q;
    design();
}

void BqHpf::design() {
    publish(bqdesign::highPass(gain_, w0_, q_));
}
