#pragma once

#include "amp/common/CorvintChannel.h"

// The Red channel in the amp's half-power form; it plays exactly as CorvintAmp6L6Red.
class CorvintAmp6L6RedHalf : public CorvintChannel<CorvintRedPreamp> {
public:
    CorvintAmp6L6RedHalf(int blockSize, float sampleRate);

    static constexpr float kOutputGain = 0.0186f;
};
