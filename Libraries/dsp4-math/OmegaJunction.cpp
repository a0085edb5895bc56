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

} // namespace

float fastExpJunction(float v) {
    const float z = 1.442695f * v;
    if (z < -126.0f) {
        return 0.0f;
    }
    const float i = std::floor(z);
    const float f = z - i;
    const float mantissa = ((0.07944154f * f + 0.22741129f) * f + 0.6931472f) * f + 1.0f;
    return timesPowerOfTwo(mantissa, static_cast<int>(i < 128.0f ? i : 128.0f));
}

float fastLnJunction(float u) {
    int e = 0;
    float m = std::frexp(u, &e); // u = m·2^e, m in [0.5, 1)
    m *= 2.0f;
    e -= 1;
    return (((0.16404256f * m - 1.0988653f) * m + 3.148298f) * m + static_cast<float>(e) - 2.2134752f) * 0.6931472f;
}

OmegaJunction::OmegaJunction(float r, float rb, float is, float inputCeiling, float sampleRate, float n, float vt)
    : sampleRate_(sampleRate), inputCeiling_(inputCeiling), nVt_(n * vt), invNVt_(1.0f / nVt_), rIs_(r * is),
      invRb_(1.0f / rb), offset_(static_cast<float>(std::log(static_cast<double>(invNVt_) * static_cast<double>(rIs_) *
                                                             (static_cast<double>(invRb_) + 1.0)))) {}

float OmegaJunction::process(float x) {
    x = x < inputCeiling_ ? x : inputCeiling_;
    const float b = rIs_ * (invRb_ + fastExpJunction((x - inputCeiling_) * invNVt_));
    const float u = (b + x) * invNVt_ + offset_;

    float w0;
    if (u < -3.3414595f) {
        w0 = 0.0f;
    } else if (u < 8.0f) {
        w0 = ((0.047759313f - 0.0013142931f * u) * u + 0.36319527f) * u + 0.63131833f;
    } else {
        w0 = u - fastLnJunction(u);
    }
    const float w = w0 - (w0 - fastExpJunction(u - w0)) / (w0 + 1.0f);
    return w * nVt_ - b;
}
