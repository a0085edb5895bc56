#pragma once

#include <algorithm>
#include <cmath>

#include "dsp4-math/LfoSine.h"

// What the rotary cabinets share around their rotors. One owner thread; nothing here allocates.
namespace torvane {

// A rotor speed not above this counts as stopped: the oscillators keep their last frequency.
inline constexpr float kStoppedHz = 0.0001f;

// A 0..1 control; a NaN, which the hold lets through into a smoother for good, as 0.
inline float clamp01(float x) {
    return std::isnan(x) ? 0.0f : std::clamp(x, 0.0f, 1.0f);
}

// The output rotation: each sample, the oscillator (0.85397 +- 0.14) at the rotor's speed
// scales the left side and its mirror 1.7079 - value the right one, both times the level.
inline void rotateSides(LfoSine& rotation, const float* left, const float* right, const float* speedsHz, float level,
                        float* outL, float* outR, int count) {
    for (int i = 0; i < count; ++i) {
        if (speedsHz[i] > kStoppedHz) {
            rotation.setFreq(speedsHz[i]);
        }
        const float f = rotation.process();
        outL[i] = left[i] * f * level;
        outR[i] = right[i] * (1.7079f - f) * level;
    }
}

} // namespace torvane
