#include "dsp4-math/SmoothedPair.h"

#include <cmath>

#include "dsp4-math/MathConstants.h"

namespace {
using math_constants::kPi;
} // namespace

void SmoothedPair::setTime(float timeSec, float sampleRate) {
    k_ = 1.0f - std::exp(-2.0f * kPi / (timeSec * sampleRate));
}
