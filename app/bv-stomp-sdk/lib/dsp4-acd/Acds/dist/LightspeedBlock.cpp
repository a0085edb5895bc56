// The block hook of ACD_Lightspeed (declared by its generated class): the two inputs summed into
// the algorithm's mono block (sumToMono), the block processed in place, then copied to both outputs.
#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-acd/Catalogue/effects/distortions.h"

void ACD_Lightspeed::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    Lightspeed& algorithm = getAlgorithm();
    const int frames = blockFrames();
    float* mono = algorithm.getMonoBuffer();
    acd::sumToMono(mono, inLeft, inRight, frames);
    algorithm.process(mono);
    acd::copyToBoth(mono, outLeft, outRight, frames);
}
