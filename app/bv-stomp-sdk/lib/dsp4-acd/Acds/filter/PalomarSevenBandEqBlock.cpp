// The block hook of ACD_PalomarSevenBandEq (declared by its generated class): the left input as
// a range whose length is the algorithm's block size, the other three buffers as start
// pointers.
#include "dsp4-acd/Catalogue/effects/palomareqs.h"

void ACD_PalomarSevenBandEq::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    PalomarSevenBandEq& algorithm = getAlgorithm();
    algorithm.process(inLeft, inLeft + algorithm.getBlockSize(), inRight, outLeft, outRight);
}
