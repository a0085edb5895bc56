#pragma once

#include "delay/ModDelay/ModDelayCore.h"

// The compact modulated delay: a 1.75 s line, times of 0.03 to 1.5 s, no seamless tempo change.
// It runs the shared modulated core with its own arithmetic: the echo weighed with 0.5 − p and
// 0.5 + p, the read x0 + f·(x1 − y). The shared core could run both with the full delay's
// arithmetic, but this form is the compact unit's own block step, and the unit's step is the
// one followed here (the two differ only in the last bits).
class ModDelayJUX : public ModDelayCore {
public:
    ModDelayJUX(int blockSize, float sampleRate) : ModDelayCore(blockSize, sampleRate, 1.75f, 1.5f, Form::centredPan) {}
    // A line for maximumSec (plus 0.1 s); times are still held to 0.03 to 1.5 s.
    ModDelayJUX(float maximumSec, int blockSize, float sampleRate)
        : ModDelayCore(maximumSec, blockSize, sampleRate, 1.5f, Form::centredPan) {}
};
