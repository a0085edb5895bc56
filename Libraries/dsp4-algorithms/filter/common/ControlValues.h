#pragma once

#include <cmath>

#include "dsp4-math/SmoothedValue.h"

// How the filter family's setters take a control value: a NaN knob acts as 0 (before any taper,
// smoother or index sees it), and a smoothed control either jumps (immediate, on initialisation
// and preset load) or glides to its new target, most of them stepped once a block.
namespace filtercontrols {

inline float finiteOrZero(float value) {
    return std::isnan(value) ? 0.0f : value;
}

// A smoother stepped once a block: its update rate is the block rate.
inline SmoothedValue blockRateSmoother(float initial, float timeConstantSec, int blockSize, float sampleRate) {
    return SmoothedValue(initial, TimeConstantSec{timeConstantSec}, sampleRate / static_cast<float>(blockSize));
}

inline void setSmoothed(SmoothedValue& smoother, float value, bool immediate) {
    if (immediate) {
        smoother.setImmediate(value);
    } else {
        smoother.setTarget(value);
    }
}

} // namespace filtercontrols
