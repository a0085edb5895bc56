#pragma once

#include "delay/ModDelay/ModDelayCore.h"

// The compact modulated delay: a 1.75 s line, times of 0.03 to 1.5 s, no seamless tempo change.
// Its block runs the full delay's steps with its own grouping of the sums: the read
// x0 + f·(x1 − y) and the echo weighed with 0.5 − p (left) and 0.5 + p (right). The grouping is
// held so because the compact unit's block writes its read and its pan that way (a unit's block
// runs its own steps over the shared class); it differs from the full delay's only in rounding.
class ModDelayJUX : public ModDelayCore {
public:
    ModDelayJUX(int blockSize, float sampleRate) : ModDelayCore(blockSize, sampleRate, 1.75f, 1.5f) {
        useBlockForm(BlockForm::compact);
    }
    // A line for maximumSec (plus 0.1 s); times are still held to 0.03 to 1.5 s.
    ModDelayJUX(float maximumSec, int blockSize, float sampleRate)
        : ModDelayCore(maximumSec, blockSize, sampleRate, 1.5f) {
        useBlockForm(BlockForm::compact);
    }
};
