#include "dsp4-math/PiecewiseCubic.h"

#include "dsp4-math/PiecewiseCubicShaper.h"

#include "dsp4-math/TargetClones.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if DSP4_AVX2_VARIANTS
#include <immintrin.h>
#endif

PiecewiseCubic::PiecewiseCubic(const Row* coefficients, const float* breakpoints, float scale, float limit)
    : PiecewiseCubic(coefficients, breakpoints, scale, -limit, limit) {}

PiecewiseCubic::PiecewiseCubic(const Row* coefficients, const float* breakpoints, float scale, float lo, float hi)
    : coefficients_(coefficients), breakpoints_(breakpoints), scale_(scale), lo_(lo), hi_(hi) {}

PiecewiseCubic::PiecewiseCubic(WithEndRows, const Row* coefficients, const float* breakpoints, float scale, float limit)
    : PiecewiseCubic(kWithEndRows, coefficients, breakpoints, scale, -limit, limit) {}

PiecewiseCubic::PiecewiseCubic(WithEndRows, const Row* coefficients, const float* breakpoints, float scale, float lo,
                               float hi)
    : coefficients_(coefficients), breakpoints_(breakpoints), scale_(scale), lo_(lo), hi_(hi), belowRow_(kSegments),
      aboveRow_(kSegments + 1) {}

namespace {

float nanAsZero(float x) {
    return x == x ? x : 0.0f;
}

#if defined(__SSE2__)
// Per lane m ? a : b, m all ones or all zeros.
__m128i select(__m128i m, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
}

__m128i greater(__m128 x, float bound) {
    return _mm_castps_si128(_mm_cmpgt_ps(x, _mm_set1_ps(bound)));
}
#endif

#if DSP4_AVX2_VARIANTS
// Segment rows r and r + 4 in the two halves of one vector.
DSP4_AVX2 DSP4_ALWAYS_INLINE inline __m256 rowPair(const PiecewiseCubic::Row* coefficients, int r) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(coefficients[r])),
                                _mm_loadu_ps(coefficients[r + 4]), 1);
}

DSP4_AVX2 DSP4_ALWAYS_INLINE inline __m256i greater(__m256 x, float bound) {
    return _mm256_castps_si256(_mm256_cmp_ps(x, _mm256_set1_ps(bound), _CMP_GT_OS));
}

DSP4_AVX2 DSP4_ALWAYS_INLINE inline __m256i select(__m256i m, __m256i a, __m256i b) {
    return _mm256_or_si256(_mm256_and_si256(m, a), _mm256_andnot_si256(m, b));
}

// The four coefficient columns of the eight segment rows (the in-lane transpose of rows s and s + 4
// leaves segment s in lane s), from the cubic term to the constant.
struct Columns {
    __m256 cubic, quadratic, linear, constant;
};

DSP4_AVX2 DSP4_ALWAYS_INLINE inline Columns columnsOf(const PiecewiseCubic::Row* coefficients) {
    const __m256 r0 = rowPair(coefficients, 0), r1 = rowPair(coefficients, 1), r2 = rowPair(coefficients, 2),
                 r3 = rowPair(coefficients, 3);
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1);
    const __m256 t1 = _mm256_unpacklo_ps(r2, r3);
    const __m256 t2 = _mm256_unpackhi_ps(r0, r1);
    const __m256 t3 = _mm256_unpackhi_ps(r2, r3);
    return {_mm256_shuffle_ps(t0, t1, 0x44), _mm256_shuffle_ps(t0, t1, 0xEE), _mm256_shuffle_ps(t2, t3, 0x44),
            _mm256_shuffle_ps(t2, t3, 0xEE)};
}

// segment()'s comparison tree per lane on clamped inputs: a mask is -1 where x is above the
// breakpoint.
DSP4_AVX2 DSP4_ALWAYS_INLINE inline __m256i segmentOf(__m256 x, const float* bp) {
    const __m256i m0 = greater(x, bp[0]), m1 = greater(x, bp[1]), m2 = greater(x, bp[2]), m3 = greater(x, bp[3]),
                  m4 = greater(x, bp[4]), m5 = greater(x, bp[5]), m6 = greater(x, bp[6]);
    const __m256i upper =
        select(m5, _mm256_sub_epi32(_mm256_set1_epi32(6), m6), _mm256_sub_epi32(_mm256_set1_epi32(4), m4));
    const __m256i lower =
        select(m1, _mm256_sub_epi32(_mm256_set1_epi32(2), m2), _mm256_sub_epi32(_mm256_setzero_si256(), m0));
    return select(m3, upper, lower);
}

