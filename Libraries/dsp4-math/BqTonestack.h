#pragma once

#include <array>
#include <cstdint>

#include "dsp4-math/BiQuad.h"
#include "dsp4-math/SmoothedValue.h"

namespace tonestack {

// Biquad coefficients (a1, a2, b2, b1, b0) of the sum of three bands built from two one-pole
// low-passes L(f) = (1 - p)/(1 - p·z^-1), p = exp(-2π·f/fs):
//   H(z) = gh + (gm - gh)·L(f2) + (gl - gm)·L(f1)
// gain gl at DC, gh at high frequencies, gm between f1 and f2 (f1 < f2). Gains linear.
std::array<float, 5> bandSumCoefficients(float gl, float gm, float gh, float f1Hz, float f2Hz, float sampleRate);

} // namespace tonestack

// A biquad tone stack: the sum of low, mid and high bands, its five parameters (three linear
// band gains, two crossovers in Hz) each gliding with a 3.2 ms smoother and the section
// redesigned every sample. It reports no (gain, frequency, Q): it is a plain BiQuad.
//
// processBlock/process allocate, lock and log nothing; the constructor logs.
class BqTonestack : public BiQuad {
public:
    // Crossovers at or above half the sample rate are truncated just below it (warning).
    BqTonestack(float glDb, float gmDb, float ghDb, float f1Hz, float f2Hz, float sampleRate);

    // Linear gains and Hz; immediate snaps the smoothers, otherwise they glide. No truncation.
    void setParameters(float gl, float gm, float gh, float f1Hz, float f2Hz, bool immediate);

    // Designs once from dB gains, without touching the smoothers (the next processed sample
    // designs from the smoothers again).
    void designDb(float glDb, float gmDb, float ghDb, float f1Hz, float f2Hz);

    void processBlock(float* inOut, int count);
    void process(const float* src, float* dst, int count);
    // processBlock with the section redesigned only on the samples whose five smoothed values differ,
    // bit for bit, from those of the design in use (a design is a function of them alone), so a held
    // setting costs no redesign per sample: the same output bit for bit. Every other design
    // (construction, designDb, processBlock) leaves the next sample here to design afresh; an owner
    // that sets the base biquad's coefficients itself must not use this form.
    void processBlockHeld(float* inOut, int count);

    // Zeroes the filter state and snaps every smoother to its target.
    void reset();

private:
    void design(float gl, float gm, float gh, float f1Hz, float f2Hz);

    float sampleRate_;
    std::array<float, kNumCoefficients> design_{};
    std::array<std::uint32_t, 5> heldBits_{}; // the smoothed values of the design in use, when held_
    bool held_ = false;
    SmoothedValue gl_;
    SmoothedValue gm_;
    SmoothedValue gh_;
    SmoothedValue f1_;
    SmoothedValue f2_;
};
