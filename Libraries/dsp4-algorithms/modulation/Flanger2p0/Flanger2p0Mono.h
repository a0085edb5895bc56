#pragma once

#include <vector>

#include "modulation/Flanger2p0/Flanger2p0Core.h"

// The manual-sweep flanger on one line (Flanger2p0Core tells the model); the unit writes its
// mono input into the input buffer.
class Flanger2p0Mono : public Flanger2p0Core<1> {
public:
    Flanger2p0Mono(int blockSize, float sampleRate);

    // One block of the block size from in (the mono buffer) into out; out may be in.
    void process(const float* in, float* out);

    float* getInputBuffer() { return input.data(); }

private:
    std::vector<float> input;
};
