#pragma once

#if defined(__SSE2__)
#include <xmmintrin.h>

// The schedule of N filter sections in series run side by side in float vector lanes: section j
// in lane j % 4 of vector j / 4, two samples behind the section before it (at step t section j
// takes sample t - 2j), so each step moves every section on by a sample, and a lane's input was
// ready a step before it is needed (consecutive steps overlap). The first and last 2 (N - 1) steps
// hold the states of the sections that have no sample yet (or no longer); any span length works.
//
// Lanes holds the sections' coefficients and states, one vector of each per four sections, and
// moves them on: `__m128 step(int v, __m128 in)` for every lane of vector v, and
// `__m128 stepWhere(int v, __m128 in, __m128 live)` for the lanes whose mask is set (the others
// keep their states), each returning the vector's outputs. Each lane must do its section's own
// arithmetic in its order: the span then comes out bit for bit as the sections run one after
// another would leave it. emit(y) is what the span takes for the last section's output y.
namespace skewed_lanes {

template <int N, typename Lanes, typename Emit> void run(Lanes& lanes, float* span, int samples, Emit emit) {
    static_assert(N >= 1, "a series has a section");
    constexpr int kVectors = (N + 3) / 4;
    constexpr int kLastVector = (N - 1) / 4;
    constexpr int kLastLane = (N - 1) % 4;
    constexpr int kSkew = 2;
    constexpr int kDelay = kSkew * (N - 1); // the last section's lag behind the first
    if (samples <= 0) {
        return;
    }
    __m128 previous[kVectors]; // the outputs of step t - 1
    __m128 before[kVectors];   // and of step t - 2
    for (int v = 0; v < kVectors; ++v) {
        previous[v] = _mm_setzero_ps();
        before[v] = _mm_setzero_ps();
    }
    // Lane 0 the sample (or the last lane of the vector before), lanes 1 to 3 lanes 0 to 2 of this
    // vector: all from the outputs of two steps before.
    const auto inputOf = [](const __m128 (&b)[kVectors], int v, float x) {
        const __m128 low = v == 0 ? _mm_shuffle_ps(_mm_set1_ps(x), b[0], _MM_SHUFFLE(0, 0, 0, 0))
                                  : _mm_shuffle_ps(b[v == 0 ? 0 : v - 1], b[v], _MM_SHUFFLE(0, 0, 3, 3));
        return _mm_shuffle_ps(low, b[v], _MM_SHUFFLE(2, 1, 2, 0));
    };
    const auto lastOf = [](const __m128 (&y)[kVectors]) {
        const __m128 last = y[kLastVector];
        return _mm_cvtss_f32(_mm_shuffle_ps(last, last, _MM_SHUFFLE(kLastLane, kLastLane, kLastLane, kLastLane)));
    };
    const auto partialStep = [&](int t) {
        __m128 in[kVectors];
        __m128 y[kVectors];
        const float x = t < samples ? span[t] : 0.0f;
        for (int v = 0; v < kVectors; ++v) {
            in[v] = inputOf(before, v, x);
        }
        for (int v = 0; v < kVectors; ++v) {
            alignas(16) int active[4] = {};
            for (int lane = 0; lane < 4; ++lane) {
                const int j = 4 * v + lane;
                active[lane] = j < N && t - kSkew * j >= 0 && t - kSkew * j < samples ? -1 : 0;
            }
            y[v] = lanes.stepWhere(v, in[v], _mm_load_ps(reinterpret_cast<const float*>(active)));
        }
        for (int v = 0; v < kVectors; ++v) {
            before[v] = previous[v];
            previous[v] = y[v];
        }
        const int at = t - kDelay;
        if (at >= 0 && at < samples) {
            span[at] = emit(lastOf(y));
        }
    };
    const int steps = samples + kDelay;
    int t = 0;
    for (; t < kDelay && t < steps; ++t) {
        partialStep(t);
    }
    if (t < samples) {
        // The full steps on copies no closure sees, so they stay in registers.
        Lanes local = lanes;
        __m128 p[kVectors], b[kVectors];
#pragma GCC unroll 8
        for (int v = 0; v < kVectors; ++v) {
            p[v] = previous[v];
            b[v] = before[v];
        }
        for (; t < samples; ++t) {
            __m128 in[kVectors];
            __m128 y[kVectors];
#pragma GCC unroll 8
            for (int v = 0; v < kVectors; ++v) {
                in[v] = inputOf(b, v, span[t]);
            }
#pragma GCC unroll 8
            for (int v = 0; v < kVectors; ++v) {
                y[v] = local.step(v, in[v]);
            }
#pragma GCC unroll 8
            for (int v = 0; v < kVectors; ++v) {
                b[v] = p[v];
                p[v] = y[v];
            }
            span[t - kDelay] = emit(lastOf(y));
        }
        lanes = local;
#pragma GCC unroll 8
        for (int v = 0; v < kVectors; ++v) {
            previous[v] = p[v];
            before[v] = b[v];
        }
    }
    for (; t < steps; ++t) {
        partialStep(t);
    }
}

// Lane k of the result: where is set, a; elsewhere b.
inline __m128 select(__m128 where, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(where, a), _mm_andnot_ps(where, b));
}

} // namespace skewed_lanes

#endif
