/*
 * Designs the gain-dependent-Q peaking biquad in double precision. The gain is held twice, as A in
 * gain_ and in dB in gainDb_, and design() reads both along with w0_ and q_. Each setter ends in
 * design(), so the published section reflects the latest settings.
 */
#include "dsp4-math/BqPeakProportionalQDouble.h"

#include <cmath>

namespace {
// This member works with 2π and 1/(2π) in full double precision.
constexpr double kTwoPi = 6.283185307179586;
// Derived from kTwoPi so that the Hz-to-w0_ conversion and its inverse in getFreq rest on one
// constant.
constexpr double kInvTwoPi = 1.0 / kTwoPi;
} // namespace

BqPeakProportionalQDouble::BqPeakProportionalQDouble(double sampleRate) : BqDesignedSectionDouble(sampleRate) {}

BqPeakProportionalQDouble::BqPeakProportionalQDouble(double gainDb, double freqHz, double q, double sampleRate)
    : BqDesignedSectionDouble(sampleRate) {
    gain_ = std::pow(10.0, gainDb / 40.0);
    gainDb_ = gainDb;
    w0_ = kTwoPi * bqdesign::truncateFreqHz(freqHz, sampleRate, __FILE__, __LINE__) / sampleRate_;
    q_ = q;
    design();
}

void BqPeakProportionalQDouble::setAllParameters(double gainFactor, double freqHz, double q) {
    gain_ = gainFactor;
    gainDb_ = 40.0 * std::log10(gainFactor);
    w0_ = kTwoPi * freqHz / sampleRate_;
    q_ = q;
    design();
}

double BqPeakProportionalQDouble::getGain() const {
    return 40.0 * std::log10(gain_);
}

double BqPeakProportionalQDouble::getFreq() const {
    return sampleRate_ * w0_ * kInvTwoPi;
}

double BqPeakProportionalQDouble::getQ() const {
    return q_;
}

void BqPeakProportionalQDouble::setFreq(double freqHz) {
    w0_ = kTwoPi * freqHz / sampleRate_;
    design();
}

void BqPeakProportionalQDouble::setGain(double gainDb) {
    gain_ = std::pow(10.0, gainDb / 40.0);
    // Keeps the caller's dB value rather than a logarithm of gain_, so no round-trip error enters
    // the Q scaling.
    gainDb_ = gainDb;
    design();
}

void BqPeakProportionalQDouble::setGainLinear(double gainFactor) {
    gain_ = gainFactor;
    // A factor of 2 gives about 12.04 dB. Updating gain_ alone would leave design() scaling Q for
    // the previous gain.
    gainDb_ = 40.0 * std::log10(gainFactor);
    design();
}

void BqPeakProportionalQDouble::setQ(double q) {
    q_ = q;
    design();
}

void BqPeakProportionalQDouble::design() {
    publish(bqdesign::peak(gain_, w0_, bqdesign::proportionalQ(gainDb_, q_)));
}
