#pragma once

#include <functional>

// The block hooks' shared steps: the average of the two inputs, and one mono block copied to
// both outputs. Every unit that sums to mono uses this one copy, the same arithmetic a copy in
// each unit's file would be.
namespace acd {

// mono[i] = (inLeft[i] + inRight[i]) * 0.5 for i < frames (nothing for 0 or less).
inline void mixToMono(float* mono, const float* inLeft, const float* inRight, int frames) {
    for (int i = 0; i < frames; ++i) {
        mono[i] = (inLeft[i] + inRight[i]) * 0.5f;
    }
}

// dst[i] = (a[i] + b[i]) * 0.5 for i < n (nothing for 0 or less): the sum of the hooks that write
// the mono block into a buffer their algorithm then runs in place (the Lightspeed's). From 16
// samples on, and when dst overlaps neither input, whole blocks of 16 go four samples at a time
// (four four-lane sums a block) and the rest one by one; each sample's bits are the same either way.
inline void sumToMono(float* dst, const float* a, const float* b, int n) {
    if (n <= 0) {
        return;
    }
    const auto apart = [n](const float* x, const float* y) {
        return !std::less<const float*>()(x, y + n) || !std::less<const float*>()(y, x + n);
    };
    int i = 0;
    if (n >= 16 && apart(dst, a) && apart(dst, b)) {
        for (; i + 16 <= n; i += 16) {
            for (int quad = i; quad < i + 16; quad += 4) {
                for (int lane = quad; lane < quad + 4; ++lane) {
                    dst[lane] = (a[lane] + b[lane]) * 0.5f;
                }
            }
        }
    }
    for (; i < n; ++i) {
        dst[i] = (a[i] + b[i]) * 0.5f;
    }
}

inline void copyToBoth(const float* mono, float* outLeft, float* outRight, int frames) {
    for (int i = 0; i < frames; ++i) {
        outLeft[i] = mono[i];
        outRight[i] = mono[i];
    }
}

} // namespace acd
