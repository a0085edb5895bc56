#pragma once

#include "dsp4-math/Lfo.h"

// Common part of the counter-based waveforms (triangle, pulse, sawtooth): the running phase is a
// sample counter in [0, period) that advances by one per sample, so no phase is evaluated.
class LfoCounter : public Lfo {
protected:
    LfoCounter(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset)
        : Lfo(freqHz, phaseDeg, sampleRate, amplitude, offset) {
        setPeriodFor(freqHz);
    }

    // Returns the counter before the step.
    float advanceCounter() {
        const float c = runningPhase_;
        runningPhase_ += 1.0f;
        if (runningPhase_ >= period_) {
            runningPhase_ -= period_;
        }
        return c;
    }

    // Limits the frequency, sets the period and wraps the counter below it.
    void setPeriodFor(float hz) {
        frequency_ = limitFreq(hz);
        increment_ = frequency_ * lfo::kTwoPi / sampleRate_;
        period_ = sampleRate_ / frequency_;
        runningPhase_ = lfo::wrapToPeriod(runningPhase_, period_);
    }

    // Moves the counter by the phase change, so the waveform continues from where it is.
    void shiftPhase(float degrees) {
        runningPhase_ = lfo::wrapToPeriod(runningPhase_ + (degrees - phase_) / 360.0f * period_, period_);
        phase_ = degrees;
    }

    // Puts the counter at the phase offset plus a fixed start (degrees) for the waveform.
    void startAt(float startDegrees) {
        runningPhase_ = lfo::wrapToPeriod((phase_ + startDegrees) / 360.0f * period_, period_);
    }
};
