// The block hook of the studio preamp units (declared by their generated classes): the mono mix
// goes through the algorithm's process into the left output, copied right. The hook runs the
// preamp's block operation under the name the preamp class gives it, process (the one mono block
// form it has); the algorithm owns its interface, so the hook takes its name.
#include <algorithm>

#include "dsp4-acd/Catalogue/amps/studiopreamp.h"
#include "dsp4-math/VectorOps.h"

namespace {

void runStudioPreamp(StudioPreamp& preamp, int frames, float* inLeft, float* inRight, float* outLeft, float* outRight) {
    float* mix = preamp.getMixBuffer();
    averageToMono(mix, inLeft, inRight, frames);
    preamp.process(mix, mix + frames, outLeft);
    std::copy(outLeft, outLeft + frames, outRight);
}

} // namespace

void ACD_StudioPreamp::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runStudioPreamp(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}

void ACD_StudioPreampKV::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runStudioPreamp(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}
