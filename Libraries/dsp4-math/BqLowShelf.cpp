/*
 * Turns gain, frequency and Q settings into low-shelf biquad coefficients. Setters convert their
 * argument into gain_ (A, from dB/40), w0_ or q_, then call design(), which recomputes the section
 * from the three stored values and publishes it.
 */
#include "dsp4-math/BqLowShelf.h"

#include <cmath>

BqLowShelf::BqLowShelf(float sampleRate) : BqDesignedSection(sampleRate) {}

BqLowShelf::BqLowShelf(float gainDb, float freqHz, float q, float sampleRate) : BqDesignedSection(sampleRate) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    w0_ = w0ForFreq(bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__));
    // The slope design works on a quarter of the caller's Q: 2 is kept as 0.5, and getQ multiplies
    // it back by 4.
    q_ = q / 4.0f;
    design();
}

void BqLowShelf::setAllParameters(float gainFactor, float freqHz, float q) {
    gain_ = gainFactor;
    w0_ = w0ForFreq(freqHz);
    q_ = q / 4.0f;
    design();
}

void BqLowShelf::getCoefficients(float out[kNumCoefficients]) const {
    copyDesign(out);
}

float BqLowShelf::getGain() const {
    return 40.0f * std::log10(gain_);
}

float BqLowShelf::getFreq() const {
    return freqForW0();
}

float BqLowShelf::getQ() const {
    return 4.0f * q_;
}

void BqLowShelf::setFreq(float freqHz) {
    w0_ = w0ForFreq(freqHz);
    design();
}

void BqLowShelf::setGain(float gainDb) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    design();
}

void BqLowShelf::setGainLinear(float gainFactor) {
    // A is the square root of the shelf gain, so a factor of 2 reads back as about 12.04 dB.
    gain_ = gainFactor;
    design();
}

void BqLowShelf::setQ(float q) {
    q_ = q / 4.0f;
    design();
}

void BqLowShelf::design() {
    publish(bqdesign::lowShelf(gain_, w0_, bqdesign::shelfBetaFromSlope(gain_, w0_, q_)));
}
