#pragma once

#include "dsp4-math/LfoTriangle.h"

// Sine clocked by an inner triangle: sin(t·π/2) of the triangle value t, so it shares the
// triangle's zero crossings and peaks exactly (it stays in step with a triangle of the same
// frequency and phase).
class LfoSineSync : public Lfo {
public:
    LfoSineSync(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset)
        : Lfo(freqHz, phaseDeg, sampleRate, amplitude, offset), clock_(freqHz, phaseDeg, sampleRate, 1.0f, 0.0f) {
        frequency_ = clock_.getFreq();
    }

    void processBlock(float* out, int count) override {
        for (int i = 0; i < count; ++i) {
            out[i] = LfoSineSync::process();
        }
    }

    float process() override { return scaled(parabolicSine(lfo::wrapPi(clock_.process() * (lfo::kPi / 2.0f)))); }

    void setFreq(float hz) override {
        clock_.setFreq(limitFreq(hz));
        frequency_ = clock_.getFreq();
    }

    void setPhase(float degrees) override {
        phase_ = degrees;
        clock_.setPhase(degrees);
    }

    // Restarts the waveform: the clock goes back to its phase offset.
    void reset() override {
        Lfo::reset();
        clock_.reset();
    }

private:
    LfoTriangle clock_;
};

// Square clocked by an inner triangle: +1 while the triangle is at or above 0, -1 below, so it
// switches exactly at the triangle's zero crossings.
class LfoSquareSync : public Lfo {
public:
    LfoSquareSync(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset)
        : Lfo(freqHz, phaseDeg, sampleRate, amplitude, offset), clock_(freqHz, phaseDeg, sampleRate, 1.0f, 0.0f) {
        frequency_ = clock_.getFreq();
    }

    void processBlock(float* out, int count) override {
        for (int i = 0; i < count; ++i) {
            out[i] = LfoSquareSync::process();
        }
    }

    float process() override { return scaled(clock_.process() >= 0.0f ? 1.0f : -1.0f); }

    void setFreq(float hz) override {
        clock_.setFreq(limitFreq(hz));
        frequency_ = clock_.getFreq();
    }

    void setPhase(float degrees) override {
        phase_ = degrees;
        clock_.setPhase(degrees);
    }

    void reset() override { clock_.reset(); }

private:
    LfoTriangle clock_;
};