// calc() over the whole multiples of eight of a block, eight lanes a vector; the count done. Each
// lane's segment picks its coefficients out of the columns with a permute.
DSP4_AVX2 int calcEight(const PiecewiseCubic::Row* coefficients, const float* bp, float lo, float hi, float scale,
                        const float* in, float* out, int count) {
    const Columns c = columnsOf(coefficients);
    const __m256 loV = _mm256_set1_ps(lo);
    const __m256 hiV = _mm256_set1_ps(hi);
    const __m256 scaleV = _mm256_set1_ps(scale);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        // x > lo ? x : lo, then x < hi ? x : hi, as calc() clamps (a NaN becomes lo).
        const __m256 x = _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(in + i), loV), hiV);
        const __m256i row = segmentOf(x, bp);
        // (((r0 x + r1) x + r2) x + r3) scale, as evaluate().
        __m256 v = _mm256_add_ps(_mm256_mul_ps(_mm256_permutevar8x32_ps(c.cubic, row), x),
                                 _mm256_permutevar8x32_ps(c.quadratic, row));
        v = _mm256_add_ps(_mm256_mul_ps(v, x), _mm256_permutevar8x32_ps(c.linear, row));
        v = _mm256_add_ps(_mm256_mul_ps(v, x), _mm256_permutevar8x32_ps(c.constant, row));
        _mm256_storeu_ps(out + i, _mm256_mul_ps(v, scaleV));
    }
    return i;
}

// A column's coefficient for each lane's segment, or the end row's where the lane is below or above.
DSP4_AVX2 DSP4_ALWAYS_INLINE inline __m256 withEnds(__m256 column, __m256i row, __m256 below, __m256 belowValue,
                                                    __m256 above, __m256 aboveValue) {
    const __m256 v = _mm256_blendv_ps(_mm256_permutevar8x32_ps(column, row), belowValue, below);
    return _mm256_blendv_ps(v, aboveValue, above);
}

// calcWithEnds() over the whole multiples of eight of a block; the count done. The segment tree runs
// on the unclamped input, and a lane below lo or above hi takes that end row's coefficients in place
// of its segment's (above tested last, so it wins as calcWithEnds tests it first; a NaN takes neither
// and falls into segment 0).
DSP4_AVX2 int calcEightWithEnds(const PiecewiseCubic::Row* coefficients, const float* bp, float lo, float hi,
                                float scale, int belowRow, int aboveRow, const float* in, float* out, int count) {
    const Columns c = columnsOf(coefficients);
    const PiecewiseCubic::Row& b = coefficients[belowRow];
    const PiecewiseCubic::Row& a = coefficients[aboveRow];
    const __m256 loV = _mm256_set1_ps(lo);
    const __m256 hiV = _mm256_set1_ps(hi);
    const __m256 scaleV = _mm256_set1_ps(scale);
    const Columns belowRows{_mm256_set1_ps(b[0]), _mm256_set1_ps(b[1]), _mm256_set1_ps(b[2]), _mm256_set1_ps(b[3])};
    const Columns aboveRows{_mm256_set1_ps(a[0]), _mm256_set1_ps(a[1]), _mm256_set1_ps(a[2]), _mm256_set1_ps(a[3])};
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 x = _mm256_loadu_ps(in + i);
        const __m256 below = _mm256_cmp_ps(x, loV, _CMP_LT_OS);
        const __m256 above = _mm256_cmp_ps(x, hiV, _CMP_GT_OS);
        const __m256i row = segmentOf(x, bp);
        // (((r0 x + r1) x + r2) x + r3) scale, as evaluate().
        __m256 v =
            _mm256_add_ps(_mm256_mul_ps(withEnds(c.cubic, row, below, belowRows.cubic, above, aboveRows.cubic), x),
                          withEnds(c.quadratic, row, below, belowRows.quadratic, above, aboveRows.quadratic));
        v = _mm256_add_ps(_mm256_mul_ps(v, x),
                          withEnds(c.linear, row, below, belowRows.linear, above, aboveRows.linear));
        v = _mm256_add_ps(_mm256_mul_ps(v, x),
                          withEnds(c.constant, row, below, belowRows.constant, above, aboveRows.constant));
        _mm256_storeu_ps(out + i, _mm256_mul_ps(v, scaleV));
    }
    return i;
}

