#pragma once

#include <algorithm>
#include <cmath>

#include "dsp4-math/SmoothedValue.h"

namespace modulation {

// A control value as the modulation setters take it: NaN becomes 0, then it is limited to
// [low, high], so no knob can push a smoother or a delay tap outside its range.
inline float guardedControl(float value, float low, float high) {
    if (std::isnan(value)) {
        value = 0.0f;
    }
    return std::min(std::max(value, low), high);
}

// A rate as a quadrature oscillator (LfoQuad) runs it in its sine mode, the one the tremolos and
// the four-stage phaser use (its main sine, the sine that bends that one's phase and the second
// sine): each sine steps its phase by 2 pi rate / sampleRate a sample and wraps it once, which
// keeps it in range for any step down to a whole turn backwards, a rate of minus the sample rate,
// where the wave is still the sine (its value that of its alias). Past that one wrap no longer
// brings the phase back: it drifts further out every sample and the waves leave their range for
// good (run backwards at 1.00001 times the sample rate, the wave reaches about 1.5e4 within 400,000
// samples and 2e10 within 1e8; at 1.5 times, 2e28), and the gains and sweeps they set with them. A
// rate below minus the sample rate runs there; nothing above it is touched. For the setters that
// take a rate unlimited.
inline float quadSineRateHz(float hz, float sampleRate) {
    return std::max(hz, -sampleRate);
}

// The rate of a smoother stepped once per block, sampleRate/blockSize. A block size below 1 is
// taken as 1: 0 would give an infinite rate, at which a smoother never leaves its first value, and
// a negative size a negative rate, whose pole lies above 1 and whose value grows without bound.
inline float blockRate(int blockSize, float sampleRate) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

// Sets a smoother's target unless it is not finite (it would stay in the smoother for good).
inline void setFiniteTarget(SmoothedValue& smoother, float target, bool immediate) {
    if (std::isfinite(target)) {
        smoother.setTarget(target, immediate);
    }
}

// A knob that must lie in 0..1: outside it (or NaN) it is logged at level "Error" under the source
// and line of the setter that checks it (the caller passes __LINE__), with the message, and taken
// as 0. Control rate only.
float checkedKnob(float knob, const char* source, int line, const char* message);

} // namespace modulation
