#pragma once

#include "dsp4-math/Lfo.h"

// Sine oscillator (parabolic approximation). The running phase is in radians in [-π, π].
class LfoSine : public Lfo {
public:
    LfoSine(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset);

    void processBlock(float* out, int count) override;
    float process() override { return scaled(parabolicSine(advance())); }
    void setFreq(float hz) override;
    void setPhase(float degrees) override;
    void reset() override { runningPhase_ = phaseOffsetWrapped_; }
    // The value at the running phase without advancing it: what the last process() returned, as
    // long as no setPhase() or reset() has moved the phase since.
    float valueAtRunningPhase() const { return scaled(parabolicSine(runningPhase_)); }
    // The running phases of the next count process() calls (each advanced as process() advances it).
    void advanceRun(float* phases, int count) {
        for (int i = 0; i < count; ++i) {
            phases[i] = advance();
        }
    }

protected:
    float advance() {
        runningPhase_ += increment_;
        if (runningPhase_ > lfo::kPi) {
            runningPhase_ -= lfo::kTwoPi;
        } else if (runningPhase_ < -lfo::kPi) {
            // Only reachable with a negative frequency: keeps a backwards-running sine in range.
            runningPhase_ += lfo::kTwoPi;
        }
        return runningPhase_;
    }

private:
    float phaseOffsetRad_;     // as set
    float phaseOffsetWrapped_; // the same in [-π, π]
};

// The same oscillator with the library sine, for modulation that must be spectrally clean.
class LfoSineAccurate : public LfoSine {
public:
    using LfoSine::LfoSine;

    void processBlock(float* out, int count) override;
    float process() override { return scaled(std::sin(advance())); }
};
