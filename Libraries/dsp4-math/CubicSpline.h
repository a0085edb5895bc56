#pragma once

#include "dsp4-math/TargetClones.h"

#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define CUBIC_SPLINE_AVX2 1

namespace cubic_spline {

// The float calcBlock's lanes eight at a time over the whole multiples of eight of a block: each
// lane the same comparisons, row choice and polynomial in the same order. The count done.
__attribute__((target("avx2"))) inline int calcEight(const float (*coefficients)[4], float lo, float hi,
                                                     float perSegment, int interiorSegments, int belowRow, int aboveRow,
                                                     float scale, const float* in, float* out, int count,
                                                     bool nanAsZero) {
    const __m256 loV = _mm256_set1_ps(lo);
    const __m256 hiV = _mm256_set1_ps(hi);
    const __m256 perSegmentV = _mm256_set1_ps(perSegment);
    const __m256 segments = _mm256_set1_ps(static_cast<float>(interiorSegments));
    const __m256 scaleV = _mm256_set1_ps(scale);
    const __m256i lastInterior = _mm256_set1_epi32(interiorSegments - 1);
    const __m256i below = _mm256_set1_epi32(belowRow);
    const __m256i above = _mm256_set1_epi32(aboveRow);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256 x = _mm256_loadu_ps(in + i);
        if (nanAsZero) {
            x = _mm256_and_ps(x, _mm256_cmp_ps(x, x, _CMP_EQ_OQ));
        }
        const __m256 position = _mm256_mul_ps(perSegmentV, _mm256_sub_ps(x, loV));
        const __m256i truncated =
            _mm256_and_si256(_mm256_cvttps_epi32(position),
                             _mm256_castps_si256(_mm256_cmp_ps(position, _mm256_setzero_ps(), _CMP_GE_OS)));
        const __m256i atTop = _mm256_castps_si256(_mm256_cmp_ps(position, segments, _CMP_GE_OS));
        __m256i row = _mm256_or_si256(_mm256_and_si256(atTop, lastInterior), _mm256_andnot_si256(atTop, truncated));
        const __m256i isBelow = _mm256_castps_si256(_mm256_cmp_ps(x, loV, _CMP_LT_OS));
        row = _mm256_or_si256(_mm256_and_si256(isBelow, below), _mm256_andnot_si256(isBelow, row));
        const __m256i isAbove = _mm256_castps_si256(_mm256_cmp_ps(x, hiV, _CMP_GT_OS));
        row = _mm256_or_si256(_mm256_and_si256(isAbove, above), _mm256_andnot_si256(isAbove, row));
        alignas(32) int rows[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(rows), row);
        // Rows k and k + 4 share a vector, so the in-lane transpose gives lanes 0..7 in order.
        __m256 c0 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(coefficients[rows[0]])),
                                         _mm_loadu_ps(coefficients[rows[4]]), 1);
        __m256 c1 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(coefficients[rows[1]])),
                                         _mm_loadu_ps(coefficients[rows[5]]), 1);
        __m256 c2 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(coefficients[rows[2]])),
                                         _mm_loadu_ps(coefficients[rows[6]]), 1);
        __m256 c3 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(coefficients[rows[3]])),
                                         _mm_loadu_ps(coefficients[rows[7]]), 1);
        const __m256 t0 = _mm256_unpacklo_ps(c0, c1);
        const __m256 t1 = _mm256_unpacklo_ps(c2, c3);
        const __m256 t2 = _mm256_unpackhi_ps(c0, c1);
        const __m256 t3 = _mm256_unpackhi_ps(c2, c3);
        c0 = _mm256_shuffle_ps(t0, t1, 0x44); // cubic
        c1 = _mm256_shuffle_ps(t0, t1, 0xEE); // quadratic
        c2 = _mm256_shuffle_ps(t2, t3, 0x44); // linear
        c3 = _mm256_shuffle_ps(t2, t3, 0xEE); // constant
        const __m256 xx = _mm256_mul_ps(x, x);
        __m256 v = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(xx, x), c0), _mm256_mul_ps(xx, c1));
        v = _mm256_add_ps(_mm256_add_ps(v, c3), _mm256_mul_ps(x, c2));
        _mm256_storeu_ps(out + i, _mm256_mul_ps(v, scaleV));
    }
    return i;
}

} // namespace cubic_spline
#endif

// Memoryless transfer curves of uniformly spaced cubic segments, for T = float or double.
template <typename T> class ICubicSpline {
public:
    virtual ~ICubicSpline() = default;
    // dst[i] = calc(src[i]); dst may equal src.
    virtual void processBlock(const T* src, T* dst, int count) = 0;
    virtual T calc(T x) = 0;
};

