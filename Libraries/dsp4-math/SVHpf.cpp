/*
 * Keeps frequency, Q and sample rate for a high-pass, and after every change redesigns the
 * coefficients that SVCore filters with.
 */
#include "dsp4-math/SVHpf.h"

#include "dsp4-utility/VelmarLogger.h"

SVHpf::SVHpf(float, float freqHz, float q, float sampleRate)
    : freqHz_(freqHz), q_(q), sampleRate_(sampleRate) {
    if (sampleRate <= 0.0f) {
        VLX_LOG_ERROR("SVHpf Invalid Fs Argument: %f\n", sampleRate);
    }
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVHpf Invalid Q Argument: %f\n", q);
        q_ = 0.707f;
    }
    design();
}

void SVHpf::setFreqAndQ(float freqHz, float q) {
    freqHz_ = freqHz;
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVHpf Invalid Q Argument: %f\n", q);
        q = 1.0f;
    }
    q_ = q;
    design();
}

void SVHpf::setFreq(float freqHz) {
    freqHz_ = freqHz;
    design();
}

void SVHpf::setQ(float q) {
    if (q <= 0.0f) {
        VLX_LOG_ERROR("SVHpf Invalid Q Argument: %f\n", q);
        q = 1.0f;
    }
    q_ = q;
    design();
}

void SVHpf::design() {
    const float g = svdesign::integratorGain(freqHz_, sampleRate_);
    const float k = 1.0f / q_;
    // Subtracts k·band and low from the input. At DC band is 0 and low equals the input, so 1 - 1
    // leaves nothing; Q 0.5 gives k = 2 and the mix {1, -2, -1}.
    publish(svdesign::coefficients(g, k), {1.0f, -k, -1.0f});
}
