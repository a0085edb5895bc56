#pragma once

#include <cmath>

#include "dsp4-math/Lfo.h"

// Triangle over a normalised phase q in [0, 1): 0 rising at q = 0, 1 at 0.25, -1 at 0.75. Unlike
// the counter triangle its phase is set absolutely and its frequency is not limited.
class LfoTriangleContinuous : public Lfo {
public:
    LfoTriangleContinuous(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset)
        : Lfo(freqHz, phaseDeg, sampleRate, amplitude, offset), step_(freqHz / sampleRate) {
        LfoTriangleContinuous::reset();
    }

    void processBlock(float* out, int count) override {
        for (int i = 0; i < count; ++i) {
            out[i] = LfoTriangleContinuous::process();
        }
    }

    float process() override {
        const float v = 4.0f * runningPhase_;
        const float waveform = v < 1.0f ? v : (v < 3.0f ? 2.0f - v : v - 4.0f);
        runningPhase_ += step_;
        // floor() rather than a single subtraction keeps q in [0, 1) for steps of any size or sign.
        runningPhase_ -= std::floor(runningPhase_);
        return scaled(waveform);
    }

    void setFreq(float hz) override {
        frequency_ = hz;
        step_ = hz / sampleRate_;
    }

    void setPhase(float degrees) override {
        phase_ = degrees;
        runningPhase_ = cycles(degrees);
    }

    void reset() override { runningPhase_ = cycles(phase_); }

private:
    static float cycles(float degrees) { return degrees / 360.0f - std::floor(degrees / 360.0f); }

    float step_; // cycles per sample
};
