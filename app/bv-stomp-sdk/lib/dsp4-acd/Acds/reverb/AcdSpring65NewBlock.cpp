// The block hook of ACD_Spring65New (declared by its generated class): the four buffers and, as
// the sample count, the block size the algorithm was built with.
#include "dsp4-acd/Catalogue/effects/springreverbs.h"

void ACD_Spring65New::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    AcdSpring65New& algorithm = getAlgorithm();
    algorithm.process(inLeft, inRight, outLeft, outRight, algorithm.getBlockSize());
}
