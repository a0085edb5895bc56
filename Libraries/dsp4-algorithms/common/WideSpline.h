#pragma once

#include <array>
#include <cstddef>

#include "dsp4-math/CubicSpline.h"
#include "tables/fitted/FittedCurve.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A fitted spline table evaluated in double precision: the float rows of the table, widened once at
// construction into rows this object owns, behind a CubicSpline<N, double>, so a curve whose terms
// cancel near its steep middle keeps its precision. The drives and the amp stages share it.
// Not copyable (the evaluator points into the rows). Stateless after construction.
template <int N> class WideSpline {
public:
    explicit WideSpline(const tables::FittedSpline<N>& curve)
        : rows(widen(curve)), spline(rows.data(), static_cast<double>(curve.scale), curve.lo, curve.hi),
          scale_(curve.scale), lo_(curve.lo), hi_(curve.hi),
          factor_(static_cast<double>(CubicSpline<N, double>::kInteriorSegments) / (hi_ - lo_)) {}
    WideSpline(const WideSpline&) = delete;
    WideSpline& operator=(const WideSpline&) = delete;

    // The curve at x; a NaN input gives NaN (for stages that keep NaN out before the curve).
    double calc(double x) { return spline.calc(x); }
    // The curve at x, rounded to float; a NaN input reads the curve at 0.
    float operator()(float x) { return static_cast<float>(spline.calc(x == x ? static_cast<double>(x) : 0.0)); }
    // The same in double throughout, for stages that chain curves without rounding between them.
    double inDouble(double x) { return spline.calc(x == x ? x : 0.0); }

    // span[i] = float(calc(span[i])) over samples samples in place, two at a time in vector lanes
    // where the machine has them: each lane takes calc's row and arithmetic, bit for bit.
    void processSpan(float* span, int samples) {
        int i = 0;
#if defined(__SSE2__)
        const Lanes lanes = this->lanes();
        for (; i + 2 <= samples; i += 2) {
            storeTwo(span + i, lanes.calcTwo(loadTwo(span + i)));
        }
#endif
        for (; i < samples; ++i) {
            span[i] = static_cast<float>(spline.calc(span[i]));
        }
    }

    // span[i] = float(calc(span[i] * inputScale)) * outputScale, the two scalings in float, the same
    // way.
    void processSpanScaled(float* span, int samples, float inputScale, float outputScale) {
        int i = 0;
#if defined(__SSE2__)
        const Lanes lanes = this->lanes();
        const __m128 in = _mm_set1_ps(inputScale);
        const __m128 out = _mm_set1_ps(outputScale);
        for (; i + 2 <= samples; i += 2) {
            const __m128 x = _mm_mul_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(span + i))), in);
            const __m128 y = _mm_mul_ps(_mm_cvtpd_ps(lanes.calcTwo(_mm_cvtps_pd(x))), out);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(span + i), _mm_castps_si128(y));
        }
#endif
        for (; i < samples; ++i) {
            span[i] = static_cast<float>(spline.calc(span[i] * inputScale)) * outputScale;
        }
    }

#if defined(__SSE2__)
    // The curve's constants in vector registers, taken once a span, and calc of two inputs at a
    // time: lane k of calcTwo(x) is calc(x[k]) bit for bit.
    struct Lanes {
        const double (*rows)[4];
        __m128d hi;
        __m128d lo;
        __m128d factor;
        __m128d scale;
        __m128d lastInterior;
        __m128d aboveRow;
        __m128d belowRow;

        // The row rowFor picks (a NaN row 0), then the same products and sums in the same order.
        __m128d calcTwo(__m128d x) const {
            const __m128d above = _mm_cmpgt_pd(x, hi);
            const __m128d below = _mm_cmplt_pd(x, lo);
            // Inside the range the position truncates to its segment, the last one for x = hi; max
            // takes a NaN to 0 (row 0), min keeps the truncation within the interior rows.
            const __m128d position =
                _mm_min_pd(_mm_max_pd(_mm_mul_pd(factor, _mm_sub_pd(x, lo)), _mm_setzero_pd()), lastInterior);
            __m128d row = _mm_or_pd(_mm_and_pd(below, belowRow), _mm_andnot_pd(below, position));
            row = _mm_or_pd(_mm_and_pd(above, aboveRow), _mm_andnot_pd(above, row));
            const __m128i index = _mm_cvttpd_epi32(row);
            const double* r0 = rows[_mm_cvtsi128_si32(index)];
            const double* r1 = rows[_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1))];
            const __m128d cubicQuadratic0 = _mm_loadu_pd(r0);
            const __m128d cubicQuadratic1 = _mm_loadu_pd(r1);
            const __m128d linearConstant0 = _mm_loadu_pd(r0 + 2);
            const __m128d linearConstant1 = _mm_loadu_pd(r1 + 2);
            const __m128d square = _mm_mul_pd(x, x);
            __m128d y = _mm_add_pd(_mm_mul_pd(_mm_mul_pd(square, x), _mm_unpacklo_pd(cubicQuadratic0, cubicQuadratic1)),
                                   _mm_mul_pd(square, _mm_unpackhi_pd(cubicQuadratic0, cubicQuadratic1)));
            y = _mm_add_pd(_mm_add_pd(y, _mm_unpackhi_pd(linearConstant0, linearConstant1)),
                           _mm_mul_pd(x, _mm_unpacklo_pd(linearConstant0, linearConstant1)));
            return _mm_mul_pd(y, scale);
        }
    };

    Lanes lanes() const {
        return {rows.data(),
                _mm_set1_pd(hi_),
                _mm_set1_pd(lo_),
                _mm_set1_pd(factor_),
                _mm_set1_pd(scale_),
                _mm_set1_pd(static_cast<double>(CubicSpline<N, double>::kInteriorSegments - 1)),
                _mm_set1_pd(static_cast<double>(CubicSpline<N, double>::kAboveRow)),
                _mm_set1_pd(static_cast<double>(CubicSpline<N, double>::kBelowRow))};
    }

    // Two floats widened, and two doubles narrowed back, as the scalar casts do.
    static __m128d loadTwo(const float* at) {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at))));
    }
    static void storeTwo(float* at, __m128d v) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_castps_si128(_mm_cvtpd_ps(v)));
    }
#endif

private:
    using Rows = std::array<double[4], N + 1>;

    static Rows widen(const tables::FittedSpline<N>& curve) {
        Rows wide{};
        for (std::size_t r = 0; r < wide.size(); ++r) {
            for (std::size_t c = 0; c < 4; ++c) {
                wide[r][c] = curve.rows[r][c];
            }
        }
        return wide;
    }

    Rows rows;
    CubicSpline<N, double> spline;
    // What the evaluator holds, for the vector form: its scale, range and position factor, the last
    // taken as the evaluator takes it, (N - 1) / (hi - lo).
    double scale_;
    double lo_;
    double hi_;
    double factor_;
};

// span[i] = float(second.calc(first.calc(span[i]))) over samples samples in place, the two curves
// chained in double as calc chains them, two samples at a time in vector lanes where the machine
// has them.
template <int N, int M> void processSpanThrough(WideSpline<N>& first, WideSpline<M>& second, float* span, int samples) {
    int i = 0;
#if defined(__SSE2__)
    const auto earlier = first.lanes();
    const auto later = second.lanes();
    for (; i + 2 <= samples; i += 2) {
        WideSpline<N>::storeTwo(span + i, later.calcTwo(earlier.calcTwo(WideSpline<N>::loadTwo(span + i))));
    }
#endif
    for (; i < samples; ++i) {
        span[i] = static_cast<float>(second.calc(first.calc(span[i])));
    }
}
