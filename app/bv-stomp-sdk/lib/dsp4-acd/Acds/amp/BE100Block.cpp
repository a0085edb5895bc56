// The block hook of the BE100 units (declared by their generated classes): the amp's output
// carries its polarity (inverted while HBE is on), which the hook multiplies back out.
#include "dsp4-acd/Catalogue/amps/be100.h"
#include "dsp4-math/VectorOps.h"

namespace {

void runBE100(BE100& amp, int frames, float* inLeft, float* inRight, float* outLeft, float* outRight) {
    float* input = amp.getInputBuffer();
    averageToMono(input, inLeft, inRight, frames);
    amp.process(input, input + frames, outLeft);
    const float polarity = amp.getOutputPolarity();
    for (int i = 0; i < frames; ++i) {
        const float v = outLeft[i] * polarity;
        outLeft[i] = v;
        outRight[i] = v;
    }
}

} // namespace

void ACD_BE100::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runBE100(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}

void ACD_BE100CabIR::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runBE100(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}

void ACD_BE100KV::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runBE100(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}

void ACD_BE100RW::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    runBE100(getAlgorithm(), blockFrames(), inLeft, inRight, outLeft, outRight);
}
