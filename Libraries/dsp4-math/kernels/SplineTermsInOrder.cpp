/*
 * Replaces each sample of a buffer with its spline value. The vector loop picks four rows without
 * branches, gathers their coefficients and sums the cubics; the samples it leaves go through the
 * scalar path, so both must round alike.
 */
#include "dsp4-math/kernels/SplineTermsInOrder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace splinetermsinorder {

void runPlain(const Spline& s, float* x, int count) {
    for (int i = 0; i < count; ++i) {
        x[i] = map(s, x[i]);
    }
}

void run(const Spline& s, float* x, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128 lo = _mm_set1_ps(s.lo);
    const __m128 hi = _mm_set1_ps(s.hi);
    // Divided before the multiply by f - lo, as in rowFor; another order could round into a
    // neighbouring row.
    const __m128 perSegment = _mm_set1_ps(static_cast<float>(s.interiorSegments) / (s.hi - s.lo));
    const __m128 segments = _mm_set1_ps(static_cast<float>(s.interiorSegments));
    const __m128 scale = _mm_set1_ps(s.scale);
    const __m128i lastInterior = _mm_set1_epi32(s.interiorSegments - 1);
    const __m128i below = _mm_set1_epi32(s.interiorSegments);
    const __m128i above = _mm_set1_epi32(s.interiorSegments + 1);
    auto select = [](__m128 m, __m128i a, __m128i b) {
        const __m128i mi = _mm_castps_si128(m);
        return _mm_or_si128(_mm_and_si128(mi, a), _mm_andnot_si128(mi, b));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128 f = _mm_loadu_ps(x + i);
        // rowFor: a NaN position fails both tests and takes row 0; above hi wins over below lo.
        const __m128 position = _mm_mul_ps(perSegment, _mm_sub_ps(f, lo));
        // The conversion yields INT_MIN for NaN, so the mask clears that lane to 0.
        const __m128i truncated =
            _mm_and_si128(_mm_cvttps_epi32(position), _mm_castps_si128(_mm_cmpge_ps(position, _mm_setzero_ps())));
        // Later selects override earlier ones. With 4 segments over 0..2, f = 1.3 gives position
        // 2.6, row 2; f = 2 gives row 3; f = 2.5 gives row 3, then 5.
        __m128i row = select(_mm_cmpge_ps(position, segments), lastInterior, truncated);
        row = select(_mm_cmplt_ps(f, lo), below, row);
        row = select(_mm_cmpgt_ps(f, hi), above, row);
        alignas(16) int rows[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(rows), row);
        __m128 c0 = _mm_loadu_ps(s.rows[rows[0]]);
        __m128 c1 = _mm_loadu_ps(s.rows[rows[1]]);
        __m128 c2 = _mm_loadu_ps(s.rows[rows[2]]);
        __m128 c3 = _mm_loadu_ps(s.rows[rows[3]]);
        // Turns four rows into four columns: c0 then holds every sample's cubic coefficient, c3
        // its constant.
        _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
        const __m128 ff = _mm_mul_ps(f, f);
        __m128 v = _mm_add_ps(_mm_mul_ps(c0, _mm_mul_ps(ff, f)), _mm_mul_ps(c1, ff));
        v = _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(c2, f)), c3);
        _mm_storeu_ps(x + i, _mm_mul_ps(v, scale));
    }
#endif
    // For count 10, the last two samples.
    runPlain(s, x + i, count - i);
}

} // namespace splinetermsinorder
