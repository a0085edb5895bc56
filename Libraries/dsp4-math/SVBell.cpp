#include "dsp4-math/SVBell.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

SVBell::SVBell(float gainDb, float freqHz, float q, float sampleRate)
    : gain_(std::pow(10.0f, gainDb / 40.0f)), freqHz_(freqHz), q_(q), sampleRate_(sampleRate) {
    if (sampleRate <= 0.0f) {
        VLX_LOG_ERROR("SVBell Invalid Fs Argument: %f\n", sampleRate);
    }
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVBell Invalid Q Argument: %f\n", q);
        q_ = 0.707f;
    }
    design();
}

void SVBell::setAllParameters(float gainDb, float freqHz, float q) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    freqHz_ = freqHz;
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVBell Invalid Q Argument: %f\n", q);
        q = 1.0f;
    }
    q_ = q;
    design();
}

void SVBell::setFreq(float freqHz) {
    freqHz_ = freqHz;
    design();
}

void SVBell::setGainDB(float gainDb) {
    gain_ = std::pow(10.0f, gainDb / 40.0f);
    design();
}

void SVBell::setQ(float q) {
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVBell Invalid Q Argument: %f\n", q);
        q = 1.0f;
    }
    q_ = q;
    design();
}

void SVBell::design() {
    const float g = svdesign::integratorGain(freqHz_, sampleRate_);
    const float k = 1.0f / (q_ * gain_);
    publish(svdesign::coefficients(g, k), {1.0f, k * (gain_ * gain_ - 1.0f), 0.0f});
}
