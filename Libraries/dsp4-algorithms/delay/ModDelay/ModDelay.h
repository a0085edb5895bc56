#pragma once

#include "delay/ModDelay/ModDelayCore.h"

// The modulated delay: a 2.25 s line, times of 0.03 to 2 s, and a seamless tempo change that
// fades the echoes out, clears the line 512 cells a sample and fades them back in.
class ModDelay : public ModDelayCore {
public:
    ModDelay(int blockSize, float sampleRate) : ModDelayCore(blockSize, sampleRate, 2.25f, 2.0f) {}
    // A line for maximumSec (plus 0.1 s); times are still held to 0.03 to 2 s.
    ModDelay(float maximumSec, int blockSize, float sampleRate)
        : ModDelayCore(maximumSec, blockSize, sampleRate, 2.0f) {}

    void setDelayTimeSeamless(float seconds) { startSeamless(seconds); }
};
