#include "common/SweptStereoEffect.h"

#include "common/ControlSmoothing.h"

using modulation::guardedControl;

SweptStereoEffect::SweptStereoEffect(int blockSize, float sampleRate, float maxDelayMs, float initialDelayMs,
                                     float feedback, float initialDepthMs, const char* wetTaperName)
    : taps(maxDelayMs, initialDelayMs, feedback, sampleRate),
      rateSmoother(0.25f, 20.0f, sampleRate / static_cast<float>(blockSize)),
      depthSmoother(initialDepthMs, 5.0f, sampleRate / static_cast<float>(blockSize)),
      phaseSmoother(0.0f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      wetSmoother(1.0f, 5.0f, sampleRate / static_cast<float>(blockSize)), wetTaper(wetTaperName),
      blockSize(blockSize) {
    wetSmoother.setImmediate(wetTaper.calc(1.0f));
}

void SweptStereoEffect::runLine(float rateHz, const float* inL, const float* inR, float* outL, float* outR) {
    const float phaseDeg = phaseSmoother.process();
    const float wet = wetSmoother.process();
    leftLfo->setFreq(rateHz);
    rightLfo->setFreq(rateHz);
    rightLfo->setPhase(phaseDeg);
    taps.process(*leftLfo, *rightLfo, inL, inR, outL, outR, blockSize, wet, inputGain);
}

void SweptStereoEffect::snapControls() {
    for (SmoothedValue* smoother : {&rateSmoother, &depthSmoother, &phaseSmoother, &wetSmoother}) {
        smoother->setCurrent(smoother->getTarget());
    }
    taps.snapDelays();
}

// The rate, phase and wet level stay limited to their ranges: a far out-of-range rate or phase
// leaves the oscillators' delay not a number, and the chorus family takes a knob below its range
// as its lowest end.
void SweptStereoEffect::setRate(float hz, bool immediate) {
    rate = guardedControl(hz, kMinRateHz, kMaxRateHz);
    rateSmoother.setTarget(rate, immediate);
}

void SweptStereoEffect::setDepthMs(float ms, bool immediate) {
    depthSmoother.setTarget(ms, immediate);
}

void SweptStereoEffect::setLRPhase(float knob, bool immediate) {
    phaseSmoother.setTarget(guardedControl(knob, 0.0f, 1.0f) * 360.0f, immediate);
}

void SweptStereoEffect::setWetLvl(float knob, bool immediate) {
    wetSmoother.setTarget(wetTaper.calc(guardedControl(knob, 0.0f, 1.0f)), immediate);
}
