/*
 * Designs a float high shelf from Q itself rather than from a slope. Setters store their value and
 * call design(), which derives beta from gain, w0 and Q and publishes the result. The
 * four-argument constructor and setFreq limit the frequency; setAllParameters does not.
 */
#include "dsp4-math/BqHighShelfSVQ.h"

#include <cmath>

BqHighShelfSVQ::BqHighShelfSVQ(float sampleRate) : BqDesignedSection(sampleRate) {}

BqHighShelfSVQ::BqHighShelfSVQ(float gainDb, float freqHz, float q, float sampleRate)
    : BqDesignedSection(sampleRate) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    w0_ = w0ForFreq(bqdesign::truncateShelfFreqHz(freqHz, sampleRate, __FILE__, __LINE__));
    q_ = q;
    design();
}

void BqHighShelfSVQ::setAllParameters(float gainFactor, float freqHz, float q) {
    gain_ = gainFactor;
    w0_ = w0ForFreq(freqHz);
    q_ = q;
    design();
}

void BqHighShelfSVQ::getCoefficients(float out[kNumCoefficients]) const {
    copyDesign(out);
}

float BqHighShelfSVQ::getGain() const {
    return 40.0f * std::log10(gain_);
}

float BqHighShelfSVQ::getFreq() const {
    return freqForW0();
}

float BqHighShelfSVQ::getQ() const {
    return q_;
}

void BqHighShelfSVQ::setFreq(float freqHz) {
    // Clamped against the stored sample rate, with no source position passed.
    w0_ = w0ForFreq(bqdesign::truncateShelfFreqHz(freqHz, sampleRate_, nullptr, 0));
    design();
}

void BqHighShelfSVQ::setGain(float gainDb) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    design();
}

void BqHighShelfSVQ::setGainLinear(float gainFactor) {
    gain_ = gainFactor;
    design();
}

void BqHighShelfSVQ::setQ(float q) {
    q_ = q;
    design();
}

void BqHighShelfSVQ::setAllParametersDb(float gainDb, float freqHz, float q) {
    // setAllParameters expects the factor, so 6 dB is passed on as about 1.413, and the frequency
    // goes through unclamped.
    setAllParameters(std::pow(10.0f, gainDb / 40.0f), freqHz, q);
}

void BqHighShelfSVQ::design() {
    publish(bqdesign::highShelf(gain_, w0_, bqdesign::shelfBetaFromQ(gain_, w0_, q_)));
}
