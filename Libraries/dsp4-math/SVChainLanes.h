#pragma once

#include "dsp4-math/SVCore.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/SkewedLanes.h"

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

#if defined(__SSE2__)
// The filters' coefficients and states, four filters a vector, and their sample step: svStep, the
// step SVStep takes on a float, in each lane.
template <int K> struct Lanes {
    static constexpr int kVectors = (K + 3) / 4;
    __m128 a1[kVectors], a2[kVectors], a3[kVectors], m0[kVectors], m1[kVectors], m2[kVectors];
    __m128 ic1[kVectors], ic2[kVectors];

    // Vector v's coefficients under the names svStep reads.
    struct Form {
        __m128 a1, a2, a3, m0, m1, m2;
    };

    __m128 step(int v, __m128 x) { return svStep(x, Form{a1[v], a2[v], a3[v], m0[v], m1[v], m2[v]}, ic1[v], ic2[v]); }
    __m128 stepWhere(int v, __m128 x, __m128 live) {
        return skewed_lanes::stepWhere<skewed_lanes::FloatQuad>(live, ic1[v], ic2[v], [&] { return step(v, x); });
    }
};
#endif

// The chain over a span in place, each sample the value emit(y) gives for the last filter's result
// y (emit runs once a sample, in order, inside the chain's loop, so work of its own on each result
// rides on the filters' feedback chains; the last filter's results in turn where there are no
// vector lanes).
template <int K, typename Emit> void runThen(SVCore::LaneForm (&forms)[K], float* span, int samples, Emit emit) {
    static_assert(K >= 1, "a chain has a filter");
    if (samples <= 0) {
        return;
    }
#if defined(__SSE2__)
    Lanes<K> lanes;
    for (int v = 0; v < Lanes<K>::kVectors; ++v) {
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
        lanes.a1[v] = _mm_load_ps(f[0]);
        lanes.a2[v] = _mm_load_ps(f[1]);
        lanes.a3[v] = _mm_load_ps(f[2]);
        lanes.m0[v] = _mm_load_ps(f[3]);
        lanes.m1[v] = _mm_load_ps(f[4]);
        lanes.m2[v] = _mm_load_ps(f[5]);
        lanes.ic1[v] = _mm_load_ps(f[6]);
        lanes.ic2[v] = _mm_load_ps(f[7]);
    }
    skewed_lanes::run<K>(lanes, span, samples, emit);
    for (int v = 0; v < Lanes<K>::kVectors; ++v) {
        alignas(16) float s1[4];
        alignas(16) float s2[4];
        _mm_store_ps(s1, lanes.ic1[v]);
        _mm_store_ps(s2, lanes.ic2[v]);
        for (int lane = 0; lane < 4 && 4 * v + lane < K; ++lane) {
            forms[4 * v + lane].ic1eq = s1[lane];
            forms[4 * v + lane].ic2eq = s2[lane];
        }
    }
#else
    for (int j = 0; j < K; ++j) {
        SVCore::LaneForm& f = forms[j];
        for (int i = 0; i < samples; ++i) {
            span[i] = svStep(span[i], f, f.ic1eq, f.ic2eq);
        }
    }
    for (int i = 0; i < samples; ++i) {
        span[i] = emit(span[i]);
    }
#endif
}

template <int K, bool kScaled> void run(SVCore::LaneForm (&forms)[K], float* span, int samples, float gain) {
    runThen<K>(forms, span, samples, [gain](float y) {
        if constexpr (kScaled) {
            return y * gain;
        } else {
            (void)gain;
            return y;
        }
    });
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
    // The same, each result of the last filter y becoming emit(y) (svchain::runThen).
    template <typename Emit> void processThen(float* block, int count, Emit emit) {
        svchain::runThen<K>(forms_, block, count, emit);
    }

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

// The same with each result of the last filter y becoming emit(y), emit called once a sample in
// order (as svchain::runThen).
template <int K, typename Emit>
void processSVChainThen(SVCore* const (&filters)[K], float* span, int samples, Emit emit) {
    SVChainLanes<K> chain(filters);
    chain.processThen(span, samples, emit);
    chain.store(filters);
}
