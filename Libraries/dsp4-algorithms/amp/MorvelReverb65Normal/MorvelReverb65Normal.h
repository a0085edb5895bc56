#pragma once

#include <vector>

#include "amp/common/MorvelReverb65Stages.h"

// The MorvelReverb65 normal channel: (inL + inR) / 2, the normal preamp (two triodes at three
// times the rate around the tone stack), a 30 Hz coupling high-pass, a +6 dB shelf at 9 kHz, the
// push-pull power amp, sag, and +0.032615386 on both outputs (not inverted).
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class MorvelReverb65Normal {
public:
    MorvelReverb65Normal(int blockSize, float sampleRate);

    void setVolume(float value, bool immediate) { preamp_.tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { preamp_.tonestack().setBass(value, immediate); }
    void setMid(float value, bool immediate) { preamp_.tonestack().setMiddle(value, immediate); }
    void setTreb(float value, bool immediate) { preamp_.tonestack().setTreble(value, immediate); }
    void setBrightSw(bool value, bool immediate) { preamp_.setBrightSw(value, immediate); }
    // Not called by the units.
    void setSag(int setting) { output_.setSag(setting); }

    void process(const float* inL, const float* inR, float* outL, float* outR);

private:
    int blockSize_;
    MorvelReverb65Preamp preamp_;
    MorvelReverb65OutputChain output_;
    std::vector<float> work_;
};
