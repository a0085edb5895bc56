#pragma once

#include "amp/common/JTM45Amp.h"

// A two-channel head of the mid-sixties British kind: a bright and a normal channel with a volume
// each, treble, middle and bass, presence in the power amp, no master volume; output x 1/1500.
class JTM45Head : public JTM45Amp<false> {
public:
    JTM45Head(int blockSize, float sampleRate);

    static constexpr float kOutputScale = 6.6666666e-4f;
};
