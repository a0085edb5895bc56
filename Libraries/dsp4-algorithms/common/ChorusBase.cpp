#include "common/ChorusBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/ControlValues.h"

using filtercontrols::finiteOrZero;

namespace {

// The largest sweep depth or centre delay taken, in ms: with both within a quarter of the largest
// float, the oscillators' output (centre + depth x waveform), the glides between two such values
// and the tap smoothers' steps all stay finite numbers; the line reads any tap past its length at
// its end (and says so).
constexpr float kLargestSweepMs = std::numeric_limits<float>::max() / 4.0f;

// A depth or centre beyond that (or no number) would leave the taps not a number for good: it
// keeps the last target.
bool isTakenSweepMs(float ms) {
    return std::fabs(ms) <= kLargestSweepMs;
}

} // namespace

ChorusBase::ChorusBase(int blockSize, float sampleRate)
    : line(twoTapLine(kMaxDelayMs, 50.0f, 0.0f, sampleRate)), sampleRate(sampleRate),
      rateSmoother(blockSmoother(0.25f, 20.0f, blockSize, sampleRate)),
      depthSmoother(blockSmoother(5.0f, 5.0f, blockSize, sampleRate)),
      delaySmoother(blockSmoother(29.25f, 5.0f, blockSize, sampleRate)),
      phaseSmoother(blockSmoother(0.0f, 5.0f, blockSize, sampleRate)),
      wetSmoother(blockSmoother(1.0f, 5.0f, blockSize, sampleRate)), leftDelaySmoother(kDelaySmootherHz, sampleRate),
      rightDelaySmoother(kDelaySmootherHz, sampleRate), wetTaper("t30"), blockSize(blockSize),
      blockMarginMs(3000.0f * static_cast<float>(blockSize) / sampleRate) {
    wetSmoother.setImmediate(wetTaper.calc(1.0f));
}

void ChorusBase::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float rateHz = rateSmoother.process();
    const float depthMs = depthSmoother.process();
    const float centreMs = delaySmoother.process();
    const float phaseDeg = phaseSmoother.process();
    const float wet = wetSmoother.process();
    // A bare base, built without a derived chorus's oscillators, has nothing to sweep the taps with:
    // it stops here rather than run through an empty oscillator pointer.
    if (!hasOscillators()) {
        return;
    }
    // runLine hands the oscillators their rate and the right one its phase; those and the amplitude
    // and offset below are independent settings, so setting the rate after them changes nothing.
    const float amplitude = std::min(centreMs - blockMarginMs, depthMs);
    leftLfo->setAmplitude(amplitude);
    rightLfo->setAmplitude(amplitude);
    leftLfo->setOffset(centreMs);
    rightLfo->setOffset(centreMs);
    runLine(rateHz, phaseDeg, wet, inL, inR, outL, outR);
}

// Every smoother lands on its target, the two tap smoothers on the delays the oscillators last gave
// them: the restarted oscillators then draw the taps on from there, as they do between any blocks.
void ChorusBase::reset() {
    line.clear();
    if (leftLfo != nullptr) {
        leftLfo->reset();
    }
    if (rightLfo != nullptr) {
        rightLfo->reset();
    }
    for (SmoothedValue* smoother : {&rateSmoother, &depthSmoother, &delaySmoother, &phaseSmoother, &wetSmoother,
                                    &leftDelaySmoother, &rightDelaySmoother}) {
        snap(*smoother);
    }
}

// The depth and centre knobs are scaled as given: a negative depth turns the sweep round, a centre
// beyond the line holds the taps at its end, and a centre below 0 ms reads the input. A NaN knob is
// taken as 0, as a NaN target would stay in its smoother and leave both taps no number for good.
void ChorusBase::setDepth(float knob, bool immediate) {
    const float ms = finiteOrZero(knob) * 10.0f;
    if (isTakenSweepMs(ms)) {
        depthSmoother.setTarget(ms, immediate);
    }
}

void ChorusBase::setDelay(float knob, bool immediate) {
    const float ms = 8.5f + 41.5f * finiteOrZero(knob);
    if (isTakenSweepMs(ms)) {
        delaySmoother.setTarget(ms, immediate);
    }
}
