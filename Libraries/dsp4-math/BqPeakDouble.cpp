/*
 * Designs a peaking biquad in double precision from a root gain A, a frequency and Q. The setters
 * for those three settings convert, store and call design(), which publishes the coefficients; the
 * sample-rate setter stores its value alone.
 */
#include "dsp4-math/BqPeakDouble.h"

#include <cmath>

namespace {
constexpr double kPi = bqdesign::kPiFloatAsDouble;
}

BqPeakDouble::BqPeakDouble() : BqDesignedSectionDouble(32000.0) {
    w0_ = 0.019635;
    q_ = 1.0;
}

BqPeakDouble::BqPeakDouble(double sampleRate) : BqDesignedSectionDouble(sampleRate) {}

BqPeakDouble::BqPeakDouble(double gainDb, double freqHz, double q, double sampleRate)
    : BqDesignedSectionDouble(sampleRate) {
    gain_ = std::pow(10.0, gainDb / 40.0);
    w0_ = 2.0 * kPi * bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__) / sampleRate_;
    q_ = q;
    design();
}

void BqPeakDouble::setAllParameters(double gainFactor, double freqHz, double q) {
    gain_ = gainFactor;
    w0_ = 2.0 * kPi * freqHz / sampleRate_;
    q_ = q;
    design();
}

double BqPeakDouble::getGain() const {
    return 40.0 * std::log10(gain_);
}

double BqPeakDouble::getFreq() const {
    return sampleRate_ * w0_ * 0.5 / kPi;
}

double BqPeakDouble::getQ() const {
    return q_;
}

void BqPeakDouble::setFreq(double freqHz) {
    w0_ = 2.0 * kPi * freqHz / sampleRate_;
    design();
}

void BqPeakDouble::setGain(double gainDb) {
    gain_ = std::pow(10.0, gainDb / 40.0);
    design();
}

void BqPeakDouble::setGainLinear(double gainFactor) {
    // Takes A itself, not dB and not the centre gain: 0.5 gives a centre gain of 0.25, about
    // -12.04 dB.
    gain_ = gainFactor;
    design();
}

void BqPeakDouble::setQ(double q) {
    q_ = q;
    design();
}

void BqPeakDouble::setSampleRate(double sampleRate) {
    // w0_ and the published coefficients stay as they are. The next setFreq or setAllParameters
    // converts its Hz with the new rate, so call this before them.
    sampleRate_ = sampleRate;
}

void BqPeakDouble::design() {
    publish(bqdesign::peak(gain_, w0_, q_));
}
