#pragma once

#include <algorithm>
#include <cstddef>

#include "dsp4-math/SmoothedValue.h"

// The small control helpers every drive uses: the rate of a smoother stepped once per block, the
// length of a buffer that holds at least one sample, and a setting applied at once or as a target.
namespace drive_controls {

inline float blockRate(int blockSize, float sampleRate) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

inline std::size_t lengthOf(int count) {
    return static_cast<std::size_t>(std::max(count, 1));
}

inline void apply(SmoothedValue& smoother, float value, bool immediate) {
    if (immediate) {
        smoother.setImmediate(value);
    } else {
        smoother.setTarget(value);
    }
}

} // namespace drive_controls
