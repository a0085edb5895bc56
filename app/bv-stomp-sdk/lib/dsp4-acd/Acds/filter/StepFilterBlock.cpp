// The block hook of ACD_StepFilter (declared by its generated class): the stereo engine runs
// one sample frame at a time over the algorithm's block size, writing each output sample
// in place: the engine takes the two output samples by reference, so it is handed their
// addresses, and it reads both inputs of a frame before it writes either output.
#include "dsp4-acd/Catalogue/effects/stepfilter.h"

void ACD_StepFilter::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    StepFilter& algorithm = getAlgorithm();
    for (int i = 0; i < algorithm.getBlockSize(); ++i) {
        algorithm.processSample(inLeft[i], inRight[i], outLeft[i], outRight[i]);
    }
}
