#pragma once

#include "amp/common/CorvintChannel.h"

// The Blue channel of a three-channel 6L6 combo: the Blue preamp, the shared power amp, times 0.0147.
class CorvintAmp6L6Blue : public CorvintChannel<CorvintBluePreamp> {
public:
    CorvintAmp6L6Blue(int blockSize, float sampleRate);

    static constexpr float kOutputGain = 0.0147f;
};
