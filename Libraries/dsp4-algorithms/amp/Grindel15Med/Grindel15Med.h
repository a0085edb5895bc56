#pragma once

#include "amp/common/Grindel15Core.h"

// The Grindel15 at its medium gain structure: the low structure with stage 3 behind a 910 Hz shelf;
// output trim 0.070794575 (-23 dB) and inverted (its odd number of triodes would otherwise leave it out of phase
// with the other two). See Grindel15Core.
class Grindel15Med : public Grindel15Core {
public:
    Grindel15Med(int blockSize, float sampleRate, float inputLevel)
        : Grindel15Core(blockSize, sampleRate, inputLevel, 1, 0.070794575f, true) {}
};