DSP4_AVX2 DSP4_ALWAYS_INLINE inline __m128 lowHalf(__m256 v) {
    return _mm256_castps256_ps128(v);
}

DSP4_AVX2 DSP4_ALWAYS_INLINE inline __m128 highHalf(__m256 v) {
    return _mm256_extractf128_ps(v, 1);
}

// (((r0 v + r1) v + r2) v + r3) scale in double over four lanes, rounded once to float, as
// calcPrecise() evaluates (the float coefficients widen exactly).
DSP4_AVX2 DSP4_ALWAYS_INLINE inline __m128 preciseFour(__m128 x, __m128 r0, __m128 r1, __m128 r2, __m128 r3,
                                                       __m256d scale) {
    const __m256d v = _mm256_cvtps_pd(x);
    __m256d y = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtps_pd(r0), v), _mm256_cvtps_pd(r1));
    y = _mm256_add_pd(_mm256_mul_pd(y, v), _mm256_cvtps_pd(r2));
    y = _mm256_add_pd(_mm256_mul_pd(y, v), _mm256_cvtps_pd(r3));
    return _mm256_cvtpd_ps(_mm256_mul_pd(y, scale));
}

// calcPrecise() over the whole multiples of eight of a block: the clamp, segment and coefficients
// in eight float lanes, the cubic in two halves of four doubles; the count done.
DSP4_AVX2 int calcPreciseEight(const PiecewiseCubic::Row* coefficients, const float* bp, float lo, float hi,
                               float scale, const float* in, float* out, int count) {
    const Columns c = columnsOf(coefficients);
    const __m256 loV = _mm256_set1_ps(lo);
    const __m256 hiV = _mm256_set1_ps(hi);
    const __m256d scaleV = _mm256_set1_pd(static_cast<double>(scale));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 x = _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(in + i), loV), hiV);
        const __m256i row = segmentOf(x, bp);
        const __m256 r0 = _mm256_permutevar8x32_ps(c.cubic, row);
        const __m256 r1 = _mm256_permutevar8x32_ps(c.quadratic, row);
        const __m256 r2 = _mm256_permutevar8x32_ps(c.linear, row);
        const __m256 r3 = _mm256_permutevar8x32_ps(c.constant, row);
        _mm_storeu_ps(out + i, preciseFour(lowHalf(x), lowHalf(r0), lowHalf(r1), lowHalf(r2), lowHalf(r3), scaleV));
        _mm_storeu_ps(out + i + 4,
                      preciseFour(highHalf(x), highHalf(r0), highHalf(r1), highHalf(r2), highHalf(r3), scaleV));
    }
    return i;
}

// The masked gather with every lane set: the same loads as the plain one, whose undefined source
// this compiler warns of.
DSP4_AVX2 DSP4_ALWAYS_INLINE inline __m256d gatherColumn(const double* column, __m128i offsets) {
    return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), column, offsets,
                                    _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), 8);
}

// Four lanes of PiecewiseCubicShaper<double>::calc on limited inputs: each coefficient gathered
// from the lane's row (offsets in doubles), then (((c0 v + c1) v + c2) v + c3) gain in double,
// rounded once to float.
DSP4_AVX2 DSP4_ALWAYS_INLINE inline __m128 doubleRowsFour(const double* rows, __m128 x, __m128i offsets,
                                                          __m256d gain) {
    const __m256d v = _mm256_cvtps_pd(x);
    __m256d y = _mm256_add_pd(_mm256_mul_pd(gatherColumn(rows, offsets), v), gatherColumn(rows + 1, offsets));
    y = _mm256_add_pd(_mm256_mul_pd(y, v), gatherColumn(rows + 2, offsets));
    y = _mm256_add_pd(_mm256_mul_pd(y, v), gatherColumn(rows + 3, offsets));
    return _mm256_cvtpd_ps(_mm256_mul_pd(y, gain));
}

// PiecewiseCubicShaper<double>::calc over the whole multiples of eight of a block: the limit and the
// segment in eight float lanes, the cubic in two halves of four doubles; the count done.
DSP4_AVX2 int calcDoubleRowsEight(const double* rows, const float* bp, float lower, float upper, float gain,
                                  const float* in, float* out, int count) {
    const __m256 loV = _mm256_set1_ps(lower);
    const __m256 hiV = _mm256_set1_ps(upper);
    const __m256d gainV = _mm256_set1_pd(static_cast<double>(gain));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        // x > lower ? x : lower, then x < upper ? x : upper, as calc() limits (a NaN becomes lower).
        const __m256 x = _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(in + i), loV), hiV);
        // Each lane's row start, four doubles a row.
        const __m256i offsets = _mm256_slli_epi32(segmentOf(x, bp), 2);
        _mm_storeu_ps(out + i, doubleRowsFour(rows, lowHalf(x), _mm256_castsi256_si128(offsets), gainV));
        _mm_storeu_ps(out + i + 4, doubleRowsFour(rows, highHalf(x), _mm256_extracti128_si256(offsets, 1), gainV));
    }
    return i;
}
#endif

} // namespace

