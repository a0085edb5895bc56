#pragma once

#include <algorithm>
#include <cassert>

// Second-order sections in series in direct form II (w = x - a1 w1 - a2 w2, then the section's
// output from w, w1 and w2), a pass of up to 8·kVectors of them side by side in eight-lane vectors:
// section k of a pass one sample behind section k - 1, so each lane takes the sample its neighbour
// has just finished. Three output forms: GeneralOutput (a numerator of its own, y = b0 w + b1 w1 +
// b2 w2), AllpassOutput (the true all-pass, y = w2 + a1 w1 + a2 w, as BiQuad steps it) and
// AllpassInSectionOrder (the true all-pass in the general form's order, y = a2 w + a1 w1 + w2). One
// body, passesBody, runs the passes of one or two cascades in one loop (passBody one, pairPassBody
// two); every lane does its section's arithmetic in the order of the plain forms (passPlain,
// pairPassPlain: each section over the block in turn, the readable reference), so both give the
// same bits. The vectors are the compiler's generic ones: one AVX operation where the caller is
// built for it, two SSE ones elsewhere, with the same result. Everything is inlined into its
// caller, so each build of a caller (DSP4_TARGET_CLONES) gets its own copy and a vector never
// crosses a call. Nothing here allocates.
namespace sectionpass {

constexpr int kLanes = 8;

typedef float Lanes __attribute__((vector_size(kLanes * sizeof(float))));
typedef int LaneMask __attribute__((vector_size(kLanes * sizeof(int))));

// A section's output y from its new state w and its states before (s1, s2), each form in the
// order of its per-sample step (vectors by reference: a vector passed or returned by value would
// change the ABI between the built forms). Direct form II with its own numerator:
// y = b0 w + b1 w1 + b2 w2.
template <int kVectors> struct GeneralOutput {
    const float* b0;
    const float* b1;
    const float* b2;
    Lanes d0[kVectors] = {};
    Lanes d1[kVectors] = {};
    Lanes d2[kVectors] = {};

    GeneralOutput(const float* numerator0, const float* numerator1, const float* numerator2)
        : b0(numerator0), b1(numerator1), b2(numerator2) {}
    __attribute__((always_inline)) void load(int v, int k, int lane) {
        d0[v][k] = b0[lane];
        d1[v][k] = b1[lane];
        d2[v][k] = b2[lane];
    }
    __attribute__((always_inline)) void give(int v, const Lanes& w, const Lanes& s1, const Lanes& s2,
                                             const Lanes& /*c1*/, const Lanes& /*c2*/, Lanes& y) const {
        y = d0[v] * w + d1[v] * s1 + d2[v] * s2;
    }
    // The plain form, section `lane` of the pass.
    float givePlain(int lane, float w, float s1, float s2, float /*c1*/, float /*c2*/) const {
        return b0[lane] * w + b1[lane] * s1 + b2[lane] * s2;
    }
};

// The true all-pass (a2 + a1 z^-1 + z^-2) / (1 + a1 z^-1 + a2 z^-2) as BiQuad steps it: b2 = 1,
// b1 = a1, b0 = a2, y = b2 w2 + b1 w1 + b0 w.
template <int kVectors> struct AllpassOutput {
    Lanes one = Lanes{} + 1.0f;

    __attribute__((always_inline)) void load(int /*v*/, int /*k*/, int /*lane*/) {}
    __attribute__((always_inline)) void give(int /*v*/, const Lanes& w, const Lanes& s1, const Lanes& s2,
                                             const Lanes& c1, const Lanes& c2, Lanes& y) const {
        y = one * s2 + c1 * s1 + c2 * w;
    }
    float givePlain(int /*lane*/, float w, float s1, float s2, float c1, float c2) const {
        return 1.0f * s2 + c1 * s1 + c2 * w;
    }
};

// The same all-pass with its output in the order of the general form, y = b0 w + b1 w1 + b2 w2
// with b0 = a2, b1 = a1, b2 = 1, so y = a2 w + a1 w1 + w2: the bits of GeneralOutput over a true
// all-pass's five coefficients, without loading the three it repeats.
template <int kVectors> struct AllpassInSectionOrder {
    Lanes one = Lanes{} + 1.0f;

    __attribute__((always_inline)) void load(int /*v*/, int /*k*/, int /*lane*/) {}
    __attribute__((always_inline)) void give(int /*v*/, const Lanes& w, const Lanes& s1, const Lanes& s2,
                                             const Lanes& c1, const Lanes& c2, Lanes& y) const {
        y = c2 * w + c1 * s1 + one * s2;
    }
    float givePlain(int /*lane*/, float w, float s1, float s2, float c1, float c2) const {
        return c2 * w + c1 * s1 + 1.0f * s2;
    }
};

// Where each lane of a pass sits: its section's index, and whether the pass holds a section there.
template <int kVectors> struct LanePlaces {
    LaneMask index[kVectors] = {};
    LaneMask inGroup[kVectors];

    explicit LanePlaces(int lanes) {
        for (int v = 0; v < kVectors; ++v) {
            for (int k = 0; k < kLanes; ++k) {
                index[v][k] = v * kLanes + k;
            }
        }
        for (int v = 0; v < kVectors; ++v) {
            inGroup[v] = index[v] < lanes;
        }
    }

    // The lanes of vector v whose section is on a sample of the block at step t (by reference, as
    // GeneralOutput gives its vector).
    __attribute__((always_inline)) void active(int v, int t, int n, LaneMask& mask) const {
        const LaneMask sample = t - index[v];
        mask = inGroup[v] & (sample >= 0) & (sample < n);
    }
};

// One pass's sections as lanes: their denominators, states and last outputs; the numerator is the
// Output form's. Lanes past the pass hold zero coefficients and are never stored.
template <int kVectors> struct PassLanes {
    Lanes c1[kVectors] = {};
    Lanes c2[kVectors] = {};
    Lanes s1[kVectors] = {};
    Lanes s2[kVectors] = {};
    Lanes y[kVectors] = {};

    template <typename Output>
    __attribute__((always_inline)) void load(const float* a1, const float* a2, Output& output, const float* w1,
                                             const float* w2, int lanes) {
        for (int v = 0; v < kVectors; ++v) {
            for (int k = 0; k < kLanes; ++k) {
                const int lane = v * kLanes + k;
                if (lane < lanes) {
                    c1[v][k] = a1[lane];
                    c2[v][k] = a2[lane];
                    output.load(v, k, lane);
                    s1[v][k] = w1[lane];
                    s2[v][k] = w2[lane];
                }
            }
        }
    }

    __attribute__((always_inline)) void store(float* w1, float* w2, int lanes) const {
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

    // Step t of every lane: lane 0 takes the fresh sample, lane k what lane k - 1 gave (indices 8..
    // pick from the second operand: the fresh sample, or the last lane of the vector before). Masked,
    // only the lanes on a sample of the block keep their new state.
    template <typename Output>
    __attribute__((always_inline)) void step(float fresh, const Output& output, const LanePlaces<kVectors>& places,
                                             int t, int n, bool masked) {
        Lanes x[kVectors];
        x[0] = __builtin_shufflevector(y[0], Lanes{} + fresh, 8, 0, 1, 2, 3, 4, 5, 6);
#pragma GCC unroll 4
        for (int v = 1; v < kVectors; ++v) {
            x[v] = __builtin_shufflevector(y[v], Lanes{} + y[v - 1][kLanes - 1], 8, 0, 1, 2, 3, 4, 5, 6);
        }
#pragma GCC unroll 4
        for (int v = 0; v < kVectors; ++v) {
            const Lanes w = x[v] - c1[v] * s1[v] - c2[v] * s2[v];
            output.give(v, w, s1[v], s2[v], c1[v], c2[v], y[v]);
            if (masked) {
                LaneMask active;
                places.active(v, t, n, active);
                s2[v] = active ? s1[v] : s2[v];
                s1[v] = active ? w : s1[v];
            } else {
                s2[v] = s1[v];
                s1[v] = w;
            }
        }
    }
};

// The steps of a pass whose last lane trails lane 0 by `last` steps, over n samples: step(t, true)
// for the steps where some lane has no sample (the first `last` and the last `last`), step(t,
// false) for the steps between, where every lane has one. t runs from 0 to n + last - 1 in order.
template <typename Step> inline __attribute__((always_inline)) void forPassSteps(int n, int last, Step&& step) {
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
}

// What one cascade's pass reads and writes: its sections' denominators, their output form (which
// holds the numerators, if any), their states, the input and the output (out may equal in).
template <typename Output> struct PassOf {
    const float* a1;
    const float* a2;
    Output& output;
    float* w1;
    float* w2;
    const float* in;
    float* out;
};

// One pass of `lanes` (1..kLanes * kVectors) sections for each of kCascades cascades, the
// cascades' passes in one loop (their chains are independent, so they overlap). At step t lane k
// runs its section on sample t - k: it takes what lane k - 1 produced at step t - 1 (lane 0 takes
// in[t]), and only while 0 <= t - k < n does it keep its new state. The last lane's result is
// out[t - lanes + 1]. Every cascade's read of in[t] comes before any write of out[t - lanes + 1],
// so out may equal in. Between the first lanes - 1 steps and the last lanes - 1 every lane of the
// pass is inside the block and keeps its state unmasked; the lanes past the pass (zero
// coefficients) feed only each other and are never stored. kFull: a pass of kLanes * kVectors
// sections, its last lane known. Output is the sections' output form (GeneralOutput or
// AllpassOutput).
template <int kVectors, bool kFull, int kCascades, typename Output>
inline __attribute__((always_inline)) void passesBody(const PassOf<Output> (&passes)[kCascades], int lanes, int n) {
    // A full pass takes its last lane from kVectors alone: a caller with fewer sections would read
    // the output of a lane that holds none.
    assert(!kFull || lanes == kLanes * kVectors);
    PassLanes<kVectors> sections[kCascades];
    for (int c = 0; c < kCascades; ++c) {
        sections[c].load(passes[c].a1, passes[c].a2, passes[c].output, passes[c].w1, passes[c].w2, lanes);
    }
    const LanePlaces<kVectors> places(lanes);
    const int last = kFull ? kLanes * kVectors - 1 : lanes - 1;
    const int lastVector = last / kLanes;
    const int lastLane = last % kLanes;
    forPassSteps(n, last, [&](int t, bool masked) __attribute__((always_inline)) {
        float fresh[kCascades];
        for (int c = 0; c < kCascades; ++c) {
            fresh[c] = t < n ? passes[c].in[t] : 0.0f;
        }
#pragma GCC unroll 2
        for (int c = 0; c < kCascades; ++c) {
            sections[c].step(fresh[c], passes[c].output, places, t, n, masked);
        }
        if (t >= last) {
            for (int c = 0; c < kCascades; ++c) {
                passes[c].out[t - last] = sections[c].y[lastVector][lastLane];
            }
        }
    });
    for (int c = 0; c < kCascades; ++c) {
        sections[c].store(passes[c].w1, passes[c].w2, lanes);
    }
}

// One cascade's pass.
template <int kVectors, bool kFull, typename Output>
inline __attribute__((always_inline)) void passBody(const float* a1, const float* a2, Output& output, float* w1,
                                                    float* w2, int lanes, const float* in, float* out, int n) {
    const PassOf<Output> pass[1] = {{a1, a2, output, w1, w2, in, out}};
    passesBody<kVectors, kFull>(pass, lanes, n);
}

// Two cascades' passes of general sections at once: cascade c's lanes take in[c] and give out[c],
// each cascade's output and states bit for bit its own pass's.
template <int kVectors, bool kFull> struct PairCascade {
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
inline __attribute__((always_inline)) void pairPassBody(const PairCascade<kVectors, kFull> (&cascades)[2], int lanes,
                                                        int n) {
    GeneralOutput<kVectors> first(cascades[0].b0, cascades[0].b1, cascades[0].b2);
    GeneralOutput<kVectors> second(cascades[1].b0, cascades[1].b1, cascades[1].b2);
    const PassOf<GeneralOutput<kVectors>> passes[2] = {
        {cascades[0].a1, cascades[0].a2, first, cascades[0].w1, cascades[0].w2, cascades[0].in, cascades[0].out},
        {cascades[1].a1, cascades[1].a2, second, cascades[1].w1, cascades[1].w2, cascades[1].in, cascades[1].out}};
    passesBody<kVectors, kFull>(passes, lanes, n);
}

// The plain form of a pass: its `lanes` sections one after another, each over the n samples.
// out may equal in.
template <typename Output>
void passPlain(const float* a1, const float* a2, const Output& output, float* w1, float* w2, int lanes, const float* in,
               float* out, int n) {
    for (int k = 0; k < lanes; ++k) {
        const float* source = k == 0 ? in : out;
        float s1 = w1[k];
        float s2 = w2[k];
        for (int t = 0; t < n; ++t) {
            const float w = source[t] - a1[k] * s1 - a2[k] * s2;
            out[t] = output.givePlain(k, w, s1, s2, a1[k], a2[k]);
            s2 = s1;
            s1 = w;
        }
        w1[k] = s1;
        w2[k] = s2;
    }
}

// The plain form of pairPassBody: each cascade's pass in turn.
template <int kVectors, bool kFull>
void pairPassPlain(const PairCascade<kVectors, kFull> (&cascades)[2], int lanes, int n) {
    for (const PairCascade<kVectors, kFull>& q : cascades) {
        const GeneralOutput<kVectors> output(q.b0, q.b1, q.b2);
        passPlain(q.a1, q.a2, output, q.w1, q.w2, lanes, q.in, q.out, n);
    }
}

} // namespace sectionpass
