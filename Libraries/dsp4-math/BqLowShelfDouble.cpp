/*
 * Computes a low shelf in double precision. Gain in dB, frequency in Hz and Q become gain_, w0_
 * and q_, and design() publishes coefficients from those three. Each setter ends in design(), so
 * one changed setting redesigns the section.
 */
#include "dsp4-math/BqLowShelfDouble.h"

#include <cmath>

namespace {
constexpr double kPi = bqdesign::kPiFloatAsDouble;
}

BqLowShelfDouble::BqLowShelfDouble(double sampleRate) : BqDesignedSectionDouble(sampleRate) {}

BqLowShelfDouble::BqLowShelfDouble(double gainDb, double freqHz, double q, double sampleRate)
    : BqDesignedSectionDouble(sampleRate) {
    gain_ = std::pow(10.0, gainDb / 40.0);
    w0_ = 2.0 * kPi * bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__) / sampleRate_;
    q_ = q / 4.0;
    design();
}

double BqLowShelfDouble::getGain() const {
    return 40.0 * std::log10(gain_);
}

double BqLowShelfDouble::getFreq() const {
    // Inverts w0_ = 2π·f/fs with the same kPi that built it, so the float rounding of that
    // constant cancels in the frequency read back.
    return sampleRate_ * w0_ * 0.5 / kPi;
}

double BqLowShelfDouble::getQ() const {
    return 4.0 * q_;
}

void BqLowShelfDouble::setFreq(double freqHz) {
    w0_ = 2.0 * kPi * freqHz / sampleRate_;
    design();
}

void BqLowShelfDouble::setGain(double gainDb) {
    gain_ = std::pow(10.0, gainDb / 40.0);
    design();
}

void BqLowShelfDouble::setQ(double q) {
    q_ = q / 4.0;
    design();
}

void BqLowShelfDouble::design() {
    publish(bqdesign::lowShelf(gain_, w0_, bqdesign::shelfBetaFromSlope(gain_, w0_, q_)));
}
