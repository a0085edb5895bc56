#pragma once

#include "amp/common/KelderanReverbStages.h"

// The KelderanReverb68 amp without its spring reverb and tremolo, in the 1968 voicing (its own tone stack, shelves
// after the reverb-pot network that follow Volume and Treb, a 31 Hz DC blocker after the compressor): three triodes at
// four times the rate around the tone stack, the reverb-pot network held at its middle, the push-pull power amp, the
// output compressor; the inputs' mean in, the same inverted block to both outputs. Controls Volume, Bass and Treb (knob
// 0..1; NaN counts as 0). Silence settles to silence.
//
// The setters and process run on the thread that owns the unit; process allocates nothing.
class KelderanReverb68NoFx {
public:
    KelderanReverb68NoFx(int blockSize, float sampleRate) : amp_(blockSize, sampleRate, false, nullptr) {}

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR) { amp_.process(inL, inR, outL, outR); }
    void setVolume(float value, bool immediate) { amp_.setVolume(value, immediate); }
    void setBass(float value, bool immediate) { amp_.setBass(value, immediate); }
    void setTreb(float value, bool immediate) { amp_.setTreb(value, immediate); }

private:
    KelderanReverbAmp<KelderanReverb68Tonestack> amp_;
};
