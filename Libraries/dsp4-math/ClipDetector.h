#pragma once

#include <cstdint>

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
        for (int i = 0; i < count; ++i) {
            checkMono(flag, buffer[i]);
        }
    }

    static void checkStereoBlock(std::uint8_t& flag, const float* left, const float* right, int count) {
        for (int i = 0; i < count; ++i) {
            checkStereo(flag, left[i], right[i]);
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
