/*
 * Computes low-shelf coefficients with beta taken from Q, so q_ is kept as the caller gave it,
 * without scaling. Setters update the stored gain, frequency or Q and finish in design(), which
 * publishes the new section.
 */
#include "dsp4-math/BqLowShelfSVQ.h"

#include <cmath>

BqLowShelfSVQ::BqLowShelfSVQ(float sampleRate) : BqDesignedSection(sampleRate) {}

BqLowShelfSVQ::BqLowShelfSVQ(float gainDb, float freqHz, float q, float sampleRate)
    : BqDesignedSection(sampleRate) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    w0_ = w0ForFreq(bqdesign::truncateShelfFreqHz(freqHz, sampleRate, __FILE__, __LINE__));
    q_ = q;
    design();
}

void BqLowShelfSVQ::setAllParameters(float gainFactor, float freqHz, float q) {
    gain_ = gainFactor;
    w0_ = w0ForFreq(freqHz);
    q_ = q;
    design();
}

void BqLowShelfSVQ::getCoefficients(float out[kNumCoefficients]) const {
    copyDesign(out);
}

float BqLowShelfSVQ::getGain() const {
    return 40.0f * std::log10(gain_);
}

float BqLowShelfSVQ::getFreq() const {
    return freqForW0();
}

float BqLowShelfSVQ::getQ() const {
    return q_;
}

void BqLowShelfSVQ::setFreq(float freqHz) {
    // At 48 kHz the limit is 23760 Hz, so a request for 24000 Hz is designed at 23760. The null
    // file name and zero line go with the silent form of the clamp.
    w0_ = w0ForFreq(bqdesign::truncateShelfFreqHz(freqHz, sampleRate_, nullptr, 0));
    design();
}

void BqLowShelfSVQ::setGain(float gainDb) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    design();
}

void BqLowShelfSVQ::setGainLinear(float gainFactor) {
    gain_ = gainFactor;
    design();
}

void BqLowShelfSVQ::setQ(float q) {
    q_ = q;
    design();
}

void BqLowShelfSVQ::setAllParametersDb(float gainDb, float freqHz, float q) {
    // Converts to A (+12 dB is about 1.995) and hands over to the linear setter, so the frequency
    // is not clamped on this path.
    setAllParameters(std::pow(10.0f, gainDb / 40.0f), freqHz, q);
}

void BqLowShelfSVQ::design() {
    publish(bqdesign::lowShelf(gain_, w0_, bqdesign::shelfBetaFromQ(gain_, w0_, q_)));
}
