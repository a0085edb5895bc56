#include "delay/Mono/BoilerPlateMonoBase.h"

#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

BoilerPlateMonoBase::BoilerPlateMonoBase(int blockSize, float sampleRate, float maxDelaySec, float minDelaySec)
    : maxDelaySec(maxDelaySec), blockSize(blockSize), sampleRate(sampleRate), minDelaySec(minDelaySec),
      core(1.0f, 1.0f, maxDelaySec, 3000.0f, 1.0f / (20.0f * kPi), blockSize, sampleRate), mixTaper("t35", 0.5f) {
    core.setDryLevel(0.0f, true);
}

void BoilerPlateMonoBase::setMix(float mix, bool) {
    float dry = 0.0f;
    float wet = 0.0f;
    mixTaper.calc(delaytime::clampUnit(mix), dry, wet);
    core.setWetLevel(20.0f * std::log10(wet), false);
    core.setDryLevel(20.0f * std::log10(dry), false);
}

void BoilerPlateMonoBase::setDelayTime(float seconds, bool immediate) {
    core.setDelayTime(delaytime::clampTo(seconds, minDelaySec, maxDelaySec), immediate);
}

// Taken as it comes within -1..1, held past it (delaylevel::loopFeedback: the line fed back whole
// would grow without bound).
void BoilerPlateMonoBase::setFeedback(float feedback, bool immediate) {
    core.setFeedback(delaylevel::loopFeedback(feedback), immediate);
}

void BoilerPlateMonoBase::setBright(float hz, bool) {
    core.setCutoff(delaytime::clampCutoff(hz, sampleRate));
}

void BoilerPlateMonoBase::setAttenuate(float inputGain, bool immediate) {
    core.setInputGain(delaytime::clampUnit(inputGain), immediate);
}
