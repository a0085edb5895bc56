#include "dsp4-math/BiQuad.h"

#include "dsp4-utility/VelmarLogger.h"

void BiQuad::setAllParameters(float, float, float) {
    VLX_LOG_WARN("setAllParameters : No implementation for BiQuad base class.");
}

void BiQuad::getCoefficients(float out[kNumCoefficients]) const {
    out[0] = a1_;
    out[1] = a2_;
    out[2] = b2_;
    out[3] = b1_;
    out[4] = b0_;
}

float BiQuad::getGain() const {
    VLX_LOG_WARN("getGain : No implementation for BiQuad base class.");
    return 0.0f;
}

float BiQuad::getFreq() const {
    VLX_LOG_WARN("getFreq : No implementation for BiQuad base class.");
    return 0.0f;
}

float BiQuad::getQ() const {
    VLX_LOG_WARN("getQ : No implementation for BiQuad base class.");
    return 0.0f;
}

void BiQuad::setCoefficients(const float in[kNumCoefficients]) {
    a1_ = in[0];
    a2_ = in[1];
    b2_ = in[2];
    b1_ = in[3];
    b0_ = in[4];
}

void BiQuad::reset() {
    w1_ = 0.0f;
    w2_ = 0.0f;
}

void BiQuad::process(const float* begin, const float* end, float* out) {
    // Eight samples per turn with the state in registers; blocks are normally a multiple of
    // eight (the host runs 512), and any remainder is finished one sample at a time so that
    // no sample is skipped and nothing past `end` is touched.
    float w1 = w1_;
    float w2 = w2_;
    const float a1 = a1_, a2 = a2_, b2 = b2_, b1 = b1_, b0 = b0_;
    auto step = [&](float x) {
        const float w = x - a1 * w1 - a2 * w2;
        const float y = b2 * w2 + b1 * w1 + b0 * w;
        w2 = w1;
        w1 = w;
        return y;
    };
    while (end - begin >= 8) {
        for (int i = 0; i < 8; ++i) {
            out[i] = step(begin[i]);
        }
        begin += 8;
        out += 8;
    }
    while (begin != end) {
        *out++ = step(*begin++);
    }
    w1_ = w1;
    w2_ = w2;
}
