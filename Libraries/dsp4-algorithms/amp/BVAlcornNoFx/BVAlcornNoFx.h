#pragma once

#include "amp/common/ComboChannel.h"
#include "amp/common/BVAlcornStages.h"

// The BVAlcorn vibrato channel without its reverb and tremolo: (inL + inR) / 2, the vibrato preamp
// (three triodes at three times the rate, the tone stack between the first two), a 30 Hz coupling
// high-pass, the push-pull power amp with feedback, sag, and -0.032868218 on both outputs. Gain is
// the tone stack's volume.
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class BVAlcornNoFx : public ComboChannel<BVAlcornVibratoPreamp, BVAlcornOutputChain> {
public:
    BVAlcornNoFx(int blockSize, float sampleRate);

    void setGain(float value, bool immediate) { preamp().tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { preamp().tonestack().setBass(value, immediate); }
    void setMid(float value, bool immediate) { preamp().tonestack().setMiddle(value, immediate); }
    void setTreb(float value, bool immediate) { preamp().tonestack().setTreble(value, immediate); }
    void setBrightSw(bool value, bool immediate) { preamp().setBrightSw(value, immediate); }
};
