// The block hook of the Lirrow units (declared by their generated classes): the mono mix is both
// the amp's detector input and its main input.
#include <algorithm>

#include "dsp4-acd/Catalogue/amps/acoustic.h"
#include "dsp4-math/VectorOps.h"

namespace {

void runLirrow(Lirrow& amp, int frames, float* inLeft, float* inRight, float* outLeft, float* outRight) {
    float* mono = amp.getInputBuffer();
    averageToMono(mono, inLeft, inRight, frames);
    amp.process(mono, mono, outLeft);
    std::copy(outLeft, outLeft + frames, outRight);
}

} // namespace

void ACD_Lirrow::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runLirrow(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}

void ACD_LirrowKV::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runLirrow(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}

void ACD_LirrowRW::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runLirrow(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}
