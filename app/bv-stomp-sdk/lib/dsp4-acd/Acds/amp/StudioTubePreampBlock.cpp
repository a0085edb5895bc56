// The block hook of the studio tube preamp units (declared by their generated classes): the
// algorithm processes one buffer in place, so the hook mixes the inputs into its work buffer
// and copies the result to both outputs; it adds no gain beyond the mix's 0.5.
#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-acd/Catalogue/amps/studiotubepreamp.h"
#include "dsp4-math/VectorOps.h"

namespace {

void runStudioTubePreamp(StudioTubePreamp& preamp, int frames, float* inLeft, float* inRight, float* outLeft,
                         float* outRight) {
    float* work = preamp.getWorkBuffer();
    averageToMono(work, inLeft, inRight, frames);
    preamp.process(work);
    acd::copyToBoth(work, outLeft, outRight, frames);
}

} // namespace

void ACD_StudioTubePreamp::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runStudioTubePreamp(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}

void ACD_StudioTubePreampKV::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runStudioTubePreamp(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}

void ACD_StudioTubePreampRW::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runStudioTubePreamp(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}
