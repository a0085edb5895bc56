#pragma once

#include <vector>

#include "modulation/Flanger2p0/Flanger2p0Core.h"

// The manual-sweep flanger on one line (Flanger2p0Core tells the model); the unit writes its
// mono input into the input buffer.
class Flanger2p0Mono {
public:
    Flanger2p0Mono(int blockSize, float sampleRate);

    // [first, last) of one block into out (in place allowed).
    void process(const float* first, const float* last, float* out);

    void setRate(float hz, bool immediate) { core.setRate(hz, immediate); }
    void setDepth(float knob, bool immediate) { core.setDepth(knob, immediate); }
    void setFeedback(float knob, bool immediate) { core.setFeedback(knob, immediate); }
    void setManual(float knob, bool immediate) { core.setManual(knob, immediate); }
    void setMix(float knob, bool immediate) { core.setMix(knob, immediate); }
    void updateSweep() { core.updateSweep(); }
    void updateBaseDelay() { core.updateBaseDelay(); }

    float* getInputBuffer() { return input.data(); }
    const Flanger2p0Core& getCore() const { return core; }

private:
    Flanger2p0Core core;
    std::vector<float> input;
};
