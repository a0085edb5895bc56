#include "dsp4-math/SVCore.h"

#include <cmath>

namespace svdesign {

float integratorGain(float freqHz, float sampleRate) {
    return std::tan(freqHz / sampleRate * kPiF);
}

Coefficients coefficients(float g, float k) {
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    return {a1, a2, g * a2};
}

} // namespace svdesign

void SVCore::processInPlace(float* buffer, int count) {
    if (count > 0) {
        process(buffer, buffer + count, buffer);
    }
}

void SVCore::reset() {
    ic1eq_ = 0.0f;
    ic2eq_ = 0.0f;
}

void SVCore::publish(const svdesign::Coefficients& coefficients, const svdesign::Mix& mix) {
    designMix_ = mix;
    designCoefficients_ = coefficients;
    a1_ = coefficients.a1;
    a2_ = coefficients.a2;
    a3_ = coefficients.a3;
    m0_ = mix.m0;
    m1_ = mix.m1;
    m2_ = mix.m2;
}
