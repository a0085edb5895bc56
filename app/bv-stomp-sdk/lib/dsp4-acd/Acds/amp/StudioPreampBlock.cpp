// The block hook of the studio preamp units (declared by their generated classes): the inputs'
// mono mix, (inL + inR) x 0.5 into the preamp's mix buffer, goes through the preamp's block
// operation processMono into the left output, which is copied to the right.
#include <algorithm>

#include "dsp4-acd/Catalogue/amps/studiopreamp.h"
#include "dsp4-math/VectorOps.h"

namespace {

void runStudioPreamp(StudioPreamp& preamp, int frames, float* inLeft, float* inRight, float* outLeft, float* outRight) {
    float* mix = preamp.getMixBuffer();
    averageToMono(mix, inLeft, inRight, frames);
    preamp.processMono(mix, mix + frames, outLeft);
    std::copy(outLeft, outLeft + frames, outRight);
}

} // namespace

void ACD_StudioPreamp::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runStudioPreamp(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}

void ACD_StudioPreampKV::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runStudioPreamp(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}
