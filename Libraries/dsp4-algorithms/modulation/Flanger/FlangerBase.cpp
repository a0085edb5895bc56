#include "modulation/Flanger/FlangerBase.h"

#include "modulation/common/ControlSmoothing.h"

using modulation::guardedControl;
using modulation::setControl;

FlangerBase::FlangerBase(int blockSize, float sampleRate)
    : blockSize(blockSize), taps(kMaxDelayMs, kCentreDelayMs, 0.85f, sampleRate),
      rateSmoother(0.25f, 20.0f, sampleRate / static_cast<float>(blockSize)),
      depthSmoother(4.2f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      feedbackSmoother(0.7255f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      phaseSmoother(0.0f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      wetSmoother(1.0f, 5.0f, sampleRate / static_cast<float>(blockSize)), wetTaper("t30r") {}

void FlangerBase::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float rateHz = rateSmoother.process();
    const float depthMs = depthSmoother.process();
    const float feedback = feedbackSmoother.process();
    const float phaseDeg = phaseSmoother.process();
    const float wet = wetSmoother.process();
    if (leftLfo == nullptr || rightLfo == nullptr) {
        return;
    }
    leftLfo->setFreq(rateHz);
    rightLfo->setFreq(rateHz);
    leftLfo->setAmplitude(depthMs);
    rightLfo->setAmplitude(depthMs);
    rightLfo->setPhase(phaseDeg);
    taps.setFeedback(static_cast<float>(static_cast<double>(feedback) * 0.5));
    taps.process(*leftLfo, *rightLfo, inL, inR, outL, outR, blockSize, wet, inputGain);
}

void FlangerBase::reset() {
    taps.clear();
    for (SmoothedValue* smoother : {&rateSmoother, &depthSmoother, &feedbackSmoother, &phaseSmoother, &wetSmoother}) {
        smoother->setCurrent(smoother->getTarget());
    }
    taps.snapDelays();
}

void FlangerBase::setRate(float hz, bool immediate) {
    rate = guardedControl(hz, kMinRateHz, kMaxRateHz);
    setControl(rateSmoother, rate, immediate);
}

void FlangerBase::setDepth(float knob, bool immediate) {
    setControl(depthSmoother, guardedControl(knob, 0.0f, 1.0f) * 4.2f, immediate);
}

void FlangerBase::setFdbkLvl(float knob, bool immediate) {
    setControl(feedbackSmoother, 0.02f + 0.83f * guardedControl(knob, 0.0f, 1.0f), immediate);
}

void FlangerBase::setLRPhase(float knob, bool immediate) {
    setControl(phaseSmoother, guardedControl(knob, 0.0f, 1.0f) * 360.0f, immediate);
}

void FlangerBase::setWetLvl(float knob, bool immediate) {
    setControl(wetSmoother, wetTaper.calc(guardedControl(knob, 0.0f, 1.0f)), immediate);
}
