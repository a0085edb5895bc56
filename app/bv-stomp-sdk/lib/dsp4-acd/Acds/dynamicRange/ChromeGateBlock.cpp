// The block hook of ACD_ChromeGate (declared by its generated class): the inputs' average goes
// into the algorithm's mono work buffer, which the gate takes as both key and input (it is keyed
// by its own signal); its output goes left and is copied right.
#include <algorithm>

#include "dsp4-acd/Acds/MonoMix.h"
#include "dsp4-acd/Catalogue/effects/gates.h"

void ACD_ChromeGate::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    ChromeGate& algorithm = getAlgorithm();
    const int frames = blockFrames();
    float* work = algorithm.getWorkBuffer();
    acd::mixToMono(inLeft, inRight, work, frames);
    algorithm.process(work, work, outLeft, frames);
    std::copy(outLeft, outLeft + frames, outRight);
}
