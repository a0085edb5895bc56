#pragma once

#include <algorithm>
#include <cstddef>

#include "dsp4-math/SmoothedValue.h"

// The small control helpers every drive uses: the rate of a smoother stepped once per block, the
// length of a buffer that holds at least one sample, a setting applied at once or as a target, a knob
// held within 0..1, and the per-sample run and the gain of a block.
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

// The knob held within 0..1 (a NaN stays NaN: callers drop it first).
inline float unitKnob(float knob) {
    return std::min(std::max(knob, 0.0f), 1.0f);
}

// buffer[i] = filter.process(buffer[i]) for count samples.
template <typename Filter> void runEach(Filter& filter, float* buffer, int count) {
    for (int i = 0; i < count; ++i) {
        buffer[i] = filter.process(buffer[i]);
    }
}

inline void scaleBlock(float* buffer, int count, float gain) {
    for (int i = 0; i < count; ++i) {
        buffer[i] *= gain;
    }
}

} // namespace drive_controls
