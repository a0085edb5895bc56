#include "delay/Mono/BoilerPlateMonoBase.h"

#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-math/OnePoleMath.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

BoilerPlateMonoBase::BoilerPlateMonoBase(int blockSize, float sampleRate, float maxDelaySec, float minDelaySec)
    : maxDelaySec(maxDelaySec), blockSize(blockSize),
      core(1.0f, 1.0f, maxDelaySec, 3000.0f, 1.0f / (20.0f * kPi), blockSize, sampleRate), mixTaper("t35", 0.5f),
      minDelaySec(minDelaySec) {
    core.setDryLevel(0.0f, true);
}

// The mix reaches the taper as it comes; past the knob's ends the far gain is silence.
void BoilerPlateMonoBase::setMix(float mix, bool) {
    float dry = 0.0f;
    float wet = 0.0f;
    if (std::isnan(mix)) {
        return; // the taper would make both levels not a number for good
    }
    mixTaper.calc(mix, dry, wet);
    core.setWetLevel(delaytime::gainToDb(wet), false);
    core.setDryLevel(delaytime::gainToDb(dry), false);
}

void BoilerPlateMonoBase::setDelayTime(float seconds, bool immediate) {
    core.setDelayTime(delaytime::clampTo(seconds, minDelaySec, maxDelaySec), immediate);
}

// Taken as it comes within -1..1, held past it (delaylevel::loopFeedback: the line fed back whole
// would grow without bound).
void BoilerPlateMonoBase::setFeedback(float feedback, bool immediate) {
    core.setFeedback(delaylevel::loopFeedback(feedback), immediate);
}

// Taken as it comes; a negative cutoff (or a NaN) is refused: the low-pass's pole would be above 1.
void BoilerPlateMonoBase::setBright(float hz, bool) {
    if (onepole::isStableCutoff(hz)) {
        core.setCutoff(hz);
    }
}

// Taken as it comes; a NaN is ignored (delaylevel::isLineInputGain). A gain that overflows the line
// is caught by the core, which clears the line at the end of that block.
void BoilerPlateMonoBase::setAttenuate(float inputGain, bool immediate) {
    if (delaylevel::isLineInputGain(inputGain)) {
        core.setInputGain(inputGain, immediate);
    }
}
