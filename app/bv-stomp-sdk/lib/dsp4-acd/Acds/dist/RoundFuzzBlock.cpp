// The block hook of the RoundFuzz unit (declared by its generated class): each input halved before
// the two are summed into the algorithm's input buffer, the block from it into the algorithm's output
// buffer, that buffer copied to both outputs.
#include <algorithm>

#include "dsp4-acd/Catalogue/effects/fuzz.h"

void ACD_RoundFuzz::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    RoundFuzz& fuzz = getAlgorithm();
    const int frames = blockFrames();
    float* input = fuzz.getInputBuffer();
    for (int i = 0; i < frames; ++i) {
        input[i] = inLeft[i] * 0.5f + inRight[i] * 0.5f;
    }
    float* output = fuzz.getOutputBuffer();
    fuzz.process(input, input + frames, output);
    std::copy(output, output + frames, outLeft);
    std::copy(output, output + frames, outRight);
}
