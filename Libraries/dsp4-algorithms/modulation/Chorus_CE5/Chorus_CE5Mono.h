#pragma once

#include <vector>

#include "modulation/Chorus_CE5/ChorusCE5Core.h"

// The curve-mapped chorus on one channel (ChorusCE5Core tells the model); the unit writes its
// mono input into the input buffer.
class Chorus_CE5Mono {
public:
    Chorus_CE5Mono(int blockSize, float sampleRate);

    // One block from in into out (in place allowed).
    void process(const float* in, float* out) { core.processChannel(in, out, 0); }
    // [first, last) of one block into out (in place allowed).
    void process(const float* first, const float* last, float* out);

    void setMix(float knob, bool immediate) { core.setMix(knob, immediate); }
    void setRate(float hz, bool immediate) { core.setRate(hz, immediate); }
    void setRateNormalized(float position, bool immediate) { core.setRateNormalized(position, immediate); }
    void setDepth(float knob, bool immediate) { core.setDepth(knob, immediate); }
    void setHighpassFilter(float knob, bool immediate) { core.setHighpassFilter(knob, immediate); }
    void setLowpassFilter(float knob, bool immediate) { core.setLowpassFilter(knob, immediate); }

    float* getInputBuffer() { return input.data(); }
    const ChorusCE5Core& getCore() const { return core; }

private:
    ChorusCE5Core core;
    std::vector<float> input;
};
