#pragma once

#include "amp/common/ComboChannel.h"
#include "amp/common/MorvelReverb65Stages.h"

// The MorvelReverb65 normal channel: (inL + inR) / 2, the normal preamp (two triodes at three
// times the rate around the tone stack), a 30 Hz coupling high-pass, a +6 dB shelf at 9 kHz, the
// push-pull power amp, sag, and +0.032615386 on both outputs (not inverted).
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class MorvelReverb65Normal : public ComboChannel<MorvelReverb65Preamp, MorvelReverb65OutputChain> {
public:
    MorvelReverb65Normal(int blockSize, float sampleRate);

    void setVolume(float value, bool immediate) { preamp().tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { preamp().tonestack().setBass(value, immediate); }
    void setMid(float value, bool immediate) { preamp().tonestack().setMiddle(value, immediate); }
    void setTreb(float value, bool immediate) { preamp().tonestack().setTreble(value, immediate); }
    void setBrightSw(bool value, bool immediate) { preamp().setBrightSw(value, immediate); }
    // Not called by the units.
    void setSag(int setting) { output().setSag(setting); }
};
