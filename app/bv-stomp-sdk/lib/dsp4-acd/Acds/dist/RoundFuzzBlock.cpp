// The block hook of the RoundFuzz unit (declared by its generated class): the halved mono block.
#include "dsp4-acd/Acds/dist/HalvedMonoBlock.h"
#include "dsp4-acd/Catalogue/effects/fuzz.h"

void ACD_RoundFuzz::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runHalvedMonoBlock(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}
