// The block hook of ACD_SpaceEchoStereo (declared by its generated class): the whole block is
// folded to mono, (left + right) x 0.5, into the algorithm's input buffer before any output is
// written (so an in-place call is safe); the algorithm turns that mono block into the left and
// the right output.
#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-acd/Catalogue/effects/spaceechoes.h"

void ACD_SpaceEchoStereo::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    const int frames = blockFrames();
    // The echo keeps a block of at least one sample: for a unit built with no samples a block it
    // would still write one sample into each of the empty outputs, so such a block does nothing.
    if (frames <= 0) {
        return;
    }
    SpaceEchoStereo& algorithm = getAlgorithm();
    float* input = algorithm.getInputBuffer();
    acd::mixToMono(input, inLeft, inRight, frames);
    algorithm.process(input, outLeft, outRight);
}
