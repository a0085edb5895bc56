/*
 * Keeps the sine continuous through control changes: a new frequency alters only the step added
 * per sample, and a new phase moves the running phase by the difference of the offsets.
 */
#include "dsp4-math/LfoSine.h"

LfoSine::LfoSine(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset)
    : Lfo(freqHz, phaseDeg, sampleRate, amplitude, offset), phaseOffsetRad_(phaseDeg * lfo::kDegToRad),
      phaseOffsetWrapped_(lfo::wrapPi(phaseOffsetRad_)) {
    LfoSine::setFreq(freqHz);
    runningPhase_ = phaseOffsetWrapped_;
}

void LfoSine::processBlock(float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = LfoSine::process();
    }
}

void LfoSine::setFreq(float hz) {
    frequency_ = limitFreq(hz);
    increment_ = frequency_ * lfo::kTwoPi / sampleRate_;
    period_ = sampleRate_ / frequency_;
}

void LfoSine::setPhase(float degrees) {
    const float offsetRad = degrees * lfo::kDegToRad;
    // From 0 to 90 degrees at running phase 2.0: 2.0 + 1.571 = 3.571, which wraps to -2.712.
    runningPhase_ = lfo::wrapPi(runningPhase_ + (offsetRad - phaseOffsetRad_));
    phaseOffsetRad_ = offsetRad;
    phaseOffsetWrapped_ = lfo::wrapPi(offsetRad);
    phase_ = degrees;
}

// Repeated here because the inherited loop names LfoSine::process() and would give the parabola.
void LfoSineAccurate::processBlock(float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = LfoSineAccurate::process();
    }
}
