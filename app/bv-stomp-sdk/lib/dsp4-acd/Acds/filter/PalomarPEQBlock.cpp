// The block hook of ACD_PalomarPEQ (declared by its generated class): the four buffers as they
// come, one block each.
#include "dsp4-acd/Catalogue/effects/palomareqs.h"

void ACD_PalomarPEQ::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    PalomarPEQ& algorithm = getAlgorithm();
    algorithm.process(inLeft, inRight, outLeft, outRight);
}
