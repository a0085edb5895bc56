// The block hook of ACD_BVBassGraphicEQ7 (declared by its generated class): the algorithm's
// left channel from the left input into the left output, then its right channel from the right
// input into the right output.
#include "dsp4-acd/Catalogue/effects/graphiceqs.h"

void ACD_BVBassGraphicEQ7::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    BVBassGraphicEQ7& algorithm = getAlgorithm();
    const int frames = blockFrames();
    algorithm.getLeftChannel().process(inLeft, inLeft + frames, outLeft);
    algorithm.getRightChannel().process(inRight, inRight + frames, outRight);
}