#if defined(__SSE2__)
namespace cubic_spline {

// The double curve's constants in vector registers and its evaluation two inputs at a time: lane k
// takes the row rowFor picks for x[k] (a NaN row 0), then evaluate's products and sums in the same
// order, so lane k is evaluate(x[k]) bit for bit.
struct DoubleLanes {
    const double (*rows)[4];
    __m128d hi;
    __m128d lo;
    __m128d perSegment;
    __m128d scale;
    __m128d lastInterior;
    __m128d aboveRow;
    __m128d belowRow;

    __m128d calcTwo(__m128d x) const {
        const __m128d above = _mm_cmpgt_pd(x, hi);
        const __m128d below = _mm_cmplt_pd(x, lo);
        // Inside the range the position truncates to its segment, the last one from the last
        // segment count on; max takes a NaN position to 0 (row 0), min keeps the truncation within
        // the interior rows.
        const __m128d position =
            _mm_min_pd(_mm_max_pd(_mm_mul_pd(perSegment, _mm_sub_pd(x, lo)), _mm_setzero_pd()), lastInterior);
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

    // The floats in lanes 0 and 1 of x (a NaN read as 0) widened, evaluated and narrowed into lanes
    // 0 and 1: bit for bit float(evaluate(double(x[k]))) of a NaN-flushing scalar call.
    __m128 floatsTwo(__m128 x) const { return _mm_cvtpd_ps(calcTwo(_mm_cvtps_pd(_mm_and_ps(x, _mm_cmpeq_ps(x, x))))); }
};

} // namespace cubic_spline
#endif

// N - 1 interior segments evenly spread over [lo, hi], plus an end row below lo (row N - 1) and
// one above hi (row N). Row r holds the cubic, quadratic, linear and constant coefficient of a
// polynomial in the input x itself. The row of an input is found with one multiply and one
// truncation; x = hi lands in the last interior segment.
//
// Stateless; the table of N + 1 rows belongs to the algorithm and must outlive this object.
template <int N, typename T> class CubicSpline : public ICubicSpline<T> {
    static_assert(N >= 2, "a spline needs at least one interior segment");

public:
    using Row = T[4];

    CubicSpline(const Row* coefficients, T scale, T lo, T hi)
        : coefficients_(coefficients), scale_(scale), lo_(lo), hi_(hi), range_(hi - lo) {}

    void processBlock(const T* src, T* dst, int count) override {
        for (int i = 0; i < count; ++i) {
            dst[i] = this->calc(src[i]);
        }
    }

    // calc() of each of count inputs, four per vector for float where the machine has SSE2: every
    // lane does calc's row choice and polynomial in the same order, so out[i] is calc(in[i]) bit for
    // bit. With nanAsZero a NaN input is read as 0 first (as the curve stages' flushNaN does). out
    // may be in.
    void calcBlock(const T* in, T* out, int count, bool nanAsZero = false) const {
        int i = 0;
#if defined(__SSE2__)
        if constexpr (std::is_same_v<T, float>) {
            const __m128 lo = _mm_set1_ps(lo_);
            const __m128 hi = _mm_set1_ps(hi_);
            const __m128 perSegment = _mm_set1_ps(static_cast<T>(kInteriorSegments) / range_);
            const __m128 segments = _mm_set1_ps(static_cast<T>(kInteriorSegments));
            const __m128 scale = _mm_set1_ps(scale_);
            const __m128i lastInterior = _mm_set1_epi32(kInteriorSegments - 1);
            const __m128i below = _mm_set1_epi32(kBelowRow);
            const __m128i above = _mm_set1_epi32(kAboveRow);
            auto select = [](__m128 m, __m128i a, __m128i b) {
                const __m128i mi = _mm_castps_si128(m);
                return _mm_or_si128(_mm_and_si128(mi, a), _mm_andnot_si128(mi, b));
            };
            for (; i + 4 <= count; i += 4) {
                __m128 x = _mm_loadu_ps(in + i);
                if (nanAsZero) {
                    x = _mm_and_ps(x, _mm_cmpeq_ps(x, x));
                }
                // rowFor: a NaN position fails both tests and takes row 0; above hi wins over below lo.
                const __m128 position = _mm_mul_ps(perSegment, _mm_sub_ps(x, lo));
                const __m128i truncated = _mm_and_si128(_mm_cvttps_epi32(position),
                                                        _mm_castps_si128(_mm_cmpge_ps(position, _mm_setzero_ps())));
                __m128i row = select(_mm_cmpge_ps(position, segments), lastInterior, truncated);
                row = select(_mm_cmplt_ps(x, lo), below, row);
                row = select(_mm_cmpgt_ps(x, hi), above, row);
                alignas(16) int rows[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(rows), row);
                __m128 c0 = _mm_loadu_ps(coefficients_[rows[0]]);
                __m128 c1 = _mm_loadu_ps(coefficients_[rows[1]]);
                __m128 c2 = _mm_loadu_ps(coefficients_[rows[2]]);
                __m128 c3 = _mm_loadu_ps(coefficients_[rows[3]]);
                _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
                // (x x x r0 + x x r1 + r3 + x r2) scale, left to right as calc().
                const __m128 xx = _mm_mul_ps(x, x);
                __m128 v = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(xx, x), c0), _mm_mul_ps(xx, c1));
                v = _mm_add_ps(_mm_add_ps(v, c3), _mm_mul_ps(x, c2));
                _mm_storeu_ps(out + i, _mm_mul_ps(v, scale));
            }
        }
#endif
        for (; i < count; ++i) {
            const T x = nanAsZero && in[i] != in[i] ? T(0) : in[i];
            out[i] = evaluate(x);
        }
    }

    // calcBlock, eight inputs per vector for float where the machine has AVX2 (the rest as
    // calcBlock runs them): the same bits.
    void calcBlockWide(const T* in, T* out, int count, bool nanAsZero = false) const {
        int done = 0;
#if defined(CUBIC_SPLINE_AVX2)
        if constexpr (std::is_same_v<T, float>) {
            if (dsp4HasAvx2()) {
                done =
                    cubic_spline::calcEight(coefficients_, lo_, hi_, static_cast<T>(kInteriorSegments) / range_,
                                            kInteriorSegments, kBelowRow, kAboveRow, scale_, in, out, count, nanAsZero);
            }
        }
#endif
        calcBlock(in + done, out + done, count - done, nanAsZero);
    }

    // calc() of each of count inputs, rounded to float, two per vector for double where the machine
    // has SSE2: every lane takes calc's row (a NaN row 0) and does its polynomial in the same order,
    // so out[i] is float(calc(in[i])) bit for bit.
    void calcBlockToFloat(const T* in, float* out, int count) const {
        int i = 0;
#if defined(__SSE2__)
        if constexpr (std::is_same_v<T, double>) {
            const cubic_spline::DoubleLanes lanes{coefficients_,
                                                  _mm_set1_pd(hi_),
                                                  _mm_set1_pd(lo_),
                                                  _mm_set1_pd(static_cast<T>(kInteriorSegments) / range_),
                                                  _mm_set1_pd(scale_),
                                                  _mm_set1_pd(static_cast<T>(kInteriorSegments - 1)),
                                                  _mm_set1_pd(static_cast<T>(kAboveRow)),
                                                  _mm_set1_pd(static_cast<T>(kBelowRow))};
            for (; i + 2 <= count; i += 2) {
                const __m128d y = lanes.calcTwo(_mm_loadu_pd(in + i));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_castps_si128(_mm_cvtpd_ps(y)));
            }
        }
