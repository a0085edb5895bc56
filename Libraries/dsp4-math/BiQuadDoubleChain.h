#pragma once

#include "dsp4-math/BiQuad.h"
#include "dsp4-math/SkewedLanes.h"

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
// The sections' coefficients and states, two sections a vector, and processSample's arithmetic in
// its order lane by lane; each output is rounded to the float processSample returns, so the next
// section takes it widened again.
template <int K> struct Lanes {
    static constexpr int kVectors = (K + 1) / 2;
    __m128d a1[kVectors], a2[kVectors], b2[kVectors], b1[kVectors], b0[kVectors];
    __m128d w1[kVectors], w2[kVectors];

    __m128d step(int v, __m128d x) {
        const __m128d w = _mm_sub_pd(_mm_sub_pd(x, _mm_mul_pd(a1[v], w1[v])), _mm_mul_pd(a2[v], w2[v]));
        const __m128d y =
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(b2[v], w2[v]), _mm_mul_pd(b1[v], w1[v])), _mm_mul_pd(b0[v], w));
        w2[v] = w1[v];
        w1[v] = w;
        return _mm_cvtps_pd(_mm_cvtpd_ps(y));
    }
    __m128d stepWhere(int v, __m128d x, __m128d live) {
        const __m128d s1 = w1[v];
        const __m128d s2 = w2[v];
        const __m128d y = step(v, x);
        w1[v] = _mm_or_pd(_mm_and_pd(live, w1[v]), _mm_andnot_pd(live, s1));
        w2[v] = _mm_or_pd(_mm_and_pd(live, w2[v]), _mm_andnot_pd(live, s2));
        return y;
    }
};
#endif

template <int K, bool kScaled>
void run(BiQuadDouble* const (&sections)[K], float* span, int samples, float gain) {
    static_assert(K >= 1, "a chain has a section");
#if defined(__SSE2__)
    Lanes<K> lanes;
    for (int v = 0; v < Lanes<K>::kVectors; ++v) {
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
    skewed_lanes::run<K, skewed_lanes::DoublePair>(lanes, span, samples, [gain](double last) {
        const float y = static_cast<float>(last);
        if constexpr (kScaled) {
            return y * gain;
        } else {
            (void)gain;
            return y;
        }
    });
    for (int v = 0; v < Lanes<K>::kVectors; ++v) {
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
        if constexpr (kScaled) {
            x *= gain;
        }
        span[i] = x;
    }
#endif
}

} // namespace biquadchain

template <int K> void processDoubleChain(BiQuadDouble* const (&sections)[K], float* span, int samples) {
    biquadchain::run<K, false>(sections, span, samples, 1.0f);
}

template <int K>
void processDoubleChainScaled(BiQuadDouble* const (&sections)[K], float* span, int samples, float gain) {
    biquadchain::run<K, true>(sections, span, samples, gain);
}
