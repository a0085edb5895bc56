#pragma once

#include "dsp4-math/BiQuad.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// Two to four single-precision biquads in series over a block, in place: section k runs in vector
// lane k, two samples behind the lane before it, so each pass of one direct-form-II step moves
// every section on by a sample (one section's feedback chain per sample instead of N in turn).
// Each lane does BiQuadSection::process's arithmetic in the same order with its own coefficients
// and sees its samples in order, so the block equals the sections' process calls one after
// another, bit for bit. The sections must be distinct; their coefficients stay, their states move
// on.
template <int N> void processBiQuadSeries(BiQuadSection<float>* const (&sections)[N], float* buffer, int count) {
    static_assert(N >= 2 && N <= 4, "two to four sections");
    if (count <= 0) {
        return;
    }
#if defined(__SSE2__)
    // Coefficients a1, a2, b2, b1, b0 and states w1, w2 of section k in lane k.
    float c[BiQuadSection<float>::kNumCoefficients][4] = {};
    float s1[4] = {};
    float s2[4] = {};
    for (int k = 0; k < N; ++k) {
        float coefficients[BiQuadSection<float>::kNumCoefficients];
        sections[k]->getCoefficients(coefficients);
        for (int j = 0; j < BiQuadSection<float>::kNumCoefficients; ++j) {
            c[j][k] = coefficients[j];
        }
        sections[k]->getState(s1[k], s2[k]);
    }
    const __m128 a1 = _mm_loadu_ps(c[0]);
    const __m128 a2 = _mm_loadu_ps(c[1]);
    const __m128 b2 = _mm_loadu_ps(c[2]);
    const __m128 b1 = _mm_loadu_ps(c[3]);
    const __m128 b0 = _mm_loadu_ps(c[4]);
    __m128 w1 = _mm_loadu_ps(s1);
    __m128 w2 = _mm_loadu_ps(s2);
    constexpr int kSkew = 2;
    __m128 previous = _mm_setzero_ps(); // the outputs of step t - 1
    __m128 before = _mm_setzero_ps();   // and of step t - 2
    // Step t: lane 0 takes sample t, lane k the output lane k - 1 gave at step t - 2 (sample
    // t - 2k); a lane with no sample of its own at this step (the first and last 2 (N - 1) steps)
    // keeps its states. Lane N - 1's output is sample t - 2 (N - 1), written behind every read.
    const auto step = [&](int t, bool everyLaneActive) {
        const float input = t < count ? buffer[t] : 0.0f;
        const __m128 x =
            _mm_move_ss(_mm_shuffle_ps(before, before, _MM_SHUFFLE(2, 1, 0, 0)), _mm_set_ss(input));
        const __m128 w = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(a1, w1)), _mm_mul_ps(a2, w2));
        const __m128 y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(b2, w2), _mm_mul_ps(b1, w1)), _mm_mul_ps(b0, w));
        before = previous;
        previous = y;
        if (everyLaneActive) {
            w2 = w1;
            w1 = w;
        } else {
            alignas(16) int active[4] = {};
            for (int k = 0; k < N; ++k) {
                active[k] = kSkew * k <= t && t - kSkew * k < count ? -1 : 0;
            }
            const __m128 mask = _mm_load_ps(reinterpret_cast<const float*>(active));
            w2 = _mm_or_ps(_mm_and_ps(mask, w1), _mm_andnot_ps(mask, w2));
            w1 = _mm_or_ps(_mm_and_ps(mask, w), _mm_andnot_ps(mask, w1));
        }
        if (t >= kSkew * (N - 1)) {
            alignas(16) float out[4];
            _mm_store_ps(out, y);
            buffer[t - kSkew * (N - 1)] = out[N - 1];
        }
    };
    const int last = count + kSkew * (N - 1); // steps 0 .. last - 1
    int t = 0;
    for (; t < kSkew * (N - 1) && t < last; ++t) {
        step(t, false);
    }
    for (; t < count; ++t) {
        step(t, true);
    }
    for (; t < last; ++t) {
        step(t, false);
    }
    alignas(16) float v1[4];
    alignas(16) float v2[4];
    _mm_store_ps(v1, w1);
    _mm_store_ps(v2, w2);
    for (int k = 0; k < N; ++k) {
        sections[k]->setState(v1[k], v2[k]);
    }
#else
    for (int k = 0; k < N; ++k) {
        sections[k]->process(buffer, buffer + count, buffer);
    }
#endif
}
