#pragma once

#include "delay/ModDelay/ModDelayCore.h"

// The compact modulated delay: a 1.75 s line, times of 0.03 to 1.5 s, no seamless tempo change.
// Its block is the full delay's, step for step: the read x0 + f·x1 − f·y, the echo weighed with
// 1 − o and o, o = p + 0.5. The compact unit's grouping would read x0 + f·(x1 − y) and weigh the
// echo with 0.5 − p and 0.5 + p, which differs only in rounding; the grouping is the algorithm's,
// which defines one block for both delays, and that one is kept.
class ModDelayJUX : public ModDelayCore {
public:
    ModDelayJUX(int blockSize, float sampleRate) : ModDelayCore(blockSize, sampleRate, 1.75f, 1.5f) {}
    // A line for maximumSec (plus 0.1 s); times are still held to 0.03 to 1.5 s.
    ModDelayJUX(float maximumSec, int blockSize, float sampleRate)
        : ModDelayCore(maximumSec, blockSize, sampleRate, 1.5f) {}
};
