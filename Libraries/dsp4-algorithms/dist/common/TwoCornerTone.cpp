#include "dist/common/TwoCornerTone.h"

#include <algorithm>

#include "dist/common/DriveControls.h"

TwoCornerTone::TwoCornerTone(int blockSize, float sampleRate, float lowPassHz, float highPassHz, const Gains& gains)
    : lowPass(lowPassHz, sampleRate), highPass(highPassHz, sampleRate, 0.0f), gains(gains),
      knob(TimeConstantSec{0.02f}, sampleRate), lowBranch(drive_controls::lengthOf(blockSize), 0.0f),
      highBranch(drive_controls::lengthOf(blockSize), 0.0f) {}

void TwoCornerTone::setKnob(float value, bool immediate) {
    knob.setTarget(drive_controls::cleanKnob(value), immediate);
}

void TwoCornerTone::setCorners(float lowPassHz, float highPassHz) {
    lowPass.setFreq(lowPassHz);
    highPass.setFreq(highPassHz);
}

void TwoCornerTone::reset() {
    lowPass.reset();
    highPass.reset();
    knob.setImmediate(knob.getTarget());
}

void TwoCornerTone::process(const float* in, float* out, int count) {
    const int n = std::min(count, static_cast<int>(lowBranch.size()));
    float* low = lowBranch.data();
    float* high = highBranch.data();
    lowPass.processBlock(in, in + n, low);
    highPass.processHighPass(in, in + n, high);
    for (int i = 0; i < n; ++i) {
        const float k = knob.process();
        const float lowGain = gains.lowAtOne + (1.0f - k) * (gains.lowAtZero - gains.lowAtOne);
        const float highGain = gains.highAtZero + k * (gains.highAtOne - gains.highAtZero);
        out[i] = lowGain * low[i] + highGain * high[i];
    }
}
