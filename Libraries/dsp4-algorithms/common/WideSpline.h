#pragma once

#include <array>
#include <cstddef>

#include "dsp4-math/TargetClones.h"
#include "dsp4-math/CubicSpline.h"
#include "tables/fitted/FittedCurve.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define WIDE_SPLINE_AVX2 1
#endif

#if defined(WIDE_SPLINE_AVX2)
namespace wide_spline {

// A curve's constants as the evaluator holds them, and in four lanes.
struct CurveConstants {
    const double (*rows)[4];
    double hi;
    double lo;
    double factor;
    double scale;
    int lastInterior;
    int aboveRow;
    int belowRow;
};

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

__attribute__((target("avx2"), always_inline)) inline FourLanes fourLanes(const CurveConstants& k) {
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

__attribute__((target("avx2"), always_inline)) inline FetchedFour
fetchFourEach(const FourLanes& c, const double (*const (&rows)[4])[4], __m256d x) {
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
__attribute__((target("avx2"), always_inline)) inline __m256d evaluateFourUnscaled(const FetchedFour& f) {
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

__attribute__((target("avx2"), always_inline)) inline __m256d evaluateFour(const FourLanes& c, const FetchedFour& f) {
    return _mm256_mul_pd(evaluateFourUnscaled(f), c.scale);
}

// Both halves at once.
__attribute__((target("avx2"), always_inline)) inline __m256d
calcFourEach(const FourLanes& c, const double (*const (&rows)[4])[4], __m256d x) {
    return evaluateFour(c, fetchFourEach(c, rows, x));
}

// The same with one curve in all four lanes.
__attribute__((target("avx2"), always_inline)) inline FetchedFour fetchFour(const FourLanes& c, __m256d x) {
    const double(*const rows[4])[4] = {c.rows, c.rows, c.rows, c.rows};
    return fetchFourEach(c, rows, x);
}

__attribute__((target("avx2"), always_inline)) inline __m256d calcFour(const FourLanes& c, __m256d x) {
    return evaluateFour(c, fetchFour(c, x));
}

__attribute__((target("avx2"), always_inline)) inline __m256d loadFour(const float* at) {
    return _mm256_cvtps_pd(_mm_loadu_ps(at));
}

__attribute__((target("avx2"), always_inline)) inline void storeFour(float* at, __m256d v) {
    _mm_storeu_ps(at, _mm256_cvtpd_ps(v));
}

// The whole multiples of four of a span through one curve, or two chained: the count done.
__attribute__((target("avx2"))) inline int spanFour(const CurveConstants& k, float* span, int samples) {
    const FourLanes c = fourLanes(k);
    int i = 0;
    for (; i + 4 <= samples; i += 4) {
        storeFour(span + i, calcFour(c, loadFour(span + i)));
    }
    return i;
}

__attribute__((target("avx2"))) inline int spanFourScaled(const CurveConstants& k, float* span, int samples,
                                                          float inputScale, float outputScale) {
    const FourLanes c = fourLanes(k);
    const __m128 in = _mm_set1_ps(inputScale);
    const __m128 out = _mm_set1_ps(outputScale);
    int i = 0;
    for (; i + 4 <= samples; i += 4) {
        const __m128 x = _mm_mul_ps(_mm_loadu_ps(span + i), in);
        _mm_storeu_ps(span + i, _mm_mul_ps(_mm256_cvtpd_ps(calcFour(c, _mm256_cvtps_pd(x))), out));
    }
    return i;
}

// spanFour and spanFourScaled with the rows of each four samples fetched while the four before them
// are evaluated: the same bits.
__attribute__((target("avx2"))) inline int spanFourAhead(const CurveConstants& k, float* span, int samples) {
    if (samples < 4) {
        return 0;
    }
    const FourLanes c = fourLanes(k);
    FetchedFour fetched = fetchFour(c, loadFour(span));
    int i = 0;
    for (; i + 8 <= samples; i += 4) {
        const FetchedFour next = fetchFour(c, loadFour(span + i + 4));
        storeFour(span + i, evaluateFour(c, fetched));
        fetched = next;
    }
    storeFour(span + i, evaluateFour(c, fetched));
    return i + 4;
}

__attribute__((target("avx2"))) inline int spanFourScaledAhead(const CurveConstants& k, float* span, int samples,
                                                               float inputScale, float outputScale) {
    if (samples < 4) {
        return 0;
    }
    const FourLanes c = fourLanes(k);
    const __m128 in = _mm_set1_ps(inputScale);
    const __m128 out = _mm_set1_ps(outputScale);
    FetchedFour fetched = fetchFour(c, _mm256_cvtps_pd(_mm_mul_ps(_mm_loadu_ps(span), in)));
    int i = 0;
    for (; i + 8 <= samples; i += 4) {
        const FetchedFour next = fetchFour(c, _mm256_cvtps_pd(_mm_mul_ps(_mm_loadu_ps(span + i + 4), in)));
        _mm_storeu_ps(span + i, _mm_mul_ps(_mm256_cvtpd_ps(evaluateFour(c, fetched)), out));
        fetched = next;
    }
    _mm_storeu_ps(span + i, _mm_mul_ps(_mm256_cvtpd_ps(evaluateFour(c, fetched)), out));
    return i + 4;
}

__attribute__((target("avx2"))) inline int spanFourThrough(const CurveConstants& earlier, const CurveConstants& later,
                                                           float* span, int samples) {
    const FourLanes first = fourLanes(earlier);
    const FourLanes second = fourLanes(later);
    int i = 0;
    for (; i + 4 <= samples; i += 4) {
        storeFour(span + i, calcFour(second, calcFour(first, loadFour(span + i))));
    }
    return i;
}

// The span forms in eight AVX-512 lanes, each lane calcTwo's row choice and arithmetic (the same
// operations in the same order, EVEX encodings of them, no FMA: the same bits), for a processor
// that has AVX-512. A span goes in pieces of kEightPiece samples, each in two passes: the first
// finds every sample's row (its byte offset in the rows), the second loads the rows, transposes
// them into the four coefficients and evaluates. With the rows' offsets known ahead, the second
// pass's loads start at once instead of waiting on each sample's position, so the loop runs at its
// arithmetic's rate instead of its row fetch's latency.
#if DSP4_AVX2_VARIANTS
// The kernels take the zero-masked intrinsics with every lane set: the same instructions as the
// plain ones, without the uninitialised placeholder source that GCC 12's plain forms pass (which
// -Wmaybe-uninitialized reports once they are inlined).
constexpr __mmask8 kAllEight = 0xFF;

struct EightLanes {
    __m512d hi;
    __m512d lo;
    __m512d factor;
    __m512d scale;
    __m256i lastInterior;
    __m256i aboveRow;
    __m256i belowRow;
};

DSP4_AVX512 DSP4_ALWAYS_INLINE inline EightLanes eightLanes(const CurveConstants& k) {
    return {_mm512_set1_pd(k.hi),
            _mm512_set1_pd(k.lo),
            _mm512_set1_pd(k.factor),
            _mm512_set1_pd(k.scale),
            _mm256_set1_epi32(k.lastInterior),
            _mm256_set1_epi32(k.aboveRow),
            _mm256_set1_epi32(k.belowRow)};
}

// fetchFourEach's row choice in eight lanes: the byte offset of each lane's row (32 bytes a row).
// The position is clamped after its truncation, in the integer lanes: the same row. Where neither
// end row is taken, x is NaN or lo <= x <= hi, so factor * (x - lo) is NaN (truncated to the
// integer indefinite value, which the clamp at 0 takes to 0, as max(NaN, 0) gives 0 first) or lies
// in [0, segments], where truncating and clamping at the last interior row (a whole number) give
// the same row in either order.
DSP4_AVX512 DSP4_ALWAYS_INLINE inline __m256i rowOffsetsEight(const EightLanes& c, __m512d x) {
    const __mmask8 above = _mm512_cmp_pd_mask(x, c.hi, _CMP_GT_OQ);
    const __mmask8 below = _mm512_cmp_pd_mask(x, c.lo, _CMP_LT_OQ);
    const __m256i truncated = _mm512_maskz_cvttpd_epi32(kAllEight, _mm512_mul_pd(c.factor, _mm512_sub_pd(x, c.lo)));
    __m256i row = _mm256_min_epi32(_mm256_max_epi32(truncated, _mm256_setzero_si256()), c.lastInterior);
    row = _mm256_mask_blend_epi32(below, row, c.belowRow);
    row = _mm256_mask_blend_epi32(above, row, c.aboveRow);
    return _mm256_slli_epi32(row, 5);
}

// evaluateFour in eight lanes, lane k on the row at byte offset at[k] of rows.
DSP4_AVX512 DSP4_ALWAYS_INLINE inline __m512d evaluateEightAt(const EightLanes& c, const char* rows, const int* at,
                                                              __m512d x) {
    const auto row = [rows, at](int k) DSP4_AVX512 DSP4_ALWAYS_INLINE {
        return _mm256_loadu_pd(reinterpret_cast<const double*>(rows + at[k]));
    };
    const auto pair = [&row](int low, int high) DSP4_AVX512 DSP4_ALWAYS_INLINE {
        return _mm512_maskz_insertf64x4(kAllEight, _mm512_castpd256_pd512(row(low)), row(high), 1);
    };
    // Rows 0 and 2, 1 and 3, 4 and 6, 5 and 7 side by side; unpacking each two gives, per 128-bit
    // lane, a coefficient of two rows, and picking those lanes gives each coefficient of all eight.
    const __m512d rows02 = pair(0, 2);
    const __m512d rows13 = pair(1, 3);
    const __m512d rows46 = pair(4, 6);
    const __m512d rows57 = pair(5, 7);
    const __m512d even0123 = _mm512_maskz_unpacklo_pd(kAllEight, rows02, rows13); // cubic, linear
    const __m512d odd0123 = _mm512_maskz_unpackhi_pd(kAllEight, rows02, rows13);  // quadratic, constant
    const __m512d even4567 = _mm512_maskz_unpacklo_pd(kAllEight, rows46, rows57);
    const __m512d odd4567 = _mm512_maskz_unpackhi_pd(kAllEight, rows46, rows57);
    const __m512d cubic = _mm512_maskz_shuffle_f64x2(kAllEight, even0123, even4567, _MM_SHUFFLE(2, 0, 2, 0));
    const __m512d linear = _mm512_maskz_shuffle_f64x2(kAllEight, even0123, even4567, _MM_SHUFFLE(3, 1, 3, 1));
    const __m512d quadratic = _mm512_maskz_shuffle_f64x2(kAllEight, odd0123, odd4567, _MM_SHUFFLE(2, 0, 2, 0));
    const __m512d constant = _mm512_maskz_shuffle_f64x2(kAllEight, odd0123, odd4567, _MM_SHUFFLE(3, 1, 3, 1));
    const __m512d square = _mm512_mul_pd(x, x);
    __m512d y = _mm512_add_pd(_mm512_mul_pd(_mm512_mul_pd(square, x), cubic), _mm512_mul_pd(square, quadratic));
    y = _mm512_add_pd(_mm512_add_pd(y, constant), _mm512_mul_pd(x, linear));
    return _mm512_mul_pd(y, c.scale);
}

// The samples a piece: its rows' offsets sit on the stack between the two passes.
constexpr int kEightPiece = 256;

// The whole multiples of eight of a span through the curve: span[i] = float(calc(float(span[i] *
// inputScale))) * outputScale, the scalings in float where Scaled, else float(calc(span[i])); the
// count done.
template <bool Scaled>
DSP4_AVX512 inline int spanEight(const CurveConstants& k, float* span, int samples, float inputScale = 1.0f,
                                 float outputScale = 1.0f) {
    const EightLanes c = eightLanes(k);
    const char* const rows = reinterpret_cast<const char*>(k.rows);
    const __m256 in = _mm256_set1_ps(inputScale);
    [[maybe_unused]] const __m256 out = _mm256_set1_ps(outputScale);
    const auto input = [span, in](int i) DSP4_AVX512 DSP4_ALWAYS_INLINE {
        const __m256 x = _mm256_loadu_ps(span + i);
        if constexpr (Scaled) {
            return _mm512_maskz_cvtps_pd(kAllEight, _mm256_mul_ps(x, in));
        } else {
            static_cast<void>(in);
            return _mm512_maskz_cvtps_pd(kAllEight, x);
        }
    };
    const int whole = samples / 8 * 8;
    alignas(32) int at[kEightPiece];
    for (int start = 0; start < whole; start += kEightPiece) {
        const int count = whole - start < kEightPiece ? whole - start : kEightPiece;
        for (int i = 0; i < count; i += 8) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(at + i), rowOffsetsEight(c, input(start + i)));
        }
        for (int i = 0; i < count; i += 8) {
            const __m256 y = _mm512_maskz_cvtpd_ps(kAllEight, evaluateEightAt(c, rows, at + i, input(start + i)));
            if constexpr (Scaled) {
                _mm256_storeu_ps(span + start + i, _mm256_mul_ps(y, out));
            } else {
                _mm256_storeu_ps(span + start + i, y);
            }
        }
    }
    return whole;
}
#endif
} // namespace wide_spline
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
            const __m128 x =
                _mm_mul_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(span + i))), in);
            const __m128 y = _mm_mul_ps(_mm_cvtpd_ps(lanes.calcTwo(_mm_cvtps_pd(x))), out);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(span + i), _mm_castps_si128(y));
        }
