#include "common/SweptStereoEffect.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "common/ControlValues.h"

using filtercontrols::finiteOrZero;
using modulation::setFiniteTarget;

namespace {

// From 2^23 up every float is a whole number, so a phase knob that large is a whole number of
// turns.
constexpr float kWholeTurns = 8388608.0f;

} // namespace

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

void SweptStereoEffect::setDepthMs(float ms, bool immediate) {
    depthSmoother.setTarget(ms, immediate);
}

// The phase knob is taken in turns as given (a NaN as 0; an infinity keeps the last target). A knob
// of a whole number of turns from 2^23 up is the phase 0 and is set as 0: times 360 its degrees,
// their glide and the oscillators' phase steps (degrees / 360 of a period that can be half a day
// long) would go past the largest float and leave the oscillators no number for good.
void SweptStereoEffect::setLRPhase(float knob, bool immediate) {
    const float turns = finiteOrZero(knob);
    if (std::isfinite(turns)) {
        phaseSmoother.setTarget(std::fabs(turns) >= kWholeTurns ? 0.0f : turns * 360.0f, immediate);
    }
}

// The wet knob goes into its taper as it comes (a NaN as 0); a gain the taper gives as no finite
// number (a knob far above 1 on an exponential taper, or below the foot of a logarithmic one) keeps the last target.
void SweptStereoEffect::setWetLvl(float knob, bool immediate) {
    setFiniteTarget(wetSmoother, wetTaper.calc(finiteOrZero(knob)), immediate);
}
