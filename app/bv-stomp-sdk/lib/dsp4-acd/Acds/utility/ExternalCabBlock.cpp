// The block hook of ACD_ExternalCab (declared by its generated class): the algorithm works in place
// on the two input buffers, which the device's host also hands over as the outputs, and leaves the
// same signal in both. A host with separate output buffers gets the processed inputs copied.
#include <algorithm>

#include "dsp4-acd/Catalogue/effects/externalcab.h"

void ACD_ExternalCab::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    getAlgorithm().process(inLeft, inRight);
    const int frames = blockFrames();
    if (outLeft != inLeft) {
        std::copy(inLeft, inLeft + frames, outLeft);
    }
    if (outRight != inRight) {
        std::copy(inRight, inRight + frames, outRight);
    }
}
