#include "reverb/common/AllpassSectionCascade.h"

#include <algorithm>

#include "dsp4-math/TargetClones.h"
#include "reverb/common/SectionCascade.h"

namespace allpass_cascade {

namespace {

constexpr int kLanes = 8;
// Vectors of eight lanes run side by side in one pass: lane 8 of the pass takes what lane 7 gave
// at the step before, so the pass is one pipeline of 8 * kVectors sections. The vectors of a step
// depend only on the step before, so their chains overlap instead of waiting on each other.
constexpr int kVectors = 4;
constexpr int kPassLanes = kLanes * kVectors;

typedef float Lanes __attribute__((vector_size(kLanes * sizeof(float))));
typedef int LaneMask __attribute__((vector_size(kLanes * sizeof(int))));

// One pass of `lanes` (1..kPassLanes) sections. At step t lane k runs its section on sample t - k:
// it takes what lane k - 1 produced at step t - 1 (lane 0 takes in[t]), and only while
// 0 <= t - k < n does it keep its new state. The last lane's result is out[t - lanes + 1]. Reads
// of in[t] come before the write of out[t - lanes + 1], so out may equal in. Between the first
// lanes - 1 steps and the last lanes - 1 every lane of the pass is inside the block and keeps its
// state unmasked; the lanes past the pass (zero coefficients) feed only each other and are never
// stored. kFull: a pass of kPassLanes sections, its last lane known.
template <bool kFull>
inline __attribute__((always_inline)) void passBody(const float* a1, const float* a2, float* w1, float* w2, int lanes,
                                                    const float* in, float* out, int n) {
    Lanes c1[kVectors] = {};
    Lanes c2[kVectors] = {};
    Lanes s1[kVectors] = {};
    Lanes s2[kVectors] = {};
    LaneMask index[kVectors] = {};
    for (int v = 0; v < kVectors; ++v) {
        for (int k = 0; k < kLanes; ++k) {
            const int lane = v * kLanes + k;
            index[v][k] = lane;
            if (lane < lanes) {
                c1[v][k] = a1[lane];
                c2[v][k] = a2[lane];
                s1[v][k] = w1[lane];
                s2[v][k] = w2[lane];
            }
        }
    }
    const Lanes one = Lanes{} + 1.0f;
    LaneMask inGroup[kVectors];
    for (int v = 0; v < kVectors; ++v) {
        inGroup[v] = index[v] < lanes;
    }
    Lanes y[kVectors] = {};
    const int last = kFull ? kPassLanes - 1 : lanes - 1;
    const int lastVector = last / kLanes;
    const int lastLane = last % kLanes;
    const auto step = [&](int t, bool masked) __attribute__((always_inline)) {
        Lanes x[kVectors];
        // Lane 0 takes the fresh sample, lane k what lane k - 1 gave (indices 8.. pick from the
        // second operand: the fresh sample, or the last lane of the vector before).
        x[0] = __builtin_shufflevector(y[0], Lanes{} + (t < n ? in[t] : 0.0f), 8, 0, 1, 2, 3, 4, 5, 6);
#pragma GCC unroll 4
        for (int v = 1; v < kVectors; ++v) {
            x[v] = __builtin_shufflevector(y[v], Lanes{} + y[v - 1][kLanes - 1], 8, 0, 1, 2, 3, 4, 5, 6);
        }
#pragma GCC unroll 4
        for (int v = 0; v < kVectors; ++v) {
            const Lanes w = x[v] - c1[v] * s1[v] - c2[v] * s2[v];
            y[v] = one * s2[v] + c1[v] * s1[v] + c2[v] * w;
            if (masked) {
                const LaneMask sample = t - index[v];
                const LaneMask active = inGroup[v] & (sample >= 0) & (sample < n);
                s2[v] = active ? s1[v] : s2[v];
                s1[v] = active ? w : s1[v];
            } else {
                s2[v] = s1[v];
                s1[v] = w;
            }
        }
        if (t >= last) {
            out[t - last] = y[lastVector][lastLane];
        }
    };
    section_cascade::forPassSteps(n, last, step);
    for (int v = 0; v < kVectors; ++v) {
        for (int k = 0; k < kLanes; ++k) {
            const int lane = v * kLanes + k;
            if (lane < lanes) {
                w1[lane] = s1[v][k];
                w2[lane] = s2[v][k];
            }
        }
    }
}

DSP4_TARGET_CLONES void runFullPass(const float* a1, const float* a2, float* w1, float* w2, const float* in,
                                    float* out, int n) {
    passBody<true>(a1, a2, w1, w2, kPassLanes, in, out, n);
}

DSP4_TARGET_CLONES void runGroup(const float* a1, const float* a2, float* w1, float* w2, int lanes, const float* in,
                                 float* out, int n) {
    passBody<false>(a1, a2, w1, w2, lanes, in, out, n);
}

} // namespace

void process(const float* a1, const float* a2, float* w1, float* w2, int count, const float* in, float* out, int n) {
    if (n <= 0) {
        return;
    }
    const float* source = in;
    for (int first = 0; first < count; first += kPassLanes) {
        const int lanes = std::min(kPassLanes, count - first);
        if (lanes == kPassLanes) {
            runFullPass(a1 + first, a2 + first, w1 + first, w2 + first, source, out, n);
        } else {
            runGroup(a1 + first, a2 + first, w1 + first, w2 + first, lanes, source, out, n);
        }
        source = out;
    }
    if (count <= 0 && out != in) {
        std::copy(in, in + n, out);
    }
}

} // namespace allpass_cascade
