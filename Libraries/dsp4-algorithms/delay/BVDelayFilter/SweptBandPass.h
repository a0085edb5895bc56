#pragma once

#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/LfoTriangle.h"

// The swept band-pass of the filter delays: a triangle sweep, squared, moves a Chamberlin
// band-pass along parabolic arcs (twice per sweep period) around a centre that rises with the
// depth: 500 Hz at depth 0, 300..1100 Hz at 0.5, 100..3100 Hz at 1. The input is scaled by about
// Q, so the peak stays near unity gain. One owner thread; nothing here allocates.
class SweptBandPass {
public:
    SweptBandPass(float phaseDeg, float sampleRate);

    // Cutoff for a depth and a sweep value in [-1, 1].
    static float cutoffHz(float depth, float sweep);

    // One sample: the sweep advances at rateHz (held below fs/2), the filter moves to the
    // depth's cutoff with damping 1/Q, and the band-pass output is returned.
    float process(float x, float rateHz, float depth, float damping);
    void reset() { filter.reset(); }

private:
    float sampleRate;
    LfoTriangle sweep;
    ChamberlinSvf filter;
};
