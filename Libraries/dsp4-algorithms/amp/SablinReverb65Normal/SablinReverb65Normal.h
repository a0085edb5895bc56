#pragma once

#include "amp/common/SablinReverb65Stages.h"

// The SablinReverb65 normal channel: two curve stages with the normal channel's tone stack between them,
// a 35 Hz DC blocker, the shared power amp and output compressor, not inverted. Mono on the inputs' mean;
// both outputs equal.
class SablinReverb65Normal {
public:
    SablinReverb65Normal(int blockSize, float sampleRate) : channel_(blockSize, sampleRate, 35.0f, 0.01829163f) {}

    void setVolume(float value, bool immediate) { channel_.tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { channel_.tonestack().setBass(value, immediate); }
    void setTreb(float value, bool immediate) { channel_.tonestack().setTreble(value, immediate); }

    void process(const float* inL, const float* inR, float* outL, float* outR) {
        channel_.process(inL, inR, outL, outR);
    }

private:
    SablinReverb65DryChannel<SablinReverb65NormalCore> channel_;
};
