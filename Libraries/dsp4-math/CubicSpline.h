#pragma once

#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Memoryless transfer curves of uniformly spaced cubic segments, for T = float or double.
template <typename T> class ICubicSpline {
public:
    virtual ~ICubicSpline() = default;
    // dst[i] = calc(src[i]); dst may equal src.
    virtual void processBlock(const T* src, T* dst, int count) = 0;
    virtual T calc(T x) = 0;
};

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

    T calc(T x) override {
        const Row& r = coefficients_[rowFor(x)];
        return (x * x * x * r[0] + x * x * r[1] + r[3] + x * r[2]) * scale_;
    }

    // calc over count samples from src into dst (dst may equal src; the two must not otherwise
    // overlap), four at a time in the vector lanes where the target has them (float only). Each
    // lane finds its row as rowFor does and runs calc's arithmetic in the same order, so the
    // results equal calc's bit for bit, NaN and the end rows included.
    void calcBlock(const T* src, T* dst, int count) const {
        int i = 0;
#if defined(__SSE2__)
        if constexpr (std::is_same_v<T, float>) {
            const __m128 lo = _mm_set1_ps(lo_);
            const __m128 hi = _mm_set1_ps(hi_);
            const __m128 perSegment = _mm_set1_ps(static_cast<float>(kInteriorSegments) / range_);
            const __m128 segments = _mm_set1_ps(static_cast<float>(kInteriorSegments));
            const __m128 scale = _mm_set1_ps(scale_);
            const __m128i lastInterior = _mm_set1_epi32(kInteriorSegments - 1);
            const __m128i below = _mm_set1_epi32(kBelowRow);
            const __m128i above = _mm_set1_epi32(kAboveRow);
            const auto select = [](__m128i mask, __m128i whenSet, __m128i otherwise) {
                return _mm_or_si128(_mm_and_si128(mask, whenSet), _mm_andnot_si128(mask, otherwise));
            };
            for (; i + 4 <= count; i += 4) {
                const __m128 x = _mm_loadu_ps(src + i);
                const __m128 position = _mm_mul_ps(perSegment, _mm_sub_ps(x, lo));
                // Truncation as the cast does; a position below 0 or NaN takes row 0.
                __m128i row = _mm_and_si128(_mm_cvttps_epi32(position),
                                            _mm_castps_si128(_mm_cmpge_ps(position, _mm_setzero_ps())));
                row = select(_mm_castps_si128(_mm_cmpge_ps(position, segments)), lastInterior, row);
                row = select(_mm_castps_si128(_mm_cmplt_ps(x, lo)), below, row);
                row = select(_mm_castps_si128(_mm_cmpgt_ps(x, hi)), above, row);
                alignas(16) int rows[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(rows), row);
                __m128 r0 = _mm_loadu_ps(coefficients_[rows[0]]);
                __m128 r1 = _mm_loadu_ps(coefficients_[rows[1]]);
                __m128 r2 = _mm_loadu_ps(coefficients_[rows[2]]);
                __m128 r3 = _mm_loadu_ps(coefficients_[rows[3]]);
                // Lane k of ck is coefficient c of sample k's row.
                _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
                const __m128 xx = _mm_mul_ps(x, x);
                __m128 y = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(xx, x), r0), _mm_mul_ps(xx, r1));
                y = _mm_add_ps(_mm_add_ps(y, r3), _mm_mul_ps(x, r2));
                _mm_storeu_ps(dst + i, _mm_mul_ps(y, scale));
            }
        }
#endif
        for (; i < count; ++i) {
            const T x = src[i];
            const Row& r = coefficients_[rowFor(x)];
            dst[i] = (x * x * x * r[0] + x * x * r[1] + r[3] + x * r[2]) * scale_;
        }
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

private:
    const Row* coefficients_;
    T scale_;
    T lo_;
    T hi_;
    T range_;
};
