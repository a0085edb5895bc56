#pragma once

#include "dsp4-math/UpDownSampler.h"

// Two independent cascades of one gain variant, each over its own buffer in place, side by side in
// vector lanes (UpDownSampler::SectionCascade::processPair): each cascade's input gain first, as
// its own process does, then the sections of both in one pass. Each output is bit for bit what its
// own process would give. The two buffers must not overlap.
template <int N>
void cascadePair(UpDownSampler::GainSectionCascade<N>& f, float* x, UpDownSampler::GainSectionCascade<N>& g,
                 float* y, int count) {
    const float fGain = f.getInputGain();
    const float gGain = g.getInputGain();
    for (int i = 0; i < count; ++i) {
        x[i] *= fGain;
        y[i] *= gGain;
    }
    UpDownSampler::SectionCascade<N>::processPair(f, x, x, g, y, y, count);
}
