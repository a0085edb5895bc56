#pragma once

#include <cmath>

#include "dsp4-math/LfoSine.h"

// Rectified sine 2·|sin| - 1 at the oscillator's frequency, made from an inner sine at half the
// frequency (one rectified half wave per output period). Phase d maps to inner phase d/2.
class LfoAbsSine : public Lfo {
public:
    LfoAbsSine(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset)
        : Lfo(freqHz, phaseDeg, sampleRate, amplitude, offset),
          inner_(limitFreq(freqHz) / 2.0f, phaseDeg / 2.0f, sampleRate, 1.0f, 0.0f) {
        frequency_ = limitFreq(freqHz);
    }

    void processBlock(float* out, int count) override {
        for (int i = 0; i < count; ++i) {
            out[i] = LfoAbsSine::process();
        }
    }

    float process() override { return scaled(2.0f * std::fabs(inner_.process()) - 1.0f); }
    // count process() calls, bit for bit: the phases advance in turn, the waveform is taken eight
    // samples side by side.
    void processRun(float* out, int count);

    void setFreq(float hz) override {
        frequency_ = limitFreq(hz);
        inner_.setFreq(frequency_ / 2.0f);
    }

    void setPhase(float degrees) override {
        phase_ = degrees;
        inner_.setPhase(degrees / 2.0f);
    }

    // Restarts the waveform: the inner sine goes back to its phase offset.
    void reset() override {
        Lfo::reset();
        inner_.reset();
    }

private:
    LfoSine inner_;
};
