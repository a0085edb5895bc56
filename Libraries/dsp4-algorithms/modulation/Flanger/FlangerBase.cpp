#include "modulation/Flanger/FlangerBase.h"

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
    line.setFeedback(static_cast<float>(static_cast<double>(heldFeedback(feedback)) * 0.5));
    runLine(rateHz, phaseDeg, wet, inL, inR, outL, outR);
}

// The line feeds back half the gain times the sum of its two taps, so a gain of 1 to 2 in size
// brings each pass through the line back no quieter, and the output grows without bound: such a
// gain is held just inside 1 in size, a mend of that runaway. It is held on the gliding gain, so
// that a glide towards a target past 2 does not run away on its way there. A gain past 2 in size
// goes on as it is: half of it is beyond the line's range, which takes it as no feedback and
// reports it. The taps are all-pass reads of gain 1, whole at every frequency, so the loop's
// largest gain is the gain's size itself: at +-1 it is lossless at one frequency (at +1 at 0 Hz;
// at -1 where both taps come back inverted), and a steady input there climbs without end. The hold
// is the largest float under 1, 1 - 2^-24, the largest size at which the loop still loses
// something every pass (its half, 0.5 - 2^-25, is a float as well). The units' knobs, 0..1, give
// 0.02..0.85.
float FlangerBase::heldFeedback(float gain) {
    constexpr float kLargestUnderOne = 1.0f - 0x1p-24f;
    const float size = std::fabs(gain);
    return size >= 1.0f && size <= 2.0f ? std::copysign(kLargestUnderOne, gain) : gain;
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

// The knob is taken as it comes (a NaN as 0), and its gain is the target unclamped; the block
// holds a gain of 1 to 2 in size (a knob of about 1.18..2.39 or -2.43..-1.23) just inside +-1 (see
// heldFeedback). Only an infinite knob keeps the last target: an infinity would stay in the
// smoother for good and make its glide no number.
void FlangerBase::setFdbkLvl(float knob, bool immediate) {
    const float gain = 0.02f + 0.83f * finiteOrZero(knob);
    if (std::isfinite(gain)) {
        feedbackSmoother.setTarget(gain, immediate);
    }
}
