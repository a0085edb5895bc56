#pragma once

#include <vector>

#include "amp/common/BVAlcornStages.h"

// The BVAlcorn normal channel: (inL + inR) / 2, the normal preamp (two triodes at three times the
// rate around the tone stack), a 5 Hz coupling high-pass, the push-pull power amp with feedback,
// sag, and +0.032868218 on both outputs (not inverted). The middle is fixed at the top: setMid
// ignores its value.
//
// Setters and process on the one thread that owns the unit; nothing is allocated after
// construction. Every block holds the constructed block size.
class BVAlcornNormal {
public:
    BVAlcornNormal(int blockSize, float sampleRate);

    void setVolume(float value, bool immediate) { preamp_.tonestack().setVolume(value, immediate); }
    void setBass(float value, bool immediate) { preamp_.tonestack().setBass(value, immediate); }
    void setMid(float /*value*/, bool /*immediate*/) { preamp_.tonestack().setMiddleFixed(); }
    void setTreb(float value, bool immediate) { preamp_.tonestack().setTreble(value, immediate); }
    void setBrightSw(bool value, bool immediate) { preamp_.setBrightSw(value, immediate); }

    void process(const float* inL, const float* inR, float* outL, float* outR);

private:
    int blockSize_;
    BVAlcornNormalPreamp preamp_;
    BVAlcornOutputChain output_;
    std::vector<float> work_;
};
