#pragma once

#include "delay/Reverse/Reverse.h"

// A Reverse core with its segments 0.1 s long to start with, on a line of the given maximum,
// and the dry signal at full level from the start.
class BoilerPlateReverse {
public:
    BoilerPlateReverse(int blockSize, float sampleRate, float maxDelaySec)
        : maxDelaySec(maxDelaySec), core(0.1f, maxDelaySec, blockSize, sampleRate) {
        core.setDryLevel(0.0f, true);
    }

    void reset() { core.reset(); }
    const Reverse& getCore() const { return core; }

protected:
    float maxDelaySec;
    Reverse core;
};
