/*
 * Designs a low-pass biquad from a linear gain, a frequency and Q. Setters store the converted
 * setting and end in design(), which publishes coefficients from gain_, w0_ and q_ together.
 */
#include "dsp4-math/BqLpf.h"

#include <cmath>

BqLpf::BqLpf(float sampleRate) : BqDesignedSection(sampleRate) {}

BqLpf::BqLpf(float gainDb, float freqHz, float q, float sampleRate) : BqDesignedSection(sampleRate) {
    // Dividing by 20 gives a plain amplitude factor, because the gain scales the numerator
    // directly: +6 dB is stored as about 1.995.
    gain_ = std::pow(10.0f, gainDb / 20.0f);
    w0_ = w0ForFreq(bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__));
    q_ = q;
    design();
}

void BqLpf::setAllParameters(float gain, float freqHz, float q) {
    gain_ = gain;
    w0_ = w0ForFreq(freqHz);
    q_ = q;
    design();
}

void BqLpf::getCoefficients(float out[kNumCoefficients]) const {
    copyDesign(out);
}

float BqLpf::getGain() const {
    return 20.0f * std::log10(gain_);
}

float BqLpf::getFreq() const {
    return freqForW0();
}

float BqLpf::getQ() const {
    return q_;
}

void BqLpf::setFreq(float freqHz) {
    w0_ = w0ForFreq(freqHz);
    design();
}

void BqLpf::setGain(float gainDb) {
    gain_ = std::pow(10.0f, gainDb / 20.0f);
    design();
}

void BqLpf::setQ(float q) {
    q_ = q;
    design();
}

void BqLpf::design() {
    publish(bqdesign::lowPass(gain_, w0_, q_));
}
