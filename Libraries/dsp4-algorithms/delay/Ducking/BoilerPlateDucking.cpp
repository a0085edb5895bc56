#include "delay/Ducking/BoilerPlateDucking.h"

#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"

BoilerPlateDucking::BoilerPlateDucking(int blockSize, float sampleRate, float maxDelaySec)
    : maxDelaySec(maxDelaySec), core({0.5f}, {1.0f, 1.0f}, maxDelaySec, 0.0f, sampleRate, blockSize),
      blockSize(blockSize), sideChain(static_cast<std::size_t>(blockSize), 0.0f) {
    core.setDryLevel(0.0f, true);
}

void BoilerPlateDucking::process(float* inL, float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        sideChain[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    core.process(inL, inL + blockSize, inR, sideChain.data(), outL, outR);
}

// A level whose gain is no finite number (a NaN, +infinity), a NaN sensitivity or release would
// leave the gain or the envelope no number for good: each is ignored. -infinity dB is a wet gain of
// 0: only the dry input is heard.
void BoilerPlateDucking::setLevel(float dB, bool immediate) {
    if (delaylevel::isFiniteLevelDb(dB)) {
        core.setWetLevel(dB, immediate);
    }
}

// Passed on to the core, which halves it, except where no echo could die away: the loop gain is
// the feedback itself (the low-pass passes the low end at full level), so past +-1 the repeats
// grow without bound and the feedback is held there; a NaN would stay in the smoother and is 0.
void BoilerPlateDucking::setFeedback(float feedback, bool immediate) {
    const float held = std::isnan(feedback) ? 0.0f : std::fmin(std::fmax(feedback, -1.0f), 1.0f);
    core.setFeedback(held, immediate);
}

// A negative release time is taken as 0: its coefficient would be below 0 and the envelope would
// grow without bound instead of decaying.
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
