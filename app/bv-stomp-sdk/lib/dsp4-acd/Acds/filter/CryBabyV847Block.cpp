// The block hook of ACD_CryBabyV847 (declared by its generated class): the inputs' average goes
// into the algorithm's input block, the algorithm runs from it into its own output block, and
// that block goes to both outputs.
#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-acd/Catalogue/effects/wahs.h"

void ACD_CryBabyV847::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    CryBabyV847& algorithm = getAlgorithm();
    const int frames = blockFrames();
    float* input = algorithm.getInputBuffer();
    acd::mixToMono(inLeft, inRight, input, frames);
    float* output = algorithm.getOutputBuffer();
    algorithm.process(input, output);
    acd::copyToBoth(output, outLeft, outRight, frames);
}
