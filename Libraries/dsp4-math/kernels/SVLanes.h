#pragma once

#include <algorithm>
#include <cstdint>

#include "dsp4-math/SVCore.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/TargetClones.h"

// State-variable filters side by side in the lanes of a four-float vector, each lane stepped by
// svStep, the step SVStep takes on a float, so every form gives the bits of its plain form, which
// steps each filter by SVStep (the readable reference):
// - runChains: N chains of four filters in series, each filter of a chain in a lane of its own one
//   sample behind the filter before it (at step i lane k filters sample i - k, taking what lane
//   k - 1 gave at the step before), the chains in one loop so that their steps overlap; a chain's
//   output is its filter `heard` (0..3, or none below 0), and side(c, i, sample) runs beside
//   chain c on each of its samples, before the chain's output of that step is written;
// - runPair: two filters, each on a stream of its own, in lanes 0 and 1;
// - runPairSeries: K such pairs in series, each pair's output faded against its input as
//   y·wet + x·(1 - wet), one weight a filter.
// An output may equal its input. The forms are inline, so they run inside their owner's block (and
// in each of its builds). Nothing here allocates.
namespace svlanes {

typedef float Lanes __attribute__((vector_size(4 * sizeof(float))));
typedef std::int32_t LaneMask __attribute__((vector_size(4 * sizeof(std::int32_t))));

// What chain c of runChains reads and writes.
template <int N> struct Chains {
    SVCore* sections[N][4];
    int heard[N];
    const float* in[N];
    float* out[N];
};

// Filters in the lanes of one vector, lane k the filter set into it (an unset lane holds zeros),
// stepped by svStep: the one step of SVStep and of every form here.
struct FilterLanes {
    Lanes a1 = {}, a2 = {}, a3 = {}, m0 = {}, m1 = {}, m2 = {};
    Lanes ic1 = {}, ic2 = {};

    void set(int k, const SVCore& filter) {
        const SVCore::LaneForm form = filter.getLaneForm();
        a1[k] = form.a1;
        a2[k] = form.a2;
        a3[k] = form.a3;
        m0[k] = form.m0;
        m1[k] = form.m1;
        m2[k] = form.m2;
        ic1[k] = form.ic1eq;
        ic2[k] = form.ic2eq;
    }

    void store(int k, SVCore& filter) const { filter.setStates(ic1[k], ic2[k]); }

    DSP4_ALWAYS_INLINE Lanes step(const Lanes& x) { return svStep(x, *this, ic1, ic2); }
};

// One chain's four filters in the lanes of one vector. At an edge of the block a lane outside it
// keeps its state.
struct ChainLanes {
    FilterLanes filters;
    Lanes y = {0.0f, 0.0f, 0.0f, 0.0f};

    void load(SVCore* const (&sections)[4]) {
        for (int k = 0; k < 4; ++k) {
            filters.set(k, *sections[k]);
        }
    }

    void store(SVCore* const (&sections)[4]) const {
        for (int k = 0; k < 4; ++k) {
            filters.store(k, *sections[k]);
        }
    }