#endif
        for (; i < samples; ++i) {
            span[i] = static_cast<float>(spline.calc(span[i] * inputScale)) * outputScale;
        }
    }

    // processSpan, four samples at a time in AVX2 lanes where the machine has them (the rest as
    // processSpan runs it): the same bits.
    void processSpanWide(float* span, int samples) {
        int done = 0;
#if defined(WIDE_SPLINE_AVX2)
        if (dsp4HasAvx2()) {
            done = wide_spline::spanFour(constants(), span, samples);
        }
#endif
        processSpan(span + done, samples - done);
    }

    // processSpanScaled the same way.
    void processSpanScaledWide(float* span, int samples, float inputScale, float outputScale) {
        int done = 0;
#if defined(WIDE_SPLINE_AVX2)
        if (dsp4HasAvx2()) {
            done = wide_spline::spanFourScaled(constants(), span, samples, inputScale, outputScale);
        }
#endif
        processSpanScaled(span + done, samples - done, inputScale, outputScale);
    }

    // processSpanWide and processSpanScaledWide with each four samples' rows fetched while the four
    // before them are evaluated, so a long span's loads overlap its arithmetic: the same bits.
    void processSpanWideAhead(float* span, int samples) {
        int done = 0;
#if defined(WIDE_SPLINE_AVX2)
        if (dsp4HasAvx2()) {
            done = wide_spline::spanFourAhead(constants(), span, samples);
        }
#endif
        processSpan(span + done, samples - done);
    }
    void processSpanScaledWideAhead(float* span, int samples, float inputScale, float outputScale) {
        int done = 0;
#if defined(WIDE_SPLINE_AVX2)
        if (dsp4HasAvx2()) {
            done = wide_spline::spanFourScaledAhead(constants(), span, samples, inputScale, outputScale);
        }
#endif
        processSpanScaled(span + done, samples - done, inputScale, outputScale);
    }

    // processSpanWideAhead and processSpanScaledWideAhead, eight samples at a time in AVX-512 lanes
    // where the machine has them (wide_spline::spanEight; the rest as the four-lane forms run it):
    // the same bits.
    void processSpanEight(float* span, int samples) {
        int done = 0;
#if defined(WIDE_SPLINE_AVX2) && DSP4_AVX2_VARIANTS
        if (dsp4HasAvx512()) {
            done = wide_spline::spanEight<false>(constants(), span, samples);
        }
#endif
        processSpanWideAhead(span + done, samples - done);
    }
    void processSpanScaledEight(float* span, int samples, float inputScale, float outputScale) {
        int done = 0;
#if defined(WIDE_SPLINE_AVX2) && DSP4_AVX2_VARIANTS
        if (dsp4HasAvx512()) {
            done = wide_spline::spanEight<true>(constants(), span, samples, inputScale, outputScale);
        }
#endif
        processSpanScaledWideAhead(span + done, samples - done, inputScale, outputScale);
    }

#if defined(WIDE_SPLINE_AVX2)
    wide_spline::CurveConstants constants() const {
        return {rows.data(),
                hi_,
                lo_,
                factor_,
                scale_,
                CubicSpline<N, double>::kInteriorSegments - 1,
                CubicSpline<N, double>::kAboveRow,
                CubicSpline<N, double>::kBelowRow};
    }
#endif

#if defined(__SSE2__)
    // The curve's constants in vector registers, taken once a span, and calc of two inputs at a
    // time (the spline's two-lane evaluation): lane k of calcTwo(x) is calc(x[k]) bit for bit.
    using Lanes = cubic_spline::DoubleLanes;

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

// processSpanThrough, four samples at a time in AVX2 lanes where the machine has them: the same bits.
template <int N, int M>
void processSpanThroughWide(WideSpline<N>& first, WideSpline<M>& second, float* span, int samples) {
    int done = 0;
#if defined(WIDE_SPLINE_AVX2)
    if (dsp4HasAvx2()) {
        done = wide_spline::spanFourThrough(first.constants(), second.constants(), span, samples);
    }
#endif
    processSpanThrough(first, second, span + done, samples - done);
}
