#pragma once

#include "amp/common/Grindel15Core.h"

// The Grindel15 at its low gain structure: stage 1, the gain pot with its bright switch, stage 4;
// output trim 0.31940707. See Grindel15Core.
class Grindel15 : public Grindel15Core {
public:
    Grindel15(int blockSize, float sampleRate, float inputLevel)
        : Grindel15Core(blockSize, sampleRate, inputLevel, 0, 0.31940707f, false) {}
};
