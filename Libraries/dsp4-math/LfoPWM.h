/*
 * Compares a sample counter with a pulse length kept in samples, so that length is worked out
 * again whenever the period or the width changes.
 */
#pragma once

#include "dsp4-math/LfoCounter.h"

// Pulse: +1 for the first pulseWidth of each period (counter <= period·width), -1 after.
class LfoPWM : public LfoCounter {
public:
    LfoPWM(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset, float pulseWidth = 0.5f)
        : LfoCounter(freqHz, phaseDeg, sampleRate, amplitude, offset) {
        setPulseWidth(pulseWidth);
        LfoPWM::reset();
    }

    void processBlock(float* out, int count) override {
        for (int i = 0; i < count; ++i) {
            out[i] = LfoPWM::process();
        }
    }

    // With a period of 100 samples and width 0.25, counts 0 to 25 give +1 and 26 to 99 give -1.
    float process() override { return scaled(advanceCounter() <= highLength_ ? 1.0f : -1.0f); }

    void setFreq(float hz) override {
        setPeriodFor(hz);
        highLength_ = period_ * width_;
    }

    void setPhase(float degrees) override { shiftPhase(degrees); }
    void reset() override { startAt(0.0f); }

    void setPulseWidth(float width) {
        width_ = width;
        // The width is not limited: 1 or more holds the waveform at +1.
        highLength_ = period_ * width_;
    }

private:
    float width_ = 0.5f;
    float highLength_ = 0.0f;
};
