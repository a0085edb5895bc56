/*
 * Keeps a high shelf's gain as 10^(dB/40), its frequency as w0 and its Q as the slope Q/4, and
 * turns them into float coefficients. Each setter overwrites what it is given and then runs
 * design(), which publishes a complete new set. Only the four-argument constructor limits the
 * frequency.
 */
#include "dsp4-math/BqHighShelf.h"

#include <cmath>

BqHighShelf::BqHighShelf(float sampleRate) : BqDesignedSection(sampleRate) {}

BqHighShelf::BqHighShelf(float gainDb, float freqHz, float q, float sampleRate) : BqDesignedSection(sampleRate) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    w0_ = w0ForFreq(bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__));
    q_ = q / 4.0f;
    design();
}

void BqHighShelf::setAllParameters(float gainFactor, float freqHz, float q) {
    gain_ = gainFactor;
    w0_ = w0ForFreq(freqHz);
    q_ = q / 4.0f;
    design();
}

void BqHighShelf::getCoefficients(float out[kNumCoefficients]) const {
    copyDesign(out);
}

float BqHighShelf::getGain() const {
    return 40.0f * std::log10(gain_);
}

float BqHighShelf::getFreq() const {
    return freqForW0();
}

float BqHighShelf::getQ() const {
    return 4.0f * q_;
}

void BqHighShelf::setFreq(float freqHz) {
    w0_ = w0ForFreq(freqHz);
    design();
}

void BqHighShelf::setGain(float gainDb) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    design();
}

void BqHighShelf::setGainLinear(float gainFactor) {
    gain_ = gainFactor;
    design();
}

void BqHighShelf::setQ(float q) {
    q_ = q / 4.0f;
    design();
}

void BqHighShelf::design() {
    // Beta depends on gain and w0 as well as slope, so a change to any one requires the full
    // calculation.
    publish(bqdesign::highShelf(gain_, w0_, bqdesign::shelfBetaFromSlope(gain_, w0_, q_)));
}
