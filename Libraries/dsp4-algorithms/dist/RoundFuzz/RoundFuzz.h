#pragma once

#include <vector>

#include "dist/common/TransistorFuzzCore.h"

// The RoundFuzz silicon two-transistor fuzz: the silicon two-transistor block
// (dist/common/TransistorFuzzCore) with the 10 Hz input DC blocker, no input trim, a level follower
// that lowers the first stage's operating point by 0.01 of the level, and "gain" and "level" taken
// linearly. Gain 0 or level 0 give silence; a very loud input saturates both stages at their ends.
//
// Built at gain and level 0.3. A setter takes a NaN as 0 and holds the knob to 0..1. Logs under
// "RUVO_VariFuzz" from the constructor and the gain setter.
//
// The owner writes the mono input of a block into getInputBuffer() and reads getOutputBuffer() after
// process. One owner thread; process allocates nothing. A call handles at most one block of the
// construction size.
class RoundFuzz {
public:
    RoundFuzz(int blockSize, float sampleRate);

    void setGain(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    // The source setting 0.1..1 (the units keep 0.1).
    void setSourceImpedance(float setting);
    void reset();

    float* getInputBuffer() { return inputBuffer.data(); }
    float* getOutputBuffer() { return outputBuffer.data(); }
    // One block from in into out.
    void process(const float* in, float* out);
    // [first, last) into out, at most one block.
    void process(const float* first, const float* last, float* out);

private:
    int blockSize;
    TransistorFuzzCore core;
    std::vector<float> inputBuffer;
    std::vector<float> outputBuffer;
};
