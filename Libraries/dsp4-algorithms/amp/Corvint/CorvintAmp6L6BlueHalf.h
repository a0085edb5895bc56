#pragma once

#include "amp/common/CorvintChannel.h"

// The Blue channel in the amp's half-power form; it plays exactly as CorvintAmp6L6Blue.
class CorvintAmp6L6BlueHalf : public CorvintChannel<CorvintBluePreamp> {
public:
    CorvintAmp6L6BlueHalf(int blockSize, float sampleRate);

    static constexpr float kOutputGain = 0.0147f;
};
