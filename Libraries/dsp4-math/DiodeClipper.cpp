#include "dsp4-math/DiodeClipper.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

std::uint32_t bitsOf(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

} // namespace

DiodeClipper::DiodeClipper(float resistanceOhm, float capacitanceF, float saturationCurrentA, float ideality,
                           float sampleRate, float thermalVoltage)
    : sampleRate_(sampleRate), r_(resistanceOhm), c_(capacitanceF), is_(saturationCurrentA), n_(ideality),
      vt_(thermalVoltage), nVt_(ideality * thermalVoltage), twoFs_(2.0f * sampleRate), minusTwoFs_(-2.0f * sampleRate),
      stateWeight_(1.0f), minusFourFs_(-4.0f * sampleRate) {
    const double rc = static_cast<double>(r_) * c_;
    const double denominator = 2.0 * sampleRate_ * rc + 1.0;
    const double nVt = static_cast<double>(n_) * vt_;
    k1_ = static_cast<float>(1.0 / rc);
    k2_ = static_cast<float>(rc / denominator);
    k3_ = static_cast<float>(static_cast<double>(r_) * is_ / denominator);
    k4_ = static_cast<float>(1.0 / nVt);
    k5_ = static_cast<float>(std::log(static_cast<double>(r_) * is_ / (nVt * denominator)));
}

namespace {

// The bodies of fastLog, fastExp and wrightOmegaEstimate, inlined into process. Each sample's
// work is one chain of dependent operations, so process forms the alternatives of every choice
// and selects (no branch on the data, whose outcome noise makes unpredictable); every selected
// value is the one the branch would have computed.
inline float logOf(float a) {
    const std::uint32_t bits = bitsOf(a);
    const float m = floatOf((bits & 0x007FFFFFu) | 0x3F800000u);
    const float e = static_cast<float>(static_cast<int>((bits >> 23) & 0xFFu) - 127);
    const float log2a = ((0.16404256f * m - 1.0988653f) * m + 3.148298f) * m + e - 2.2134752f;
    return 0.6931472f * log2a;
}

inline float expOf(float x) {
    const float t = x * 1.442695f;
    // Below -126 the result is 0; the clamp only keeps the conversion in range there.
    const float clamped = t < -127.0f ? -127.0f : t;
    const int i = static_cast<int>(clamped) - (clamped < 0.0f ? 1 : 0);
    const float f = clamped - static_cast<float>(i);
    const float powerOfTwo = floatOf(static_cast<std::uint32_t>(i + 127) << 23);
    const float y = (((0.07944154f * f + 0.22741129f) * f + 0.6931472f) * f + 1.0f) * powerOfTwo;
    return t < -126.0f ? 0.0f : y;
}

inline float omegaOf(float a) {
    const float cubic = ((0.047759313f - 0.0013142931f * a) * a + 0.36319527f) * a + 0.63131833f;
    const float large = a - logOf(a);
    return a < -3.3414595f ? 0.0f : (a < 8.0f ? cubic : large);
}

} // namespace

float DiodeClipper::fastLog(float a) {
    return logOf(a);
}

float DiodeClipper::fastExp(float x) {
    return expOf(x);
}

float DiodeClipper::wrightOmegaEstimate(float a) {
    return omegaOf(a);
}

float DiodeClipper::process(float x) {
    const float p = x * k1_ - state_;
    const float sigma = static_cast<float>(static_cast<int>(p > 0.0f) - static_cast<int>(p < 0.0f));
    const float q = sigma * k3_ + p * k2_;
    const float a = sigma * k4_ * q + k5_;
    const float w = omegaOf(a);
    // One Newton step on w - exp(a - w) = 0, with the derivative taken as w + 1.
    const float e = expOf(a - w);
    const float omega = w - (w - e) / (w + 1.0f);
    const float y = q - omega * sigma * nVt_;
    state_ = y * minusFourFs_ - state_ * stateWeight_;
    return y;
}
