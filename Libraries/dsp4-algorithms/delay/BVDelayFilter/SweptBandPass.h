#pragma once

#include <algorithm>

#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/LfoTriangle.h"

// The swept band-pass of the filter delays, over a channel's sweep oscillator and Chamberlin
// filter: the triangle, squared, moves the band-pass along parabolic arcs (twice per sweep period)
// around a centre that rises with the depth: 500 Hz at depth 0, 300..1100 Hz at 0.5, 100..3100 Hz
// at 1. The input is scaled by about Q, so the peak stays near unity gain.
namespace sweptband {

// Cutoff for a depth and a sweep value in [-1, 1].
inline float cutoffHz(float depth, float sweep) {
    const float depthSquared = depth * depth;
    const float centre = 1.0f / (0.002f - 0.00091071427f * depth - 0.00046428572f * depthSquared);
    const float swing = 1400.0f * depthSquared + 100.0f * depth;
    return centre + swing * (2.0f * sweep * sweep - 1.0f);
}

// One sample: the sweep advances at rateHz (held below fs/2), the filter moves to the depth's
// cutoff with damping 1/Q, and the band-pass output is returned.
inline float process(LfoTriangle& sweep, ChamberlinSvf& filter, float x, float rateHz, float depth, float damping,
                     float sampleRate) {
    sweep.setFreq(std::min(rateHz, 0.5f * sampleRate));
    filter.setFreqFast(cutoffHz(depth, sweep.process()), sampleRate);
    filter.setDamping(damping);
    const float k = 1.0f / (0.99177235f * (1.0f / damping) + 0.002688735f);
    filter.process(k * x);
    return filter.getBandPass();
}

} // namespace sweptband
