#pragma once

#include "amp/common/CorvintChannel.h"

// The Red channel of a three-channel 6L6 combo: the Red preamp, the shared power amp, times 0.0186.
class CorvintAmp6L6Red : public CorvintChannel<CorvintRedPreamp> {
public:
    CorvintAmp6L6Red(int blockSize, float sampleRate);

    static constexpr float kOutputGain = 0.0186f;
};
