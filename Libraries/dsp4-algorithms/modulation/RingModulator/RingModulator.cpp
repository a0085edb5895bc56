#include "modulation/RingModulator/RingModulator.h"

#include <algorithm>

#include "common/ControlSmoothing.h"

using modulation::guardedControl;

RingModulator::RingModulator(int blockSize, float sampleRate)
    : blockSize(blockSize), carrier(sampleRate), rateSmoother(500.0f, 5.0f, sampleRate),
      depthSmoother(0.5f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      balanceSmoother(0.0f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      dutySmoother(0.5f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      shapeSmoother(0.0f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      wetSmoother(1.0f, 5.0f, sampleRate / static_cast<float>(blockSize)),
      buffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {
    carrier.setFreq(500.0f);
    carrier.setAmplitude(0.5f);
    carrier.setMode(1); // the triangle is the shape's partner
    carrier.setOffset(0.0f);
}

void RingModulator::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        buffer[static_cast<std::size_t>(i)] = inL[i] * 0.5f + inR[i] * 0.5f;
    }
    processMono(buffer.data(), buffer.data());
    std::copy(buffer.begin(), buffer.end(), outL);
    std::copy(buffer.begin(), buffer.end(), outR);
}

void RingModulator::processMono(const float* in, float* out) {
    carrier.setAmplitude(depthSmoother.process());
    balanceValue = balanceSmoother.process();
    carrier.setOffset(balanceValue);
    carrier.setBalance(dutySmoother.process());
    const float shape = shapeSmoother.process();
    carrier.setShape(shape);
    const float wet = wetSmoother.process();
    // Up to half the level off as the carrier rises from ring towards amplitude modulation.
    const double level = 1.0 - static_cast<double>(balanceValue) * 0.5 / 2.0;
    for (int i = 0; i < blockSize; ++i) {
        const float x = in[i];
        carrier.setFreq(rateSmoother.process());
        modulation = carrier.process();
        out[i] = static_cast<float>(level * static_cast<double>(modulation * x)) * wet + (1.0f - wet) * x;
    }
}

void RingModulator::reset() {
    carrier.reset();
    for (SmoothedValue* smoother :
         {&rateSmoother, &depthSmoother, &balanceSmoother, &dutySmoother, &shapeSmoother, &wetSmoother}) {
        smoother->setCurrent(smoother->getTarget());
    }
}

void RingModulator::setRate(float hz, bool immediate) {
    rate = guardedControl(hz, kMinRateHz, kMaxRateHz);
    rateSmoother.setTarget(rate, immediate);
}

void RingModulator::setDepth(float knob, bool immediate) {
    depthSmoother.setTarget(0.5f + 1.5f * guardedControl(knob, 0.0f, 1.0f), immediate);
}

void RingModulator::setBalance(float knob, bool immediate) {
    balanceSmoother.setTarget(guardedControl(knob, 0.0f, 1.0f) * balanceScale, immediate);
}

void RingModulator::setDutyCycle(float knob, bool immediate) {
    dutySmoother.setTarget(guardedControl(knob, 0.0f, 1.0f), immediate);
}

void RingModulator::setModShape(float knob, bool immediate) {
    shapeSmoother.setTarget(guardedControl(knob, 0.0f, 1.0f), immediate);
}

void RingModulator::setWetLvl(float knob, bool immediate) {
    wetSmoother.setTarget(guardedControl(knob, 0.0f, 1.0f), immediate);
}