template <bool Ends, bool NaNAsZero> void PiecewiseCubic::calcLanes(const float* in, float* out, int count) const {
    const bool ends = Ends && belowRow_ >= 0;
    int i = 0;
#if defined(__SSE2__)
    const float* bp = breakpoints_;
    const __m128 lo = _mm_set1_ps(lo_);
    const __m128 hi = _mm_set1_ps(hi_);
    const __m128 scale = _mm_set1_ps(scale_);
    for (; i + 4 <= count; i += 4) {
        __m128 x = _mm_loadu_ps(in + i);
        if (NaNAsZero) {
            x = _mm_and_ps(x, _mm_cmpeq_ps(x, x));
        }
        if (!ends) {
            // x > lo ? x : lo, then x < hi ? x : hi, as calc() clamps.
            x = _mm_min_ps(_mm_max_ps(x, lo), hi);
        }
        // segment()'s comparison tree per lane: a mask is -1 where x is above the breakpoint.
        const __m128i m0 = greater(x, bp[0]), m1 = greater(x, bp[1]), m2 = greater(x, bp[2]), m3 = greater(x, bp[3]),
                      m4 = greater(x, bp[4]), m5 = greater(x, bp[5]), m6 = greater(x, bp[6]);
        const __m128i upper = select(m5, _mm_sub_epi32(_mm_set1_epi32(6), m6), _mm_sub_epi32(_mm_set1_epi32(4), m4));
        const __m128i lower = select(m1, _mm_sub_epi32(_mm_set1_epi32(2), m2), _mm_sub_epi32(_mm_setzero_si128(), m0));
        __m128i row = select(m3, upper, lower);
        if (ends) {
            // Below lo the lower end row; above hi the upper one (calcWithEnds tests hi first).
            row = select(_mm_castps_si128(_mm_cmplt_ps(x, lo)), _mm_set1_epi32(belowRow_), row);
            row = select(_mm_castps_si128(_mm_cmpgt_ps(x, hi)), _mm_set1_epi32(aboveRow_), row);
        }
        alignas(16) int rows[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(rows), row);
        __m128 c0 = _mm_loadu_ps(coefficients_[rows[0]]);
        __m128 c1 = _mm_loadu_ps(coefficients_[rows[1]]);
        __m128 c2 = _mm_loadu_ps(coefficients_[rows[2]]);
        __m128 c3 = _mm_loadu_ps(coefficients_[rows[3]]);
        _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
        // (((r0 x + r1) x + r2) x + r3) scale, as evaluate().
        __m128 v = _mm_add_ps(_mm_mul_ps(c0, x), c1);
        v = _mm_add_ps(_mm_mul_ps(v, x), c2);
        v = _mm_add_ps(_mm_mul_ps(v, x), c3);
        _mm_storeu_ps(out + i, _mm_mul_ps(v, scale));
    }
#endif
    for (; i < count; ++i) {
        const float x = NaNAsZero ? nanAsZero(in[i]) : in[i];
        out[i] = Ends ? calcWithEnds(x) : calc(x);
    }
}

void PiecewiseCubic::calcBlock(const float* in, float* out, int count) const {
    calcLanes<false, false>(in, out, count);
}

void PiecewiseCubic::calcBlockNaNAsZero(const float* in, float* out, int count) const {
    calcLanes<false, true>(in, out, count);
}

void PiecewiseCubic::calcBlockWithEnds(const float* in, float* out, int count) const {
    calcLanes<true, false>(in, out, count);
}

void PiecewiseCubic::calcBlockWithEndsNaNAsZero(const float* in, float* out, int count) const {
    calcLanes<true, true>(in, out, count);
}

void PiecewiseCubic::calcBlockWide(const float* in, float* out, int count) const {
    int done = 0;
#if DSP4_AVX2_VARIANTS
    if (dsp4HasAvx2()) {
        done = calcEight(coefficients_, breakpoints_, lo_, hi_, scale_, in, out, count);
    }
#endif
    calcLanes<false, false>(in + done, out + done, count - done);
}

