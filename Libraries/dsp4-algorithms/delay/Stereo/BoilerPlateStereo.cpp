#include "delay/Stereo/BoilerPlateStereo.h"

#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-math/OnePoleMath.h"

BoilerPlateStereo::BoilerPlateStereo(int blockSize, float sampleRate)
    : BoilerPlateStereo(blockSize, sampleRate, kMaxDelaySec) {}

BoilerPlateStereo::BoilerPlateStereo(int blockSize, float sampleRate, float maxDelaySec)
    : maxDelaySec(maxDelaySec), blockSize(blockSize),
      core(1.0f, 1.0f, maxDelaySec, 3000.0f, this->blockSize, sampleRate),
      mixTaper("t35", 0.5f) {
    core.setDryLevel(0.0f, true);
}

// The mix reaches the taper as it comes; past the knob's ends the far gain is silence.
void BoilerPlateStereo::setMix(float mix, bool) {
    float dry = 0.0f;
    float wet = 0.0f;
    if (std::isnan(mix)) {
        return; // the taper would make both levels not a number for good
    }
    mixTaper.calc(mix, dry, wet);
    core.setWetLevel(delaytime::gainToDb(wet), false);
    core.setDryLevel(delaytime::gainToDb(dry), false);
}

void BoilerPlateStereo::setDelayTimeLeft(float seconds, bool immediate) {
    core.setDelayTimeLeft(delaytime::clampTo(seconds, kMinDelaySec, maxDelaySec), immediate);
}

void BoilerPlateStereo::setDelayTimeRight(float seconds, bool immediate) {
    core.setDelayTimeRight(delaytime::clampTo(seconds, kMinDelaySec, maxDelaySec), immediate);
}

// Taken as it comes within -1..1, held past it (delaylevel::loopFeedback: each line fed back
// through a low-pass that passes DC whole would grow without bound).
void BoilerPlateStereo::setFeedback(float feedback, bool immediate) {
    core.setFeedback(delaylevel::loopFeedback(feedback), immediate);
}

// Taken as it comes; a negative cutoff (or a NaN) is refused: the low-pass's pole would be above 1.
void BoilerPlateStereo::setBright(float hz) {
    if (onepole::isStableCutoff(hz)) {
        core.setCutoffLeft(hz);
        core.setCutoffRight(hz);
    }
}

// Taken as it comes; a NaN or an infinity is ignored (delaylevel::isLineInputGain). A gain that overflows the line
// is caught by the core, which clears the line at the end of that block.
void BoilerPlateStereo::setAttenuate(float inputGain, bool immediate) {
    if (delaylevel::isLineInputGain(inputGain)) {
        core.setInputGain(inputGain, immediate);
    }
}
