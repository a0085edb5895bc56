#pragma once

#include <cstdint>
#include <cstring>

#include "dsp4-math/SVCore.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// K state-variable filters in series over a span, in place: the result is that of running
// filter 0's pass over the span, then filter 1's, ... bit for bit, and each filter's states move
// on as they would. The scaled form multiplies each result of the last filter by a float gain, as
// a pass of `x *= gain` after the filters does.
//
// Where the machine has four-lane float vectors the filters run skewed: at step t filter j takes
// sample t - j, filters 4v to 4v + 3 side by side in vector v, so K filters cost (K + 3) / 4 vector
// steps a sample. The first and last K - 1 steps of a span hold the states of the filters that have
// no sample yet (or no longer); any span length works, states carry over.
namespace svchain {

template <int K, bool kScaled> void run(SVCore* const (&filters)[K], float* span, int samples, float gain) {
    static_assert(K >= 1, "a chain has a filter");
#if defined(__SSE2__)
    constexpr int kVectors = (K + 3) / 4;
    constexpr int kLastVector = (K - 1) / 4;
    constexpr int kLastLane = (K - 1) % 4;
    __m128 a1[kVectors], a2[kVectors], a3[kVectors], m0[kVectors], m1[kVectors], m2[kVectors];
    __m128 ic1[kVectors], ic2[kVectors], out[kVectors];
    for (int v = 0; v < kVectors; ++v) {
        alignas(16) float f[8][4] = {};
        for (int lane = 0; lane < 4 && 4 * v + lane < K; ++lane) {
            const SVCore::LaneForm form = filters[4 * v + lane]->getLaneForm();
            f[0][lane] = form.a1;
            f[1][lane] = form.a2;
            f[2][lane] = form.a3;
            f[3][lane] = form.m0;
            f[4][lane] = form.m1;
            f[5][lane] = form.m2;
            f[6][lane] = form.ic1eq;
            f[7][lane] = form.ic2eq;
        }
        a1[v] = _mm_load_ps(f[0]);
        a2[v] = _mm_load_ps(f[1]);
        a3[v] = _mm_load_ps(f[2]);
        m0[v] = _mm_load_ps(f[3]);
        m1[v] = _mm_load_ps(f[4]);
        m2[v] = _mm_load_ps(f[5]);
        ic1[v] = _mm_load_ps(f[6]);
        ic2[v] = _mm_load_ps(f[7]);
        out[v] = _mm_setzero_ps();
    }
    // Lane 0 the sample (or the last lane of the vector before), lanes 1 to 3 lanes 0 to 2 of this
    // vector's results of the step before.
    auto inputOf = [&](int v, float x) {
        const __m128 low = v == 0 ? _mm_shuffle_ps(_mm_set1_ps(x), out[0], _MM_SHUFFLE(0, 0, 0, 0))
                                  : _mm_shuffle_ps(out[v - 1], out[v], _MM_SHUFFLE(0, 0, 3, 3));
        return _mm_shuffle_ps(low, out[v], _MM_SHUFFLE(2, 1, 2, 0));
    };
    auto result = [&]() {
        const __m128 last = out[kLastVector];
        const float y = _mm_cvtss_f32(_mm_shuffle_ps(last, last, _MM_SHUFFLE(kLastLane, kLastLane, kLastLane, kLastLane)));
        if constexpr (kScaled) {
            return y * gain;
        } else {
            return y;
        }
    };
    const __m128 two = _mm_set1_ps(2.0f);
    // One filter step per lane, SVCore::process's arithmetic in its order; a lane's states move on
    // only where live is set.
    auto partialStep = [&](int t) {
        __m128 in[kVectors];
        const float x = t < samples ? span[t] : 0.0f;
        for (int v = 0; v < kVectors; ++v) {
            in[v] = inputOf(v, x);
        }
        for (int v = 0; v < kVectors; ++v) {
            const __m128 u = _mm_sub_ps(in[v], ic2[v]);
            const __m128 band = _mm_add_ps(_mm_mul_ps(a1[v], ic1[v]), _mm_mul_ps(a2[v], u));
            const __m128 low = _mm_add_ps(_mm_add_ps(ic2[v], _mm_mul_ps(a2[v], ic1[v])), _mm_mul_ps(a3[v], u));
            alignas(16) float liveLanes[4];
            for (int lane = 0; lane < 4; ++lane) {
                const int j = 4 * v + lane;
                const bool live = j < K && t - j >= 0 && t - j < samples;
                std::uint32_t bits = live ? 0xFFFFFFFFu : 0u;
                std::memcpy(&liveLanes[lane], &bits, sizeof bits);
            }
            const __m128 live = _mm_load_ps(liveLanes);
            const __m128 next1 = _mm_sub_ps(_mm_mul_ps(two, band), ic1[v]);
            const __m128 next2 = _mm_sub_ps(_mm_mul_ps(two, low), ic2[v]);
            ic1[v] = _mm_or_ps(_mm_and_ps(live, next1), _mm_andnot_ps(live, ic1[v]));
            ic2[v] = _mm_or_ps(_mm_and_ps(live, next2), _mm_andnot_ps(live, ic2[v]));
            out[v] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m0[v], in[v]), _mm_mul_ps(m1[v], band)), _mm_mul_ps(m2[v], low));
        }
        const int at = t - (K - 1);
        if (at >= 0 && at < samples) {
            span[at] = result();
        }
    };
    const int steps = samples + K - 1;
    int t = 0;
    for (; t < K - 1 && t < steps; ++t) {
        partialStep(t);
    }
    if (t < samples) {
        // The full steps on copies no closure sees, so they stay in registers.
        __m128 r1[kVectors], r2[kVectors], y[kVectors];
#pragma GCC unroll 8
        for (int v = 0; v < kVectors; ++v) {
            r1[v] = ic1[v];
            r2[v] = ic2[v];
            y[v] = out[v];
        }
        for (; t < samples; ++t) {
            __m128 in[kVectors];
            in[0] = _mm_shuffle_ps(_mm_shuffle_ps(_mm_set1_ps(span[t]), y[0], _MM_SHUFFLE(0, 0, 0, 0)), y[0],
                                   _MM_SHUFFLE(2, 1, 2, 0));
#pragma GCC unroll 8
            for (int v = 1; v < kVectors; ++v) {
                in[v] = _mm_shuffle_ps(_mm_shuffle_ps(y[v - 1], y[v], _MM_SHUFFLE(0, 0, 3, 3)), y[v],
                                       _MM_SHUFFLE(2, 1, 2, 0));
            }
#pragma GCC unroll 8
            for (int v = 0; v < kVectors; ++v) {
                const __m128 u = _mm_sub_ps(in[v], r2[v]);
                const __m128 band = _mm_add_ps(_mm_mul_ps(a1[v], r1[v]), _mm_mul_ps(a2[v], u));
                const __m128 low = _mm_add_ps(_mm_add_ps(r2[v], _mm_mul_ps(a2[v], r1[v])), _mm_mul_ps(a3[v], u));
                r1[v] = _mm_sub_ps(_mm_mul_ps(two, band), r1[v]);
                r2[v] = _mm_sub_ps(_mm_mul_ps(two, low), r2[v]);
                y[v] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m0[v], in[v]), _mm_mul_ps(m1[v], band)), _mm_mul_ps(m2[v], low));
            }
            const __m128 last = y[kLastVector];
            const float r = _mm_cvtss_f32(
                _mm_shuffle_ps(last, last, _MM_SHUFFLE(kLastLane, kLastLane, kLastLane, kLastLane)));
            if constexpr (kScaled) {
                span[t - (K - 1)] = r * gain;
            } else {
                span[t - (K - 1)] = r;
            }
        }
