#pragma once

#include "dsp4-math/SVCore.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// Two to four state-variable filters in series, run side by side in the four vector lanes: filter
// k in lane k, two samples behind the lane before it, so each vector step moves every filter on by
// a sample (one filter's feedback chain per sample instead of K in turn; two samples apart, a
// lane's input was ready a step before it is needed). Each lane does SVCore::process's arithmetic
// in the same order on its filter's coefficients and states and sees its samples in order, so a
// block comes out bit for bit as the filters run one after another would leave it.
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
    explicit SVChainLanes(SVCore* const (&filters)[K]) {
        for (int k = 0; k < K; ++k) {
            forms_[k] = filters[k]->getLaneForm();
        }
    }

    // The K filters in turn over block[0, count), in place.
    void process(float* block, int count);

    template <typename... Filters> void store(Filters&... filters) const {
        static_assert(sizeof...(Filters) == K, "one filter per lane");
        SVCore* const list[K] = {&filters...};
        store(list);
    }
    void store(SVCore* const (&filters)[K]) const {
        for (int k = 0; k < K; ++k) {
            filters[k]->setStates(forms_[k].ic1eq, forms_[k].ic2eq);
        }
    }

private:
    SVCore::LaneForm forms_[K];
};

// The filters (distinct) in turn over buffer[0, count), in place, in the lanes of one
// SVChainLanes; their designs stay as they are, their states move on.
template <int K> void processSVSeries(SVCore* const (&filters)[K], float* buffer, int count) {
    SVChainLanes<K> lanes(filters);
    lanes.process(buffer, count);
    lanes.store(filters);
}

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
    __m128 ic1 = _mm_load_ps(field[6]);
    __m128 ic2 = _mm_load_ps(field[7]);
    constexpr int kSkew = 2;
    __m128 previous = _mm_setzero_ps(); // the outputs of step t - 1
    __m128 before = _mm_setzero_ps();   // and of step t - 2
    // Step t: lane 0 takes sample t, lane k the output lane k - 1 gave at step t - 2 (sample
    // t - 2k); a lane with no sample of its own at this step (the first and last 2 (K - 1) steps)
    // keeps its states. Lane K - 1's output is sample t - 2 (K - 1), written behind every read.
    const auto step = [&](int t, bool everyLaneActive) {
        const float input = t < count ? block[t] : 0.0f;
        const __m128 x =
            _mm_move_ss(_mm_shuffle_ps(before, before, _MM_SHUFFLE(2, 1, 0, 0)), _mm_set_ss(input));
        const __m128 u = _mm_sub_ps(x, ic2);
        const __m128 band = _mm_add_ps(_mm_mul_ps(a1, ic1), _mm_mul_ps(a2, u));
        const __m128 low = _mm_add_ps(_mm_add_ps(ic2, _mm_mul_ps(a2, ic1)), _mm_mul_ps(a3, u));
        const __m128 next1 = _mm_sub_ps(_mm_mul_ps(two, band), ic1);
        const __m128 next2 = _mm_sub_ps(_mm_mul_ps(two, low), ic2);
        const __m128 y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m0, x), _mm_mul_ps(m1, band)), _mm_mul_ps(m2, low));
        before = previous;
        previous = y;
        if (everyLaneActive) {
            ic1 = next1;
            ic2 = next2;
        } else {
            alignas(16) int active[4] = {};
            for (int k = 0; k < K; ++k) {
                active[k] = kSkew * k <= t && t - kSkew * k < count ? -1 : 0;
            }
            const __m128 mask = _mm_load_ps(reinterpret_cast<const float*>(active));
            ic1 = _mm_or_ps(_mm_and_ps(mask, next1), _mm_andnot_ps(mask, ic1));
            ic2 = _mm_or_ps(_mm_and_ps(mask, next2), _mm_andnot_ps(mask, ic2));
        }
        if (t >= kSkew * (K - 1)) {
            alignas(16) float out[4];
            _mm_store_ps(out, y);
            block[t - kSkew * (K - 1)] = out[K - 1];
        }
    };
    const int last = count + kSkew * (K - 1); // steps 0 .. last - 1
    int t = 0;
    for (; t < kSkew * (K - 1) && t < last; ++t) {
        step(t, false);
    }
    for (; t < count; ++t) {
        step(t, true);
    }
    for (; t < last; ++t) {
        step(t, false);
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
