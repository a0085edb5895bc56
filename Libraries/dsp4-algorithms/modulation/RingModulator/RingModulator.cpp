#include "modulation/RingModulator/RingModulator.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "common/ControlValues.h"

using filtercontrols::finiteOrZero;

// A negative block size gives an empty work buffer: a vector cannot be sized from a negative count.
RingModulator::RingModulator(int blockSize, float sampleRate, float /*unused*/)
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
        modulation = carrier.processAtRate(rateSmoother.process());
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
    rate = hz;
    rateSmoother.setTarget(carrierRate(hz), immediate);
}

void RingModulator::setPeriodMs(float ms) {
    rate = 1000.0f / ms;
    rateSmoother.setTarget(carrierRate(rate), false);
}

float RingModulator::carrierRate(float hz) const {
    // The oscillators hold a rate above half the sample rate at it. The triangle counts a period of
    // fs / rate samples: at 0 Hz or below it has no length and the counter becomes no number for
    // good, so a rate there runs at the slowest rate, whose period of half a day holds the carrier
    // still. A NaN or an infinite rate (a period of 0) keeps the last rate: it would stay in the
    // smoother for good.
    if (std::isnan(hz) || hz == std::numeric_limits<float>::infinity()) {
        return rateSmoother.getTarget();
    }
    return std::max(hz, kSlowestRateHz);
}

// The knobs are taken as they come (a NaN as 0): past 0..1 they go on along the same lines. A
// value beyond +-1000, far past anything the controls send (a document or a device can send any
// float), is held there: the carrier's level follows these knobs and glides back at 5 Hz, so from
// there a knob set back is heard at its setting again within a few tenths of a second, and the
// duty's phase bend stays a finite number of degrees.
namespace {
constexpr float kKnobHold = 1000.0f;

float heldKnob(float knob) {
    return std::clamp(finiteOrZero(knob), -kKnobHold, kKnobHold);
}
} // namespace

void RingModulator::setDepth(float knob, bool immediate) {
    depthSmoother.setTarget(0.5f + 1.5f * heldKnob(knob), immediate);
}

void RingModulator::setBalance(float knob, bool immediate) {
    balanceSmoother.setTarget(heldKnob(knob) * balanceScale, immediate);
}

void RingModulator::setDutyCycle(float knob, bool immediate) {
    dutySmoother.setTarget(heldKnob(knob), immediate);
}

void RingModulator::setModShape(float knob, bool immediate) {
    shapeSmoother.setTarget(heldKnob(knob), immediate);
}

void RingModulator::setWetLvl(float knob, bool immediate) {
    wetSmoother.setTarget(heldKnob(knob), immediate);
}
