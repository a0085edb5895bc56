#pragma once

#include <vector>

#include "amp/common/MorvelReverb65Stages.h"

// The MorvelReverb65 vibrato channel without its reverb and tremolo: (inL + inR) / 2, the vibrato
// preamp (three triodes at three times the rate, the tone stack after the first), a 55 Hz coupling
// high-pass, a +6 dB shelf at 9 kHz, the push-pull power amp, sag, and -0.032615386 on both
// outputs. Gain is the tone stack's volume.
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class MorvelReverb65NoFx {
public:
    MorvelReverb65NoFx(int blockSize, float sampleRate);

    void setGain(float value, bool immediate) { preamp_.tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { preamp_.tonestack().setBass(value, immediate); }
    void setMid(float value, bool immediate) { preamp_.tonestack().setMiddle(value, immediate); }
    void setTreb(float value, bool immediate) { preamp_.tonestack().setTreble(value, immediate); }
    void setBrightSw(bool value, bool immediate) { preamp_.setBrightSw(value, immediate); }

    void process(const float* inL, const float* inR, float* outL, float* outR);

private:
    int blockSize_;
    MorvelReverb65Preamp preamp_;
    MorvelReverb65OutputChain output_;
    std::vector<float> work_;
};
