#include "dsp4-math/LfoTransform.h"

#include <cstdint>
#include <cstring>

LfoTransform::LfoTransform(float freqHz, float phaseDeg, float sampleRate, float shape, float amplitude, float offset)
    : Lfo(freqHz, phaseDeg, sampleRate, amplitude, offset), triangle_(freqHz, phaseDeg, sampleRate, 1.0f, 0.0f),
      freqSmoother_(sampleRate), shapeSmoother_(sampleRate), driveTaper_("t10"), shape_(validShape(shape)) {
    // The frequency smoother starts at the frequency: gliding up from 0 Hz would first stretch
    // the triangle's period and start the oscillator away from its phase. The shape glides from
    // 0 (the triangle) to its value, as every later shape change does.
    frequency_ = limitFreq(freqHz);
    freqSmoother_.setImmediate(frequency_);
    shapeSmoother_.setTarget(shape_);
}

void LfoTransform::processBlock(float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = LfoTransform::process();
    }
}

float LfoTransform::process() {
    // A positive frequency the triangle already runs at would leave it as it is (its counter stays
    // within the period), so only a new one is set.
    const float hz = freqSmoother_.process();
    std::uint32_t bits = 0;
    std::memcpy(&bits, &hz, sizeof bits);
    if (!triangleTuned_ || bits != triangleHzBits_ || !(hz > 0.0f)) {
        triangle_.setFreq(hz);
        triangleHzBits_ = bits;
        triangleTuned_ = true;
    }
    const float s = shapeSmoother_.process();
    float drive = 0.0f;
    float triangleWeight = 0.0f;
    if (s < 0.5f) {
        drive = 2.0f * s;
        triangleWeight = 1.0f - 2.0f * s;
    } else {
        drive = driveTaper_.calc((s - 0.5f) * 2.0f) * 49.0f + 1.0f;
    }
    const float t = triangle_.process();
    float v = drive * parabolicSine(lfo::wrapPi(t * (lfo::kPi / 2.0f)));
    v = v < 1.0f ? v : 1.0f;
    v = v > -1.0f ? v : -1.0f;
    return scaled(v + t * triangleWeight);
}

void LfoTransform::setFreq(float hz) {
    frequency_ = limitFreq(hz);
    freqSmoother_.setTarget(frequency_);
}

void LfoTransform::setPhase(float degrees) {
    phase_ = degrees;
    triangle_.setPhase(degrees);
}

void LfoTransform::setShape(float shape) {
    shape_ = validShape(shape);
    shapeSmoother_.setTarget(shape_);
}
