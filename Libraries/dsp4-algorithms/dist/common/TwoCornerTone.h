#pragma once

#include <vector>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

// A passive two-band tone stack: a one-pole low-pass and a one-pole high-pass side by side, each with
// its own corner, weighted by gains that the tone knob moves linearly between their values at knob 0
// and at knob 1 (the knob starts in the middle, 0.5, and glides every sample, 20 ms). One owner
// thread; nothing allocates after construction.
class TwoCornerTone {
public:
    // The gains: the low-pass gain at knob 1 and at knob 0, then the high-pass gain at knob 0 and at
    // knob 1.
    TwoCornerTone(int blockSize, float sampleRate, float lowPassHz, float highPassHz, float lowAtOne, float lowAtZero,
                  float highAtZero, float highAtOne);

    // Held to 0..1 (a NaN as 0).
    void setKnob(float knob, bool immediate);
    // A new corner of the low-pass or of the high-pass lag, with its exact coefficient; the branch
    // keeps its state.
    void setLpfFreq(float hz);
    void setLagFreq(float hz);
    // Clears both branches and jumps the knob to its target.
    void reset();
    // The samples from first to last (at most one block) into out, which may equal first.
    void process(const float* first, const float* last, float* out);

    // The knob's glide, stepped once a sample.
    const SmoothedValue& getKnobSmoother() const { return knob; }

private:
    struct Gains {
        float lowAtZero;
        float lowAtOne;
        float highAtZero;
        float highAtOne;
    };

    OnePoleLpf lowPass;
    OnePoleLag highPass;
    Gains gains;
    SmoothedValue knob;
    std::vector<float> lowBranch;
    std::vector<float> highBranch;
};
