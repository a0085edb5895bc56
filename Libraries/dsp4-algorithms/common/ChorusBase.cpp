#include "common/ChorusBase.h"

#include <algorithm>

#include "common/ControlSmoothing.h"

using modulation::guardedControl;

ChorusBase::ChorusBase(int blockSize, float sampleRate)
    : SweptStereoEffect(blockSize, sampleRate, kMaxDelayMs, 50.0f, 0.0f, 5.0f, "t30"),
      delaySmoother(29.25f, 5.0f, sampleRate / static_cast<float>(blockSize)), sampleRate(sampleRate),
      blockMarginMs(3000.0f * static_cast<float>(blockSize) / sampleRate) {}

void ChorusBase::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float rateHz = stepRate();
    const float depthMs = stepDepth();
    const float centreMs = delaySmoother.process();
    if (!hasOscillators()) {
        return;
    }
    const float amplitude = std::min(centreMs - blockMarginMs, depthMs);
    leftLfo->setAmplitude(amplitude);
    rightLfo->setAmplitude(amplitude);
    leftLfo->setOffset(centreMs);
    rightLfo->setOffset(centreMs);
    runLine(rateHz, inL, inR, outL, outR);
}

void ChorusBase::reset() {
    taps.clear();
    if (leftLfo != nullptr) {
        leftLfo->reset();
    }
    if (rightLfo != nullptr) {
        rightLfo->reset();
    }
    delaySmoother.setCurrent(delaySmoother.getTarget());
    snapControls();
}

void ChorusBase::setDepth(float knob, bool immediate) {
    setDepthMs(guardedControl(knob, 0.0f, 1.0f) * 10.0f, immediate);
}

void ChorusBase::setDelay(float knob, bool immediate) {
    delaySmoother.setTarget(8.5f + 41.5f * guardedControl(knob, 0.0f, 1.0f), immediate);
}
