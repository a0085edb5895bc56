#include "dsp4-math/SVBandPass.h"

#include "dsp4-utility/VelmarLogger.h"

SVBandPass::SVBandPass(float, float freqHz, float q, float sampleRate)
    : freqHz_(freqHz), q_(q), sampleRate_(sampleRate) {
    if (sampleRate <= 0.0f) {
        VLX_LOG_ERROR("SVBandPass Invalid Fs Argument: %f\n", sampleRate);
    }
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVBandPass Invalid Q Argument: %f\n", q);
        q_ = 0.707f;
    }
    design();
}

void SVBandPass::setFreqAndQ(float freqHz, float q) {
    freqHz_ = freqHz;
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVBandPass Invalid Q Argument: %f\n", q);
        q = 1.0f;
    }
    q_ = q;
    design();
}

void SVBandPass::setFreq(float freqHz) {
    freqHz_ = freqHz;
    design();
}

void SVBandPass::setQ(float q) {
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVBandPass Invalid Q Argument: %f\n", q);
        q = 1.0f;
    }
    q_ = q;
    design();
}

void SVBandPass::design() {
    const float g = svdesign::integratorGain(freqHz_, sampleRate_);
    const float k = 1.0f / q_;
    publish(svdesign::coefficients(g, k), {0.0f, 1.0f, 0.0f});
}
