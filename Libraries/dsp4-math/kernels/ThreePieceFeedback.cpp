/*
 * Both public forms update v in place: the old v[i] picks a piece and is its argument, and the new
 * value overwrites it. They share one vector template, which differs only in where the rounding to
 * float falls. That loop takes the whole fours where the processor has AVX2, and the plain loop
 * then finishes the span from the count it returns, or runs all of it when the count is 0.
 */
#include "dsp4-math/kernels/ThreePieceFeedback.h"

#include "dsp4-math/TargetClones.h"

namespace threepiecefeedback {

namespace {

// The piece of u's range at u, in double.
inline double pieceAt(const Pieces& pieces, float u) {
    // The lower test comes first, so where both thresholds are 0 a u of 0 takes the lower piece;
    // the vector masks must keep this order.
    return u <= pieces.lowerThreshold   ? wide_spline::calc(pieces.lower, u)
           : u >= pieces.upperThreshold ? wide_spline::calc(pieces.upper, u)
                                        : wide_spline::calc(pieces.middle, u);
}

} // namespace

void runPlain(const Pieces& pieces, const float* dry, float* v, int size) {
    for (int i = 0; i < size; ++i) {
        v[i] = static_cast<float>(static_cast<double>(dry[i]) - pieceAt(pieces, v[i]));
    }
}

void runRoundedPlain(const Pieces& pieces, const float* dry, float* v, int size) {
    for (int i = 0; i < size; ++i) {
        // Rounding first can change the result: with dry 1 and a piece value of 1 + 2^-30 this
        // gives 0, while runPlain gives -2^-30.
        v[i] = dry[i] - static_cast<float>(pieceAt(pieces, v[i]));
    }
}

#if DSP4_AVX2_VARIANTS
namespace {

// The outer blend is the lower one, so lower wins over upper. The blend reads only each lane's
// sign bit.
DSP4_ALWAYS_INLINE DSP4_AVX2 inline __m256d pickOfThree(__m256d lower, __m256d upper, __m256d ofLower, __m256d ofMiddle,
                                                        __m256d ofUpper) {
    return _mm256_blendv_pd(_mm256_blendv_pd(ofMiddle, ofUpper, upper), ofLower, lower);
}

// The whole fours of a span: each lane takes the constants and rows of its sample's piece (the
// plain form's choice), then the curve's arithmetic. The count done.
template <bool kRounded> DSP4_AVX2 int fours(const Pieces& pieces, const float* dry, float* v, int size) {
    const wide_spline::FourLanes lo = wide_spline::fourLanes(pieces.lower);
    const wide_spline::FourLanes mid = wide_spline::fourLanes(pieces.middle);
    const wide_spline::FourLanes up = wide_spline::fourLanes(pieces.upper);
    const __m128 lowerLimit = _mm_set1_ps(pieces.lowerThreshold);
    const __m128 upperLimit = _mm_set1_ps(pieces.upperThreshold);
    int i = 0;
    // A size of 10 runs i = 0 and 4 and returns 8; a size below 4 returns 0.
    for (; i + 4 <= size; i += 4) {
        const __m128 u = _mm_loadu_ps(v + i);
        // A NaN takes neither end piece, as in the plain choice.
        const __m128 isLower = _mm_cmp_ps(u, lowerLimit, _CMP_LE_OQ);
        const __m128 isUpper = _mm_andnot_ps(isLower, _mm_cmp_ps(u, upperLimit, _CMP_GE_OQ));
        // Sign extension widens each 32-bit all-ones mask to 64 bits, matching the double lanes.
        const __m256d lower = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_castps_si128(isLower)));
        const __m256d upper = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_castps_si128(isUpper)));
        // c.rows stays null, since fetchFourEach reads the tables from the rows array built below.
        wide_spline::FourLanes c{};
        c.hi = pickOfThree(lower, upper, lo.hi, mid.hi, up.hi);
        c.lo = pickOfThree(lower, upper, lo.lo, mid.lo, up.lo);
        c.factor = pickOfThree(lower, upper, lo.factor, mid.factor, up.factor);
        c.scale = pickOfThree(lower, upper, lo.scale, mid.scale, up.scale);
        c.lastInterior = pickOfThree(lower, upper, lo.lastInterior, mid.lastInterior, up.lastInterior);
        c.aboveRow = pickOfThree(lower, upper, lo.aboveRow, mid.aboveRow, up.aboveRow);
        c.belowRow = pickOfThree(lower, upper, lo.belowRow, mid.belowRow, up.belowRow);
        const int lowerBits = _mm_movemask_ps(isLower);
        const int upperBits = _mm_movemask_ps(isUpper);
        const double(*rows[4])[4];
        for (int k = 0; k < 4; ++k) {
            // Bit k belongs to lane k: lowerBits of 9 gives lanes 0 and 3 the lower table. Table
            // and constants must come from the same piece, because the constants bound the row
            // index.
            rows[k] = (lowerBits >> k & 1) != 0 ? lo.rows : ((upperBits >> k & 1) != 0 ? up.rows : mid.rows);
        }
        const __m256d feedback = wide_spline::evaluateFour(c, wide_spline::fetchFourEach(c, rows, _mm256_cvtps_pd(u)));
        if constexpr (kRounded) {
            _mm_storeu_ps(v + i, _mm_sub_ps(_mm_loadu_ps(dry + i), _mm256_cvtpd_ps(feedback)));
        } else {
            _mm_storeu_ps(v + i, _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(dry + i)), feedback)));
        }
    }
    return i;
}

} // namespace
#endif

void run(const Pieces& pieces, const float* dry, float* v, int size) {
    int done = 0;
#if DSP4_AVX2_VARIANTS
    if (dsp4HasAvx2()) {
        done = fours<false>(pieces, dry, v, size);
    }
#endif
    // For 10 samples with AVX2, this takes samples 8 and 9.
    runPlain(pieces, dry + done, v + done, size - done);
}

void runRounded(const Pieces& pieces, const float* dry, float* v, int size) {
    int done = 0;
#if DSP4_AVX2_VARIANTS
    if (dsp4HasAvx2()) {
        done = fours<true>(pieces, dry, v, size);
    }
#endif
    runRoundedPlain(pieces, dry + done, v + done, size - done);
}

} // namespace threepiecefeedback
