/*
 * Designs a peaking biquad from a root gain A, a frequency and Q. The gain, frequency and Q
 * setters store their converted value and call design(), which publishes coefficients from all
 * three.
 */
#include "dsp4-math/BqPeak.h"

#include <cmath>

BqPeak::BqPeak() : BqDesignedSection(32000.0f) {
    // In radians per sample: at 32000 Hz this is 0.019635·32000/(2π), about 100 Hz. The fields are
    // set here without a call to design().
    w0_ = 0.019635f;
    q_ = 1.0f;
}

BqPeak::BqPeak(float sampleRate) : BqDesignedSection(sampleRate) {}

BqPeak::BqPeak(float gainDb, float freqHz, float q, float sampleRate) : BqDesignedSection(sampleRate) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    w0_ = w0ForFreq(bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__));
    q_ = q;
    design();
}

void BqPeak::setAllParameters(float gainFactor, float freqHz, float q) {
    gain_ = gainFactor;
    w0_ = w0ForFreq(freqHz);
    q_ = q;
    design();
}

void BqPeak::getCoefficients(float out[kNumCoefficients]) const {
    copyDesign(out);
}

float BqPeak::getGain() const {
    return 40.0f * std::log10(gain_);
}

float BqPeak::getFreq() const {
    return freqForW0();
}

float BqPeak::getQ() const {
    return q_;
}

void BqPeak::setFreq(float freqHz) {
    w0_ = w0ForFreq(freqHz);
    design();
}

void BqPeak::setGain(float gainDb) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    design();
}

void BqPeak::setGainLinear(float gainFactor) {
    // The gain at the centre is A squared, so a factor of 2 reads back from getGain as about 12.04
    // dB.
    gain_ = gainFactor;
    design();
}

void BqPeak::setQ(float q) {
    q_ = q;
    design();
}

void BqPeak::setSampleRate(float sampleRate) {
    sampleRate_ = sampleRate;
}

void BqPeak::design() {
    publish(bqdesign::peak(gain_, w0_, q_));
}
