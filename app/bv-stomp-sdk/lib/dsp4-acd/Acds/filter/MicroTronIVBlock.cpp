// The block hook of ACD_MicroTronIV (declared by its generated class): one sample at a time,
// 0.5 x left + 0.5 x right through the algorithm, the one result to both outputs.
#include "dsp4-acd/Catalogue/effects/envelopefilters.h"

void ACD_MicroTronIV::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    MicroTronIV& algorithm = getAlgorithm();
    const int frames = blockFrames();
    for (int i = 0; i < frames; ++i) {
        const float y = algorithm.process(0.5f * inLeft[i] + 0.5f * inRight[i]);
        outLeft[i] = y;
        outRight[i] = y;
    }
}
