// The block hook of ACD_EchoMachine (declared by its generated class): the whole block is
// folded to mono, (left + right) x 0.5, into the algorithm's input buffer of its block size
// before any output is written (so an in-place call is safe); then each sample in order goes
// through the algorithm's per-sample process, the result to both outputs.
#include <algorithm>

#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-acd/Catalogue/effects/monoechoes.h"

void ACD_EchoMachine::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    EchoMachine& algorithm = getAlgorithm();
    const int frames = std::max(algorithm.getBlockSize(), 0);
    float* input = algorithm.getInputBuffer();
    acd::mixToMono(inLeft, inRight, input, frames);
    for (int i = 0; i < frames; ++i) {
        const float y = algorithm.process(input[i]);
        outLeft[i] = y;
        outRight[i] = y;
    }
}
