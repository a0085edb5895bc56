#include "reverb/common/SectionCascade.h"

#include <algorithm>

#include "dsp4-math/TargetClones.h"
#include "reverb/common/CascadePass.h"

namespace section_cascade {

namespace {

// Up to four vectors of eight lanes run side by side in one pass: lane 8 of the pass takes what
// lane 7 gave at the step before, so the pass is one pipeline of 8 * kVectors sections. The vectors
// of a step depend only on the step before, so their chains overlap instead of waiting on each other.
constexpr int kMostVectors = 4;
constexpr int kPassLanes = kLanes * kMostVectors;
// The pair form's passes: three vectors a cascade (with four, the two cascades' states crowd the
// registers and the pair gains little).
constexpr int kPairPassLanes = kLanes * 3;

// passBody for two cascades at once, pass for pass: cascade c's lanes take in[c] and give out[c],
// each lane the same arithmetic in the same order as in passBody, so each cascade's output is bit
// for bit its own pass's. The two cascades' chains are independent and overlap in the one loop.
template <int kVectors, bool kFull> struct Cascade {
    const float* a1;
    const float* a2;
    const float* b0;
    const float* b1;
    const float* b2;
    float* w1;
    float* w2;
    const float* in;
    float* out;
};

template <int kVectors, bool kFull>
inline __attribute__((always_inline)) void pairPassBody(const Cascade<kVectors, kFull> (&cascades)[2], int lanes, int n) {
    constexpr int kCascades = 2;
    Lanes c1[kCascades][kVectors] = {};
    Lanes c2[kCascades][kVectors] = {};
    Lanes d0[kCascades][kVectors] = {};
    Lanes d1[kCascades][kVectors] = {};
    Lanes d2[kCascades][kVectors] = {};
    Lanes s1[kCascades][kVectors] = {};
    Lanes s2[kCascades][kVectors] = {};
    LaneMask index[kVectors] = {};
    for (int v = 0; v < kVectors; ++v) {
        for (int k = 0; k < kLanes; ++k) {
            index[v][k] = v * kLanes + k;
        }
    }
    for (int c = 0; c < kCascades; ++c) {
        const Cascade<kVectors, kFull>& q = cascades[c];
        for (int v = 0; v < kVectors; ++v) {
            for (int k = 0; k < kLanes; ++k) {
                const int lane = v * kLanes + k;
                if (lane < lanes) {
                    c1[c][v][k] = q.a1[lane];
                    c2[c][v][k] = q.a2[lane];
                    d0[c][v][k] = q.b0[lane];
                    d1[c][v][k] = q.b1[lane];
                    d2[c][v][k] = q.b2[lane];
                    s1[c][v][k] = q.w1[lane];
                    s2[c][v][k] = q.w2[lane];
                }
            }
        }
    }
    LaneMask inGroup[kVectors];
    for (int v = 0; v < kVectors; ++v) {
        inGroup[v] = index[v] < lanes;
    }
    Lanes y[kCascades][kVectors] = {};
    const int last = kFull ? kLanes * kVectors - 1 : lanes - 1;
    const int lastVector = last / kLanes;
    const int lastLane = last % kLanes;
    const float* in0 = cascades[0].in;
    const float* in1 = cascades[1].in;
    float* out0 = cascades[0].out;
    float* out1 = cascades[1].out;
    const auto step = [&](int t, bool masked) __attribute__((always_inline)) {
        const float fresh[kCascades] = {t < n ? in0[t] : 0.0f, t < n ? in1[t] : 0.0f};
#pragma GCC unroll 2
        for (int c = 0; c < kCascades; ++c) {
            Lanes x[kVectors];
            x[0] = __builtin_shufflevector(y[c][0], Lanes{} + fresh[c], 8, 0, 1, 2, 3, 4, 5, 6);
#pragma GCC unroll 4
            for (int v = 1; v < kVectors; ++v) {
                x[v] = __builtin_shufflevector(y[c][v], Lanes{} + y[c][v - 1][kLanes - 1], 8, 0, 1, 2, 3, 4, 5, 6);
            }
#pragma GCC unroll 4
            for (int v = 0; v < kVectors; ++v) {
                const Lanes w = x[v] - c1[c][v] * s1[c][v] - c2[c][v] * s2[c][v];
                y[c][v] = d0[c][v] * w + d1[c][v] * s1[c][v] + d2[c][v] * s2[c][v];
                if (masked) {
                    const LaneMask sample = t - index[v];
                    const LaneMask active = inGroup[v] & (sample >= 0) & (sample < n);
                    s2[c][v] = active ? s1[c][v] : s2[c][v];
                    s1[c][v] = active ? w : s1[c][v];
                } else {
                    s2[c][v] = s1[c][v];
                    s1[c][v] = w;
                }
            }
        }
        if (t >= last) {
            out0[t - last] = y[0][lastVector][lastLane];
            out1[t - last] = y[1][lastVector][lastLane];
        }
    };
    forPassSteps(n, last, step);
    for (int c = 0; c < kCascades; ++c) {
        for (int v = 0; v < kVectors; ++v) {
            for (int k = 0; k < kLanes; ++k) {
                const int lane = v * kLanes + k;
                if (lane < lanes) {
                    cascades[c].w1[lane] = s1[c][v][k];
                    cascades[c].w2[lane] = s2[c][v][k];
                }
            }
        }
    }
}

template <int kVectors, bool kFull>
DSP4_TARGET_CLONES void runPairPass(const Cascade<kVectors, kFull> (&cascades)[2], int lanes, int n) {
    pairPassBody<kVectors, kFull>(cascades, lanes, n);
}

// The passes the block form runs: kVectors (1..4) vectors, full or holding fewer sections.
template <int kVectors, bool kFull>
DSP4_TARGET_CLONES void runPass(const float* a1, const float* a2, const float* b0, const float* b1, const float* b2,
                                float* w1, float* w2, int lanes, const float* in, float* out, int n) {
    GeneralOutput<kVectors> output(b0, b1, b2);
    passBody<kVectors, kFull>(a1, a2, output, w1, w2, lanes, in, out, n);
}

using PassRun = void (*)(const float*, const float*, const float*, const float*, const float*, float*, float*, int,
                         const float*, float*, int);

PassRun passFor(int lanes) {
    static constexpr PassRun kFullRuns[kMostVectors] = {runPass<1, true>, runPass<2, true>, runPass<3, true>,
                                                        runPass<4, true>};
    static constexpr PassRun kPartRuns[kMostVectors] = {runPass<1, false>, runPass<2, false>, runPass<3, false>,
                                                        runPass<4, false>};
    const int vectors = (lanes + kLanes - 1) / kLanes;
    return lanes == vectors * kLanes ? kFullRuns[vectors - 1] : kPartRuns[vectors - 1];
}

} // namespace

void process(const float* a1, const float* a2, const float* b0, const float* b1, const float* b2, float* w1, float* w2,
             int count, const float* in, float* out, int n) {
    if (n <= 0) {
        return;
    }
    const float* source = in;
    for (int first = 0; first < count; first += kPassLanes) {
        const int lanes = std::min(kPassLanes, count - first);
        passFor(lanes)(a1 + first, a2 + first, b0 + first, b1 + first, b2 + first, w1 + first, w2 + first, lanes,
                       source, out, n);
        source = out;
    }
    if (count <= 0 && out != in) {
        std::copy(in, in + n, out);
    }
}

void processPair(const Coefficients& first, float* w1First, float* w2First, const float* inFirst, float* outFirst,
                 const Coefficients& second, float* w1Second, float* w2Second, const float* inSecond, float* outSecond,
                 int count, int n) {
    if (n <= 0) {
        return;
    }
    if (count <= 0) {
        std::copy(inFirst, inFirst + n, outFirst);
        std::copy(inSecond, inSecond + n, outSecond);
        return;
    }
    const float* sources[2] = {inFirst, inSecond};
    for (int at = 0; at < count; at += kPairPassLanes) {
        const int lanes = std::min(kPairPassLanes, count - at);
        const int vectors = (lanes + kLanes - 1) / kLanes;
        const bool full = lanes == vectors * kLanes;
        const auto run = [&](auto pass, auto cascadeOf) {
            using C = decltype(cascadeOf);
            const C cascades[2] = {{first.a1 + at, first.a2 + at, first.b0 + at, first.b1 + at, first.b2 + at,
                                    w1First + at, w2First + at, sources[0], outFirst},
                                   {second.a1 + at, second.a2 + at, second.b0 + at, second.b1 + at, second.b2 + at,
                                    w1Second + at, w2Second + at, sources[1], outSecond}};
            pass(cascades, lanes, n);
        };
        // The pass of this many vectors, full or holding fewer sections.
        switch (vectors * 2 + (full ? 1 : 0)) {
        case 3: run(runPairPass<1, true>, Cascade<1, true>{}); break;
        case 2: run(runPairPass<1, false>, Cascade<1, false>{}); break;
        case 5: run(runPairPass<2, true>, Cascade<2, true>{}); break;
        case 4: run(runPairPass<2, false>, Cascade<2, false>{}); break;
        case 7: run(runPairPass<3, true>, Cascade<3, true>{}); break;
        default: run(runPairPass<3, false>, Cascade<3, false>{}); break;
        }
        sources[0] = outFirst;
        sources[1] = outSecond;
    }
}

} // namespace section_cascade
