#include "dsp4-math/FirstOrderAllpass.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

} // namespace

float fastTan(float x) {
    const float turns = static_cast<float>(static_cast<int>(x / kTwoPi));
    x -= (turns + (x >= 0.0f ? 0.5f : -0.5f)) * kTwoPi;
    const float ax = std::fabs(x);
    const float y = 1.2732395f * x - 0.40528473f * x * ax;
    const float s = (0.2230851f * std::fabs(y) + 0.77633023f) * y;
    const float b = 1.0f - 0.63661977f * ax;
    const float co = b + b * (1.0f - b * b) * 0.54641336f;
    return s / co;
}

void FirstOrderAllpass::setFreq(float freqHz) {
    const float t = fastTan(kPi * freqHz / sampleRate_);
    c_ = -(1.0f - t) / (1.0f + t);
}
