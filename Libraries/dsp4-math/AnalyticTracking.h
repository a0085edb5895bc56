#pragma once

#include "dsp4-math/BqBandPassComplex.h"
#include "dsp4-math/Lfo.h"

// Helpers of the pitch-tracking blocks (pitch filter bank, synth and wave-morph voices, tracking
// delay voice): each listens to one band through a BqBandPassComplex and reads the band's
// instantaneous frequency as the phase advance between successive analytic outputs.
namespace tracking {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;

// arg(c·conj(p)) in radians per sample, for the current output c = (re, im) and the previous
// output p kept conjugated as (prevRe, prevImNeg = -Im p).
inline float phaseAdvance(float re, float im, float prevRe, float prevImNeg) {
    return fastAtan2(re * prevImNeg + im * prevRe, re * prevRe - im * prevImNeg);
}

// A resynthesis phase after one step: 2π is subtracted from a value at or above π and added to
// one at or below -π. A step of 2π or more (a large transposition of a band near half the
// sample rate) can leave the phase outside [-π, π] even so, where the parabolic sine grows
// without bound; such a phase is wrapped fully.
inline float wrapPhase(float phase) {
    if (phase >= kPi) {
        phase -= kTwoPi;
    } else if (phase <= -kPi) {
        phase += kTwoPi;
    }
    if (phase > kPi || phase < -kPi) {
        phase = lfo::wrapPi(phase);
    }
    return phase;
}

} // namespace tracking