void PiecewiseCubic::calcBlockWithEndsWide(const float* in, float* out, int count) const {
    if (belowRow_ < 0) {
        calcBlockWide(in, out, count);
        return;
    }
    int done = 0;
#if DSP4_AVX2_VARIANTS
    if (dsp4HasAvx2()) {
        done = calcEightWithEnds(coefficients_, breakpoints_, lo_, hi_, scale_, belowRow_, aboveRow_, in, out, count);
    }
#endif
    calcLanes<true, false>(in + done, out + done, count - done);
}

void PiecewiseCubic::calcPreciseBlockWide(const float* in, float* out, int count) const {
    int done = 0;
#if DSP4_AVX2_VARIANTS
    if (dsp4HasAvx2()) {
        done = calcPreciseEight(coefficients_, breakpoints_, lo_, hi_, scale_, in, out, count);
    }
#endif
    calcPreciseBlock(in + done, out + done, count - done);
}

void PiecewiseCubic::calcPreciseBlock(const float* in, float* out, int count) const {
    int i = 0;
#if defined(__SSE2__)
    const float* bp = breakpoints_;
    const __m128 lo = _mm_set1_ps(lo_);
    const __m128 hi = _mm_set1_ps(hi_);
    const __m128d scale = _mm_set1_pd(static_cast<double>(scale_));
    for (; i + 4 <= count; i += 4) {
        // The clamp and the segment in float, as calcPrecise; the cubic in double, two lanes a half.
        const __m128 x = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(in + i), lo), hi);
        const __m128i m0 = greater(x, bp[0]), m1 = greater(x, bp[1]), m2 = greater(x, bp[2]), m3 = greater(x, bp[3]),
                      m4 = greater(x, bp[4]), m5 = greater(x, bp[5]), m6 = greater(x, bp[6]);
        const __m128i upper = select(m5, _mm_sub_epi32(_mm_set1_epi32(6), m6), _mm_sub_epi32(_mm_set1_epi32(4), m4));
        const __m128i lower = select(m1, _mm_sub_epi32(_mm_set1_epi32(2), m2), _mm_sub_epi32(_mm_setzero_si128(), m0));
        alignas(16) int rows[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(rows), select(m3, upper, lower));
        __m128 c0 = _mm_loadu_ps(coefficients_[rows[0]]);
        __m128 c1 = _mm_loadu_ps(coefficients_[rows[1]]);
        __m128 c2 = _mm_loadu_ps(coefficients_[rows[2]]);
        __m128 c3 = _mm_loadu_ps(coefficients_[rows[3]]);
        _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
        const auto cubic = [scale](__m128d v, __m128d r0, __m128d r1, __m128d r2, __m128d r3) {
            __m128d y = _mm_add_pd(_mm_mul_pd(r0, v), r1);
            y = _mm_add_pd(_mm_mul_pd(y, v), r2);
            y = _mm_add_pd(_mm_mul_pd(y, v), r3);
            return _mm_cvtpd_ps(_mm_mul_pd(y, scale));
        };
        const auto high = [](__m128 a) { return _mm_cvtps_pd(_mm_movehl_ps(a, a)); };
        const __m128 low = cubic(_mm_cvtps_pd(x), _mm_cvtps_pd(c0), _mm_cvtps_pd(c1), _mm_cvtps_pd(c2), _mm_cvtps_pd(c3));
        const __m128 up = cubic(high(x), high(c0), high(c1), high(c2), high(c3));
        _mm_storeu_ps(out + i, _mm_movelh_ps(low, up));
    }
#endif
    for (; i < count; ++i) {
        out[i] = calcPrecise(in[i]);
    }
}

void piecewise_cubic::calcDoubleRowsBlock(const std::array<std::array<double, 4>, 8>& rows,
                                          const std::array<float, 7>& breakpoints, float lower, float upper,
                                          float gain, const float* in, float* out, int count) {
    int done = 0;
#if DSP4_AVX2_VARIANTS
    if (dsp4HasAvx2()) {
        done = calcDoubleRowsEight(rows[0].data(), breakpoints.data(), lower, upper, gain, in, out, count);
    }
#endif
    if (done < count) {
        const PiecewiseCubicShaper<double> shaper(lower, upper, breakpoints, rows, gain, 0);
        for (int i = done; i < count; ++i) {
            out[i] = shaper.calc(in[i]);
        }
    }
}
