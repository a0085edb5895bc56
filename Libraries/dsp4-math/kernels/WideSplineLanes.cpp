#include "dsp4-math/kernels/WideSplineLanes.h"

namespace wide_spline {

int spanTwo(const CurveConstants& curve, float* span, int samples) {
    int i = 0;
#if defined(__SSE2__)
    const cubic_spline::DoubleLanes lanes = twoLanes(curve);
    for (; i + 2 <= samples; i += 2) {
        storeTwo(span + i, lanes.calcTwo(loadTwo(span + i)));
    }
#else
    static_cast<void>(curve);
    static_cast<void>(span);
    static_cast<void>(samples);
#endif
    return i;
}

int spanTwoScaled(const CurveConstants& curve, float* span, int samples, float inputScale, float outputScale) {
    int i = 0;
#if defined(__SSE2__)
    const cubic_spline::DoubleLanes lanes = twoLanes(curve);
    const __m128 in = _mm_set1_ps(inputScale);
    const __m128 out = _mm_set1_ps(outputScale);
    for (; i + 2 <= samples; i += 2) {
        const __m128 x = _mm_mul_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(span + i))), in);
        const __m128 y = _mm_mul_ps(_mm_cvtpd_ps(lanes.calcTwo(_mm_cvtps_pd(x))), out);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(span + i), _mm_castps_si128(y));
    }
#else
    static_cast<void>(curve);
    static_cast<void>(span);
    static_cast<void>(samples);
    static_cast<void>(inputScale);
    static_cast<void>(outputScale);
#endif
    return i;
}

int spanTwoThrough(const CurveConstants& earlier, const CurveConstants& later, float* span, int samples) {
    int i = 0;
#if defined(__SSE2__)
    const cubic_spline::DoubleLanes first = twoLanes(earlier);
    const cubic_spline::DoubleLanes second = twoLanes(later);
    for (; i + 2 <= samples; i += 2) {
        storeTwo(span + i, second.calcTwo(first.calcTwo(loadTwo(span + i))));
    }
#else
    static_cast<void>(earlier);
    static_cast<void>(later);
    static_cast<void>(span);
    static_cast<void>(samples);
#endif
    return i;
}

#if DSP4_AVX2_VARIANTS
namespace {

DSP4_AVX2 int fourAvx2(const CurveConstants& k, float* span, int samples) {
    const FourLanes c = fourLanes(k);
    int i = 0;
    for (; i + 4 <= samples; i += 4) {
        storeFour(span + i, calcFour(c, loadFour(span + i)));
    }
    return i;
}

DSP4_AVX2 int fourScaledAvx2(const CurveConstants& k, float* span, int samples, float inputScale, float outputScale) {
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

DSP4_AVX2 int fourAheadAvx2(const CurveConstants& k, float* span, int samples) {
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

DSP4_AVX2 int fourScaledAheadAvx2(const CurveConstants& k, float* span, int samples, float inputScale,
                                  float outputScale) {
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

DSP4_AVX2 int fourThroughAvx2(const CurveConstants& earlier, const CurveConstants& later, float* span, int samples) {
    const FourLanes first = fourLanes(earlier);
    const FourLanes second = fourLanes(later);
    int i = 0;
    for (; i + 4 <= samples; i += 4) {
        storeFour(span + i, calcFour(second, calcFour(first, loadFour(span + i))));
    }
    return i;
}

DSP4_AVX2 int fourAfterAvx2(const CurveConstants& earlier, const CurveConstants& later, float* span, int samples) {
    const FourLanes first = fourLanes(earlier);
    const FourLanes second = fourLanes(later);
    int i = 0;
    for (; i + 4 <= samples; i += 4) {
        const __m256d between = _mm256_cvtps_pd(_mm256_cvtpd_ps(calcFour(first, loadFour(span + i))));
        storeFour(span + i, calcFour(second, between));
    }
    return i;
}

} // namespace
#endif

#if DSP4_AVX2_VARIANTS
namespace {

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
DSP4_AVX512 int eightAvx512(const CurveConstants& k, float* span, int samples, float inputScale, float outputScale) {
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

} // namespace
#endif

#if DSP4_AVX2_VARIANTS
int spanFour(const CurveConstants& curve, float* span, int samples) {
    return dsp4HasAvx2() ? fourAvx2(curve, span, samples) : 0;
}

int spanFourScaled(const CurveConstants& curve, float* span, int samples, float inputScale, float outputScale) {
    return dsp4HasAvx2() ? fourScaledAvx2(curve, span, samples, inputScale, outputScale) : 0;
}

int spanFourThrough(const CurveConstants& earlier, const CurveConstants& later, float* span, int samples) {
    return dsp4HasAvx2() ? fourThroughAvx2(earlier, later, span, samples) : 0;
}

int spanFourAfter(const CurveConstants& earlier, const CurveConstants& later, float* span, int samples) {
    return dsp4HasAvx2() ? fourAfterAvx2(earlier, later, span, samples) : 0;
}

int spanFourAhead(const CurveConstants& curve, float* span, int samples) {
    return dsp4HasAvx2() ? fourAheadAvx2(curve, span, samples) : 0;
}

int spanFourScaledAhead(const CurveConstants& curve, float* span, int samples, float inputScale, float outputScale) {
    return dsp4HasAvx2() ? fourScaledAheadAvx2(curve, span, samples, inputScale, outputScale) : 0;
}

int spanEight(const CurveConstants& curve, float* span, int samples) {
    return dsp4HasAvx512() ? eightAvx512<false>(curve, span, samples, 1.0f, 1.0f) : 0;
}

int spanEightScaled(const CurveConstants& curve, float* span, int samples, float inputScale, float outputScale) {
    return dsp4HasAvx512() ? eightAvx512<true>(curve, span, samples, inputScale, outputScale) : 0;
}
#else
// No four- or eight-lane builds here: the callers' plain loops take every sample.
int spanFour(const CurveConstants&, float*, int) {
    return 0;
}

int spanFourScaled(const CurveConstants&, float*, int, float, float) {
    return 0;
}

int spanFourThrough(const CurveConstants&, const CurveConstants&, float*, int) {
    return 0;
}

int spanFourAfter(const CurveConstants&, const CurveConstants&, float*, int) {
    return 0;
}

int spanFourAhead(const CurveConstants&, float*, int) {
    return 0;
}

int spanFourScaledAhead(const CurveConstants&, float*, int, float, float) {
    return 0;
}

int spanEight(const CurveConstants&, float*, int) {
    return 0;
}

int spanEightScaled(const CurveConstants&, float*, int, float, float) {
    return 0;
}
#endif

} // namespace wide_spline
