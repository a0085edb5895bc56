#include "modulation/Flanger/FlangerBase.h"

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

void FlangerBase::setFdbkLvl(float knob, bool immediate) {
    // Held to 0..1: further out the loop through the line rings up to unity and past the output's
    // bounds before the line refuses it.
    feedbackSmoother.setTarget(0.02f + 0.83f * modulation::guardedControl(knob, 0.0f, 1.0f), immediate);
}
