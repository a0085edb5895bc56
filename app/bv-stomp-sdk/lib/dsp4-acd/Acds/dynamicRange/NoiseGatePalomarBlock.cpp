// The block hook of ACD_NoiseGatePalomar (declared by its generated class): the inputs' average
// goes into both work buffers of the algorithm (key and input), so the gate is keyed by its own
// signal; its output goes left and is copied right.
#include <algorithm>

#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-acd/Catalogue/effects/gates.h"

void ACD_NoiseGatePalomar::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    effect::NoiseGatePalomar& algorithm = getAlgorithm();
    const int frames = blockFrames();
    float* key = algorithm.getKeyBuffer();
    float* input = algorithm.getInputBuffer();
    acd::mixToMono(inLeft, inRight, key, frames);
    std::copy(key, key + frames, input);
    algorithm.process(key, input, outLeft, frames);
    std::copy(outLeft, outLeft + frames, outRight);
}
