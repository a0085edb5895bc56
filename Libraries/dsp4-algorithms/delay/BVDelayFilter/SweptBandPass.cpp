#include "delay/BVDelayFilter/SweptBandPass.h"

#include <algorithm>

SweptBandPass::SweptBandPass(float phaseDeg, float sampleRate)
    : sampleRate(sampleRate), sweep(0.5f, phaseDeg, sampleRate, 1.0f, 0.0f), filter(500.0f, 1.0f, sampleRate) {}

float SweptBandPass::cutoffHz(float depth, float sweep) {
    const float centre = 1.0f / (0.002f - 0.00091071427f * depth - 0.00046428572f * depth * depth);
    const float swing = 1400.0f * depth * depth + 100.0f * depth;
    return centre + swing * (2.0f * sweep * sweep - 1.0f);
}

float SweptBandPass::process(float x, float rateHz, float depth, float damping) {
    sweep.setFreq(std::min(rateHz, 0.5f * sampleRate));
    filter.setFreqFast(cutoffHz(depth, sweep.process()), sampleRate);
    filter.setDamping(damping);
    const float k = 1.0f / (0.99177235f * (1.0f / damping) + 0.002688735f);
    filter.process(k * x);
    return filter.getBandPass();
}
