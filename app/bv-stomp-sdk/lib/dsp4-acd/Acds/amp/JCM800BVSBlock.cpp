// The block hook of the JCM800BVS units (declared by their generated classes): the amp works in
// place on its own block buffer, which the hook fills with the mono mix and copies out to both
// outputs.
#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-acd/Catalogue/amps/jcm800bvs.h"
#include "dsp4-math/VectorOps.h"

namespace {

void runJCM800BVS(JCM800BVS& amp, int frames, float* inLeft, float* inRight, float* outLeft, float* outRight) {
    float* buffer = amp.getBlockBuffer();
    averageToMono(buffer, inLeft, inRight, frames);
    amp.process(buffer);
    acd::copyToBoth(buffer, outLeft, outRight, frames);
}

} // namespace

void ACD_JCM800BVS::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runJCM800BVS(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}

void ACD_JCM800BVSCabIR::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runJCM800BVS(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}

void ACD_JCM800BVSKV::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runJCM800BVS(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}
