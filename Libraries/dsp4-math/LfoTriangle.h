/*
 * Folds the sample counter around the middle of the period, so half the period is stored and has
 * to follow each frequency change.
 */
#pragma once

#include <cmath>

#include "dsp4-math/LfoCounter.h"

// Triangle from -1 to 1. Phase 0 starts at 0 rising, like a sine (the counter starts a quarter
// period in).
class LfoTriangle : public LfoCounter {
public:
    LfoTriangle(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset)
        : LfoCounter(freqHz, phaseDeg, sampleRate, amplitude, offset), half_(period_ / 2.0f) {
        LfoTriangle::reset();
    }

    void processBlock(float* out, int count) override {
        for (int i = 0; i < count; ++i) {
            out[i] = LfoTriangle::process();
        }
    }

    float process() override { return scaled(nextWaveform()); }

    void setFreq(float hz) override {
        setPeriodFor(hz);
        half_ = period_ / 2.0f;
    }

    void setPhase(float degrees) override { shiftPhase(degrees); }
    // With period 100, phase 0 starts at count 25, value 0, and phase -90 at count 0, value -1.
    void reset() override { startAt(90.0f); }

protected:
    float nextWaveform() {
        const float c = advanceCounter();
        // With half_ at 50, counts 0, 50 and 75 give -1, 1 and 0.
        return (1.0f - std::fabs(half_ - c) / half_) * 2.0f - 1.0f;
    }

private:
    float half_;
};
