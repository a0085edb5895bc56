#pragma once

#include "reverb/Cirrostratus/CirrostratusCore.h"

// The Cirrostratus reverb without its synth layer: the dry inputs feed the diffuse network
// directly (see CirrostratusCore).
class CirrostratusLite : public CirrostratusCore {
public:
    CirrostratusLite(int blockSize, float sampleRate) : CirrostratusCore(blockSize, sampleRate) {}

    // outLeft and outRight may be the inputs.
    void process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
        runReverb(inLeft, inRight, inLeft, inRight, outLeft, outRight);
    }
};
