#include "delay/TapeLite/BoilerPlateTapeLite.h"

#include <cmath>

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

// Taken as it comes: the saturator before the line keeps what it holds within +-0.3536 whatever
// the feedback, so no feedback runs away. A value that is not a finite number, which would stay in
// the smoother for good, is 0.
void BoilerPlateTapeLite::setFeedback(float feedback, bool immediate) {
    core.setFeedback(std::isfinite(feedback) ? feedback : 0.0f, immediate);
}

void BoilerPlateTapeLite::setHeadCutoff(float hz, bool) {
    core.setHeadCutoff(hz);
}
