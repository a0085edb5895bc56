#pragma once

#include "modulation/Chorus_CE5/ChorusCE5Core.h"

// The curve-mapped chorus on two channels whose oscillators the width control sets up to 180
// degrees apart (ChorusCE5Core tells the model).
class Chorus_CE5Stereo {
public:
    Chorus_CE5Stereo(int blockSize, float sampleRate);

    // blockSize samples per buffer: the left pass, then the right; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // Both passes from one input, which must not be outL (the right pass reads it after the left).
    void processMonoIn(const float* in, float* outL, float* outR);

    void setMix(float knob, bool immediate) { core.setMix(knob, immediate); }
    void setRate(float hz, bool immediate) { core.setRate(hz, immediate); }
    void setRateNormalized(float position, bool immediate) { core.setRateNormalized(position, immediate); }
    void setDepth(float knob, bool immediate) { core.setDepth(knob, immediate); }
    void setHighpassFilter(float knob, bool immediate) { core.setHighpassFilter(knob, immediate); }
    void setLowpassFilter(float knob, bool immediate) { core.setLowpassFilter(knob, immediate); }
    void setWidth(float knob, bool immediate) { core.setWidth(knob, immediate); }

    const ChorusCE5Core& getCore() const { return core; }

private:
    ChorusCE5Core core;
};
