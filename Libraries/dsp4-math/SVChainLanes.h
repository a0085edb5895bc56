#pragma once

#include "dsp4-math/SVCore.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Two to four state-variable filters in series, run side by side in the four vector lanes, each
// lane one sample behind the lane before it: a step filters sample n in the first filter, n - 1 in
// the second, and so on, so the filters' recursions overlap instead of waiting on one another.
// Each lane does SVCore::process's arithmetic in its order on its filter's coefficients and
// states, so a block comes out bit for bit as the filters run one after another would leave it.
//
// Built from the filters (their coefficients and states copied, as SVStep does), run over any
// number of blocks, then store() hands the states back; the filters must not run in between.
template <int K> class SVChainLanes {
    static_assert(K >= 2 && K <= 4, "two to four filters");

public:
    template <typename... Filters> explicit SVChainLanes(const Filters&... filters) {
        static_assert(sizeof...(Filters) == K, "one filter per lane");
        const SVCore* const list[K] = {&filters...};
        for (int k = 0; k < K; ++k) {
            forms_[k] = list[k]->getLaneForm();
        }
    }

    // The K filters in turn over block[0, count), in place.
    void process(float* block, int count);

    template <typename... Filters> void store(Filters&... filters) const {
        static_assert(sizeof...(Filters) == K, "one filter per lane");
        SVCore* const list[K] = {&filters...};
        for (int k = 0; k < K; ++k) {
            list[k]->setStates(forms_[k].ic1eq, forms_[k].ic2eq);
        }
    }

private:
    SVCore::LaneForm forms_[K];
};

template <int K> void SVChainLanes<K>::process(float* block, int count) {
    if (count <= 0) {
        return;
    }
#if defined(__SSE2__)
    alignas(16) float field[8][4] = {};
    for (int k = 0; k < K; ++k) {
        const SVCore::LaneForm& f = forms_[k];
        const float values[8] = {f.a1, f.a2, f.a3, f.m0, f.m1, f.m2, f.ic1eq, f.ic2eq};
        for (int j = 0; j < 8; ++j) {
            field[j][k] = values[j];
        }
    }
    const __m128 a1 = _mm_load_ps(field[0]), a2 = _mm_load_ps(field[1]), a3 = _mm_load_ps(field[2]);
    const __m128 m0 = _mm_load_ps(field[3]), m1 = _mm_load_ps(field[4]), m2 = _mm_load_ps(field[5]);
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    __m128 ic1 = _mm_load_ps(field[6]);
    __m128 ic2 = _mm_load_ps(field[7]);
    __m128 y = _mm_setzero_ps();
    for (int n = 0; n < count + K - 1; ++n) {
        // Lane 0 takes sample n; lane k the output of lane k - 1 from the step before.
        const __m128 shifted = _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(y), 4));
        const __m128 x = _mm_move_ss(shifted, _mm_set_ss(n < count ? block[n] : 0.0f));
        const __m128 u = _mm_sub_ps(x, ic2);
        const __m128 band = _mm_add_ps(_mm_mul_ps(a1, ic1), _mm_mul_ps(a2, u));
        const __m128 low = _mm_add_ps(_mm_add_ps(ic2, _mm_mul_ps(a2, ic1)), _mm_mul_ps(a3, u));
        const __m128 next1 = _mm_sub_ps(_mm_mul_ps(two, band), ic1);
        const __m128 next2 = _mm_sub_ps(_mm_mul_ps(two, low), ic2);
        y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m0, x), _mm_mul_ps(m1, band)), _mm_mul_ps(m2, low));
        if (n >= K - 1 && n < count) {
            ic1 = next1;
            ic2 = next2;
        } else {
            // Filling or draining: only the lanes whose sample n - k lies inside the block move.
            const __m128i at = _mm_set1_epi32(n);
            const __m128 live =
                _mm_castsi128_ps(_mm_and_si128(_mm_cmpgt_epi32(_mm_add_epi32(at, _mm_set1_epi32(1)), lanes),
                                               _mm_cmpgt_epi32(lanes, _mm_sub_epi32(at, _mm_set1_epi32(count)))));
            ic1 = _mm_or_ps(_mm_and_ps(live, next1), _mm_andnot_ps(live, ic1));
            ic2 = _mm_or_ps(_mm_and_ps(live, next2), _mm_andnot_ps(live, ic2));
        }
        if (n >= K - 1) {
            alignas(16) float out[4];
            _mm_store_ps(out, y);
            block[n - (K - 1)] = out[K - 1];
        }
    }
    _mm_store_ps(field[6], ic1);
    _mm_store_ps(field[7], ic2);
    for (int k = 0; k < K; ++k) {
        forms_[k].ic1eq = field[6][k];
        forms_[k].ic2eq = field[7][k];
    }
#else
    for (int k = 0; k < K; ++k) {
        SVCore::LaneForm& f = forms_[k];
        for (int i = 0; i < count; ++i) {
            const float x = block[i];
            const float u = x - f.ic2eq;
            const float band = f.a1 * f.ic1eq + f.a2 * u;
            const float low = f.ic2eq + f.a2 * f.ic1eq + f.a3 * u;
            f.ic1eq = 2.0f * band - f.ic1eq;
            f.ic2eq = 2.0f * low - f.ic2eq;
            block[i] = f.m0 * x + f.m1 * band + f.m2 * low;
        }
    }
#endif
}
