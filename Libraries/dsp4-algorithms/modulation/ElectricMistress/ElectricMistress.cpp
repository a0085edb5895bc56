/*
 * Runs a mono flanger one sample at a time, with the setters leaving targets in smoothers that
 * process steps and reads. Rate and feedback jointly choose the soft clipper's shape, so setRate
 * and setFeedback each keep their own results in fields for the other to reapply. Depth sets
 * either the ends of the sweep or one fixed delay, depending on the filter-matrix switch. The wet
 * signal of one sample is held in feedbackValue and enters the next.
 */
#include "modulation/ElectricMistress/ElectricMistress.h"

#include "common/ControlSmoothing.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

using modulation::guardedControl;

namespace {

constexpr float kSlowRateHz = 0.2857f;   // below it the feedback knob shapes the sweep
constexpr float kNarrowRateHz = 1.6744f; // above it the sweep narrows

} // namespace

ElectricMistress::ElectricMistress(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), inputHighPass(100.0f, sampleRate, blockSize),
      preEmphasis(19.25f, 1880.0f, 0.44f, sampleRate), wetLowPass(0.0f, 22000.0f, 0.0014f, sampleRate),
      wetPresence(8.0f, 18000.0f, 0.707f, sampleRate), wetHighPass(0.0f, 90.0f, 0.707f, sampleRate),
      firstDeEmphasis(-19.8f, 4000.0f, 0.44f, sampleRate), secondDeEmphasis(-6.0f, 3000.0f, 0.44f, sampleRate),
      lfo(kSlowRateHz, 0.0f, sampleRate, 1.0f, 0.0f), delay(2048, FractionalDelay::kAllpass),
      feedbackFilter(555.0f, sampleRate, blockSize), feedbackGain(sampleRate),
      rateSmoother(0.0f, TimeConstantSec{0.032f}, sampleRate), minDepth(0.0f, TimeConstantSec{0.1f}, sampleRate),
      minRate(0.0f, TimeConstantSec{0.1f}, sampleRate), maxDepth(0.0f, TimeConstantSec{0.1f}, sampleRate),
      maxRate(0.0f, TimeConstantSec{0.1f}, sampleRate), maxDelay(0.0f, TimeConstantSec{0.1f}, sampleRate),
      matrixDelay(0.0f, TimeConstantSec{0.32f}, sampleRate) {
    // Knee and drive 1, the knee then limited to 0.999.
    shaper.setClampedCoefficient(1.0f);
    shaper.setDrive(1.0f);
    maxDelayCurve.init(tables::endpoints(tables::kElectricMistressMaxDelaySec));
    minDepthCurve.init(tables::endpoints(tables::kElectricMistressMinDepthSec));
    maxDepthCurve.init(tables::endpoints(tables::kElectricMistressMaxDepthSec));
    feedbackCurve.init(tables::endpoints(tables::kElectricMistressFeedbackGain));
    rateKneeCurve.init(tables::endpoints(tables::kElectricMistressRateKnee));
    rateDriveCurve.init(tables::endpoints(tables::kElectricMistressRateDrive));
    offsetCurve.init(tables::endpoints(tables::kElectricMistressOffset));
    slowKneeCurve.init(tables::endpoints(tables::kElectricMistressSlowKnee));
    slowDriveCurve.init(tables::endpoints(tables::kElectricMistressSlowDrive));
    matrixDelayCurve.init(tables::endpoints(tables::kElectricMistressMatrixDelaySec));
    // The setters read the curves, so they run only once every curve has its endpoints.
    setRate(kSlowRateHz, false);
    setDepth(0.5f, false);
    setFeedback(0.5f, false);
}

void ElectricMistress::applyClipper(float knee, float drive) {
    shaper.setClampedCoefficient(knee);
    shaper.setDrive(drive);
}

