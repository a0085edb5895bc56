#pragma once

#include "amp/common/ComboChannel.h"
#include "amp/common/BVAlcornStages.h"

// The BVAlcorn normal channel: (inL + inR) / 2, the normal preamp (two triodes at three times the
// rate around the tone stack), a 5 Hz coupling high-pass, the push-pull power amp with feedback,
// sag, and +0.032868218 on both outputs (not inverted). The middle is fixed at the top: setMid
// ignores its value.
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class BVAlcornNormal : public ComboChannel<BVAlcornNormalPreamp, BVAlcornOutputChain> {
public:
    BVAlcornNormal(int blockSize, float sampleRate);

    void setVolume(float value, bool immediate) { preamp().tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { preamp().tonestack().setBass(value, immediate); }
    void setMid(float /*value*/, bool /*immediate*/) { preamp().tonestack().setMiddleFixed(); }
    void setTreb(float value, bool immediate) { preamp().tonestack().setTreble(value, immediate); }
    void setBrightSw(bool value, bool immediate) { preamp().setBrightSw(value, immediate); }
};
