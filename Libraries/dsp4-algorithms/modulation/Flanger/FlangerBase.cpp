#include "modulation/Flanger/FlangerBase.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "common/ControlValues.h"

using filtercontrols::finiteOrZero;

FlangerBase::FlangerBase(int blockSize, float sampleRate)
    : SweptStereoEffect(blockSize, sampleRate, kMaxDelayMs, kCentreDelayMs, 0.85f, 4.2f, "t30r"),
      feedbackSmoother(0.7255f, 5.0f, sampleRate / static_cast<float>(blockSize)) {}

void FlangerBase::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float rateHz = stepRate();
    const float depthMs = stepDepth();
    const float feedback = feedbackSmoother.process();
    if (!hasOscillators()) {
        return;
    }
    leftLfo->setAmplitude(depthMs);
    rightLfo->setAmplitude(depthMs);
    taps.setFeedback(static_cast<float>(static_cast<double>(feedback) * 0.5));
    runLine(rateHz, inL, inR, outL, outR);
}

void FlangerBase::reset() {
    taps.clear();
    feedbackSmoother.setCurrent(feedbackSmoother.getTarget());
    snapControls();
}

void FlangerBase::setDepth(float knob, bool immediate) {
    const float ms = finiteOrZero(knob) * 4.2f;
    if (std::isfinite(ms)) {
        setDepthMs(ms, immediate);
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
