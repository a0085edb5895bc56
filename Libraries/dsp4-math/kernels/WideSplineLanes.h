#pragma once

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/TargetClones.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if DSP4_AVX2_VARIANTS
#include <immintrin.h>
#endif

// The vector forms of WideSpline (dsp4-math/WideSpline.h): a fitted spline's row choice and cubic,
// evaluated in double, in two SSE2 lanes, four AVX2 lanes or eight AVX-512 lanes. Each lane takes
// the scalar calc's row and arithmetic (the same operations in the same order, no FMA), so every
// form gives calc's bits; WideSpline's Plain forms are the reference they are tested against.
//
// The span forms run the whole vectors of a span and return the count they did, leaving the rest
// to the caller's plain loop; a form whose lanes the processor lacks does nothing and returns 0.
// The four-lane building blocks at the end are for kernels that put a curve inside a longer loop
// (their AVX2 builds), with calc below as their plain form. Nothing here allocates, locks or logs.
namespace wide_spline {

// A curve's constants as the evaluator holds them.
struct CurveConstants {
    const double (*rows)[4];
    double hi;
    double lo;
    double factor; // the evaluator's position factor, segments / (hi - lo)
    double scale;
    int lastInterior;
    int aboveRow;
    int belowRow;
};

// The curve at x from its constants alone, the evaluator's row and arithmetic (a NaN takes row 0):
// for the plain forms of kernels that hold a curve's constants, not the curve.
inline double calc(const CurveConstants& curve, double x) {
    int row = 0;
    if (x > curve.hi) {
        row = curve.aboveRow;
    } else if (x < curve.lo) {
        row = curve.belowRow;
    } else {
        const double position = curve.factor * (x - curve.lo);
        if (position >= static_cast<double>(curve.lastInterior + 1)) {
            row = curve.lastInterior;
        } else if (position >= 0.0) {
            row = static_cast<int>(position);
        }
    }
    const double* r = curve.rows[row];
    return (x * x * x * r[0] + x * x * r[1] + r[3] + x * r[2]) * curve.scale;
}

// span[i] = float(calc(span[i])), two samples a vector.
int spanTwo(const CurveConstants& curve, float* span, int samples);
// span[i] = float(calc(span[i] * inputScale)) * outputScale, the two scalings in float.
int spanTwoScaled(const CurveConstants& curve, float* span, int samples, float inputScale, float outputScale);
// span[i] = float(later.calc(earlier.calc(span[i]))), the two curves chained in double.
int spanTwoThrough(const CurveConstants& earlier, const CurveConstants& later, float* span, int samples);

// The same in four AVX2 lanes where the processor has them.
int spanFour(const CurveConstants& curve, float* span, int samples);
int spanFourScaled(const CurveConstants& curve, float* span, int samples, float inputScale, float outputScale);
int spanFourThrough(const CurveConstants& earlier, const CurveConstants& later, float* span, int samples);
// span[i] = float(later.calc(float(earlier.calc(span[i])))): the earlier curve's value rounded to
// float before the later curve reads it, as two passes over a float span give it.
int spanFourAfter(const CurveConstants& earlier, const CurveConstants& later, float* span, int samples);
// spanFour and spanFourScaled with the rows of each four samples fetched while the four before
// them are evaluated, so a long span's loads overlap its arithmetic.
int spanFourAhead(const CurveConstants& curve, float* span, int samples);
int spanFourScaledAhead(const CurveConstants& curve, float* span, int samples, float inputScale, float outputScale);

// spanFourAhead and spanFourScaledAhead in eight AVX-512 lanes where the processor has them: a
// span goes in pieces, each in two passes, the first finding every sample's row, the second
// loading the rows and evaluating, so the loads start at once instead of waiting on each sample's
// position.
int spanEight(const CurveConstants& curve, float* span, int samples);
int spanEightScaled(const CurveConstants& curve, float* span, int samples, float inputScale, float outputScale);

#if defined(__SSE2__)
// The curve's constants in two-lane registers: lane k of twoLanes(c).calcTwo(x) is calc(x[k]) and
// of floatsTwo(x) the float call operator's value, bit for bit.
inline cubic_spline::DoubleLanes twoLanes(const CurveConstants& c) {
    return {c.rows,
            _mm_set1_pd(c.hi),
            _mm_set1_pd(c.lo),
            _mm_set1_pd(c.factor),
            _mm_set1_pd(c.scale),
            _mm_set1_pd(static_cast<double>(c.lastInterior)),
            _mm_set1_pd(static_cast<double>(c.aboveRow)),
            _mm_set1_pd(static_cast<double>(c.belowRow))};
}

// Two floats widened, and two doubles narrowed back, as the scalar casts do.
inline __m128d loadTwo(const float* at) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at))));
}
inline void storeTwo(float* at, __m128d v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_castps_si128(_mm_cvtpd_ps(v)));
}
#endif

