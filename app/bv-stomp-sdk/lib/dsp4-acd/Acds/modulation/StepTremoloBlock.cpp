// The block hook of ACD_StepTremolo (declared by its generated class): the algorithm scales the
// sample already in each output location and mixes in the input it is given, so the hook first
// copies the inputs to the outputs (a no-op for the host's in-place call), then runs it one
// sample frame at a time over its block size.
#include <algorithm>

#include "dsp4-acd/Catalogue/effects/steptremolo.h"

void ACD_StepTremolo::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    StepTremolo& algorithm = getAlgorithm();
    // The loop alone would run nothing for a block size below zero; the floor keeps the copies
    // below from being handed a negative length too.
    const int frames = std::max(algorithm.getBlockSize(), 0);
    if (outLeft != inLeft) {
        std::copy(inLeft, inLeft + frames, outLeft);
    }
    if (outRight != inRight) {
        std::copy(inRight, inRight + frames, outRight);
    }
    for (int i = 0; i < frames; ++i) {
        algorithm.process(inLeft[i], inRight[i], outLeft[i], outRight[i]);
    }
}
