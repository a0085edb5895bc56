#pragma once

#include <vector>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

// A passive two-band tone stack: a one-pole low-pass and a one-pole high-pass side by side, each with
// its own corner, weighted by gains that the tone knob moves linearly between their values at knob 0
// and at knob 1 (the knob glides every sample, 20 ms). One owner thread; nothing allocates after
// construction.
class TwoCornerTone {
public:
    struct Gains {
        float lowAtZero;
        float lowAtOne;
        float highAtZero;
        float highAtOne;
    };

    TwoCornerTone(int blockSize, float sampleRate, float lowPassHz, float highPassHz, const Gains& gains);

    // Held to 0..1 (a NaN as 0).
    void setKnob(float knob, bool immediate);
    void setCorners(float lowPassHz, float highPassHz);
    // Clears both branches and jumps the knob to its target.
    void reset();
    // count samples (at most one block); out may equal in.
    void process(const float* in, float* out, int count);

private:
    OnePoleLpf lowPass;
    OnePoleLag highPass;
    Gains gains;
    SmoothedValue knob;
    std::vector<float> lowBranch;
    std::vector<float> highBranch;
};