#endif
        for (; i < count; ++i) {
            out[i] = static_cast<float>(evaluate(in[i]));
        }
    }

    T calc(T x) override {
        return evaluate(x);
    }

    // The sum runs cubic, quadratic, constant, then linear term: the spline class defines this
    // order, and it is kept for a curve whose polynomial runs from the cubic down to the constant
    // term too (summed in that order, its roundings would fall elsewhere).
    T evaluate(T x) const {
        const Row& r = coefficients_[rowFor(x)];
        return (x * x * x * r[0] + x * x * r[1] + r[3] + x * r[2]) * scale_;
    }

    int rowFor(T x) const {
        if (x > hi_) {
            return kAboveRow;
        }
        if (x < lo_) {
            return kBelowRow;
        }
        const T position = (static_cast<T>(kInteriorSegments) / range_) * (x - lo_);
        if (position >= static_cast<T>(kInteriorSegments)) {
            return kInteriorSegments - 1;
        }
        // NaN compares false everywhere above; it takes row 0 rather than an undefined index.
        return position >= T(0) ? static_cast<int>(position) : 0;
    }

    static constexpr int kInteriorSegments = N - 1;
    static constexpr int kBelowRow = N - 1;
    static constexpr int kAboveRow = N;

    // The table, scale and range the curve reads, for the vector kernels that evaluate it
    // (wide_spline, dsp4-math/WideSpline.h).
    const Row* rows() const { return coefficients_; }
    T scale() const { return scale_; }
    T lower() const { return lo_; }
    T upper() const { return hi_; }

private:
    // The fields in the order the curve is laid out: the table, its scale, the range, the two end
    // rows, the width, the point count and the interior segment count. The row indices and counts
    // follow from N; rowFor reads them as the type's constants above, the same values, which the
    // compiler folds into the lookup.
    const Row* coefficients_;
    T scale_;
    T lo_;
    T hi_;
    [[maybe_unused]] int belowRow_ = kBelowRow;
    [[maybe_unused]] int aboveRow_ = kAboveRow;
    T range_;
    [[maybe_unused]] int pointCount_ = N;
    [[maybe_unused]] int interiorSegments_ = kInteriorSegments;
};
