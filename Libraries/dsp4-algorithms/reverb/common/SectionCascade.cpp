#include "reverb/common/SectionCascade.h"

#include <algorithm>

#include "dsp4-math/TargetClones.h"

namespace section_cascade {

namespace {

constexpr int kLanes = 8;

typedef float Lanes __attribute__((vector_size(kLanes * sizeof(float))));
typedef int LaneMask __attribute__((vector_size(kLanes * sizeof(int))));

// One group of `lanes` (1..8) sections. At step t lane k runs its section on sample t - k: it takes
// what lane k - 1 produced at step t - 1 (lane 0 takes in[t]), and only while 0 <= t - k < n does
// it keep its new state. The last lane's result is out[t - lanes + 1]. Reads of in[t] come before
// the write of out[t - lanes + 1], so out may equal in. Between the first lanes - 1 steps and the
// last lanes - 1 every lane of the group is inside the block and keeps its state unmasked; the
// lanes past the group (zero coefficients) feed only each other and are never stored. kFull: a
// group of eight, its last lane known.
template <bool kFull>
inline __attribute__((always_inline)) void groupBody(const float* a1, const float* a2, const float* b0,
                                                     const float* b1, const float* b2, float* w1, float* w2,
                                                     int lanes, const float* in, float* out, int n) {
    Lanes c1 = {};
    Lanes c2 = {};
    Lanes d0 = {};
    Lanes d1 = {};
    Lanes d2 = {};
    Lanes s1 = {};
    Lanes s2 = {};
    LaneMask index = {};
    for (int k = 0; k < kLanes; ++k) {
        index[k] = k;
        if (k < lanes) {
            c1[k] = a1[k];
            c2[k] = a2[k];
            d0[k] = b0[k];
            d1[k] = b1[k];
            d2[k] = b2[k];
            s1[k] = w1[k];
            s2[k] = w2[k];
        }
    }
    const LaneMask inGroup = index < lanes;
    Lanes y = {};
    const int last = kFull ? kLanes - 1 : lanes - 1;
    const auto step = [&](int t, bool masked) __attribute__((always_inline)) {
        const Lanes fresh = Lanes{} + (t < n ? in[t] : 0.0f);
        // Lane 0 takes the fresh sample, lane k what lane k - 1 gave (indices 8.. pick from fresh).
        const Lanes x = __builtin_shufflevector(y, fresh, 8, 0, 1, 2, 3, 4, 5, 6);
        const Lanes w = x - c1 * s1 - c2 * s2;
        y = d0 * w + d1 * s1 + d2 * s2;
        if (masked) {
            const LaneMask sample = t - index;
            const LaneMask active = inGroup & (sample >= 0) & (sample < n);
            s2 = active ? s1 : s2;
            s1 = active ? w : s1;
        } else {
            s2 = s1;
            s1 = w;
        }
        if (t >= last) {
            out[t - last] = y[last];
        }
    };
    const int steps = n + last;
    const int innerBegin = std::min(last, steps);
    const int innerEnd = std::max(innerBegin, n);
    int t = 0;
    for (; t < innerBegin; ++t) {
        step(t, true);
    }
    for (; t < innerEnd; ++t) {
        step(t, false);
    }
    for (; t < steps; ++t) {
        step(t, true);
    }
    for (int k = 0; k < lanes; ++k) {
        w1[k] = s1[k];
        w2[k] = s2[k];
    }
}

DSP4_TARGET_CLONES void runFullGroup(const float* a1, const float* a2, const float* b0, const float* b1,
                                     const float* b2, float* w1, float* w2, const float* in, float* out, int n) {
    groupBody<true>(a1, a2, b0, b1, b2, w1, w2, kLanes, in, out, n);
}

DSP4_TARGET_CLONES void runGroup(const float* a1, const float* a2, const float* b0, const float* b1, const float* b2,
                                 float* w1, float* w2, int lanes, const float* in, float* out, int n) {
    groupBody<false>(a1, a2, b0, b1, b2, w1, w2, lanes, in, out, n);
}

} // namespace

void process(const float* a1, const float* a2, const float* b0, const float* b1, const float* b2, float* w1, float* w2,
             int count, const float* in, float* out, int n) {
    if (n <= 0) {
        return;
    }
    const float* source = in;
    for (int first = 0; first < count; first += kLanes) {
        const int lanes = std::min(kLanes, count - first);
        if (lanes == kLanes) {
            runFullGroup(a1 + first, a2 + first, b0 + first, b1 + first, b2 + first, w1 + first, w2 + first, source,
                         out, n);
        } else {
            runGroup(a1 + first, a2 + first, b0 + first, b1 + first, b2 + first, w1 + first, w2 + first, lanes, source,
                     out, n);
        }
        source = out;
    }
    if (count <= 0 && out != in) {
        std::copy(in, in + n, out);
    }
}

} // namespace section_cascade
