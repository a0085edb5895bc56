// The block hook of ACD_NoiseGate (declared by its generated class): the inputs' average goes into
// both work buffers of the gate core (key and input), so the gate is keyed by its own signal; its
// output goes left and is copied right.
#include <algorithm>

#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-acd/Catalogue/effects/gates.h"

void ACD_NoiseGate::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    amp::GateCoreStandIn& core = getAlgorithm().getCore();
    const int frames = blockFrames();
    float* key = core.getKeyBuffer();
    float* input = core.getInputBuffer();
    acd::mixToMono(inLeft, inRight, key, frames);
    std::copy(key, key + frames, input);
    core.process(key, input, outLeft, frames);
    std::copy(outLeft, outLeft + frames, outRight);
}