// span[i] = float(later.calc(middle(float(earlier.calc(span[i]))))), middle taken on the samples in
// their order (it may keep state): two samples a vector through each curve; the count done.
template <class Middle>
int spanTwoAround(const CurveConstants& earlier, const CurveConstants& later, float* span, int samples,
                  Middle&& middle) {
    int i = 0;
#if defined(__SSE2__)
    const cubic_spline::DoubleLanes first = twoLanes(earlier);
    const cubic_spline::DoubleLanes second = twoLanes(later);
    for (; i + 2 <= samples; i += 2) {
        const __m128 shaped = _mm_cvtpd_ps(first.calcTwo(loadTwo(span + i)));
        const float y0 = middle(_mm_cvtss_f32(shaped));
        const float y1 = middle(_mm_cvtss_f32(_mm_shuffle_ps(shaped, shaped, 1)));
        storeTwo(span + i, second.calcTwo(_mm_cvtps_pd(_mm_unpacklo_ps(_mm_set_ss(y0), _mm_set_ss(y1)))));
    }
#else
    static_cast<void>(earlier);
    static_cast<void>(later);
    static_cast<void>(span);
    static_cast<void>(samples);
    static_cast<void>(middle);
#endif
    return i;
}

#if DSP4_AVX2_VARIANTS
// The constants in four lanes.
struct FourLanes {
    const double (*rows)[4];
    __m256d hi;
    __m256d lo;
    __m256d factor;
    __m256d scale;
    __m256d lastInterior;
    __m256d aboveRow;
    __m256d belowRow;
};

DSP4_ALWAYS_INLINE DSP4_AVX2 inline FourLanes fourLanes(const CurveConstants& k) {
    return {k.rows,
            _mm256_set1_pd(k.hi),
            _mm256_set1_pd(k.lo),
            _mm256_set1_pd(k.factor),
            _mm256_set1_pd(k.scale),
            _mm256_set1_pd(static_cast<double>(k.lastInterior)),
            _mm256_set1_pd(static_cast<double>(k.aboveRow)),
            _mm256_set1_pd(static_cast<double>(k.belowRow))};
}

// calcTwo's row choice and arithmetic in four lanes, in two halves: fetchFourEach picks each lane's
// row and loads it, lane k reading its rows from rows[k] (the constants in c may differ lane by lane
// too), and evaluateFour transposes the four rows into the four coefficients and evaluates. A loop
// that fetches the next inputs' rows before it evaluates the ones before them keeps the loads'
// latency beside the polynomial's (spanFourAhead). Lane k of evaluateFour(c, fetchFourEach(c, rows,
// x)) is the scalar calc of x[k] by the curve whose rows and constants it holds, bit for bit.
struct FetchedFour {
    __m256d x;
    __m256d r0, r1, r2, r3;
};

DSP4_ALWAYS_INLINE DSP4_AVX2 inline FetchedFour fetchFourEach(const FourLanes& c, const double (*const (&rows)[4])[4],
                                                              __m256d x) {
    const __m256d above = _mm256_cmp_pd(x, c.hi, _CMP_GT_OQ);
    const __m256d below = _mm256_cmp_pd(x, c.lo, _CMP_LT_OQ);
    const __m256d position = _mm256_min_pd(
        _mm256_max_pd(_mm256_mul_pd(c.factor, _mm256_sub_pd(x, c.lo)), _mm256_setzero_pd()), c.lastInterior);
    // The masks are whole lanes, so a blend picks what and-not-or would.
    __m256d row = _mm256_blendv_pd(position, c.belowRow, below);
    row = _mm256_blendv_pd(row, c.aboveRow, above);
    // The four rows (none negative) leave the vector two to a 64-bit word: two moves out instead
    // of four extracts, the halves split by the integer units.
    const __m128i index = _mm256_cvttpd_epi32(row);
    const auto low = static_cast<unsigned long long>(_mm_cvtsi128_si64(index));
    const auto high = static_cast<unsigned long long>(_mm_extract_epi64(index, 1));
    return {x, _mm256_loadu_pd(rows[0][static_cast<unsigned>(low)]), _mm256_loadu_pd(rows[1][low >> 32]),
            _mm256_loadu_pd(rows[2][static_cast<unsigned>(high)]), _mm256_loadu_pd(rows[3][high >> 32])};
}

// The polynomial of evaluateFour before its product by the curve's scale.
DSP4_ALWAYS_INLINE DSP4_AVX2 inline __m256d evaluateFourUnscaled(const FetchedFour& f) {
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

DSP4_ALWAYS_INLINE DSP4_AVX2 inline __m256d evaluateFour(const FourLanes& c, const FetchedFour& f) {
    return _mm256_mul_pd(evaluateFourUnscaled(f), c.scale);
}

// Both halves at once.
DSP4_ALWAYS_INLINE DSP4_AVX2 inline __m256d calcFourEach(const FourLanes& c, const double (*const (&rows)[4])[4],
                                                         __m256d x) {
    return evaluateFour(c, fetchFourEach(c, rows, x));
}

// The same with one curve in all four lanes.
DSP4_ALWAYS_INLINE DSP4_AVX2 inline FetchedFour fetchFour(const FourLanes& c, __m256d x) {
    const double(*const rows[4])[4] = {c.rows, c.rows, c.rows, c.rows};
    return fetchFourEach(c, rows, x);
}

DSP4_ALWAYS_INLINE DSP4_AVX2 inline __m256d calcFour(const FourLanes& c, __m256d x) {
    return evaluateFour(c, fetchFour(c, x));
}

DSP4_ALWAYS_INLINE DSP4_AVX2 inline __m256d loadFour(const float* at) {
    return _mm256_cvtps_pd(_mm_loadu_ps(at));
}

DSP4_ALWAYS_INLINE DSP4_AVX2 inline void storeFour(float* at, __m256d v) {
    _mm_storeu_ps(at, _mm256_cvtpd_ps(v));
}
#endif

} // namespace wide_spline
