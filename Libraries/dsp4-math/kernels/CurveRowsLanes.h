#pragma once

// The four-lane forms of a fitted curve (curverows::Curve), for the kernels' AVX2 builds only: a
// kernel's .cpp includes this, never a header of an algorithm.

#include "dsp4-math/TargetClones.h"
#include "dsp4-math/kernels/CurveRows.h"

#if DSP4_AVX2_VARIANTS
#include <immintrin.h>

namespace curverows {

// A curve's constants in four lanes, and its evaluation in two halves: fetch picks and loads each
// lane's row, evaluate transposes the four rows into the four coefficients and runs at's
// products and sums in its order. Lane k of evaluate(fetch(x)) is at(x[k]) bit for bit.
struct CurveLanes {
    const double (*rows)[4];
    __m256d hi;
    __m256d lo;
    __m256d factor;
    __m256d scale;
    __m256d lastInterior;
    __m256d aboveRow;
    __m256d belowRow;
};

DSP4_ALWAYS_INLINE DSP4_AVX2 inline CurveLanes lanesOf(const Curve& c) {
    return {c.rows,
            _mm256_set1_pd(c.hi),
            _mm256_set1_pd(c.lo),
            _mm256_set1_pd(c.factor),
            _mm256_set1_pd(c.scale),
            _mm256_set1_pd(static_cast<double>(c.lastInterior)),
            _mm256_set1_pd(static_cast<double>(c.aboveRow)),
            _mm256_set1_pd(static_cast<double>(c.belowRow))};
}

struct FetchedRows {
    __m256d x;
    __m256d r0, r1, r2, r3;
};

// Lane k reads its rows from rows[k] (and the constants in c may differ lane by lane too).
DSP4_ALWAYS_INLINE DSP4_AVX2 inline FetchedRows fetchEach(const CurveLanes& c, const double (*const (&rows)[4])[4],
                                                          __m256d x) {
    const __m256d above = _mm256_cmp_pd(x, c.hi, _CMP_GT_OQ);
    const __m256d below = _mm256_cmp_pd(x, c.lo, _CMP_LT_OQ);
    // max takes a NaN position to 0 (row 0); truncating after the clamp gives at's row.
    const __m256d position = _mm256_min_pd(
        _mm256_max_pd(_mm256_mul_pd(c.factor, _mm256_sub_pd(x, c.lo)), _mm256_setzero_pd()), c.lastInterior);
    __m256d row = _mm256_blendv_pd(position, c.belowRow, below);
    row = _mm256_blendv_pd(row, c.aboveRow, above);
    // The four rows (none negative) leave the vector two to a 64-bit word: two moves out instead
    // of four extracts.
    const __m128i index = _mm256_cvttpd_epi32(row);
    const auto low = static_cast<unsigned long long>(_mm_cvtsi128_si64(index));
    const auto high = static_cast<unsigned long long>(_mm_extract_epi64(index, 1));
    return {x, _mm256_loadu_pd(rows[0][static_cast<unsigned>(low)]), _mm256_loadu_pd(rows[1][low >> 32]),
            _mm256_loadu_pd(rows[2][static_cast<unsigned>(high)]), _mm256_loadu_pd(rows[3][high >> 32])};
}

// The same with the one curve in all four lanes.
DSP4_ALWAYS_INLINE DSP4_AVX2 inline FetchedRows fetch(const CurveLanes& c, __m256d x) {
    const double(*const rows[4])[4] = {c.rows, c.rows, c.rows, c.rows};
    return fetchEach(c, rows, x);
}

// The polynomial before its product by the curve's scale.
DSP4_ALWAYS_INLINE DSP4_AVX2 inline __m256d evaluateUnscaled(const FetchedRows& f) {
    const __m256d x = f.x;
    const __m256d even01 = _mm256_unpacklo_pd(f.r0, f.r1); // cubic, linear of rows 0 and 1
    const __m256d odd01 = _mm256_unpackhi_pd(f.r0, f.r1);  // quadratic, constant
    const __m256d even23 = _mm256_unpacklo_pd(f.r2, f.r3);
    const __m256d odd23 = _mm256_unpackhi_pd(f.r2, f.r3);
    const __m256d cubic = _mm256_permute2f128_pd(even01, even23, 0x20);
    const __m256d quadratic = _mm256_permute2f128_pd(odd01, odd23, 0x20);
    const __m256d linear = _mm256_permute2f128_pd(even01, even23, 0x31);
    const __m256d constant = _mm256_permute2f128_pd(odd01, odd23, 0x31);
    const __m256d square = _mm256_mul_pd(x, x);
    __m256d y = _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(square, x), cubic), _mm256_mul_pd(square, quadratic));
    return _mm256_add_pd(_mm256_add_pd(y, constant), _mm256_mul_pd(x, linear));
}

DSP4_ALWAYS_INLINE DSP4_AVX2 inline __m256d evaluate(const CurveLanes& c, const FetchedRows& f) {
    return _mm256_mul_pd(evaluateUnscaled(f), c.scale);
}

DSP4_ALWAYS_INLINE DSP4_AVX2 inline __m256d loadFour(const float* at) {
    return _mm256_cvtps_pd(_mm_loadu_ps(at));
}

DSP4_ALWAYS_INLINE DSP4_AVX2 inline void storeFour(float* at, __m256d v) {
    _mm_storeu_ps(at, _mm256_cvtpd_ps(v));
}

} // namespace curverows
#endif
