#pragma once

#include <cstdint>

#include "dsp4-math/VectorOps.h"

// Clip flags: one byte per direction, owned by the caller (the stereo unit base keeps one for
// its input and one for its output). The checks only ever set a flag; the reader clears it with
// takeFlag, so a clip between two reads is never lost. |sample| = 1.0 is not a clip.
struct ClipDetector {
    static void checkMono(std::uint8_t& flag, float sample) {
        if (sample > 1.0f || sample < -1.0f) {
            flag = 1;
        }
    }

    static void checkStereo(std::uint8_t& flag, float left, float right) {
        checkMono(flag, left);
        checkMono(flag, right);
    }

    static void checkMonoBlock(std::uint8_t& flag, const float* buffer, int count) {
        if (vectorExceedsUnity(buffer, count)) {
            flag = 1;
        }
    }

    static void checkStereoBlock(std::uint8_t& flag, const float* left, const float* right, int count) {
        if (vectorExceedsUnity(left, count) || vectorExceedsUnity(right, count)) {
            flag = 1;
        }
    }
};

// Read-and-reset.
inline std::uint8_t takeFlag(std::uint8_t& flag) {
    const std::uint8_t value = flag;
    flag = 0;
    return value;
}

inline std::uint8_t peekFlag(const std::uint8_t& flag) {
    return flag;
}