float ElectricMistress::process(float x) {
    // Every smoother steps on every sample in both modes, so a glide keeps moving even while its
    // value goes unused.
    const float g = feedbackGain.process();
    const float b = minDepth.process();
    const float c = minRate.process();
    const float d = maxDepth.process();
    const float e = maxRate.process();
    const float f = maxDelay.process();
    const float m = matrixDelay.process();
    lfo.setFreq(rateSmoother.process());
    // The value held here is the previous sample's filtered wet signal; the gain is applied now,
    // just before it joins the input ahead of the pre-emphasis.
    feedbackValue *= g;
    float p = inputHighPass.process(x * 1.25f) + feedbackValue;
    preEmphasis.processInPlace(&p, 1);
    if (filterMatrixMode) {
        // Already in samples, since setDepth multiplies by the sample rate. The oscillator is not
        // stepped here, so the sweep later resumes from where it stopped.
        lastDelay = m;
    } else {
        const float s = shaper.process(lfo.process());
        // The depths are in seconds and the narrowing runs 0..1, raising this end and lowering the
        // other. With no narrowing at 48 kHz this end is 0.0008 x 48000 = 38.4 samples.
        const float shortest = (c * b + minDelayBase) * sampleRate;
        const float longest = (f - e * d) * sampleRate;
        // Maps the shaped sweep from -1..1 onto the two ends: -1 gives shortest, 0 the midpoint, 1
        // longest.
        lastDelay = shortest + (longest - shortest) * (s + 1.0f) * 0.5f;
    }
    float w = delay.process(p, lastDelay);
    wetLowPass.processInPlace(&w, 1);
    wetPresence.processInPlace(&w, 1);
    wetHighPass.processInPlace(&w, 1);
    // Tapped before the dry mix and the de-emphasis, so neither is part of the feedback loop.
    feedbackValue = feedbackFilter.process(w);
    float y = w * 0.5f + p * 0.5f;
    firstDeEmphasis.processInPlace(&y, 1);
    secondDeEmphasis.processInPlace(&y, 1);
    return y;
}

void ElectricMistress::setRate(float hz, bool immediate) {
    // A NaN rate takes the lowest: std::clamp would pass it on, and a NaN target leaves the rate
    // smoother, and with it the sweep, NaN for good.
    rate = guardedControl(hz, kMinRateHz, kMaxRateHz);
    rateSmoother.setTarget(rate, immediate);
    // 9.8256 is kMaxRateHz - kNarrowRateHz, so the narrowing reaches 1 at 11.5 Hz; 6.5872 Hz gives
    // 0.5.
    const float narrowing = rate >= kNarrowRateHz ? (rate - kNarrowRateHz) / 9.8256f : 0.0f;
    minRate.setTarget(narrowing);
    maxRate.setTarget(narrowing);
    if (rate >= kSlowRateHz) {
        // 11.2143 is kMaxRateHz - kSlowRateHz, which spreads the curves over 0..1 for the rates
        // from kSlowRateHz up.
        const float n = (rate - kSlowRateHz) / 11.2143f;
        rateKnee = rateKneeCurve.calc(n);
        rateDrive = rateDriveCurve.calc(n);
        applyClipper(rateKnee, rateDrive);
    } else if (feedbackKnob < 0.5f) {
        applyClipper(1.0f, 1.0f);
    } else {
        applyClipper(slowKnee, slowDrive);
    }
}

void ElectricMistress::setDepth(float knob, bool immediate) {
    // Only the current mode's targets move and the other mode's keep their last values, so a depth
    // meant for a mode is set after switching to it.
    if (filterMatrixMode) {
        matrixDelay.setTarget(matrixDelayCurve.calc(knob) * sampleRate, immediate);
        return;
    }
    minDepth.setTarget(minDepthCurve.calc(knob), immediate);
    maxDepth.setTarget(maxDepthCurve.calc(knob), immediate);
    maxDelay.setTarget(maxDelayCurve.calc(knob), immediate);
}

void ElectricMistress::setFeedback(float knob, bool immediate) {
    // Kept because setRate needs the knob to choose the clipper's shape at slow rates.
    feedbackKnob = knob;
    feedbackGain.setTarget(feedbackCurve.calc(feedbackKnob), immediate);
    if (feedbackKnob >= 0.5f && rate < kSlowRateHz) {
        // Stretches the knob's upper half over the whole curve: 0.75 gives 0.5.
        const float k = (feedbackKnob - 0.5f) * 2.0f;
        lfo.setOffset(-offsetCurve.calc(k));
        slowKnee = slowKneeCurve.calc(k);
        slowDrive = slowDriveCurve.calc(k);
        applyClipper(slowKnee, slowDrive);
    } else {
        if (rate >= kSlowRateHz) {
            applyClipper(rateKnee, rateDrive);
        } else {
            applyClipper(1.0f, 1.0f);
        }
        lfo.setOffset(0.0f);
    }
}
