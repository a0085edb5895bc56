#pragma once

#include "dsp4-math/SVCore.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// K state-variable filters in series over a span, in place: the result is that of running filter
// 0's pass over the span, then filter 1's, ... bit for bit, and each filter's states move on as
// they would. The scaled form multiplies each result of the last filter by a float gain, as a pass
// of `x *= gain` after the filters does.
//
// Where the machine has four-lane float vectors the filters run skewed: filter j in lane j % 4 of
// vector j / 4, two samples behind the filter before it (at step t filter j takes sample t - 2j),
// so each step moves every filter on by a sample and a lane's input was ready a step before it is
// needed: K filters cost (K + 3) / 4 vector steps a sample, and consecutive steps overlap. Each lane
// does SVCore::process's arithmetic in the same order on its filter's coefficients and states. The
// first and last 2 (K - 1) steps of a span hold the states of the filters that have no sample yet
// (or no longer); any span length works, states carry over.
namespace svchain {

template <int K, bool kScaled> void run(SVCore::LaneForm (&forms)[K], float* span, int samples, float gain) {
    static_assert(K >= 1, "a chain has a filter");
    if (samples <= 0) {
        return;
    }
#if defined(__SSE2__)
    constexpr int kVectors = (K + 3) / 4;
    constexpr int kLastVector = (K - 1) / 4;
    constexpr int kLastLane = (K - 1) % 4;
    constexpr int kSkew = 2;
    constexpr int kDelay = kSkew * (K - 1); // the last filter's lag behind the first
    __m128 a1[kVectors], a2[kVectors], a3[kVectors], m0[kVectors], m1[kVectors], m2[kVectors];
    __m128 ic1[kVectors], ic2[kVectors], previous[kVectors], before[kVectors];
    for (int v = 0; v < kVectors; ++v) {
        alignas(16) float f[8][4] = {};
        for (int lane = 0; lane < 4 && 4 * v + lane < K; ++lane) {
            const SVCore::LaneForm& form = forms[4 * v + lane];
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
    const __m128 two = _mm_set1_ps(2.0f);
    // One filter step per lane; a lane's states move on only where it has a sample.
    const auto partialStep = [&](int t) {
        __m128 in[kVectors];
        __m128 y[kVectors];
        const float x = t < samples ? span[t] : 0.0f;
        for (int v = 0; v < kVectors; ++v) {
            in[v] = inputOf(before, v, x);
        }
        for (int v = 0; v < kVectors; ++v) {
            const __m128 u = _mm_sub_ps(in[v], ic2[v]);
            const __m128 band = _mm_add_ps(_mm_mul_ps(a1[v], ic1[v]), _mm_mul_ps(a2[v], u));
            const __m128 low = _mm_add_ps(_mm_add_ps(ic2[v], _mm_mul_ps(a2[v], ic1[v])), _mm_mul_ps(a3[v], u));
            alignas(16) int active[4] = {};
            for (int lane = 0; lane < 4; ++lane) {
                const int j = 4 * v + lane;
                active[lane] = j < K && t - kSkew * j >= 0 && t - kSkew * j < samples ? -1 : 0;
            }
            const __m128 live = _mm_load_ps(reinterpret_cast<const float*>(active));
            const __m128 next1 = _mm_sub_ps(_mm_mul_ps(two, band), ic1[v]);
            const __m128 next2 = _mm_sub_ps(_mm_mul_ps(two, low), ic2[v]);
            ic1[v] = _mm_or_ps(_mm_and_ps(live, next1), _mm_andnot_ps(live, ic1[v]));
            ic2[v] = _mm_or_ps(_mm_and_ps(live, next2), _mm_andnot_ps(live, ic2[v]));
            y[v] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m0[v], in[v]), _mm_mul_ps(m1[v], band)), _mm_mul_ps(m2[v], low));
        }
        for (int v = 0; v < kVectors; ++v) {
            before[v] = previous[v];
            previous[v] = y[v];
        }
        const int at = t - kDelay;
        if (at >= 0 && at < samples) {
            const float r = lastOf(y);
            if constexpr (kScaled) {
                span[at] = r * gain;
            } else {
                span[at] = r;
            }
        }
    };
    const int steps = samples + kDelay;
    int t = 0;
    for (; t < kDelay && t < steps; ++t) {
        partialStep(t);
    }
    if (t < samples) {
        // The full steps on copies no closure sees, so they stay in registers.
        __m128 r1[kVectors], r2[kVectors], p[kVectors], b[kVectors];
#pragma GCC unroll 8
        for (int v = 0; v < kVectors; ++v) {
            r1[v] = ic1[v];
            r2[v] = ic2[v];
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
                const __m128 u = _mm_sub_ps(in[v], r2[v]);
                const __m128 band = _mm_add_ps(_mm_mul_ps(a1[v], r1[v]), _mm_mul_ps(a2[v], u));
                const __m128 low = _mm_add_ps(_mm_add_ps(r2[v], _mm_mul_ps(a2[v], r1[v])), _mm_mul_ps(a3[v], u));
                r1[v] = _mm_sub_ps(_mm_mul_ps(two, band), r1[v]);
                r2[v] = _mm_sub_ps(_mm_mul_ps(two, low), r2[v]);
                y[v] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m0[v], in[v]), _mm_mul_ps(m1[v], band)), _mm_mul_ps(m2[v], low));
            }
