#include "delay/PingPong/BoilerPlatePingPong.h"

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-math/OnePoleMath.h"

BoilerPlatePingPong::BoilerPlatePingPong(int blockSize, float sampleRate, float maxDelaySec)
    : blockSize(blockSize), maxDelaySec(maxDelaySec), core({0.5f}, {0.5f, 0.5f}, this->maxDelaySec, blockSize, sampleRate) {
    core.setDryLevel(0.0f, true);
    core.setInputGain(1.0f, true);
}

void BoilerPlatePingPong::setDelayTime(float seconds, bool, int tap) {
    core.setDelayTime(tap, seconds);
}

// A level that gives no finite gain (NaN, +infinity, or above about 770 dB) is ignored: it would
// leave the wet gain's smoother not a number for good (delaylevel::isFiniteLevelDb). -infinity dB
// is a wet gain of 0.
void BoilerPlatePingPong::setWetLvl(float dB, bool immediate) {
    if (delaylevel::isFiniteLevelDb(dB)) {
        core.setWetLevel(dB, immediate);
    }
}

// The core holds the knob to 0..1.
void BoilerPlatePingPong::setFeedback(float feedback, bool immediate) {
    core.setFeedback(feedback, immediate);
}

// Taken as it comes; a negative cutoff (or a NaN) is refused: the feedback low-pass's pole would be
// above 1 and the repeats would grow without bound.
void BoilerPlatePingPong::setFdbkFc(float hz) {
    if (onepole::isStableCutoff(hz)) {
        core.setFeedbackCutoff(hz);
    }
}

// The core holds the knob to 0..1.
void BoilerPlatePingPong::setStereoDepth(float depth) {
    core.setStereoDepth(depth);
}
