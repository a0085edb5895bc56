#include "common/ChorusBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/ControlValues.h"

using filtercontrols::finiteOrZero;

namespace {

// The largest sweep depth or centre delay taken, in ms: with both within a quarter of the largest
// float, the oscillators' output (centre + depth x waveform), the glides between two such values
// and the tap smoothers' steps all stay finite numbers. The taps are held inside the line long
// before that in any case.
constexpr float kLargestSweepMs = std::numeric_limits<float>::max() / 4.0f;

// A depth or centre beyond that (or no number) would leave the taps not a number for good: it
// keeps the last target.
bool isTakenSweepMs(float ms) {
    return std::fabs(ms) <= kLargestSweepMs;
}

} // namespace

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

// The depth and centre knobs are scaled as given (a NaN as 0): a negative depth turns the sweep
// round, a centre beyond the line holds the taps at its end, and a centre below 0 ms reads the input.
void ChorusBase::setDepth(float knob, bool immediate) {
    const float ms = finiteOrZero(knob) * 10.0f;
    if (isTakenSweepMs(ms)) {
        setDepthMs(ms, immediate);
    }
}

void ChorusBase::setDelay(float knob, bool immediate) {
    const float ms = 8.5f + 41.5f * finiteOrZero(knob);
    if (isTakenSweepMs(ms)) {
        delaySmoother.setTarget(ms, immediate);
    }
}
