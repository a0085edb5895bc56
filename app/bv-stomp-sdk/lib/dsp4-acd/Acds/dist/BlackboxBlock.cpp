// The block hook of ACD_Blackbox (declared by its generated class): the inputs' average goes
// into the algorithm's mono buffer, the algorithm runs in place on it, and the buffer goes to
// both outputs.
#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-acd/Catalogue/effects/colouredboxes.h"

void ACD_Blackbox::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    Blackbox& algorithm = getAlgorithm();
    const int frames = blockFrames();
    float* mono = algorithm.getMonoBuffer();
    acd::mixToMono(inLeft, inRight, mono, frames);
    algorithm.process(mono);
    acd::copyToBoth(mono, outLeft, outRight, frames);
}
