#pragma once

#include "dsp4-math/SmoothedValue.h"

// Clean boost: one smoothed linear gain, 0 to +10 dB, applied alike to both channels. The gain
// glides with a 20 ms time constant per sample unless a setter asks for it at once; it starts at
// unity. One owner thread; process allocates nothing.
class Boost {
public:
    Boost(int blockSize, float sampleRate);

    // dB, clamped to [0, 10] with an error record; a NaN is ignored.
    void setGain(float gainDb, bool immediate);

    // One block of blockSize samples per buffer; the outputs may be the inputs.
    void process(float* inL, float* inR, float* outL, float* outR);

private:
    int blockSize;
    float sampleRate;
    SmoothedValue gain;
};
