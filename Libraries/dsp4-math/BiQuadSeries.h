#pragma once

#include "dsp4-math/BiQuad.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// Single-precision biquads in series over a block, in place: section j runs in lane j % 4 of
// vector j / 4, two samples behind the section before it (at step t section j takes sample t - 2j),
// so each step of one direct-form-II pass moves every section on by a sample: N sections cost
// (N + 3) / 4 vector steps a sample instead of N feedback chains in turn, and consecutive steps
// overlap (a lane's input was ready a step before it is needed). Each lane does
// BiQuadSection::process's arithmetic in the same order with its own coefficients and sees its
// samples in order, so the block equals the sections' process calls one after another, bit for
// bit. The first and last 2 (N - 1) steps hold the states of the sections that have no sample yet
// (or no longer). The sections must be distinct; their coefficients stay, their states move on.
template <int N> void processBiQuadSeries(BiQuadSection<float>* const (&sections)[N], float* buffer, int count) {
    static_assert(N >= 1, "a series has a section");
    if (count <= 0) {
        return;
    }
#if defined(__SSE2__)
    constexpr int kVectors = (N + 3) / 4;
    constexpr int kLastVector = (N - 1) / 4;
    constexpr int kLastLane = (N - 1) % 4;
    constexpr int kSkew = 2;
    constexpr int kDelay = kSkew * (N - 1); // the last section's lag behind the first
    __m128 a1[kVectors], a2[kVectors], b2[kVectors], b1[kVectors], b0[kVectors];
    __m128 w1[kVectors], w2[kVectors], previous[kVectors], before[kVectors];
    for (int v = 0; v < kVectors; ++v) {
        // Coefficients a1, a2, b2, b1, b0 and states w1, w2 of section 4v + lane in that lane.
        alignas(16) float f[7][4] = {};
        for (int lane = 0; lane < 4 && 4 * v + lane < N; ++lane) {
            float c[BiQuadSection<float>::kNumCoefficients];
            sections[4 * v + lane]->getCoefficients(c);
            for (int k = 0; k < BiQuadSection<float>::kNumCoefficients; ++k) {
                f[k][lane] = c[k];
            }
            sections[4 * v + lane]->getState(f[5][lane], f[6][lane]);
        }
        a1[v] = _mm_load_ps(f[0]);
        a2[v] = _mm_load_ps(f[1]);
        b2[v] = _mm_load_ps(f[2]);
        b1[v] = _mm_load_ps(f[3]);
        b0[v] = _mm_load_ps(f[4]);
        w1[v] = _mm_load_ps(f[5]);
        w2[v] = _mm_load_ps(f[6]);
        previous[v] = _mm_setzero_ps(); // the outputs of step t - 1
        before[v] = _mm_setzero_ps();   // and of step t - 2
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
    // One section step per lane; a lane's states move on only where it has a sample.
    const auto partialStep = [&](int t) {
        __m128 in[kVectors];
        __m128 y[kVectors];
        const float x = t < count ? buffer[t] : 0.0f;
        for (int v = 0; v < kVectors; ++v) {
            in[v] = inputOf(before, v, x);
        }
        for (int v = 0; v < kVectors; ++v) {
            const __m128 w = _mm_sub_ps(_mm_sub_ps(in[v], _mm_mul_ps(a1[v], w1[v])), _mm_mul_ps(a2[v], w2[v]));
            y[v] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(b2[v], w2[v]), _mm_mul_ps(b1[v], w1[v])), _mm_mul_ps(b0[v], w));
            alignas(16) int active[4] = {};
            for (int lane = 0; lane < 4; ++lane) {
                const int j = 4 * v + lane;
                active[lane] = j < N && t - kSkew * j >= 0 && t - kSkew * j < count ? -1 : 0;
            }
            const __m128 live = _mm_load_ps(reinterpret_cast<const float*>(active));
            w2[v] = _mm_or_ps(_mm_and_ps(live, w1[v]), _mm_andnot_ps(live, w2[v]));
            w1[v] = _mm_or_ps(_mm_and_ps(live, w), _mm_andnot_ps(live, w1[v]));
        }
        for (int v = 0; v < kVectors; ++v) {
            before[v] = previous[v];
            previous[v] = y[v];
        }
        const int at = t - kDelay;
        if (at >= 0 && at < count) {
            buffer[at] = lastOf(y);
        }
    };
    const int steps = count + kDelay;
    int t = 0;
    for (; t < kDelay && t < steps; ++t) {
        partialStep(t);
    }
    if (t < count) {
        // The full steps on copies no closure sees, so they stay in registers.
        __m128 r1[kVectors], r2[kVectors], p[kVectors], b[kVectors];
#pragma GCC unroll 8
        for (int v = 0; v < kVectors; ++v) {
            r1[v] = w1[v];
            r2[v] = w2[v];
            p[v] = previous[v];
            b[v] = before[v];
        }
        for (; t < count; ++t) {
            __m128 in[kVectors];
            __m128 y[kVectors];
#pragma GCC unroll 8
            for (int v = 0; v < kVectors; ++v) {
                in[v] = inputOf(b, v, buffer[t]);
            }
#pragma GCC unroll 8
            for (int v = 0; v < kVectors; ++v) {
                const __m128 w = _mm_sub_ps(_mm_sub_ps(in[v], _mm_mul_ps(a1[v], r1[v])), _mm_mul_ps(a2[v], r2[v]));
                y[v] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(b2[v], r2[v]), _mm_mul_ps(b1[v], r1[v])), _mm_mul_ps(b0[v], w));
                r2[v] = r1[v];
                r1[v] = w;
            }
#pragma GCC unroll 8
            for (int v = 0; v < kVectors; ++v) {
                b[v] = p[v];
                p[v] = y[v];
            }
            buffer[t - kDelay] = lastOf(y);
        }
#pragma GCC unroll 8
        for (int v = 0; v < kVectors; ++v) {
            w1[v] = r1[v];
            w2[v] = r2[v];
            previous[v] = p[v];
            before[v] = b[v];
        }
    }
    for (; t < steps; ++t) {
        partialStep(t);
    }
    for (int v = 0; v < kVectors; ++v) {
        alignas(16) float s1[4];
        alignas(16) float s2[4];
        _mm_store_ps(s1, w1[v]);
        _mm_store_ps(s2, w2[v]);
        for (int lane = 0; lane < 4 && 4 * v + lane < N; ++lane) {
            sections[4 * v + lane]->setState(s1[lane], s2[lane]);
        }
    }
#else
    for (int k = 0; k < N; ++k) {
        sections[k]->process(buffer, buffer + count, buffer);
    }
#endif
}
