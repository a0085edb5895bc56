#pragma once

#include "dsp4-math/BiQuad.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// K double-precision sections in series over a span, in place (processBiQuadSeries is the
// single-precision form): the result is that of calling
// processSample on section 0, then 1, ... for each sample in turn, bit for bit (each section's
// float result the next one's input), and each section's state moves on as it would. The scaled
// form multiplies each float result of the last section by a float gain, as an owner's
// `last.processSample(x) * gain` does.
//
// Where the machine has two-lane double vectors the sections run skewed: at step t section j
// filters sample t - j, sections 2v and 2v + 1 side by side in vector v, so K sections cost
// (K + 1) / 2 vector steps a sample. The first and last K - 1 steps of a span hold the state of the
// sections that have no sample yet (or no longer); any span length works, state carries over.
namespace biquadchain {

template <int K, bool kScaled>
void run(BiQuadDouble* const (&sections)[K], float* span, int samples, float gain) {
    static_assert(K >= 1, "a chain has a section");
#if defined(__SSE2__)
    constexpr int kVectors = (K + 1) / 2;
    constexpr int kLastVector = (K - 1) / 2;
    constexpr bool kLastInHighLane = (K - 1) % 2 == 1;
    __m128d a1[kVectors], a2[kVectors], b2[kVectors], b1[kVectors], b0[kVectors];
    __m128d w1[kVectors], w2[kVectors], out[kVectors];
    for (int v = 0; v < kVectors; ++v) {
        double c[2][BiQuadDouble::kNumCoefficients] = {};
        double s[2][2] = {};
        for (int lane = 0; lane < 2 && 2 * v + lane < K; ++lane) {
            sections[2 * v + lane]->getCoefficients(c[lane]);
            sections[2 * v + lane]->getState(s[lane][0], s[lane][1]);
        }
        a1[v] = _mm_set_pd(c[1][0], c[0][0]);
        a2[v] = _mm_set_pd(c[1][1], c[0][1]);
        b2[v] = _mm_set_pd(c[1][2], c[0][2]);
        b1[v] = _mm_set_pd(c[1][3], c[0][3]);
        b0[v] = _mm_set_pd(c[1][4], c[0][4]);
        w1[v] = _mm_set_pd(s[1][0], s[0][0]);
        w2[v] = _mm_set_pd(s[1][1], s[0][1]);
        out[v] = _mm_setzero_pd();
    }
    // The last section's result of the step, as the float it hands on.
    auto result = [&]() {
        const __m128d last = out[kLastVector];
        const float y = static_cast<float>(_mm_cvtsd_f64(kLastInHighLane ? _mm_unpackhi_pd(last, last) : last));
        if constexpr (kScaled) {
            return y * gain;
        } else {
            return y;
        }
    };
    // One step: section j's input is section j - 1's result of the step before (section 0's the
    // sample), each section's float result widened again as processSample's cast does. Outside the
    // full steps (live false) a lane moves on only while its section has a sample of the span.
    auto partialStep = [&](int t) {
        __m128d in[kVectors];
        in[0] = _mm_unpacklo_pd(_mm_set_sd(t < samples ? static_cast<double>(span[t]) : 0.0), out[0]);
        for (int v = 1; v < kVectors; ++v) {
            in[v] = _mm_shuffle_pd(out[v - 1], out[v], 1);
        }
        for (int v = 0; v < kVectors; ++v) {
            const __m128d w = _mm_sub_pd(_mm_sub_pd(in[v], _mm_mul_pd(a1[v], w1[v])), _mm_mul_pd(a2[v], w2[v]));
            const __m128d y =
                _mm_add_pd(_mm_add_pd(_mm_mul_pd(b2[v], w2[v]), _mm_mul_pd(b1[v], w1[v])), _mm_mul_pd(b0[v], w));
            const int j0 = 2 * v;
            const bool live0 = t - j0 >= 0 && t - j0 < samples;
            const bool live1 = j0 + 1 < K && t - j0 - 1 >= 0 && t - j0 - 1 < samples;
            const __m128d live = _mm_castsi128_pd(_mm_set_epi64x(live1 ? -1 : 0, live0 ? -1 : 0));
            const __m128d nextW2 = _mm_or_pd(_mm_and_pd(live, w1[v]), _mm_andnot_pd(live, w2[v]));
            w1[v] = _mm_or_pd(_mm_and_pd(live, w), _mm_andnot_pd(live, w1[v]));
            w2[v] = nextW2;
            out[v] = _mm_cvtps_pd(_mm_cvtpd_ps(y));
        }
        const int at = t - (K - 1);
        if (at >= 0 && at < samples) {
            span[at] = result();
        }
    };
    const int steps = samples + K - 1;
    int t = 0;
    for (; t < K - 1 && t < steps; ++t) {
        partialStep(t);
    }
    for (; t < samples; ++t) {
        __m128d in[kVectors];
        in[0] = _mm_unpacklo_pd(_mm_set_sd(static_cast<double>(span[t])), out[0]);
#pragma GCC unroll 8
        for (int v = 1; v < kVectors; ++v) {
            in[v] = _mm_shuffle_pd(out[v - 1], out[v], 1);
        }
#pragma GCC unroll 8
        for (int v = 0; v < kVectors; ++v) {
            const __m128d w = _mm_sub_pd(_mm_sub_pd(in[v], _mm_mul_pd(a1[v], w1[v])), _mm_mul_pd(a2[v], w2[v]));
            const __m128d y =
                _mm_add_pd(_mm_add_pd(_mm_mul_pd(b2[v], w2[v]), _mm_mul_pd(b1[v], w1[v])), _mm_mul_pd(b0[v], w));
            w2[v] = w1[v];
            w1[v] = w;
            out[v] = _mm_cvtps_pd(_mm_cvtpd_ps(y));
        }
        span[t - (K - 1)] = result();
    }
    for (; t < steps; ++t) {
        partialStep(t);
    }
    for (int v = 0; v < kVectors; ++v) {
        alignas(16) double s1[2];
        alignas(16) double s2[2];
        _mm_store_pd(s1, w1[v]);
        _mm_store_pd(s2, w2[v]);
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
