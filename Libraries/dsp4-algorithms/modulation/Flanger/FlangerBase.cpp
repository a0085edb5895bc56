#include "modulation/Flanger/FlangerBase.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "common/ControlValues.h"

using filtercontrols::finiteOrZero;

FlangerBase::FlangerBase(int blockSize, float sampleRate)
    : blockSize(blockSize), line(twoTapLine(kMaxDelayMs, kCentreDelayMs, 0.85f, sampleRate)),
      sampleRate(sampleRate), rateSmoother(blockSmoother(0.25f, 20.0f, blockSize, sampleRate)),
      depthSmoother(blockSmoother(4.2f, 5.0f, blockSize, sampleRate)),
      feedbackSmoother(blockSmoother(0.7255f, 5.0f, blockSize, sampleRate)),
      phaseSmoother(blockSmoother(0.0f, 5.0f, blockSize, sampleRate)),
      wetSmoother(blockSmoother(1.0f, 5.0f, blockSize, sampleRate)), leftDelaySmoother(kDelaySmootherHz, sampleRate),
      rightDelaySmoother(kDelaySmootherHz, sampleRate), wetTaper("t30r") {
    wetSmoother.setImmediate(wetTaper.calc(1.0f));
}

void FlangerBase::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float rateHz = rateSmoother.process();
    const float depthMs = depthSmoother.process();
    const float feedback = feedbackSmoother.process();
    const float phaseDeg = phaseSmoother.process();
    const float wet = wetSmoother.process();
    // A FlangerBase built on its own has no oscillators to sweep its taps: its block stops here
    // rather than follow a null pointer.
    if (!hasOscillators()) {
        return;
    }
    leftLfo->setAmplitude(depthMs);
    rightLfo->setAmplitude(depthMs);
    line.setFeedback(static_cast<float>(static_cast<double>(feedback) * 0.5));
    runLine(rateHz, phaseDeg, wet, inL, inR, outL, outR);
}

void FlangerBase::reset() {
    line.clear();
    for (SmoothedValue* smoother : {&rateSmoother, &depthSmoother, &feedbackSmoother, &phaseSmoother, &wetSmoother,
                                    &leftDelaySmoother, &rightDelaySmoother}) {
        snap(*smoother);
    }
}

// A depth so large that its milliseconds overflow would stay in the smoother for good; the last
// depth stays.
void FlangerBase::setDepth(float knob, bool immediate) {
    const float ms = finiteOrZero(knob) * 4.2f;
    if (std::isfinite(ms)) {
        depthSmoother.setTarget(ms, immediate);
    }
}

// The knob is taken as it comes (a NaN as 0). The line feeds back half the gain times the sum of
// its two taps, so past a gain of +-1 (a knob beyond about -1.23 or 1.18) each pass through the
// line comes back louder and the output grows without bound: the gain is held at +-1 there, a
// mend of that runaway.
void FlangerBase::setFdbkLvl(float knob, bool immediate) {
    const float gain = 0.02f + 0.83f * finiteOrZero(knob);
    feedbackSmoother.setTarget(std::clamp(gain, -1.0f, 1.0f), immediate);
}
