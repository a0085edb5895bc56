#pragma once

#include "dsp4-math/SVCore.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// Two to four state-variable filters in series over a block, in place: filter k runs in vector lane
// k, two samples behind the lane before it, so each pass of one state-variable step moves every
// filter on by a sample (one filter's feedback chain per sample instead of N in turn; two samples
// apart, a lane's input was ready a step before it is needed). Each lane
// does SVCore::process's arithmetic in the same order with its own coefficients and sees its
// samples in order, so the block equals the filters' processInPlace calls one after another, bit
// for bit. The filters must be distinct; their designs stay as they are, their states move on.
template <int N> void processSVSeries(SVCore* const (&filters)[N], float* buffer, int count) {
    static_assert(N >= 2 && N <= 4, "two to four filters");
    if (count <= 0) {
        return;
    }
#if defined(__SSE2__)
    float a1[4] = {};
    float a2[4] = {};
    float a3[4] = {};
    float m0[4] = {};
    float m1[4] = {};
    float m2[4] = {};
    float s1[4] = {};
    float s2[4] = {};
    for (int k = 0; k < N; ++k) {
        const SVCore::LaneForm f = filters[k]->getLaneForm();
        a1[k] = f.a1;
        a2[k] = f.a2;
        a3[k] = f.a3;
        m0[k] = f.m0;
        m1[k] = f.m1;
        m2[k] = f.m2;
        s1[k] = f.ic1eq;
        s2[k] = f.ic2eq;
    }
    const __m128 va1 = _mm_loadu_ps(a1);
    const __m128 va2 = _mm_loadu_ps(a2);
    const __m128 va3 = _mm_loadu_ps(a3);
    const __m128 vm0 = _mm_loadu_ps(m0);
    const __m128 vm1 = _mm_loadu_ps(m1);
    const __m128 vm2 = _mm_loadu_ps(m2);
    const __m128 two = _mm_set1_ps(2.0f);
    __m128 ic1 = _mm_loadu_ps(s1);
    __m128 ic2 = _mm_loadu_ps(s2);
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
        const __m128 u = _mm_sub_ps(x, ic2);
        const __m128 band = _mm_add_ps(_mm_mul_ps(va1, ic1), _mm_mul_ps(va2, u));
        const __m128 low = _mm_add_ps(_mm_add_ps(ic2, _mm_mul_ps(va2, ic1)), _mm_mul_ps(va3, u));
        const __m128 next1 = _mm_sub_ps(_mm_mul_ps(two, band), ic1);
        const __m128 next2 = _mm_sub_ps(_mm_mul_ps(two, low), ic2);
        const __m128 y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(vm0, x), _mm_mul_ps(vm1, band)), _mm_mul_ps(vm2, low));
        before = previous;
        previous = y;
        if (everyLaneActive) {
            ic1 = next1;
            ic2 = next2;
        } else {
            alignas(16) int active[4] = {};
            for (int k = 0; k < N; ++k) {
                active[k] = kSkew * k <= t && t - kSkew * k < count ? -1 : 0;
            }
            const __m128 mask = _mm_load_ps(reinterpret_cast<const float*>(active));
            ic1 = _mm_or_ps(_mm_and_ps(mask, next1), _mm_andnot_ps(mask, ic1));
            ic2 = _mm_or_ps(_mm_and_ps(mask, next2), _mm_andnot_ps(mask, ic2));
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
    _mm_store_ps(v1, ic1);
    _mm_store_ps(v2, ic2);
    for (int k = 0; k < N; ++k) {
        filters[k]->setStates(v1[k], v2[k]);
    }
#else
    for (int k = 0; k < N; ++k) {
        filters[k]->processInPlace(buffer, count);
    }
#endif
}
