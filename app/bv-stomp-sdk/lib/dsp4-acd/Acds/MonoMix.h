#pragma once

// The hand-written block hooks' shared steps: the average of the two inputs, and one mono
// block copied to both outputs.
namespace acd {

inline void mixToMono(const float* inLeft, const float* inRight, float* mono, int frames) {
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
