// The block hook of ACD_TriStereoChorus (declared by its generated class): over the algorithm's
// stored block size, one sample at a time: left x 0.5 + right x 0.5 (two products, then the
// sum) through the algorithm, its left and right samples written after that index's inputs are
// read (so an in-place call is safe).
#include <algorithm>

#include "dsp4-acd/Catalogue/effects/tristereochorus.h"

void ACD_TriStereoChorus::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    TriStereoChorus& algorithm = getAlgorithm();
    const int frames = algorithm.getBlockSize();
    for (int i = 0; i < frames; ++i) {
        const float x = inLeft[i] * 0.5f + inRight[i] * 0.5f;
        float y[2];
        algorithm.process(x, y);
        outLeft[i] = y[0];
        outRight[i] = y[1];
    }
}
