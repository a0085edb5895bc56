#pragma once

#include "amp/common/SablinReverb65Stages.h"

// The SablinReverb65 channel without effects: three curve stages with the bright-capacitor tone stack
// (its gain knob is the stack's volume), the shared power amp and output compressor, inverted. Mono on
// the inputs' mean; both outputs equal.
class SablinReverb65NoFx {
public:
    SablinReverb65NoFx(int blockSize, float sampleRate) : channel_(blockSize, sampleRate, 57.0f, -0.01829163f) {}

    void setGain(float value, bool immediate) { channel_.tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { channel_.tonestack().setBass(value, immediate); }
    void setTreb(float value, bool immediate) { channel_.tonestack().setTreble(value, immediate); }

    void process(const float* inL, const float* inR, float* outL, float* outR) {
        channel_.process(inL, inR, outL, outR);
    }

private:
    SablinReverb65DryChannel<SablinReverb65DryCore<SablinReverb65VibratoTonestackNoFx>> channel_;
};
