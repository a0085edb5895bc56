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

// Four samples a loop turn, then the rest one by one: the same steps as process, sample after
// sample, so the same bits.
void SVCore::processInPlace(float* buffer, int count) {
    if (count <= 0) {
        return;
    }
    float ic1eq = ic1eq_;
    float ic2eq = ic2eq_;
    const float a1 = a1_, a2 = a2_, a3 = a3_, m0 = m0_, m1 = m1_, m2 = m2_;
    const auto step = [&](float& sample) {
        const float x = sample;
        const float d = x - ic2eq;
        const float band = a1 * ic1eq + a2 * d;
        const float low = ic2eq + a2 * ic1eq + a3 * d;
        ic1eq = 2.0f * band - ic1eq;
        ic2eq = 2.0f * low - ic2eq;
        // The band term first, then the input term, then the low term: a sum of the same bits as
        // m0·x + m1·band + m2·low (the first addition only swaps its operands).
        sample = (m1 * band + m0 * x) + m2 * low;
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        step(buffer[i]);
        step(buffer[i + 1]);
        step(buffer[i + 2]);
        step(buffer[i + 3]);
    }
    for (; i < count; ++i) {
        step(buffer[i]);
    }
    ic1eq_ = ic1eq;
    ic2eq_ = ic2eq;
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
