// The block hook of the Kelderan7W3 units (declared by their generated classes): the amp has no
// block routine of its own; the hook runs its stages over the work buffer in place, in the
// amp's signal order, and sends the inverted result to both outputs. Allocates nothing.
#include "dsp4-acd/Catalogue/amps/kelderan7w3.h"
#include "dsp4-math/SVCore.h"
#include "dsp4-math/VectorOps.h"

namespace {

void runKelderan7W3(Kelderan7W3& amp, int frames, float* inLeft, float* inRight, float* outLeft, float* outRight) {
    float* work = amp.getWorkBuffer();
    averageToMono(work, inLeft, inRight, frames);
    amp.getPreamp().process(work);
    amp.getPowerAmp().process(work); // the tremolo acts inside the power amp
    // The output bell, then the low shelf, each a pass over the block in place.
    StateVariableFilter& bell = amp.getBell();
    StateVariableFilter& lowShelf = amp.getLowShelf();
    bell.processInPlace(work, frames);
    lowShelf.processInPlace(work, frames);
    vectorScale(work, work, Kelderan7W3::kOutputScale, static_cast<unsigned>(frames));
    for (int i = 0; i < frames; ++i) {
        outLeft[i] = -work[i];
        outRight[i] = -work[i];
    }
}

} // namespace

void ACD_Kelderan7W3::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runKelderan7W3(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}

void ACD_Kelderan7W3CabIR::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runKelderan7W3(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}
