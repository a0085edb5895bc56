// The block hook of ACD_DimensionChorus (declared by its generated class): one sample pair at a
// time through the algorithm's two-float output pair; each output sample is written after its
// input sample is read, so an in-place call is safe.
#include "dsp4-acd/Catalogue/effects/dimensionchorus.h"

void ACD_DimensionChorus::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    DimensionChorus& algorithm = getAlgorithm();
    const int frames = blockFrames();
    float* pair = algorithm.getOutputPair();
    for (int i = 0; i < frames; ++i) {
        algorithm.process(inLeft[i], inRight[i], pair);
        outLeft[i] = pair[0];
        outRight[i] = pair[1];
    }
}
