/*
 * Keeps frequency, Q and sample rate for a low-pass, and after every change redesigns the
 * coefficients that SVCore filters with.
 */
#include "dsp4-math/SVLpf.h"

#include "dsp4-utility/VelmarLogger.h"

SVLpf::SVLpf(float, float freqHz, float q, float sampleRate)
    : freqHz_(freqHz), q_(q), sampleRate_(sampleRate) {
    if (sampleRate <= 0.0f) {
        VLX_LOG_ERROR("SVLpf Invalid Fs Argument: %f\n", sampleRate);
    }
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVLpf Invalid Q Argument: %f\n", q);
        q_ = 0.707f;
    }
    design();
}

// Both values are stored before one design(), so the pair takes effect together and the tangent is
// computed once.
void SVLpf::setFreqAndQ(float freqHz, float q) {
    freqHz_ = freqHz;
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVLpf Invalid Q Argument: %f\n", q);
        q = 1.0f;
    }
    q_ = q;
    design();
}

void SVLpf::setFreq(float freqHz) {
    freqHz_ = freqHz;
    design();
}

void SVLpf::setQ(float q) {
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVLpf Invalid Q Argument: %f\n", q);
        q = 1.0f;
    }
    q_ = q;
    design();
}

void SVLpf::design() {
    const float g = svdesign::integratorGain(freqHz_, sampleRate_);
    const float k = 1.0f / q_;
    // The output is low alone, which settles to the input at DC; Q acts only through the
    // coefficients, not the mix.
    publish(svdesign::coefficients(g, k), {0.0f, 0.0f, 1.0f});
}
