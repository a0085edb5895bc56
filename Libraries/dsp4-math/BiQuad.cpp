#include "dsp4-math/BiQuad.h"

#include "dsp4-utility/VelmarLogger.h"

template <typename T> void BiQuadSection<T>::setCoefficients(const T in[kNumCoefficients]) {
    a1_ = in[0];
    a2_ = in[1];
    b2_ = in[2];
    b1_ = in[3];
    b0_ = in[4];
}

template <typename T> void BiQuadSection<T>::getCoefficients(T out[kNumCoefficients]) const {
    out[0] = a1_;
    out[1] = a2_;
    out[2] = b2_;
    out[3] = b1_;
    out[4] = b0_;
}

template <typename T> void BiQuadSection<T>::reset() {
    w1_ = T(0);
    w2_ = T(0);
}

template <typename T> void BiQuadSection<T>::process(const float* in, const float* inEnd, float* out) {
    // Eight samples per turn with the state in registers; blocks are normally a multiple of
    // eight (the host runs 512). A loop that tested the end only between groups of eight would
    // read and write past `inEnd` for any other length, so a remainder is finished one sample at
    // a time: no sample is skipped and nothing past `inEnd` is touched.
    T w1 = w1_;
    T w2 = w2_;
    const T a1 = a1_, a2 = a2_, b2 = b2_, b1 = b1_, b0 = b0_;
    // The output sums its taps oldest first, b2 w2 + b1 w1 + b0 w, as processSample() and Step do,
    // so a block run and a sample-by-sample run of one section agree to the bit. Summed newest
    // first (b0 w + b1 w1 + b2 w2) the last bit would differ, and every stored fingerprint of
    // the sections this kernel serves would move; processSampleNewestFirst() keeps that order for
    // the owners whose step takes it.
    auto step = [&](float x) {
        const T w = static_cast<T>(x) - a1 * w1 - a2 * w2;
        const T y = b2 * w2 + b1 * w1 + b0 * w;
        w2 = w1;
        w1 = w;
        return static_cast<float>(y);
    };
    while (inEnd - in >= 8) {
        for (int i = 0; i < 8; ++i) {
            out[i] = step(in[i]);
        }
        in += 8;
        out += 8;
    }
    while (in != inEnd) {
        *out++ = step(*in++);
    }
    w1_ = w1;
    w2_ = w2;
}

template class BiQuadSection<float>;
template class BiQuadSection<double>;

void BiQuad::setAllParameters(float, float, float) {
    VLX_LOG_WARN("setAllParameters : No implementation for BiQuad base class.");
}

void BiQuad::getCoefficients(float out[kNumCoefficients]) const {
    BiQuadSection<float>::getCoefficients(out);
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
