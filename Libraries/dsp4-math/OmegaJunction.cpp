#include "dsp4-math/OmegaJunction.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// mantissa·2^e for a mantissa in [1, 2] (or NaN) and e in -126..128, as ldexp gives it: the
// product with a normal power of two is exact, and 2^128 (past the float range) is applied as
// two factors of 2^64, so the product overflows to infinity where ldexp does.
inline float timesPowerOfTwo(float mantissa, int e) {
    if (e > 127) {
        return mantissa * 0x1p64f * 0x1p64f;
    }
    const std::uint32_t bits = static_cast<std::uint32_t>(e + 127) << 23;
    float powerOfTwo;
    std::memcpy(&powerOfTwo, &bits, sizeof powerOfTwo);
    return mantissa * powerOfTwo;
}

// fastExpJunction's body, inlined into the junction's step.
inline float expJunction(float v) {
    const float z = 1.442695f * v;
    if (z < -126.0f) {
        return 0.0f;
    }
    const float i = std::floor(z);
    const float f = z - i;
    const float mantissa = ((0.07944154f * f + 0.22741129f) * f + 0.6931472f) * f + 1.0f;
    return timesPowerOfTwo(mantissa, static_cast<int>(i < 128.0f ? i : 128.0f));
}

} // namespace

float fastExpJunction(float v) {
    return expJunction(v);
}

float fastLnJunction(float u) {
    int e = 0;
    float m = std::frexp(u, &e); // u = m·2^e, m in [0.5, 1)
    m *= 2.0f;
    e -= 1;
    return (((0.16404256f * m - 1.0988653f) * m + 3.148298f) * m + static_cast<float>(e) - 2.2134752f) * 0.6931472f;
}

OmegaJunction::OmegaJunction(float r, float rb, float is, float inputCeiling, float sampleRate, float n, float vt)
    : sampleRate_(sampleRate), r_(r), rb_(rb), is_(is), inputCeiling_(inputCeiling), n_(n), vt_(vt), nVt_(n_ * vt_),
      invNVt_(1.0f / nVt_), rIs_(r_ * is_), invRb_(1.0f / rb_), offset_(static_cast<float>(std::log(static_cast<double>(invNVt_) * static_cast<double>(rIs_) *
                                                             (static_cast<double>(invRb_) + 1.0)))) {}

namespace {

inline __attribute__((always_inline)) float junctionStep(float x, float inputCeiling, float invNVt, float rIs,
                                                         float invRb, float offset, float nVt) {
    x = x < inputCeiling ? x : inputCeiling;
    const float b = rIs * (invRb + expJunction((x - inputCeiling) * invNVt));
    const float u = (b + x) * invNVt + offset;

    float w0;
    if (u < -3.3414595f) {
        w0 = 0.0f;
    } else if (u < 8.0f) {
        w0 = ((0.047759313f - 0.0013142931f * u) * u + 0.36319527f) * u + 0.63131833f;
    } else {
        w0 = u - fastLnJunction(u);
    }
    const float w = w0 - (w0 - expJunction(u - w0)) / (w0 + 1.0f);
    return w * nVt - b;
}

} // namespace

float OmegaJunction::process(float x) {
    return junctionStep(x, inputCeiling_, invNVt_, rIs_, invRb_, offset_, nVt_);
}

void OmegaJunction::processBlock(const float* in, float* out, int count) const {
    const float inputCeiling = inputCeiling_;
    const float invNVt = invNVt_;
    const float rIs = rIs_;
    const float invRb = invRb_;
    const float offset = offset_;
    const float nVt = nVt_;
    for (int i = 0; i < count; ++i) {
        out[i] = junctionStep(in[i], inputCeiling, invNVt, rIs, invRb, offset, nVt);
    }
}
