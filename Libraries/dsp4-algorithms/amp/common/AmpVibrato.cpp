#include "amp/common/AmpVibrato.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp4-math/OnePoleMath.h"

namespace {

constexpr float kSlowestHz = 3.22f;
constexpr float kFastestHz = 9.9f;
constexpr float kLampRiseSec = 0.0238f;
constexpr float kLampFallSec = 0.0832f;
constexpr float kLog2E = 1.442695f;

float clampUnit(float x) {
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
} // NaN to 0

} // namespace

AmpVibrato::AmpVibrato(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), rate_(sampleRate), depth_(sampleRate), threshold_(sampleRate),
      steepness_(sampleRate), reduction_(sampleRate), dimmingTime_(sampleRate), enable_(sampleRate),
      oscillator_(kSlowestHz, 0.0f, sampleRate, 1.0f, 0.0f),
      lamp_(kLampRiseSec, kLampFallSec, sampleRate, 0.0f, 1.0f, 1.0f) {}

void AmpVibrato::setSpeed(float value, bool immediate) {
    const float x = clampUnit(value);
    const float a = (std::pow(81.0f, x) - 1.0f) / 80.0f;                // "t10"
    const float b = std::log(1012.99f * x + 1.0f) / std::log(1013.99f); // "t10r"
    rate_.setTarget(kSlowestHz + (kFastestHz - kSlowestHz) * x, immediate);
    threshold_.setTarget(0.86f - 0.06f * a, immediate);
    steepness_.setTarget(-5.4f * b - 12.6f, immediate);
    reduction_.setTarget(AmpVibrato::kReductionAtSlowest + (AmpVibrato::kReductionAtFastest - AmpVibrato::kReductionAtSlowest) * x, immediate);
    dimmingTime_.setTarget(static_cast<float>(0.0732 - 0.02 * static_cast<double>(x)), immediate);
}

void AmpVibrato::setIntensity(float value, bool immediate) {
    // The depth is the clamped knob on the "t50" taper. That taper is the straight line (its calc
    // returns the position), so the clamped knob is the depth bit for bit; it is written out here,
    // as the speed's "t10" and "t10r" are, rather than through a taper object.
    depth_.setTarget(clampUnit(value), immediate);
}

void AmpVibrato::setMute(bool mute, bool immediate) {
    enable_.setTarget(mute ? 0.0f : 1.0f, immediate);
}

void AmpVibrato::process(float* buffer) {
    if (rate_.isSettled() && depth_.isSettled() && threshold_.isSettled() && steepness_.isSettled() &&
        reduction_.isSettled() && dimmingTime_.isSettled() && enable_.isSettled()) {
        processSettled(buffer);
        return;
    }
    for (int i = 0; i < blockSize_; ++i) {
        oscillator_.setFreq(rate_.process());
        const float o = oscillator_.process();
        const bool lit = o > threshold_.process();
        lamp_.setFallTime(dimmingTime_.process());
        const float c = lamp_.step(lit);
        const float k = steepness_.process();
        const float v = 30.0f * fastPow2(k * (lit ? 0.5f - c : c - 0.5f) * kLog2E) + 1.0f;
        const float h = fastPow2(fastLog2(v) * 0.41666666f);
        const float law = 1.04f / h - 0.019f;
        float amount = lit ? 1.0f - law : law;
        amount *= 1.0f - reduction_.process();
        const float depth = depth_.process();
        const float enable = enable_.process();
        amount = amount < 1.0f ? amount : 1.0f;
        amount = amount > 0.0f ? amount : 0.0f;
        buffer[i] *= 1.0f - enable * amount * depth;
    }
}

// No smoother moves: each gives the one value its first step returns, and the oscillator's rate
// and the lamp's dimming time, set from them, are the same at every sample. The law is the
// per-sample form's, operation for operation.
void AmpVibrato::processSettled(float* buffer) {
    if (blockSize_ <= 0) {
        return;
    }
    oscillator_.setFreq(rate_.process());
    const float threshold = threshold_.process();
    lamp_.setFallTime(dimmingTime_.process());
    const float k = steepness_.process();
    const float kept = 1.0f - reduction_.process();
    const float depth = depth_.process();
    const float enable = enable_.process();
    for (int i = 0; i < blockSize_; ++i) {
        const float o = oscillator_.process();
        const bool lit = o > threshold;
        const float c = lamp_.step(lit);
        const float v = 30.0f * fastPow2(k * (lit ? 0.5f - c : c - 0.5f) * kLog2E) + 1.0f;
        const float h = fastPow2(fastLog2(v) * 0.41666666f);
        const float law = 1.04f / h - 0.019f;
        float amount = lit ? 1.0f - law : law;
        amount *= kept;
        amount = amount < 1.0f ? amount : 1.0f;
        amount = amount > 0.0f ? amount : 0.0f;
        buffer[i] *= 1.0f - enable * amount * depth;
    }
}
