/*
 * Keeps the gain as a linear factor, the centre as an angular frequency and the Q, and redesigns
 * the whole section after each change to one of them.
 */
#include "dsp4-math/BqBandPass.h"

#include <cmath>

BqBandPass::BqBandPass(float sampleRate) : BqDesignedSection(sampleRate) {}

BqBandPass::BqBandPass(float gainDb, float freqHz, float q, float sampleRate) : BqDesignedSection(sampleRate) {
    // 6 dB becomes a factor of about 1.995.
    gain_ = std::pow(10.0f, gainDb / 20.0f);
    // design reads gain, w0 and Q together, so it runs after they are all set.
    w0_ = w0ForFreq(bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__));
    q_ = q;
    design();
}

float BqBandPass::getGain() const {
    return 20.0f * std::log10(gain_);
}

float BqBandPass::getFreq() const {
    return freqForW0();
}

float BqBandPass::getQ() const {
    return q_;
}

void BqBandPass::setFreq(float freqHz) {
    w0_ = w0ForFreq(freqHz);
    design();
}

void BqBandPass::setGain(float gainDb) {
    gain_ = std::pow(10.0f, gainDb / 20.0f);
    design();
}

void BqBandPass::setQ(float q) {
    q_ = q;
    design();
}

void BqBandPass::design() {
    publish(bqdesign::bandPass(gain_, w0_, q_));
}
