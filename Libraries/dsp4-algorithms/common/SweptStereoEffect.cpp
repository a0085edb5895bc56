#include "common/SweptStereoEffect.h"

#include <algorithm>
#include <cmath>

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

// The rate is stored as given (a NaN as 0) and used unchanged; the oscillators hold a rate above
// half the sample rate at it. A counting oscillator's period is fs / rate samples: at 0 Hz or
// below it has no length and the counter becomes no number for good, so a rate there runs at the
// slowest rate, whose period of half a day holds the sweep still. An infinity keeps the last
// target, as it would stay in the smoother.
void SweptStereoEffect::setRate(float hz, bool immediate) {
    rate = std::isnan(hz) ? 0.0f : hz;
    if (std::isfinite(rate)) {
        rateSmoother.setTarget(std::max(rate, kSlowestRateHz), immediate);
    }
}

// The phase and wet level stay limited to 0..1: a far out-of-range phase leaves the oscillators'
// delay not a number.

void SweptStereoEffect::setDepthMs(float ms, bool immediate) {
    depthSmoother.setTarget(ms, immediate);
}

void SweptStereoEffect::setLRPhase(float knob, bool immediate) {
    phaseSmoother.setTarget(guardedControl(knob, 0.0f, 1.0f) * 360.0f, immediate);
}

void SweptStereoEffect::setWetLvl(float knob, bool immediate) {
    wetSmoother.setTarget(wetTaper.calc(guardedControl(knob, 0.0f, 1.0f)), immediate);
}
