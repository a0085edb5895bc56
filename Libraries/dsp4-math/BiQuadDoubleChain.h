#pragma once

#include "dsp4-math/BiQuad.h"
#include "dsp4-math/BiQuadSeries.h"

// K double-precision sections in series over a span, in place (processBiQuadSeries is the
// single-precision form): the result is that of calling
// processSample on section 0, then 1, ... for each sample in turn, bit for bit (each section's
// float result the next one's input), and each section's state moves on as it would. The scaled
// form multiplies each float result of the last section by a float gain, as an owner's
// `last.processSample(x) * gain` does.
//
// Where the machine has two-lane double vectors the sections run skewed: at step t section j
// filters sample t - j, sections 2v and 2v + 1 side by side in vector v, so K sections cost
// (K + 1) / 2 vector steps a sample (the double layout of the skewed-lane schedule). The first and
// last K - 1 steps of a span hold the state of the sections that have no sample yet (or no
// longer); any span length works, state carries over.
namespace biquadchain {

#if defined(__SSE2__)
using OneBehind = skewed_lanes::DoublePair;
using TwoBehind = skewed_lanes::DoublePairTwoBehind;
#else
struct OneBehind {};
struct TwoBehind {};
#endif

// The chain over a span in place, each sample the value emit(y) gives for the last section's double
// result y (emit must treat its samples one after another: it runs once a sample, in order, inside
// the chain's loop, so serial work of its own overlaps the sections' feedback chains). Layout is the
// schedule: each section one sample behind the one before (OneBehind) or two (TwoBehind).
template <int K, typename Layout = OneBehind, typename Emit>
void runThen(BiQuadDouble* const (&sections)[K], float* span, int samples, Emit emit) {
    static_assert(K >= 1, "a chain has a section");
#if defined(__SSE2__)
    using Lanes = biquadseries::Lanes<K, Layout>;
    Lanes lanes;
    for (int v = 0; v < Lanes::kVectors; ++v) {
        double c[2][BiQuadDouble::kNumCoefficients] = {};
        double s[2][2] = {};
        for (int lane = 0; lane < 2 && 2 * v + lane < K; ++lane) {
            sections[2 * v + lane]->getCoefficients(c[lane]);
            sections[2 * v + lane]->getState(s[lane][0], s[lane][1]);
        }
        lanes.a1[v] = _mm_set_pd(c[1][0], c[0][0]);
        lanes.a2[v] = _mm_set_pd(c[1][1], c[0][1]);
        lanes.b2[v] = _mm_set_pd(c[1][2], c[0][2]);
        lanes.b1[v] = _mm_set_pd(c[1][3], c[0][3]);
        lanes.b0[v] = _mm_set_pd(c[1][4], c[0][4]);
        lanes.w1[v] = _mm_set_pd(s[1][0], s[0][0]);
        lanes.w2[v] = _mm_set_pd(s[1][1], s[0][1]);
    }
    skewed_lanes::run<K, Layout>(lanes, span, samples, emit);
    for (int v = 0; v < Lanes::kVectors; ++v) {
        alignas(16) double s1[2];
        alignas(16) double s2[2];
        _mm_store_pd(s1, lanes.w1[v]);
        _mm_store_pd(s2, lanes.w2[v]);
        for (int lane = 0; lane < 2 && 2 * v + lane < K; ++lane) {
            sections[2 * v + lane]->setState(s1[lane], s2[lane]);
        }
    }
#else
    for (int i = 0; i < samples; ++i) {
        float x = span[i];
        for (int j = 0; j < K; ++j) {
            x = sections[j]->processSample(x);
        }
        span[i] = emit(static_cast<double>(x));
    }
#endif
}

template <int K, bool kScaled, typename Layout = OneBehind>
void run(BiQuadDouble* const (&sections)[K], float* span, int samples, float gain) {
    runThen<K, Layout>(sections, span, samples, [gain](double last) {
        const float y = static_cast<float>(last);
        if constexpr (kScaled) {
            return y * gain;
        } else {
            (void)gain;
            return y;
        }
    });
}

} // namespace biquadchain

template <int K> void processDoubleChain(BiQuadDouble* const (&sections)[K], float* span, int samples) {
    biquadchain::run<K, false>(sections, span, samples, 1.0f);
}

template <int K>
void processDoubleChainScaled(BiQuadDouble* const (&sections)[K], float* span, int samples, float gain) {
    biquadchain::run<K, true>(sections, span, samples, gain);
}

// The same two forms with each section two samples behind the one before
// (skewed_lanes::DoublePairTwoBehind): the same results bit for bit, but a step no longer waits
// for the step before it to round and move its outputs across the lanes, so long chains at high
// rates run at their sections' own recursion.
template <int K> void processDoubleChainTwoBehind(BiQuadDouble* const (&sections)[K], float* span, int samples) {
    biquadchain::run<K, false, biquadchain::TwoBehind>(sections, span, samples, 1.0f);
}

template <int K>
void processDoubleChainScaledTwoBehind(BiQuadDouble* const (&sections)[K], float* span, int samples, float gain) {
    biquadchain::run<K, true, biquadchain::TwoBehind>(sections, span, samples, gain);
}
