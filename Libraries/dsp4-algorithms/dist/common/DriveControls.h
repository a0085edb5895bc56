#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlSmoothing.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-utility/VelmarLogger.h"

// The small control helpers every drive uses: the rate of a smoother stepped once per block, the
// length of a buffer that holds at least one sample, a setting applied at once or as a target, a knob
// held within 0..1 or passed on finite, and the per-sample run and the gain of a block. The pedals take their control
// values through the rest: a NaN knob acts as 0, unless a pedal's law takes it to a finite setting
// (rangeCheckedKnob passes it on); the pedals that report an out-of-range knob log it at the error
// level under their source path and use the nearest end; an output level in dB that a
// pedal takes as it comes is refused when its gain is not a finite number (isFiniteLevelDb), so that
// no setter can make the level infinite.
namespace drive_controls {

// The rate of a smoother stepped once per block (the common smoothing's, a block size below 1 taken
// as 1).
using modulation::blockRate;

// A buffer's length for a count of samples, at least 1: a negative count taken as an unsigned size
// would ask for an allocation far past any memory, and a buffer of one sample or more always has a
// first element for its data() to point at.
inline std::size_t lengthOf(int count) {
    return static_cast<std::size_t>(std::max(count, 1));
}

// The knob held within 0..1 (a NaN stays NaN: callers whose law cannot take one drop it first).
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

// The knob held within 0..1; a NaN, which the hold would let through into a smoother for good, as 0.
inline float cleanKnob(float knob) {
    return knob == knob ? std::clamp(knob, 0.0f, 1.0f) : 0.0f;
}

// A knob a pedal passes on as it comes: a finite value unchanged, a NaN or infinite one (which would
// stay in a smoother for good) as the nearer end of 0..1, NaN and -infinity 0, +infinity 1.
inline float finiteKnob(float knob) {
    return std::isfinite(knob) ? knob : (knob > 0.0f ? 1.0f : 0.0f);
}

// A knob outside 0..1 logged under the caller's source and line (the call site's, so that the record
// points at the setter that refused the knob rather than at this helper) and replaced by the nearer
// end; a NaN fails both tests and is passed on as it comes, unlogged, for the pedals whose laws take
// it to a finite setting.
inline float rangeCheckedKnob(float knob, const char* source, int line) {
    if (knob > 1.0f) {
        ::vlx::VelmarLogger::logAt("Error", source, line, "knob > 1.0f");
        ::vlx::VelmarLogger::flushAfterError();
        return 1.0f;
    }
    if (knob < 0.0f) {
        ::vlx::VelmarLogger::logAt("Error", source, line, "knob < 0.0f");
        ::vlx::VelmarLogger::flushAfterError();
        return 0.0f;
    }
    return knob;
}

// As rangeCheckedKnob, with a NaN as 0, for the laws that would leave it in a filter or a smoother.
inline float checkedKnob(float knob, const char* source, int line) {
    return knob != knob ? 0.0f : rangeCheckedKnob(knob, source, line);
}

// Whether an output level in dB that a pedal takes as it comes can be taken: one whose gain
// 10^(dB/20) is not a finite number (a NaN, +infinity, or above about 770 dB) is refused, as it would
// leave the level's smoother not a number for good. -infinity dB is a gain of exactly 0, a number
// like any other: it is taken, and the pedal falls silent.
inline bool isFiniteLevelDb(float db) {
    return std::isfinite(std::pow(10.0f, db / 20.0f));
}

// Runs [first, last) through block(in, out, count) in pieces of at most blockSize samples.
template <typename Block> void inPieces(const float* first, const float* last, float* out, int blockSize, Block block) {
    if (blockSize <= 0) {
        return;
    }
    while (first < last) {
        const int count = static_cast<int>(std::min<std::ptrdiff_t>(last - first, blockSize));
        block(first, out, count);
        first += count;
        out += count;
    }
}

} // namespace drive_controls
