// The block hook of ACD_ModDelay (declared by its generated class): the left input as a range
// whose length is the algorithm's block size, the other three buffers as start pointers.
#include "dsp4-acd/Catalogue/effects/moddelay.h"

void ACD_ModDelay::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    ModDelay& algorithm = getAlgorithm();
    algorithm.process(inLeft, inLeft + algorithm.getBlockSize(), inRight, outLeft, outRight);
}
