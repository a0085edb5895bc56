#pragma once

#include <cmath>
#include <optional>

#include "dsp4-math/SVCore.h"
#include "dsp4-math/SmoothedValue.h"

// How the filter family's setters take a control value: a NaN knob acts as 0 (before any taper,
// smoother or index sees it), and a smoothed control either jumps (immediate, on initialisation
// and preset load) or glides to its new target, most of them stepped once a block.
namespace filtercontrols {

// A block's output gain, out[i] = in[i] * g, as the graphic equalisers write it: sixteen samples a
// turn when there are more than fifteen and out does not overlap in, then the rest one by one; an
// overlapping call (their units' in place) takes the plain loop. Each sample is the same single
// product either way.
inline void scaleInto(const float* in, float* out, float g, int count) {
    int i = 0;
    if (count > 15 && (out + count <= in || in + count <= out)) {
        for (; i + 16 <= count; i += 16) {
            for (int k = 0; k < 16; ++k) {
                out[i + k] = in[i + k] * g;
            }
        }
    }
    for (; i < count; ++i) {
        out[i] = in[i] * g;
    }
}

inline float finiteOrZero(float value) {
    return std::isnan(value) ? 0.0f : value;
}

// Whether a level in dB can be taken by a setter that takes it as it comes: one whose gain
// 10^(dB/20) is not a finite number (a NaN, +infinity, or above about 770 dB) is refused, as it would
// leave the level's smoother not a number for good. -infinity dB is a gain of exactly 0, a number
// like any other: it is taken.
inline bool isFiniteLevelDb(float db) {
    return std::isfinite(std::pow(10.0f, db / 20.0f));
}

// Whether the state-variable shelves and bell can design a gain at some Q and frequency: their
// amplitude A = 10^(dB/40) is above 0 and their plateau or centre gain A^2 a finite number (from
// about -1806 dB up to about +770.6 dB; -infinity and +infinity fall outside).
inline bool isDesignableSvGainDb(float db) {
    const float a = std::pow(10.0f, db / 40.0f);
    return a > 0.0f && std::isfinite(a * a);
}

// Whether a state-variable section's design is a number throughout.
inline bool isFiniteSvDesign(const SVCore& section) {
    const SVCore::LaneForm f = section.getLaneForm();
    return std::isfinite(f.a1) && std::isfinite(f.a2) && std::isfinite(f.a3) && std::isfinite(f.m0) &&
           std::isfinite(f.m1) && std::isfinite(f.m2);
}

// A control counted in whole hundredths (truncated), a NaN as 0. A value whose hundredths are not
// an int (an infinity, or one beyond about +-2.1e7) has none: its setter refuses it.
inline std::optional<int> hundredthsOf(float value) {
    const float scaled = 100.0f * finiteOrZero(value);
    if (!(std::fabs(scaled) < 2147483648.0f)) {
        return std::nullopt;
    }
    return static_cast<int>(scaled);
}

// A smoother stepped once a block: its update rate is the block rate.
inline SmoothedValue blockRateSmoother(float initial, float timeConstantSec, int blockSize, float sampleRate) {
    return SmoothedValue(initial, TimeConstantSec{timeConstantSec}, sampleRate / static_cast<float>(blockSize));
}

} // namespace filtercontrols
