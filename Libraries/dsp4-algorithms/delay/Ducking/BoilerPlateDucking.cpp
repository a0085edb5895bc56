#include "delay/Ducking/BoilerPlateDucking.h"

#include <algorithm>
#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"

// A negative block size is held at 0 (a block of nothing): taken as unsigned it would size the key
// buffer past any memory.
BoilerPlateDucking::BoilerPlateDucking(int blockSize, float sampleRate, float maxDelaySec)
    : maxDelaySec(maxDelaySec), core({0.5f}, {1.0f, 1.0f}, maxDelaySec, 0.0f, sampleRate, blockSize),
      blockSize(std::max(blockSize, 0)), sideChain(static_cast<std::size_t>(this->blockSize), 0.0f) {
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

// A knob, held to its travel 0..1 before the core halves it, as the delays' knobs are: the loop gain
// is the feedback itself (the low-pass passes the low end at full level), so the repeats die away
// at any setting short of 1. A NaN, which would stay in the smoother, is 0.
void BoilerPlateDucking::setFeedback(float feedback, bool immediate) {
    core.setFeedback(delaylevel::knob(feedback), immediate);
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
