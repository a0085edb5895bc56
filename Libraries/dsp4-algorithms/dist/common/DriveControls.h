#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-utility/VelmarLogger.h"

// How the drive pedals take their control values: a NaN knob acts as 0; the pedals that report an
// out-of-range knob log it at the error level under their source path and use the nearest end; an
// output level in dB is held to [-120, 24] dB (a NaN as 0 dB) so that no setter can make the level
// infinite; a smoothed value jumps when immediate and glides otherwise.
namespace drive {

constexpr float kMinLevelDb = -120.0f;
constexpr float kMaxLevelDb = 24.0f;

// The update rate of a smoother stepped once per block.
inline float blockRate(float sampleRate, int blockSize) {
    return blockSize > 0 ? sampleRate / static_cast<float>(blockSize) : sampleRate;
}

inline float cleanKnob(float knob) {
    return knob == knob ? std::clamp(knob, 0.0f, 1.0f) : 0.0f;
}

inline float checkedKnob(float knob, const char* source) {
    if (knob != knob) {
        return 0.0f;
    }
    if (knob > 1.0f) {
        VLX_LOG_ERROR_AT(source, "knob > 1.0f");
        return 1.0f;
    }
    if (knob < 0.0f) {
        VLX_LOG_ERROR_AT(source, "knob < 0.0f");
        return 0.0f;
    }
    return knob;
}

inline float levelDbToGain(float db) {
    const float clean = db == db ? std::clamp(db, kMinLevelDb, kMaxLevelDb) : 0.0f;
    return std::pow(10.0f, clean / 20.0f);
}

inline void setSmoothed(SmoothedValue& smoother, float value, bool immediate) {
    if (immediate) {
        smoother.setImmediate(value);
    } else {
        smoother.setTarget(value);
    }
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

} // namespace drive
