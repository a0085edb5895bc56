// The block hook of ACD_VelmarLargeModulatedHall (declared by its generated class): the four
// buffers and, as the sample count, the block size the algorithm was built with.
#include "dsp4-acd/Catalogue/effects/hallreverbs.h"

void ACD_VelmarLargeModulatedHall::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    VelmarLargeModulatedHall& algorithm = getAlgorithm();
    algorithm.process(inLeft, inRight, outLeft, outRight, algorithm.getBlockSize());
}
