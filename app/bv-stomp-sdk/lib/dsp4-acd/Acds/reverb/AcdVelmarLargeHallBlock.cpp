// The block hook of ACD_VelmarLargeHall (declared by its generated class): the four buffers
// and, as the sample count, the block size the algorithm was built with. A size below zero counts
// as no samples (acd::blockFrames): the reverb's work buffers then hold none, and a negative count
// would run its mixers' [first, last) loops off their ends.
#include "dsp4-acd/Catalogue/effects/hallreverbs.h"

void ACD_VelmarLargeHall::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    AcdVelmarLargeHall& algorithm = getAlgorithm();
    algorithm.process(inLeft, inRight, outLeft, outRight, acd::blockFrames(algorithm.getBlockSize()));
}
