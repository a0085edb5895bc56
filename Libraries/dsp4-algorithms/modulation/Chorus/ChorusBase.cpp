/*
 * Runs a stereo chorus block by block: smoothed controls set two oscillators, whose sweeps give
 * the delays in milliseconds at which the taps read. The derived class owns the oscillators and
 * hands over pointers to them. The smoothers are built for the block rate, so process steps each
 * of them once per block.
 */
#include "modulation/Chorus/ChorusBase.h"

#include <algorithm>

#include "modulation/common/ControlSmoothing.h"

using modulation::guardedControl;
using modulation::setControl;

ChorusBase::ChorusBase(int blockSize, float sampleRate)
    : taps(kMaxDelayMs, 50.0f, 0.0f, sampleRate),
      rateSmoother(0.25f, 20.0f, sampleRate / static_cast<float>(blockSize)),
      depthSmoother(5.0f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      delaySmoother(29.25f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      phaseSmoother(0.0f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      wetSmoother(1.0f, 5.0f, sampleRate / static_cast<float>(blockSize)), wetTaper("t30"), sampleRate(sampleRate),
      blockSize(blockSize), blockMarginMs(3000.0f * static_cast<float>(blockSize) / sampleRate) {
    wetSmoother.setImmediate(wetTaper.calc(1.0f));
}

void ChorusBase::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float rateHz = rateSmoother.process();
    const float depthMs = depthSmoother.process();
    const float centreMs = delaySmoother.process();
    const float phaseDeg = phaseSmoother.process();
    const float wet = wetSmoother.process();
    // The smoothers have already stepped here, so glides go on without oscillators while the
    // output buffers stay untouched.
    if (leftLfo == nullptr || rightLfo == nullptr) {
        return;
    }
    leftLfo->setFreq(rateHz);
    rightLfo->setFreq(rateHz);
    // Caps the sweep to hold the shortest delay, centre less amplitude, at three blocks. With 64
    // samples at 48 kHz the margin is 4 ms, so a centre of 8.5 ms cuts a 10 ms depth to 4.5 ms.
    const float amplitude = std::min(centreMs - blockMarginMs, depthMs);
    leftLfo->setAmplitude(amplitude);
    rightLfo->setAmplitude(amplitude);
    leftLfo->setOffset(centreMs);
    rightLfo->setOffset(centreMs);
    rightLfo->setPhase(phaseDeg);
    taps.process(*leftLfo, *rightLfo, inL, inR, outL, outR, blockSize, wet, inputGain);
}

void ChorusBase::reset() {
    taps.clear();
    if (leftLfo != nullptr) {
        leftLfo->reset();
    }
    if (rightLfo != nullptr) {
        rightLfo->reset();
    }
    // Targets survive the reset, so the next block starts at the knobs' settings with no glide.
    for (SmoothedValue* smoother : {&rateSmoother, &depthSmoother, &delaySmoother, &phaseSmoother, &wetSmoother}) {
        smoother->setCurrent(smoother->getTarget());
    }
    taps.snapDelays();
}

void ChorusBase::setRate(float hz, bool immediate) {
    rate = guardedControl(hz, kMinRateHz, kMaxRateHz);
    setControl(rateSmoother, rate, immediate);
}

void ChorusBase::setDepth(float knob, bool immediate) {
    setControl(depthSmoother, guardedControl(knob, 0.0f, 1.0f) * 10.0f, immediate);
}

void ChorusBase::setDelay(float knob, bool immediate) {
    // Spans 8.5 to 50 ms; knob 0.5 gives the 29.25 ms the smoother is built with.
    setControl(delaySmoother, 8.5f + 41.5f * guardedControl(knob, 0.0f, 1.0f), immediate);
}

void ChorusBase::setLRPhase(float knob, bool immediate) {
    setControl(phaseSmoother, guardedControl(knob, 0.0f, 1.0f) * 360.0f, immediate);
}

void ChorusBase::setWetLvl(float knob, bool immediate) {
    setControl(wetSmoother, wetTaper.calc(guardedControl(knob, 0.0f, 1.0f)), immediate);
}
