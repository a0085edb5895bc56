#pragma once

// The block hooks' shared steps: the average of the two inputs, and one mono block copied to
// both outputs. Every unit that sums to mono uses this one copy, the same arithmetic a copy in
// each unit's file would be.
namespace acd {

// mono[i] = (inLeft[i] + inRight[i]) * 0.5 for i < frames (nothing for 0 or less). It also serves
// as the sumToMono of the hooks that sum into a buffer their algorithm then runs in place (the
// Lightspeed's): the compiler vectorises the loop, and a vector sum gives each sample's bits as the
// scalar one does.
inline void mixToMono(float* mono, const float* inLeft, const float* inRight, int frames) {
    for (int i = 0; i < frames; ++i) {
        mono[i] = (inLeft[i] + inRight[i]) * 0.5f;
    }
}

inline void copyToBoth(const float* mono, float* outLeft, float* outRight, int frames) {
    for (int i = 0; i < frames; ++i) {
        outLeft[i] = mono[i];
        outRight[i] = mono[i];
    }
}

} // namespace acd
