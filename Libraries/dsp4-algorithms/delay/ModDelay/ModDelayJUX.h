#pragma once

#include "delay/ModDelay/ModDelayCore.h"

// The compact modulated delay: a 1.75 s line, times of 0.03 to 1.5 s, no seamless tempo change.
// It runs the shared modulated core, so its pan weights are 1 - (p + 0.5) and p + 0.5 and its read
// interpolates as x0 + f·x1 - f·y: the same values as 0.5 - p and x0 + f·(x1 - y), which may
// differ from them in the last bit; one core serves both delays.
class ModDelayJUX : public ModDelayCore {
public:
    ModDelayJUX(int blockSize, float sampleRate) : ModDelayCore(blockSize, sampleRate, 1.75f, 1.5f) {}
};
