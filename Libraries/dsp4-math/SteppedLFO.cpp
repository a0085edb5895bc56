#include "dsp4-math/SteppedLFO.h"

#include <cmath>

SteppedLFO::SteppedLFO(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset, int steps)
    : LfoTriangle(freqHz, phaseDeg, sampleRate, 1.0f, 0.0f), stepAmplitude_(amplitude), stepOffset_(offset),
      smoother_(TimeConstantSec{0.0025f}, sampleRate) {
    setSteps(steps);
}

void SteppedLFO::processBlock(float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = SteppedLFO::process();
    }
}

float SteppedLFO::process() {
    const float t = LfoTriangle::process();
    float level = 0.0f;
    // With fewer than two steps there is a single level, the centre (h = 0 would divide by zero).
    if (halfSteps_ != 0.0f) {
        const float scaledT = halfSteps_ * t;
        level = (steps_ % 2 != 0 ? std::round(scaledT) : std::ceil(scaledT)) / halfSteps_;
    }
    smoother_.setTarget(level * stepAmplitude_ + stepOffset_);
    return smoother_.process();
}

void SteppedLFO::setSteps(int steps) {
    steps_ = steps;
    halfSteps_ = static_cast<float>(steps % 2 != 0 ? steps - 1 : steps) * 0.5f;
}
