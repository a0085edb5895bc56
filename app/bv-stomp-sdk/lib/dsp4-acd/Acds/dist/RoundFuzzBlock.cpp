// The block hook of ACD_RoundFuzz (declared by its generated class): the inputs' average goes
// into the algorithm's input block, the algorithm runs from it into its own output block, and
// that block goes to both outputs.
#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-acd/Catalogue/effects/fuzz.h"

void ACD_RoundFuzz::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    RoundFuzz& algorithm = getAlgorithm();
    const int frames = blockFrames();
    float* input = algorithm.getInputBuffer();
    acd::mixToMono(inLeft, inRight, input, frames);
    float* output = algorithm.getOutputBuffer();
    algorithm.process(input, output);
    acd::copyToBoth(output, outLeft, outRight, frames);
}
