#pragma once

#include <vector>

#include "modulation/common/JC120ModulationCore.h"

// The stereo output stage of the JC120 chorus and vibrato effects: the mono sum through the core,
// then either the dry left input on the left and the modulated signal on the right (output mode
// on) or each input mixed half and half with the modulated signal (off). The mode acts from the
// next block, without a cross-fade. Both effects have exactly these fields, in this order.
// One owner thread; process allocates, locks and logs nothing.
class JC120ModulationEffect {
public:
    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // Non-zero selects the split output. The mode is an int, stored as given; the units call it with
    // their bool switch, which converts to 0 or 1.
    void setOutputMode(int mode) { outputMode = mode; }
    void reset() { core.reset(); }

    const JC120ModulationCore& getCore() const { return core; }

protected:
    JC120ModulationEffect(int blockSize, float sampleRate, bool vibrato);

    int blockSize;
    [[maybe_unused]] float sampleRate;
    // The chorus and vibrato engine; the effect picks its mode at construction with
    // setMode(vibrato, apply).
    JC120ModulationCore core;

private:
    int outputMode = 0;
    std::vector<float> mono;
    std::vector<float> wet;
};
