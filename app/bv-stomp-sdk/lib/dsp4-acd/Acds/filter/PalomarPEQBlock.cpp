// The block hook of ACD_PalomarPEQ (declared by its generated class): the left input as
// a range whose length is the algorithm's block size, the other three buffers as start
// pointers.
#include "dsp4-acd/Catalogue/effects/palomareqs.h"

void ACD_PalomarPEQ::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    PalomarPEQ& algorithm = getAlgorithm();
    algorithm.process(inLeft, inLeft + algorithm.getBlockSize(), inRight, outLeft, outRight);
}
