#pragma once

#include "amp/common/CorvintChannel.h"

// The Green channel in the amp's half-power form; it plays exactly as CorvintAmp6L6Green.
class CorvintAmp6L6GreenHalf : public CorvintChannel<CorvintGreenPreamp> {
public:
    CorvintAmp6L6GreenHalf(int blockSize, float sampleRate);

    static constexpr float kOutputGain = 0.0113f;
};
