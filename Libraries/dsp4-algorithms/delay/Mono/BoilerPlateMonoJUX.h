#pragma once

#include "delay/Mono/BoilerPlateMonoBase.h"

// The compact mono digital delay: a 1.5 s line (or the given maximum), delay times from 30 ms,
// and no seamless tempo hook (a tempo change glides like any other time change).
class BoilerPlateMonoJUX : public BoilerPlateMonoBase {
public:
    static constexpr float kMaxDelaySec = 1.5f;
    static constexpr float kMinDelaySec = 0.03f;

    BoilerPlateMonoJUX(int blockSize, float sampleRate) : BoilerPlateMonoJUX(blockSize, sampleRate, kMaxDelaySec) {}
    BoilerPlateMonoJUX(int blockSize, float sampleRate, float maxDelaySec)
        : BoilerPlateMonoBase(blockSize, sampleRate, maxDelaySec, kMinDelaySec) {}
};
