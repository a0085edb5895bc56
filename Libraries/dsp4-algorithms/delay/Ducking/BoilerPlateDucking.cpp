#include "delay/Ducking/BoilerPlateDucking.h"

#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"

BoilerPlateDucking::BoilerPlateDucking(int blockSize, float sampleRate, float maxDelaySec)
    : core({0.5f}, {1.0f, 1.0f}, maxDelaySec, 0.0f, sampleRate, blockSize), blockSize(blockSize),
      sideChain(static_cast<std::size_t>(blockSize), 0.0f) {
    core.setDryLevel(0.0f, true);
}

void BoilerPlateDucking::process(float* inL, float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        sideChain[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    core.process(inL, inL + blockSize, inR, sideChain.data(), outL, outR);
}

void BoilerPlateDucking::setLevel(float dB, bool immediate) {
    if (delaylevel::isFiniteLevelDb(dB)) {
        core.setWetLevel(dB, immediate);
    }
}

void BoilerPlateDucking::setFeedback(float feedback, bool immediate) {
    core.setFeedback(delaytime::clampUnit(feedback), immediate);
}

void BoilerPlateDucking::setRelease(float seconds) {
    if (!std::isnan(seconds)) {
        core.setRelease(std::fmax(seconds, 0.0f));
    }
}

void BoilerPlateDucking::setSensitivity(float dB) {
    if (!std::isnan(dB)) {
        core.setSensitivity(dB);
    }
}
