#include "delay/Stereo/BoilerPlateStereo.h"

#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"

BoilerPlateStereo::BoilerPlateStereo(int blockSize, float sampleRate)
    : BoilerPlateStereo(blockSize, sampleRate, kMaxDelaySec) {}

BoilerPlateStereo::BoilerPlateStereo(int blockSize, float sampleRate, float maxDelaySec)
    : maxDelaySec(maxDelaySec), sampleRate(sampleRate), core(1.0f, 1.0f, maxDelaySec, 3000.0f, blockSize, sampleRate),
      mixTaper("t35", 0.5f) {
    core.setDryLevel(0.0f, true);
}

void BoilerPlateStereo::setMix(float mix, bool) {
    float dry = 0.0f;
    float wet = 0.0f;
    mixTaper.calc(delaytime::clampUnit(mix), dry, wet);
    core.setWetLevel(20.0f * std::log10(wet), false);
    core.setDryLevel(20.0f * std::log10(dry), false);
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

void BoilerPlateStereo::setBright(float hz, bool) {
    const float cutoff = delaytime::clampCutoff(hz, sampleRate);
    core.setCutoffLeft(cutoff);
    core.setCutoffRight(cutoff);
}

void BoilerPlateStereo::setAttenuate(float inputGain, bool immediate) {
    core.setInputGain(delaytime::clampUnit(inputGain), immediate);
}
