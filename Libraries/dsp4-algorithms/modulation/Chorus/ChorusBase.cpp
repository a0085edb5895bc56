#include "modulation/Chorus/ChorusBase.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kInitialDelayMs[2] = {50.0f, 50.0f};
constexpr float kTapGains[2] = {1.0f, 1.0f};

// NaN becomes 0, then the value is limited to [low, high].
float sanitised(float value, float low, float high) {
    if (std::isnan(value)) {
        value = 0.0f;
    }
    return std::min(std::max(value, low), high);
}

void setSmoother(SmoothedValue& smoother, float value, bool immediate) {
    smoother.setTarget(value);
    if (immediate) {
        smoother.setCurrent(value);
    }
}

} // namespace

ChorusBase::ChorusBase(int blockSize, float sampleRate)
    : line(kInitialDelayMs, kTapGains, 2, kMaxDelayMs, 0.0f, sampleRate), sampleRate(sampleRate),
      rateSmoother(0.25f, 20.0f, sampleRate / static_cast<float>(blockSize)),
      depthSmoother(5.0f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      delaySmoother(29.25f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      phaseSmoother(0.0f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      wetSmoother(1.0f, 5.0f, sampleRate / static_cast<float>(blockSize)), leftDelaySmoother(100.0f, sampleRate),
      rightDelaySmoother(100.0f, sampleRate), wetTaper("t30"), blockSize(blockSize),
      blockMarginMs(3000.0f * static_cast<float>(blockSize) / sampleRate) {
    wetSmoother.setImmediate(wetTaper.calc(1.0f));
}

void ChorusBase::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float rateHz = rateSmoother.process();
    const float depthMs = depthSmoother.process();
    const float centreMs = delaySmoother.process();
    const float phaseDeg = phaseSmoother.process();
    const float wet = wetSmoother.process();
    if (leftLfo == nullptr || rightLfo == nullptr) {
        return;
    }
    leftLfo->setFreq(rateHz);
    rightLfo->setFreq(rateHz);
    const float amplitude = std::min(centreMs - blockMarginMs, depthMs);
    leftLfo->setAmplitude(amplitude);
    rightLfo->setAmplitude(amplitude);
    leftLfo->setOffset(centreMs);
    rightLfo->setOffset(centreMs);
    rightLfo->setPhase(phaseDeg);

    for (int n = 0; n < blockSize; ++n) {
        leftDelaySmoother.setTarget(leftLfo->process());
        rightDelaySmoother.setTarget(rightLfo->process());
        // A centre below the block margin can sweep below zero: the taps hold at the input.
        currentDelayL = std::min(std::max(leftDelaySmoother.process(), 0.0f), kMaxDelayMs);
        currentDelayR = std::min(std::max(rightDelaySmoother.process(), 0.0f), kMaxDelayMs);
        line.setTapDelay(currentDelayL, 0, sampleRate);
        line.setTapDelay(currentDelayR, 1, sampleRate);
        const float mono = (inL[n] + inR[n]) * 0.5f * inputGain;
        float taps[2];
        line.process(mono, taps);
        outL[n] = inL[n] + wet * taps[0];
        outR[n] = inR[n] + wet * taps[1];
    }
}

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
        smoother->setCurrent(smoother->getTarget());
    }
}

void ChorusBase::setRate(float hz, bool immediate) {
    rate = sanitised(hz, kMinRateHz, kMaxRateHz);
    setSmoother(rateSmoother, rate, immediate);
}

void ChorusBase::setDepth(float knob, bool immediate) {
    setSmoother(depthSmoother, sanitised(knob, 0.0f, 1.0f) * 10.0f, immediate);
}

void ChorusBase::setDelay(float knob, bool immediate) {
    setSmoother(delaySmoother, 8.5f + 41.5f * sanitised(knob, 0.0f, 1.0f), immediate);
}

void ChorusBase::setLRPhase(float knob, bool immediate) {
    setSmoother(phaseSmoother, sanitised(knob, 0.0f, 1.0f) * 360.0f, immediate);
}

void ChorusBase::setWetLvl(float knob, bool immediate) {
    setSmoother(wetSmoother, wetTaper.calc(sanitised(knob, 0.0f, 1.0f)), immediate);
}
