#pragma once

#include "delay/ModDelay/ModDelayCore.h"

// The compact modulated delay: a 1.75 s line, times of 0.03 to 1.5 s, no seamless tempo change.
class ModDelayJUX : public ModDelayCore {
public:
    ModDelayJUX(int blockSize, float sampleRate) : ModDelayCore(blockSize, sampleRate, 1.75f, 1.5f) {}
};
