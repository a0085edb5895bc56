#pragma once

#include "amp/common/SablinReverb65Stages.h"

// The SablinReverb68Custom channel without effects: three curve stages with its own tone stack (no
// bright capacitor), the shared power amp and output compressor, inverted. Mono on the
// inputs' mean; both outputs equal.
class SablinReverb68CustomBVSNoFx {
public:
    SablinReverb68CustomBVSNoFx(int blockSize, float sampleRate)
        : channel_(blockSize, sampleRate, 57.0f, -0.02014635f) {}

    void setVolume(float value, bool immediate) { channel_.tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { channel_.tonestack().setBass(value, immediate); }
    void setTreb(float value, bool immediate) { channel_.tonestack().setTreble(value, immediate); }

    void process(const float* inL, const float* inR, float* outL, float* outR) {
        channel_.process(inL, inR, outL, outR);
    }

private:
    SablinReverb65DryChannel<SablinReverb65DryCore<SablinReverb68CustomTonestackNoBrightCap>> channel_;
};
