#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "amp/BE100/BE100Setters.h"

// Stand-in of the BE100 amp until its DSP body is written: the generated setters, the input
// buffer its units fill, a process that passes the audio through, and the output polarity the
// units' block hook applies (the real amp's power stage inverts while HBE is on, and the hook
// turns it back). Called on the thread that owns the unit that owns it.
class BE100 : public BE100Setters {
public:
    BE100(int blockSize, float sampleRate, float inputGain)
        : BE100Setters(blockSize, sampleRate, inputGain), input(static_cast<std::size_t>(std::max(blockSize, 0))) {}

    // Value alone: -1 while HBE is on, +1 otherwise.
    void setHBE(bool value) {
        BE100Setters::setHBE(value);
        outputPolarity = value ? -1.0f : 1.0f;
    }
    float getOutputPolarity() const { return outputPolarity; }

    // The unit writes the mono input of one block here before process.
    float* getInputBuffer() { return input.data(); }
    // One block: [first, last) into out.
    void process(const float* first, const float* last, float* out) { std::copy(first, last, out); }

private:
    std::vector<float> input;
    float outputPolarity = 1.0f;
};
