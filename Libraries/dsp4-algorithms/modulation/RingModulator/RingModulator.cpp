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
    // A positive rate below the slowest is held too: the triangle's period fs / rate passes the
    // largest float (its value no number for good) below about 1.4e-34 Hz at 48 kHz, and every
    // rate under 1e-6 Hz already stands the carrier still, bit for bit as the slowest rate does.
    return std::max(hz, kSlowestRateHz);
}

// The knobs are taken as they come (a NaN as 0): past 0..1 they go on along the same lines, however
// far (a document or a device can send any float; from a huge knob set back the carrier's level
// glides home at 5 Hz, as the law gives). Only a value whose mapped target is no finite number (an
// infinity, or a depth or a balance near the largest float) keeps the last target: it would stay in
// the smoother for good. The duty bends the main sine's phase by its modulator times 60 degrees,
// so a duty for which (2 duty - 1) x 60 is no finite number (past about 2.8e36) would make the phase
// no number for good: it too keeps the last duty (the bend's law itself, computed as the carrier
// computes it). Shape and wet only scale the carrier and the dry
// sum sample by sample, so every finite value passes; with several knobs far out together an output
// sample may overflow, but no state does, and the next block plays again.
namespace {
void setFiniteTarget(SmoothedValue& smoother, float target, bool immediate) {
    if (std::isfinite(target)) {
        smoother.setTarget(target, immediate);
    }
}
} // namespace

void RingModulator::setDepth(float knob, bool immediate) {
    setFiniteTarget(depthSmoother, 0.5f + 1.5f * finiteOrZero(knob), immediate);
}

void RingModulator::setBalance(float knob, bool immediate) {
    setFiniteTarget(balanceSmoother, finiteOrZero(knob) * balanceScale, immediate);
}

void RingModulator::setDutyCycle(float knob, bool immediate) {
    const float duty = finiteOrZero(knob);
    if (std::isfinite((2.0f * duty - 1.0f) * 60.0f)) {
        dutySmoother.setTarget(duty, immediate);
    }
}

void RingModulator::setModShape(float knob, bool immediate) {
    setFiniteTarget(shapeSmoother, finiteOrZero(knob), immediate);
}

void RingModulator::setWetLvl(float knob, bool immediate) {
    setFiniteTarget(wetSmoother, finiteOrZero(knob), immediate);
}
