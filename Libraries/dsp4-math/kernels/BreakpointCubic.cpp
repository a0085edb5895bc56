/*
 * Maps samples in place through a curve of eight cubics, chosen by seven breakpoints, and scales
 * the result to the curve's range. run() takes four samples at a time with SSE2, following the
 * steps of map() in each lane, and hands the rest to runPlain(), which calls map() per sample. The
 * two paths must be changed together, or a sample's value would depend on its place in the buffer.
 */
#include "dsp4-math/kernels/BreakpointCubic.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace breakpointcubic {

float map(const Curve& curve, float sample) {
    float x = sample / curve.inputScale;
    // Clipped to [-1, 1]; a NaN takes the lower end.
    x = x > -1.0f ? (x < 1.0f ? x : 1.0f) : -1.0f;
    const auto& b = curve.breakpoints;
    int k;
    // Counts the breakpoints below x, given that they ascend; the count is the row. An x between
    // b[4] and b[5] passes b[3], fails b[5], passes b[4] and gets row 5. An x equal to a
    // breakpoint stays in the lower row.
    if (x > b[3]) {
        k = x > b[5] ? (x > b[6] ? 7 : 6) : (x > b[4] ? 5 : 4);
    } else {
        k = x > b[1] ? (x > b[2] ? 3 : 2) : (x > b[0] ? 1 : 0);
    }
    const Row& c = curve.rows[static_cast<std::size_t>(k)];
    const double v = x;
    const auto y =
        static_cast<float>((((c[0] * v + c[1]) * v + c[2]) * v + c[3]) * static_cast<double>(curve.outputFactor));
    // Takes y from [-1, 1] to [minimum, maximum]: with 20 and 100, a y of 0.5 gives 0.75 * 80 + 20
    // = 80. y is not clipped, so a cubic that passes 1 also passes maximum.
    return (0.5f * y + 0.5f) * (curve.maximum - curve.minimum) + curve.minimum;
}

void runPlain(const Curve& curve, bool centred, float offset, float* buffer, int samples) {
    for (int i = 0; i < samples; ++i) {
        buffer[i] = centred ? map(curve, buffer[i]) - offset : map(curve, buffer[i]);
    }
}

void run(const Curve& curve, bool centred, float offset, float* buffer, int samples) {
    int i = 0;
#if defined(__SSE2__)
    const auto& b = curve.breakpoints;
    const __m128 scale = _mm_set1_ps(curve.inputScale);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 minusOne = _mm_set1_ps(-1.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 span = _mm_set1_ps(curve.maximum - curve.minimum);
    const __m128 minimum = _mm_set1_ps(curve.minimum);
    const __m128 less = _mm_set1_ps(offset);
    const __m128d factor = _mm_set1_pd(static_cast<double>(curve.outputFactor));
    const auto select = [](__m128i m, __m128i a, __m128i c) {
        return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, c));
    };
    const auto above = [](__m128 x, float bound) { return _mm_castps_si128(_mm_cmpgt_ps(x, _mm_set1_ps(bound))); };
    for (; i + 4 <= samples; i += 4) {
        const __m128 in = _mm_div_ps(_mm_loadu_ps(buffer + i), scale);
        // x > -1 ? (x < 1 ? x : 1) : -1, so a NaN takes -1.
        const __m128 inside = _mm_cmpgt_ps(in, minusOne);
        const __m128 x = _mm_or_ps(_mm_and_ps(inside, _mm_min_ps(in, one)), _mm_andnot_ps(inside, minusOne));
        // map()'s comparison tree: a mask is -1 where x is above the breakpoint.
        const __m128i m0 = above(x, b[0]), m1 = above(x, b[1]), m2 = above(x, b[2]), m3 = above(x, b[3]),
                      m4 = above(x, b[4]), m5 = above(x, b[5]), m6 = above(x, b[6]);
        // Subtracting a mask of -1 adds 1. For x between b[4] and b[5], m3 picks upper, m5 is 0,
        // and 4 - (-1) gives row 5, as in map().
        const __m128i upper = select(m5, _mm_sub_epi32(_mm_set1_epi32(6), m6), _mm_sub_epi32(_mm_set1_epi32(4), m4));
        const __m128i lower = select(m1, _mm_sub_epi32(_mm_set1_epi32(2), m2), _mm_sub_epi32(_mm_setzero_si128(), m0));
        alignas(16) int rows[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(rows), select(m3, upper, lower));
        __m128 c0 = _mm_loadu_ps(curve.rows[static_cast<std::size_t>(rows[0])].data());
        __m128 c1 = _mm_loadu_ps(curve.rows[static_cast<std::size_t>(rows[1])].data());
        __m128 c2 = _mm_loadu_ps(curve.rows[static_cast<std::size_t>(rows[2])].data());
        __m128 c3 = _mm_loadu_ps(curve.rows[static_cast<std::size_t>(rows[3])].data());
        // Each register was loaded with the whole row of one lane; after the transpose each holds
        // one coefficient for all four lanes, as cubic needs it.
        _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
        // (((c0 v + c1) v + c2) v + c3) times the factor in double, two lanes at a time.
        const auto cubic = [&](__m128d v, __m128d k0, __m128d k1, __m128d k2, __m128d k3) {
            __m128d r = _mm_add_pd(_mm_mul_pd(k0, v), k1);
            r = _mm_add_pd(_mm_mul_pd(r, v), k2);
            r = _mm_add_pd(_mm_mul_pd(r, v), k3);
            return _mm_cvtpd_ps(_mm_mul_pd(r, factor));
        };
        const auto high = [](__m128 f) { return _mm_cvtps_pd(_mm_movehl_ps(f, f)); };
        const __m128 yLow =
            cubic(_mm_cvtps_pd(x), _mm_cvtps_pd(c0), _mm_cvtps_pd(c1), _mm_cvtps_pd(c2), _mm_cvtps_pd(c3));
        const __m128 yHigh = cubic(high(x), high(c0), high(c1), high(c2), high(c3));
        const __m128 y = _mm_movelh_ps(yLow, yHigh);
        __m128 out = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(half, y), half), span), minimum);
        if (centred) {
            out = _mm_sub_ps(out, less);
        }
        _mm_storeu_ps(buffer + i, out);
    }
#endif
    // Of 10 samples, two blocks of four are done above and the last 2 go here; without SSE2, i is
    // still 0 and this call does them all.
    runPlain(curve, centred, offset, buffer + i, samples - i);
}

} // namespace breakpointcubic
