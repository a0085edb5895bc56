#pragma once

#include "amp/common/Grindel15Core.h"

// The Grindel15 at its high gain structure: all four triodes; output trim 0.048735633. See
// Grindel15Core.
class Grindel15High : public Grindel15Core {
public:
    Grindel15High(int blockSize, float sampleRate, float inputLevel)
        : Grindel15Core(blockSize, sampleRate, inputLevel, 2, 0.048735633f, false) {}
};
