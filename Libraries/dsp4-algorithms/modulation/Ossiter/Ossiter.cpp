#include "modulation/Ossiter/Ossiter.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "common/ControlValues.h"

using filtercontrols::finiteOrZero;
using modulation::setFiniteTarget;

namespace {

constexpr float kTapDelaysMs[2] = {50.0f, 50.0f};
constexpr float kTapGains[2] = {1.0f, 1.0f};
constexpr float kMaxDelayMs = 51.0f;

} // namespace

Ossiter::Ossiter(int blockSize, float sampleRate)
    : lfoDelayL(0.25f, 0.0f, sampleRate, 2.5f, 3.2f), lfoDelayR(0.25f, 90.0f, sampleRate, 2.5f, 3.2f),
      lfoToneL(0.25f, 0.0f, sampleRate / static_cast<float>(blockSize), 3500.0f, 4200.0f),
      lfoToneR(0.25f, 90.0f, sampleRate / static_cast<float>(blockSize), 3500.0f, 4200.0f),
      delay(kTapDelaysMs, kTapGains, 2, kMaxDelayMs, 0.0f, sampleRate), sampleRate(sampleRate),
      toneL(4200.0f, sampleRate), toneR(4200.0f, sampleRate), rate(0.25f, 0.5f, sampleRate),
      depth(3.75f, 5.0f * static_cast<float>(blockSize), sampleRate),
      feedback(0.49f, 5.0f * static_cast<float>(blockSize), sampleRate),
      lrPhase(0.0f, 5.0f * static_cast<float>(blockSize), sampleRate),
      wet(1.0f, 5.0f * static_cast<float>(blockSize), sampleRate), wetTaper("t30"), blockSize(blockSize) {
    wet.setImmediate(wetTaper.calc(1.0f));
    lfoDelayL.setOffset(lfoOffsetMs);
    lfoDelayR.setOffset(lfoOffsetMs);
}

void Ossiter::process(const float* inL, const float* inR, float* outL, float* outR) {
    // The sweep takes the depth as it comes: a tap the sine carries past the line's 51 ms is held
    // at the line's end by the line itself (which records it), below 0 ms at no delay.
    const float amplitude = depth.process();
    const float fb = feedback.process();
    const float phase = lrPhase.process();
    const float w = wet.process();
    lfoDelayL.setAmplitude(amplitude);
    lfoDelayR.setAmplitude(amplitude);
    lfoDelayR.setPhase(phase);
    lfoToneR.setPhase(phase);
    toneL.setFreqFast(lfoToneL.process());
    toneR.setFreqFast(lfoToneR.process());
    for (int n = 0; n < blockSize; ++n) {
        const float r = rate.process();
        for (LfoSine* lfo : {&lfoDelayL, &lfoDelayR, &lfoToneL, &lfoToneR}) {
            lfo->setFreq(r);
        }
        lfoOutL = lfoDelayL.process();
        lfoOutR = lfoDelayR.process();
        delay.setTapDelay(lfoOutL, 0, sampleRate);
        delay.setTapDelay(lfoOutR, 1, sampleRate);
        const float x = 0.5f * fb * (feedbackL + feedbackR) + 0.5f * (inL[n] + inR[n]) * inputGain;
        float taps[2];
        delay.processSample(x, taps);
        feedbackL = toneL.process(taps[0]);
        feedbackR = toneR.process(taps[1]);
        outL[n] = (1.0f - w) * inL[n] + w * feedbackL;
        outR[n] = (1.0f - w) * inR[n] + w * feedbackR;
    }
}

void Ossiter::reset() {
    for (LfoSine* lfo : {&lfoDelayL, &lfoDelayR, &lfoToneL, &lfoToneR}) {
        lfo->reset();
    }
    delay.clear();
    toneL.reset();
    toneR.reset();
    for (SmoothedValue* smoother : {&rate, &depth, &feedback, &lrPhase, &wet}) {
        smoother->setCurrent(smoother->getTarget());
    }
    feedbackL = 0.0f;
    feedbackR = 0.0f;
}

// The rate goes to the sines as it comes (a sine runs backwards at a negative rate and holds its
// rate below half the sample rate). An infinity is ignored and a NaN taken as 0: either would stay
// in the rate smoother for good, and the sines' phase with it, so every later block would be NaN.
void Ossiter::setRate(float hz, bool immediate) {
    if (std::isinf(hz)) {
        return;
    }
    rateHz = hz == hz ? hz : 0.0f;
    rate.setTarget(rateHz, immediate);
}

// Depth and phase are scaled as they come, past 0..1 too. A NaN knob counts as 0 and a target
// that is not finite keeps the last one: a NaN or an infinity would stay in the smoother for good
// and carry the delay read position, and with it every later output sample, to NaN.
void Ossiter::setDepth(float knob, bool immediate) {
    setFiniteTarget(depth, 1.5f * finiteOrZero(knob), immediate);
}

// The amount is taken as given (a negative knob feeds back in phase), but held where the loop
// reaches unity either way. The hold is a mend: the feedback law, -0.7 x the knob unclamped, lets a
// knob past 1/0.7 carry the feedback past 1 in size (the units' knob, 0..1, gives 0..-0.7), and the
// filtered taps return to the line at the feedback times their sum over two, so the output would
// then grow without bound. In phase (a knob at or below -1/0.7) the loop's largest gain is at DC,
// where the all-pass taps and their low-passes (whose weights sum to 1) pass a steady input whole:
// at +1 the loop is lossless there and a steady input builds up without bound (linearly, a step
// each trip round the loop). The hold there is the largest float under 1, 1 - 2^-24, the largest
// feedback at which that gain stays below 1 (the low-passes' weights sum to exactly 1 as floats, so
// their DC gain is 1 and the loop's is the feedback itself). Inverted, the loop stays just under unity at -1:
// the taps' low-passes take a little off at the frequency where the delay turns the inverted taps
// back in phase, so the runaway begins a hair past -1, how far depending on the taps and the tone:
// measured from about -1.0035 with the taps at 3.2 ms (back in phase near 156 Hz) and the tone
// swept at 0.67 Hz; by the one-pole's gain, from about -1.0002 with the tone standing at its top
// cutoff of 7700 Hz, and from about -1.000001 with the taps standing near the line's 51 ms end
// (near 10 Hz) under that cutoff. The hold at -1 is that small margin inside it.
void Ossiter::setFdbkLvl(float knob, bool immediate) {
    constexpr float kLargestUnderOne = 1.0f - 0x1p-24f;
    feedback.setTarget(std::clamp(-0.7f * finiteOrZero(knob), -1.0f, kLargestUnderOne), immediate);
}

void Ossiter::setLRPhase(float knob, bool immediate) {
    setFiniteTarget(lrPhase, 90.0f * finiteOrZero(knob), immediate);
}

// The wet knob goes into its taper as it comes; a gain no float holds keeps the last target.
void Ossiter::setWetLvl(float knob, bool immediate) {
    setFiniteTarget(wet, wetTaper.calc(finiteOrZero(knob)), immediate);
}
