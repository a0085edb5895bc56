/*
 * Turns gain, frequency, Q and sample rate into a high shelf for SVCore: the constructor and the
 * setters store their values, then design() recomputes the whole set and publishes it.
 */
#include "dsp4-math/SVHighShelf.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

SVHighShelf::SVHighShelf(float gainDb, float freqHz, float q, float sampleRate)
    : gain_(std::pow(10.0f, gainDb / 40.0f)), freqHz_(freqHz), q_(q), sampleRate_(sampleRate) {
    if (sampleRate <= 0.0f) {
        VLX_LOG_ERROR("SVHighShelf Invalid Fs Argument: %f\n", sampleRate);
    }
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVHighShelf Invalid Q Argument: %f\n", q);
        q_ = 0.707f;
    }
    design();
}

void SVHighShelf::setAllParameters(float gainDb, float freqHz, float q) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    freqHz_ = freqHz;
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVHighShelf Invalid Q Argument: %f\n", q);
        q = 1.0f;
    }
    q_ = q;
    design();
}

void SVHighShelf::setFreq(float freqHz) {
    freqHz_ = freqHz;
    design();
}

void SVHighShelf::setGainDB(float gainDb) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    design();
}

void SVHighShelf::setQ(float q) {
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVHighShelf Invalid Q Argument: %f\n", q);
        q = 1.0f;
    }
    q_ = q;
    design();
}

void SVHighShelf::design() {
    // Raising g by √A moves the core's own corner up for a boost and down for a cut.
    const float g = svdesign::integratorGain(freqHz_, sampleRate_) * std::sqrt(gain_);
    const float k = 1.0f / q_;
    // At DC band settles to 0 and low to the input, giving A² + (1 - A²) = 1; far above the corner
    // both fade and A² remains.
    publish(svdesign::coefficients(g, k), {gain_ * gain_, (1.0f - gain_) * gain_ / q_, 1.0f - gain_ * gain_});
}
