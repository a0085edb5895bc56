#include "delay/TapeLite/BoilerPlateTapeLite.h"

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"

BoilerPlateTapeLite::BoilerPlateTapeLite(int blockSize, float sampleRate, float maxDelaySec)
    : maxDelaySec(maxDelaySec), blockSize(blockSize), core(blockSize, sampleRate, this->maxDelaySec) {
    core.setDryLevel(0.0f, true);
    core.setHeadCutoff(4600.0f);
    core.setInputGain(1.0f, true);
}

// A level that gives no finite gain (NaN, +infinity, or above about 770 dB) is ignored: it would
// leave the wet gain's smoother not a number for good (delaylevel::isFiniteLevelDb). -infinity dB
// is a wet gain of 0.
void BoilerPlateTapeLite::setWetLvl(float dB, bool immediate) {
    if (delaylevel::isFiniteLevelDb(dB)) {
        core.setWetLevel(dB, immediate);
    }
}

// The core holds the knob to 0..1 before it halves it.
void BoilerPlateTapeLite::setFeedback(float feedback, bool immediate) {
    core.setFeedback(feedback, immediate);
}

void BoilerPlateTapeLite::setHeadCutoff(float hz, bool) {
    core.setHeadCutoff(hz);
}
