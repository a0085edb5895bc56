#include "dsp4-math/SmoothedPair.h"

#include <cmath>

namespace {
// Single-precision π, computed once at start-up.
const float kPi = 4.0f * std::atan(1.0f);
} // namespace

void SmoothedPair::setTime(float timeSec, float sampleRate) {
    k_ = 1.0f - std::exp(-2.0f * kPi / (timeSec * sampleRate));
}
