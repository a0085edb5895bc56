#pragma once

#include "amp/common/SablinReverb65Stages.h"

// The Ivrel edition's vibrato channel without its reverb and vibrato: three curve stages with the tone
// stack that has no bright capacitor, the shared power amp and output compressor, inverted. Mono on the
// inputs' mean; both outputs equal.
class SablinReverb65IvrelVibratoBVSNoFx {
public:
    SablinReverb65IvrelVibratoBVSNoFx(int blockSize, float sampleRate)
        : channel_(blockSize, sampleRate, 57.0f, -0.01829163f) {}

    void setVolume(float value, bool immediate) { channel_.tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { channel_.tonestack().setBass(value, immediate); }
    void setTreb(float value, bool immediate) { channel_.tonestack().setTreble(value, immediate); }

    void process(const float* inL, const float* inR, float* outL, float* outR) {
        channel_.process(inL, inR, outL, outR);
    }

private:
    SablinReverb65DryChannel<SablinReverb65DryCore<SablinReverb65VibratoTonestackNoBrightCap>> channel_;
};
