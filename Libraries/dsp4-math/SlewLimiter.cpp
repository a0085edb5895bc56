#include "dsp4-math/SlewLimiter.h"

#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr float kMicrosecondsPerSecond = 1000000.0f;
}

SlewLimiter::SlewLimiter(float slewRate, float sampleRate, float initial)
    : maxStep_(slewRate * kMicrosecondsPerSecond / sampleRate), state_(initial), sampleRate_(sampleRate) {}

void SlewLimiter::setSlewRate(float rate) {
    if (!(sampleRate_ > 0.0f)) {
        VLX_LOG_WARN("no sample rate for slew rate %f, keeping step %f", rate, maxStep_);
        return;
    }
    maxStep_ = rate * kMicrosecondsPerSecond / sampleRate_;
}
