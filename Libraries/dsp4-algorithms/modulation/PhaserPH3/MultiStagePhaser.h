#pragma once

#include "dsp4-math/AllpassChain.h"

// The PH3 phaser's voice: a chain of biquad all-pass stages with feedback and mix, built with its
// maximum stage count, rest frequency, Q, mix and feedback. It is the math library's biquad
// AllpassChain under the voice's own name, adding nothing but the stage-count call the phaser makes
// on a switch (setStageCount: the active count, the feedback state cleared), so every phaser runs
// the one chain step. One owner thread; nothing allocates after construction.
class MultiStagePhaser : public AllpassChain {
public:
    MultiStagePhaser(int maxStages, float freqHz, float q, float mix, float feedback, int blockSize, float sampleRate)
        : AllpassChain(maxStages, freqHz, q, mix, feedback, blockSize, sampleRate) {}

    void setStageCount(int n) { setActiveStages(n); }
};