#pragma GCC unroll 8
            for (int v = 0; v < kVectors; ++v) {
                b[v] = p[v];
                p[v] = y[v];
            }
            const float r = lastOf(y);
            if constexpr (kScaled) {
                span[t - kDelay] = r * gain;
            } else {
                span[t - kDelay] = r;
            }
        }
#pragma GCC unroll 8
        for (int v = 0; v < kVectors; ++v) {
            ic1[v] = r1[v];
            ic2[v] = r2[v];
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
        _mm_store_ps(s1, ic1[v]);
        _mm_store_ps(s2, ic2[v]);
        for (int lane = 0; lane < 4 && 4 * v + lane < K; ++lane) {
            forms[4 * v + lane].ic1eq = s1[lane];
            forms[4 * v + lane].ic2eq = s2[lane];
        }
    }
#else
    for (int j = 0; j < K; ++j) {
        SVCore::LaneForm& f = forms[j];
        for (int i = 0; i < samples; ++i) {
            const float x = span[i];
            const float u = x - f.ic2eq;
            const float band = f.a1 * f.ic1eq + f.a2 * u;
            const float low = f.ic2eq + f.a2 * f.ic1eq + f.a3 * u;
            f.ic1eq = 2.0f * band - f.ic1eq;
            f.ic2eq = 2.0f * low - f.ic2eq;
            span[i] = f.m0 * x + f.m1 * band + f.m2 * low;
        }
    }
    if constexpr (kScaled) {
        for (int i = 0; i < samples; ++i) {
            span[i] *= gain;
        }
    }
#endif
}

} // namespace svchain

// The chain on local copies of its filters (their coefficients and states, as SVStep does), run
// over any number of spans, then store() hands the states back; the filters must not run in
// between.
template <int K> class SVChainLanes {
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
    void process(float* block, int count) { svchain::run<K, false>(forms_, block, count, 1.0f); }
    // The same, each result of the last filter times gain.
    void processScaled(float* block, int count, float gain) { svchain::run<K, true>(forms_, block, count, gain); }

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

// The filters (distinct) in turn over span[0, samples) in place in one call; their designs stay as
// they are, their states move on.
template <int K> void processSVChain(SVCore* const (&filters)[K], float* span, int samples) {
    SVChainLanes<K> chain(filters);
    chain.process(span, samples);
    chain.store(filters);
}

template <int K> void processSVChainScaled(SVCore* const (&filters)[K], float* span, int samples, float gain) {
    SVChainLanes<K> chain(filters);
    chain.processScaled(span, samples, gain);
    chain.store(filters);
}
