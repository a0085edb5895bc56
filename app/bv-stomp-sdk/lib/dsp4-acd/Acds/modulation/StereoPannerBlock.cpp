// The block hook of ACD_StereoPanner (declared by its generated class): the algorithm runs per
// channel, left (0) then right (1); each output is its own input channel scaled.
#include "dsp4-acd/Catalogue/effects/stereopanner.h"

void ACD_StereoPanner::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    StereoPanner& algorithm = getAlgorithm();
    algorithm.processChannel(inLeft, outLeft, 0);
    algorithm.processChannel(inRight, outRight, 1);
}
