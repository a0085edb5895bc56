#pragma once

#include <algorithm>

// The block hook of the fuzz units whose algorithm takes one mono block: each input halved before
// the two are summed into the algorithm's input buffer (so two inputs near the largest float do not
// overflow their sum), the block from it into the algorithm's output buffer, that buffer copied to
// both outputs (which may be the inputs).
template <class Fuzz>
void runHalvedMonoBlock(Fuzz& fuzz, int frames, const float* inLeft, const float* inRight, float* outLeft,
                        float* outRight) {
    float* input = fuzz.getInputBuffer();
    for (int i = 0; i < frames; ++i) {
        input[i] = inLeft[i] * 0.5f + inRight[i] * 0.5f;
    }
    float* output = fuzz.getOutputBuffer();
    fuzz.process(input, input + frames, output);
    std::copy(output, output + frames, outLeft);
    std::copy(output, output + frames, outRight);
}
