/*
 * Runs the high shelf design in double while taking and returning floats. Constructor and setters
 * widen their arguments into the stored gain, w0 and slope, and design() publishes coefficients
 * from them. Getters reverse the conversions and narrow the result.
 */
#include "dsp4-math/BqHighShelfDouble.h"

#include <cmath>

namespace {
// This member works with π in full double precision.
constexpr double kPi = 3.141592653589793;
} // namespace

BqHighShelfDouble::BqHighShelfDouble(float sampleRate) : BqDesignedSectionDouble(sampleRate) {}

BqHighShelfDouble::BqHighShelfDouble(float gainDb, float freqHz, float q, float sampleRate)
    : BqDesignedSectionDouble(sampleRate) {
    // Widening before the division keeps the exponent in double; 6 dB gives about 1.4125.
    gain_ = std::pow(10.0, static_cast<double>(gainDb) / 40.0);
    // The limit is applied to the float arguments, before w0 is formed. setFreq and
    // setAllParameters apply none.
    const float designFreqHz = bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__);
    w0_ = 2.0 * kPi * designFreqHz / sampleRate_;
    q_ = static_cast<double>(q) / 4.0;
    design();
}

void BqHighShelfDouble::setAllParameters(float gainFactor, float freqHz, float q) {
    gain_ = gainFactor;
    w0_ = 2.0 * kPi * freqHz / sampleRate_;
    q_ = static_cast<double>(q) / 4.0;
    design();
}

float BqHighShelfDouble::getGain() const {
    return static_cast<float>(40.0 * std::log10(gain_));
}

float BqHighShelfDouble::getFreq() const {
    return static_cast<float>(sampleRate_ * w0_ * 0.5 / kPi);
}

float BqHighShelfDouble::getQ() const {
    return static_cast<float>(4.0 * q_);
}

void BqHighShelfDouble::setFreq(float freqHz) {
    w0_ = 2.0 * kPi * freqHz / sampleRate_;
    design();
}

void BqHighShelfDouble::setGain(float gainDb) {
    gain_ = std::pow(10.0, static_cast<double>(gainDb) / 40.0);
    design();
}

void BqHighShelfDouble::setGainLinear(float gainFactor) {
    gain_ = gainFactor;
    design();
}

void BqHighShelfDouble::setQ(float q) {
    q_ = static_cast<double>(q) / 4.0;
    design();
}

void BqHighShelfDouble::design() {
    // publish() stores the design before activating it, so getCoefficients returns the set in use.
    publish(bqdesign::highShelf(gain_, w0_, bqdesign::shelfBetaFromSlope(gain_, w0_, q_)));
}
