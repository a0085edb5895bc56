#pragma once

#include "amp/common/ComboChannel.h"
#include "amp/common/MorvelReverb65Stages.h"

// The MorvelReverb65 vibrato channel without its reverb and tremolo: (inL + inR) / 2, the vibrato
// preamp (three triodes at three times the rate, the tone stack after the first), a 55 Hz coupling
// high-pass, a +6 dB shelf at 9 kHz, the push-pull power amp, sag, and -0.032615386 on both
// outputs. Gain is the tone stack's volume.
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class MorvelReverb65NoFx : public ComboChannel<MorvelReverb65Preamp, MorvelReverb65OutputChain> {
public:
    MorvelReverb65NoFx(int blockSize, float sampleRate);

    void setGain(float value, bool immediate) { preamp().tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { preamp().tonestack().setBass(value, immediate); }
    void setMid(float value, bool immediate) { preamp().tonestack().setMiddle(value, immediate); }
    void setTreb(float value, bool immediate) { preamp().tonestack().setTreble(value, immediate); }
    void setBrightSw(bool value, bool immediate) { preamp().setBrightSw(value, immediate); }
};
