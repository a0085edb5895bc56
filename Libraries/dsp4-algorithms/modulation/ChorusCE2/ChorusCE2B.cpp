#include "modulation/ChorusCE2/ChorusCE2B.h"

#include <algorithm>

#include "common/ControlSmoothing.h"

ChorusCE2B::ChorusCE2B(int blockSize, float sampleRate)
    : ChorusCECore(blockSize, sampleRate), levelTaper("t15r"), levelFilter(oversampledSize, 2.0f * sampleRate),
      deEmphasis(oversampledSize, 2.0f * sampleRate) {}

void ChorusCE2B::process(float* samples) {
    runLine(samples);
    levelFilter.stepLevel();
    mixAndDecimate(levelFilter, deEmphasis, samples);
}

void ChorusCE2B::setEffectLevel(float knob, bool immediate) {
    levelFilter.setLevel(levelTaper.calc(modulation::guardedControl(knob, 0.0f, 1.0f)), immediate);
}
