#pragma once

#include "delay/Mono/BoilerPlateMonoBase.h"

// The mono digital delay: a 2 s line (or the given maximum), delay times from 1 ms. Its seamless
// tempo hook fades the echoes out, clears the line and fades back in, at the time it is given
// (only the core's own clamp to the line applies).
class BoilerPlateMono : public BoilerPlateMonoBase {
public:
    static constexpr float kMaxDelaySec = 2.0f;
    static constexpr float kMinDelaySec = 0.001f;

    BoilerPlateMono(int blockSize, float sampleRate) : BoilerPlateMono(blockSize, sampleRate, kMaxDelaySec) {}
    BoilerPlateMono(int blockSize, float sampleRate, float maxDelaySec)
        : BoilerPlateMonoBase(blockSize, sampleRate, maxDelaySec, kMinDelaySec) {}

    void setDelayTimeSeamless(float seconds) { core.setDelayTimeSeamless(seconds); }
};