#pragma GCC unroll 8
        for (int v = 0; v < kVectors; ++v) {
            ic1[v] = r1[v];
            ic2[v] = r2[v];
            out[v] = y[v];
        }
    }
    for (; t < steps; ++t) {
        partialStep(t);
    }
    for (int v = 0; v < kVectors; ++v) {
        alignas(16) float s1[4];
        alignas(16) float s2[4];
        _mm_store_ps(s1, ic1[v]);
        _mm_store_ps(s2, ic2[v]);
        for (int lane = 0; lane < 4 && 4 * v + lane < K; ++lane) {
            filters[4 * v + lane]->setStates(s1[lane], s2[lane]);
        }
    }
#else
    for (int j = 0; j < K; ++j) {
        filters[j]->processInPlace(span, samples);
    }
    if constexpr (kScaled) {
        for (int i = 0; i < samples; ++i) {
            span[i] *= gain;
        }
    }
#endif
}

} // namespace svchain

template <int K> void processSVChain(SVCore* const (&filters)[K], float* span, int samples) {
    svchain::run<K, false>(filters, span, samples, 1.0f);
}

template <int K> void processSVChainScaled(SVCore* const (&filters)[K], float* span, int samples, float gain) {
    svchain::run<K, true>(filters, span, samples, gain);
}
