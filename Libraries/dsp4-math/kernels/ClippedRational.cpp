/*
 * Shapes a span of floats with no state kept from one sample to the next. With SSE2, run works
 * through whole fours, with bit masks in place of branches, and leaves the remainder to runPlain.
 * Without SSE2, runPlain takes the whole span.
 */
#include "dsp4-math/kernels/ClippedRational.h"

#include "dsp4-math/PolyShaper.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace clippedrational {

void runPlain(const Settings& s, const float* in, float* out, int samples) {
    const PolyShaper shaper(2, s.table);
    for (int i = 0; i < samples; ++i) {
        // A NaN compares false both ways and would pass the clamp: it is taken as 0.
        const float x = in[i] * s.inputGain;
        const float clipped = x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : (x == x ? x : 0.0f));
        out[i] = shaper.process(clipped) * s.outputGain;
    }
}

void run(const Settings& s, const float* in, float* out, int samples) {
    int i = 0;
#if defined(__SSE2__)
    const auto select = [](__m128 mask, __m128 whenSet, __m128 otherwise) {
        return _mm_or_ps(_mm_and_ps(mask, whenSet), _mm_andnot_ps(mask, otherwise));
    };
    const __m128 gainIn = _mm_set1_ps(s.inputGain);
    const __m128 gainOut = _mm_set1_ps(s.outputGain);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 minusOne = _mm_set1_ps(-1.0f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 p0 = _mm_set1_ps(s.table[0]);
    const __m128 p1 = _mm_set1_ps(s.table[1]);
    const __m128 p2 = _mm_set1_ps(s.table[2]);
    const __m128 q0 = _mm_set1_ps(s.table[3]);
    const __m128 q1 = _mm_set1_ps(s.table[4]);
    const __m128 q2 = _mm_set1_ps(s.table[5]);
    for (; i + 4 <= samples; i += 4) {
        const __m128 x = _mm_mul_ps(_mm_loadu_ps(in + i), gainIn);
        // The self-comparison is false only for NaN, so the mask turns such a lane into +0 before
        // the clamps, whose comparisons would let a NaN through.
        __m128 clipped = _mm_and_ps(x, _mm_cmpeq_ps(x, x));
        clipped = select(_mm_cmplt_ps(x, minusOne), minusOne, clipped);
        clipped = select(_mm_cmpgt_ps(x, one), one, clipped);
        const __m128 u = select(_mm_cmplt_ps(clipped, zero), _mm_xor_ps(clipped, sign), clipped);
        // Regrouping these sums or fusing them would change the rounding and lose the bit match
        // with runPlain.
        const __m128 numerator = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(p0, u), p1), u), p2);
        const __m128 denominator = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(q0, u), q1), u), q2);
        const __m128 ratio = _mm_div_ps(numerator, denominator);
        // Minus zero compares equal to zero, so it keeps the ratio's sign; a clipped -0.5 is
        // evaluated at 0.5 and the ratio negated.
        const __m128 y = select(_mm_cmpge_ps(clipped, zero), ratio, _mm_xor_ps(ratio, sign));
        _mm_storeu_ps(out + i, _mm_mul_ps(y, gainOut));
    }
#endif
    // For 10 samples i is 8 here, leaving two; for a multiple of four the count is 0.
    runPlain(s, in + i, out + i, samples - i);
}

} // namespace clippedrational
