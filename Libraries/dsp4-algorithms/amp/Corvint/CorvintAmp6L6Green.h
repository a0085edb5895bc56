#pragma once

#include "amp/common/CorvintChannel.h"

// The Green channel of a three-channel 6L6 combo: the Green preamp, the shared power amp, times 0.0113.
class CorvintAmp6L6Green : public CorvintChannel<CorvintGreenPreamp> {
public:
    CorvintAmp6L6Green(int blockSize, float sampleRate);

    static constexpr float kOutputGain = 0.0113f;
};
