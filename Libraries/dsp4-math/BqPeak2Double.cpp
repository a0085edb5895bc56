/*
 * Designs the all-pass-based peaking biquad in double precision. dB, Hz and Q are converted into
 * gain_, w0_ and q_, and each setter then calls design() to publish a section computed from the
 * three. The getters undo the conversions.
 */
#include "dsp4-math/BqPeak2Double.h"

#include <cmath>

namespace {
constexpr double kPi = bqdesign::kPiFloatAsDouble;
}

BqPeak2Double::BqPeak2Double(double sampleRate) : BqDesignedSectionDouble(sampleRate) {}

BqPeak2Double::BqPeak2Double(double gainDb, double freqHz, double q, double sampleRate)
    : BqDesignedSectionDouble(sampleRate) {
    gain_ = std::pow(10.0, gainDb / 20.0);
    w0_ = 2.0 * kPi * bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__) / sampleRate_;
    q_ = q;
    design();
}

void BqPeak2Double::setAllParameters(double gainDb, double freqHz, double q) {
    gain_ = std::pow(10.0, gainDb / 20.0);
    // At 48000 Hz a 1000 Hz centre becomes 2π·1000/48000, about 0.1309 radians per sample. The
    // frequency is used as given, without the truncation the designing constructor applies.
    w0_ = 2.0 * kPi * freqHz / sampleRate_;
    q_ = q;
    design();
}

double BqPeak2Double::getGain() const {
    return 20.0 * std::log10(gain_);
}

double BqPeak2Double::getFreq() const {
    return sampleRate_ * w0_ * 0.5 / kPi;
}

double BqPeak2Double::getQ() const {
    return q_;
}

void BqPeak2Double::setFreq(double freqHz) {
    w0_ = 2.0 * kPi * freqHz / sampleRate_;
    design();
}

void BqPeak2Double::setGain(double gainDb) {
    gain_ = std::pow(10.0, gainDb / 20.0);
    design();
}

void BqPeak2Double::setQ(double q) {
    q_ = q;
    design();
}

void BqPeak2Double::design() {
    publish(bqdesign::peakAllpassBased(gain_, w0_, q_));
}
