#include "dsp4-math/ChamberlinSvf.h"

#include <cmath>

namespace {
constexpr float kPi = 3.1415927f;
}

ChamberlinSvf::ChamberlinSvf(float freqHz, float q, float sampleRate)
    : q_(1.0f / q), f_(2.0f * std::sin(kPi * freqHz / sampleRate)) {}

ChamberlinSvf::ChamberlinSvf(float frequencyCoefficient, float damping) : q_(damping), f_(frequencyCoefficient) {}

void ChamberlinSvf::reset() {
    hp_ = 0.0f;
    lp_ = 0.0f;
    bp_ = 0.0f;
}

void ChamberlinSvf::setFreqFast(float freqHz, float sampleRate) {
    const float a = freqHz * kPi / sampleRate;
    // Fold a into x with sin(x) = sin(a): for 0 <= a < π, x = π - a.
    const float s = a < 0.0f ? -0.5f : 0.5f;
    const float x = (std::trunc(a * 0.15915494f) + s) * 6.2831855f - a;
    // Parabolic sine, then one refinement step toward the true curve.
    const float c = 1.2732395f * x - 0.40528473f * x * std::fabs(x);
    f_ = 2.0f * c * (0.77633023f + 0.2230851f * std::fabs(c));
}
