/*
 * Designs a peaking biquad whose effective Q follows its gain. gain_ shapes the response and
 * gainDb_ sets the Q scaling, so methods that change the gain write both before they call
 * design().
 */
#include "dsp4-math/BqPeakProportionalQ.h"

#include <cmath>

BqPeakProportionalQ::BqPeakProportionalQ(float sampleRate) : BqDesignedSection(sampleRate) {}

BqPeakProportionalQ::BqPeakProportionalQ(float gainDb, float freqHz, float q, float sampleRate)
    : BqDesignedSection(sampleRate) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    gainDb_ = gainDb;
    w0_ = w0ForFreq(bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__));
    q_ = q;
    design();
}

void BqPeakProportionalQ::setAllParameters(float gainFactor, float freqHz, float q) {
    gain_ = gainFactor;
    // The factor must be above zero: log10 gives minus infinity at 0 and NaN below it.
    gainDb_ = 40.0f * std::log10(gainFactor);
    w0_ = w0ForFreq(freqHz);
    q_ = q;
    design();
}

float BqPeakProportionalQ::getGain() const {
    return 40.0f * std::log10(gain_);
}

float BqPeakProportionalQ::getFreq() const {
    return sampleRate_ * w0_ * 0.15915494f;
}

float BqPeakProportionalQ::getQ() const {
    return q_;
}

void BqPeakProportionalQ::setFreq(float freqHz) {
    w0_ = w0ForFreq(freqHz);
    design();
}

void BqPeakProportionalQ::setGain(float gainDb) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    gainDb_ = gainDb;
    design();
}

void BqPeakProportionalQ::setGainLinear(float gainFactor) {
    gain_ = gainFactor;
    gainDb_ = 40.0f * std::log10(gainFactor);
    design();
}

void BqPeakProportionalQ::setQ(float q) {
    q_ = q;
    design();
}

void BqPeakProportionalQ::design() {
    // The scaled Q is derived afresh and q_ keeps the caller's value, so scaling never
    // accumulates. At 12 dB p is about 1.995 and Q is multiplied by about 0.865; at 0 dB the 0.01
    // floor leaves about 0.212.
    publish(bqdesign::peak(gain_, w0_, bqdesign::proportionalQ(gainDb_, q_)));
}
