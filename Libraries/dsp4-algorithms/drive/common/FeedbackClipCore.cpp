#include "drive/common/FeedbackClipCore.h"

#include <algorithm>

#include "drive/common/DriveControls.h"
#include "dsp4-math/UpDownSamplerEngines.h"

namespace {

constexpr int kOversampling = 5;
constexpr int kFilterOrder = 10;
constexpr float kEnvelopeShift = 0.4f;

#if defined(WIDE_SPLINE_AVX2)
__attribute__((target("avx2"), always_inline)) inline __m256d pickOfThree(__m256d lower, __m256d upper, __m256d ofLower,
                                                                          __m256d ofMiddle, __m256d ofUpper) {
    return _mm256_blendv_pd(_mm256_blendv_pd(ofMiddle, ofUpper, upper), ofLower, lower);
}

// The feedback over the whole multiples of four of a span, four samples a vector: each lane takes
// the constants and rows of its sample's piece (the scalar loop's choice), then the curve's
// arithmetic, so v[i] is the scalar loop's float(dry[i] - piece(v[i])) bit for bit. The count done.
__attribute__((target("avx2"))) int feedbackFour(const wide_spline::CurveConstants& lowerCurve,
                                                 const wide_spline::CurveConstants& middleCurve,
                                                 const wide_spline::CurveConstants& upperCurve, float lowerThreshold,
                                                 float upperThreshold, const float* dry, float* v, int size) {
    const wide_spline::FourLanes lo = wide_spline::fourLanes(lowerCurve);
    const wide_spline::FourLanes mid = wide_spline::fourLanes(middleCurve);
    const wide_spline::FourLanes up = wide_spline::fourLanes(upperCurve);
    const __m128 lowerLimit = _mm_set1_ps(lowerThreshold);
    const __m128 upperLimit = _mm_set1_ps(upperThreshold);
    int i = 0;
    for (; i + 4 <= size; i += 4) {
        const __m128 u = _mm_loadu_ps(v + i);
        // A NaN takes neither end piece, as in the scalar choice.
        const __m128 isLower = _mm_cmp_ps(u, lowerLimit, _CMP_LE_OQ);
        const __m128 isUpper = _mm_andnot_ps(isLower, _mm_cmp_ps(u, upperLimit, _CMP_GE_OQ));
        const __m256d lower = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_castps_si128(isLower)));
        const __m256d upper = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_castps_si128(isUpper)));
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
            rows[k] = (lowerBits >> k & 1) != 0 ? lo.rows : ((upperBits >> k & 1) != 0 ? up.rows : mid.rows);
        }
        const __m256d feedback = wide_spline::calcFourEach(c, rows, _mm256_cvtps_pd(u));
        _mm_storeu_ps(v + i, _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(dry + i)), feedback)));
    }
    return i;
}
#endif

} // namespace

template <int MiddleSize>
FeedbackClipCore<MiddleSize>::FeedbackClipCore(int blockSize, float sampleRate, const Pieces& pieces)
    : dryOversampler(blockSize, kOversampling, kFilterOrder),
      filteredOversampler(blockSize, kOversampling, kFilterOrder),
      oversampledDry(drive_controls::lengthOf(std::max(blockSize, 0) * kOversampling)),
      oversampledFiltered(drive_controls::lengthOf(std::max(blockSize, 0) * kOversampling)), lowerPiece(pieces.lower),
      middlePiece(pieces.middle), upperPiece(pieces.upper), lowerThreshold(pieces.lowerThreshold),
      upperThreshold(pieces.upperThreshold), envelope(0.05f, 0.22f, kOversampling * sampleRate),
      outputCurve(pieces.output) {}

template <int MiddleSize> void FeedbackClipCore<MiddleSize>::process(const float* dry, float* filtered, int count) {
    const int size = count * kOversampling;
    float* d = oversampledDry.data();
    float* v = oversampledFiltered.data();
    dryOversampler.getUpsampler().upsample(dry, d, count, kOversampling);
    filteredOversampler.getUpsampler().upsample(filtered, v, count, kOversampling);
    // The two up filters and the two extra cascades after them share the lanes of one vector pass.
    UpDownSampler::upFilterPairThen<5>(dryOversampler, d, dryExtra, filteredOversampler, v, filteredExtra, size);
    int done = 0;
#if defined(WIDE_SPLINE_AVX2)
    if (dsp4HasAvx2()) {
        done = feedbackFour(lowerPiece.constants(), middlePiece.constants(), upperPiece.constants(), lowerThreshold,
                            upperThreshold, d, v, size);
    }
#endif
    for (int i = done; i < size; ++i) {
        const float u = v[i];
        const double feedback = u <= lowerThreshold   ? lowerPiece.calc(u)
                                : u >= upperThreshold ? upperPiece.calc(u)
                                                      : middlePiece.calc(u);
        v[i] = static_cast<float>(static_cast<double>(d[i]) - feedback);
    }
    // The envelope's recursion on a local copy, then the output curve as a vector pass over the
    // shifted samples (the curve reads each as the float it is).
    AttackReleaseGain follower = envelope;
    for (int i = 0; i < size; ++i) {
        v[i] = v[i] - kEnvelopeShift * follower.process(v[i]);
    }
    envelope = follower;
    outputCurve.processSpanWide(v, size);
    // The extra output cascade of each chunk beside the down filter of the chunk before.
    filteredOversampler.downFilterAfter<5>(outputExtra, v, size);
    filteredOversampler.getDownsampler().downsample(v, filtered, count, kOversampling);
}

template class FeedbackClipCore<256>;
template class FeedbackClipCore<512>;
