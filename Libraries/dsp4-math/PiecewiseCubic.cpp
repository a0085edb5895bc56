#include "dsp4-math/PiecewiseCubic.h"

#if defined(__SSE2__)
#include <emmintrin.h>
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
