#pragma once

#include "modulation/Flanger2p0/Flanger2p0Core.h"

// The manual-sweep flanger on two lines whose oscillators the phase control sets apart
// (Flanger2p0Core tells the model).
class Flanger2p0Stereo {
public:
    Flanger2p0Stereo(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR) { core.process(inL, inR, outL, outR); }
    void processMonoIn(const float* in, float* outL, float* outR) { core.process(in, in, outL, outR); }

    void setRate(float hz, bool immediate) { core.setRate(hz, immediate); }
    void setDepth(float knob, bool immediate) { core.setDepth(knob, immediate); }
    void setFeedback(float knob, bool immediate) { core.setFeedback(knob, immediate); }
    void setManual(float knob, bool immediate) { core.setManual(knob, immediate); }
    void setLRPhase(float degrees, bool immediate) { core.setLRPhase(degrees, immediate); }
    void setMix(float knob, bool immediate) { core.setMix(knob, immediate); }
    void updateSweep() { core.updateSweep(); }
    void updateBaseDelay() { core.updateBaseDelay(); }

    const Flanger2p0Core& getCore() const { return core; }

private:
    Flanger2p0Core core;
};
