#include "dsp4-math/FirstOrderAllpass.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kInverseTwoPi = 0.15915494f;

} // namespace

// Evaluated step by step as written: w is x moved by an odd multiple of π into [-π, π), s its
// parabolic sine, e its linear cosine, and the quotient a rational fit of their ratio.
float fastTan(float x) {
    const float h = x >= 0.0f ? 0.5f : -0.5f;
    const float w = x - (static_cast<float>(static_cast<int>(x * kInverseTwoPi)) + h) * kTwoPi;
    const float aw = std::fabs(w);
    const float s = 1.2732395f * w - 0.40528473f * w * aw;
    const float e = 1.0f - 0.63661975f * aw;
    const float k = std::signbit(w) ? -0.2230851f : 0.2230851f;
    return (k * s + 0.77633023f) * s / ((1.0f - e * e) * (0.54641336f * e) + e);
}

// The angle is (π·f)/fs: π times the frequency first, then divided by the rate (f/fs·π would
// round differently for some frequencies, and the phasers' and compressor's tunings rest on
// this form).
void FirstOrderAllpass::setFreq(float freqHz) {
    const float t = fastTan(kPi * freqHz / sampleRate_);
    c_ = -(1.0f - t) / (1.0f + t);
}
