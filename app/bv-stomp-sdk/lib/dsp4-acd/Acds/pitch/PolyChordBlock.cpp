// The block hook of ACD_PolyChord (declared by its generated class): one sample at a time,
// (left + right) x 0.5 through the algorithm, the one result to both outputs.
#include "dsp4-acd/Catalogue/effects/polypitch.h"

void ACD_PolyChord::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    PolyChord& algorithm = getAlgorithm();
    const int frames = blockFrames();
    for (int i = 0; i < frames; ++i) {
        const float y = algorithm.process((inLeft[i] + inRight[i]) * 0.5f);
        outLeft[i] = y;
        outRight[i] = y;
    }
}
