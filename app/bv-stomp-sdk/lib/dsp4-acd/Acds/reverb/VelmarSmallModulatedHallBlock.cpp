// The block hook of ACD_VelmarSmallModulatedHall (declared by its generated class): the four
// buffers and, as the sample count, the block size the algorithm was built with.
#include "dsp4-acd/Catalogue/effects/hallreverbs.h"

void ACD_VelmarSmallModulatedHall::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    VelmarSmallModulatedHall& algorithm = getAlgorithm();
    algorithm.process(inLeft, inRight, outLeft, outRight, algorithm.getBlockSize());
}
