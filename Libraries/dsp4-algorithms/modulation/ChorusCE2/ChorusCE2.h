#pragma once

#include <vector>

#include "modulation/ChorusCE2/ChorusCECore.h"

// The plain bucket-brigade chorus: the delayed path after its band limit added at equal weight
// to the dry path, then de-emphasised (ChorusCECore tells the circuit). Mono, in place on the
// unit's buffer.
class ChorusCE2 : public ChorusCECore {
public:
    ChorusCE2(int blockSize, float sampleRate);

    // blockSize samples in place.
    void process(float* samples);
    float* getMonoBuffer() { return workBuffer.data(); }

private:
    ChorusCEPostDelayFilter postDelayFilter;
    ChorusCEDeEmphasis deEmphasis;
};
