#pragma once

#include "modulation/Flanger2p0/Flanger2p0Core.h"

// The manual-sweep flanger on two lines whose oscillators the phase control sets apart
// (Flanger2p0Core tells the model).
class Flanger2p0Stereo : public Flanger2p0Core<2> {
public:
    Flanger2p0Stereo(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR) { processBlock(inL, inR, outL, outR); }
    // The same input on both sides.
    void processMonoIn(const float* in, float* outL, float* outR) { processBlock(in, in, outL, outR); }
    // The left chain alone, in into out (the right chain rests). Nothing calls it.
    void processMono(const float* in, float* out) { processBlock(in, nullptr, out, nullptr, false); }

    void setLRPhase(float degrees, bool immediate) { setPhaseTarget(degrees, immediate); }
};