    // Step i of the four lanes, lane 0 on the fresh sample.
    DSP4_ALWAYS_INLINE void step(float sample, int i, int count, bool edge) {
        const Lanes fresh = {sample, 0.0f, 0.0f, 0.0f};
        const Lanes x = __builtin_shufflevector(y, fresh, 4, 0, 1, 2);
        if (edge) {
            Lanes next1 = filters.ic1;
            Lanes next2 = filters.ic2;
            y = svStep(x, filters, next1, next2);
            const LaneMask laneIndex = {0, 1, 2, 3};
            const LaneMask at = i - laneIndex;
            const LaneMask inside = (at >= 0) & (at < count);
            filters.ic1 = inside ? next1 : filters.ic1;
            filters.ic2 = inside ? next2 : filters.ic2;
        } else {
            y = filters.step(x);
        }
    }
};

// Steps 0..count + 2 of N chains, step(c, i, edge) for chain c: steps 0..2 start the later lanes,
// the last three finish them; between them every lane is inside, so those steps need no lane mask.
template <int N, typename Step> DSP4_ALWAYS_INLINE inline void eachStaggeredStep(int count, Step step) {
    const int steps = count + 3;
    const int innerEnd = std::max(3, count);
    int i = 0;
    for (; i < std::min(3, steps); ++i) {
        for (int c = 0; c < N; ++c) {
            step(c, i, true);
        }
    }
    for (; i < innerEnd; ++i) {
        for (int c = 0; c < N; ++c) {
            step(c, i, false);
        }
    }
    for (; i < steps; ++i) {
        for (int c = 0; c < N; ++c) {
            step(c, i, true);
        }
    }
}

template <int N, typename Side>
DSP4_ALWAYS_INLINE inline void runChains(const Chains<N>& chains, int count, Side side) {
    if (count <= 0) {
        return;
    }
    ChainLanes lanes[N];
    for (int c = 0; c < N; ++c) {
        lanes[c].load(chains.sections[c]);
    }
    eachStaggeredStep<N>(count, [&](int c, int i, bool edge) DSP4_ALWAYS_INLINE {
        ChainLanes& chain = lanes[c];
        const float sample = i < count ? chains.in[c][i] : 0.0f;
        chain.step(sample, i, count, edge);
        const int heard = chains.heard[c];
        if (i < count) {
            side(c, i, sample);
        }
        if (heard >= 0 && i - heard >= 0 && i - heard < count) {
            chains.out[c][i - heard] = chain.y[heard];
        }
    });
    for (int c = 0; c < N; ++c) {
        lanes[c].store(chains.sections[c]);
    }
}

template <int N, typename Side> inline void runChainsPlain(const Chains<N>& chains, int count, Side side) {
    for (int c = 0; c < N; ++c) {
        SVStep steps[4] = {SVStep(*chains.sections[c][0]), SVStep(*chains.sections[c][1]),
                           SVStep(*chains.sections[c][2]), SVStep(*chains.sections[c][3])};
        const int heard = chains.heard[c];
        for (int i = 0; i < count; ++i) {
            const float sample = chains.in[c][i];
            float y[4];
            float x = sample;
            for (int k = 0; k < 4; ++k) {
                y[k] = steps[k](x);
                x = y[k];
            }
            side(c, i, sample);
            if (heard >= 0) {
                chains.out[c][i] = y[heard];
            }
        }
        for (int k = 0; k < 4; ++k) {
            steps[k].store(*chains.sections[c][k]);
        }
    }
}

inline void runPair(SVCore& first, SVCore& second, const float* inFirst, float* outFirst, const float* inSecond,
                    float* outSecond, int count) {
    FilterLanes filters;
    filters.set(0, first);
    filters.set(1, second);
    for (int i = 0; i < count; ++i) {
        const Lanes y = filters.step(Lanes{inFirst[i], inSecond[i], 0.0f, 0.0f});
        outFirst[i] = y[0];
        outSecond[i] = y[1];
    }
    filters.store(0, first);
    filters.store(1, second);
}

inline void runPairPlain(SVCore& first, SVCore& second, const float* inFirst, float* outFirst, const float* inSecond,
                         float* outSecond, int count) {
    SVStep a(first);
    SVStep b(second);
    for (int i = 0; i < count; ++i) {
        const float x = inFirst[i];
        const float z = inSecond[i];
        outFirst[i] = a(x);
        outSecond[i] = b(z);
    }
    a.store(first);
    b.store(second);
}

// K pairs in series: pair k's filters firsts[k] and seconds[k], faded by wetFirst[k] and
// wetSecond[k].
template <int K> struct PairSeries {
    SVCore* firsts[K];
    SVCore* seconds[K];
    float wetFirst[K];
    float wetSecond[K];
};

template <int K>
inline void runPairSeries(const PairSeries<K>& pairs, const float* inFirst, float* outFirst, const float* inSecond,
                          float* outSecond, int count) {
    FilterLanes filters[K];
    Lanes wet[K], dry[K];
    for (int k = 0; k < K; ++k) {
        filters[k].set(0, *pairs.firsts[k]);
        filters[k].set(1, *pairs.seconds[k]);
        const float w = pairs.wetFirst[k];
        const float v = pairs.wetSecond[k];
        wet[k] = Lanes{w, v, 0.0f, 0.0f};
        dry[k] = Lanes{1.0f - w, 1.0f - v, 0.0f, 0.0f};
    }
    for (int i = 0; i < count; ++i) {
        Lanes x = {inFirst[i], inSecond[i], 0.0f, 0.0f};
        for (int k = 0; k < K; ++k) {
            const Lanes y = filters[k].step(x);
            x = y * wet[k] + x * dry[k];
        }
        outFirst[i] = x[0];
        outSecond[i] = x[1];
    }
    for (int k = 0; k < K; ++k) {
        filters[k].store(0, *pairs.firsts[k]);
        filters[k].store(1, *pairs.seconds[k]);
    }
}

template <int K>
inline void runPairSeriesPlain(const PairSeries<K>& pairs, const float* inFirst, float* outFirst, const float* inSecond,
                               float* outSecond, int count) {
    for (int side = 0; side < 2; ++side) {
        SVCore* const* filters = side == 0 ? pairs.firsts : pairs.seconds;
        const float* wet = side == 0 ? pairs.wetFirst : pairs.wetSecond;
        const float* in = side == 0 ? inFirst : inSecond;
        float* out = side == 0 ? outFirst : outSecond;
        for (int k = 0; k < K; ++k) {
            SVStep step(*filters[k]);
            const float w = wet[k];
            const float dry = 1.0f - w;
            for (int i = 0; i < count; ++i) {
                const float x = k == 0 ? in[i] : out[i];
                out[i] = step(x) * w + x * dry;
            }
            step.store(*filters[k]);
        }
    }
}

} // namespace svlanes
