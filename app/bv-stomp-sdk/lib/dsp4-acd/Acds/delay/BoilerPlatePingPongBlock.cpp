// The block hook of ACD_BoilerPlatePingPong (declared by its generated class): the left input as
// a range whose length is the algorithm's block size, the other three buffers as start pointers.
#include "dsp4-acd/Catalogue/effects/boilerplatedelays.h"

void ACD_BoilerPlatePingPong::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    BoilerPlatePingPong& algorithm = getAlgorithm();
    algorithm.process(inLeft, inLeft + algorithm.getBlockSize(), inRight, outLeft, outRight);
}
