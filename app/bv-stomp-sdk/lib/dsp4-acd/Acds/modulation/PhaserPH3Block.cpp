// The block hook of ACD_PhaserPH3 (declared by its generated class): over the algorithm's block
// size, the inputs' average goes into the algorithm's own buffer, the algorithm runs in place
// on it, and the buffer goes to both outputs.
#include <algorithm>

#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-acd/Catalogue/effects/phasers.h"

void ACD_PhaserPH3::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    PhaserPH3& algorithm = getAlgorithm();
    const int frames = std::max(algorithm.getBlockSize(), 0);
    float* mono = algorithm.getMonoBuffer();
    acd::mixToMono(inLeft, inRight, mono, frames);
    algorithm.process(mono);
    acd::copyToBoth(mono, outLeft, outRight, frames);
}
