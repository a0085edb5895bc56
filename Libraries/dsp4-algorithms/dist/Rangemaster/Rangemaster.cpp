#include "dist/Rangemaster/Rangemaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dist/common/DriveControls.h"
#include "tables/fitted/RangemasterCurves.h"

namespace {

constexpr int kFactor = 5;
constexpr int kFilterOrder = 10;
constexpr float kBiasSlope = 0.7847033f;
constexpr float kBiasOffset = 0.04591033f;
// 0.071795166, the limit as the unit's block description gives it; the algorithm's own description
// prints it as 0.0717952, which this value is to those digits (the nearest float to 0.0717952 itself
// lies five floats above).
constexpr float kBiasLimit = 0.071795166f;

using Curve = CubicSpline<127, float>;

// The transfer curve over a block in place: each sample's segment as Curve::rowFor picks it (the
// row above the range when f > hi, below it when f < lo, else trunc(126 / span * (f - lo)) held to
// the last interior row, a NaN row 0), then (c0 f^3 + c1 f^2 + c2 f + c3) times the output scale,
// summed left to right. Four samples per vector where the machine has SSE2, bit for bit the
// scalar form.
void shapeBlock(const Curve& curve, float* x, int count) {
    const auto& table = tables::kRangemasterTransferCurve;
    const float scale = table.scale;
    int i = 0;
#if defined(__SSE2__)
    const __m128 lo = _mm_set1_ps(table.lo);
    const __m128 hi = _mm_set1_ps(table.hi);
    const __m128 perSegment = _mm_set1_ps(static_cast<float>(Curve::kInteriorSegments) / (table.hi - table.lo));
    const __m128 segments = _mm_set1_ps(static_cast<float>(Curve::kInteriorSegments));
    const __m128 scaleV = _mm_set1_ps(scale);
    const __m128i lastInterior = _mm_set1_epi32(Curve::kInteriorSegments - 1);
    const __m128i below = _mm_set1_epi32(Curve::kBelowRow);
    const __m128i above = _mm_set1_epi32(Curve::kAboveRow);
    auto select = [](__m128 m, __m128i a, __m128i b) {
        const __m128i mi = _mm_castps_si128(m);
        return _mm_or_si128(_mm_and_si128(mi, a), _mm_andnot_si128(mi, b));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128 f = _mm_loadu_ps(x + i);
        const __m128 position = _mm_mul_ps(perSegment, _mm_sub_ps(f, lo));
        const __m128i truncated =
            _mm_and_si128(_mm_cvttps_epi32(position), _mm_castps_si128(_mm_cmpge_ps(position, _mm_setzero_ps())));
        __m128i row = select(_mm_cmpge_ps(position, segments), lastInterior, truncated);
        row = select(_mm_cmplt_ps(f, lo), below, row);
        row = select(_mm_cmpgt_ps(f, hi), above, row);
        alignas(16) int rows[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(rows), row);
        __m128 c0 = _mm_loadu_ps(table.rows[rows[0]]);
        __m128 c1 = _mm_loadu_ps(table.rows[rows[1]]);
        __m128 c2 = _mm_loadu_ps(table.rows[rows[2]]);
        __m128 c3 = _mm_loadu_ps(table.rows[rows[3]]);
        _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
        const __m128 ff = _mm_mul_ps(f, f);
        __m128 v = _mm_add_ps(_mm_mul_ps(c0, _mm_mul_ps(ff, f)), _mm_mul_ps(c1, ff));
        v = _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(c2, f)), c3);
        _mm_storeu_ps(x + i, _mm_mul_ps(v, scaleV));
    }
#endif
    for (; i < count; ++i) {
        const float f = x[i];
        const float* c = table.rows[curve.rowFor(f)];
        x[i] = (c[0] * (f * f * f) + c[1] * (f * f) + c[2] * f + c[3]) * scale;
    }
}

} // namespace

// A NaN RMS (a NaN in the block's input) gives 0: the limits let it through, and it would stay in
// the bias smoother for good.
float rangemasterBiasTarget(float rms) {
    const float d = kBiasSlope * rms - kBiasOffset;
    return d > 0.0f ? std::min(d, kBiasLimit) : 0.0f;
}

Rangemaster::Rangemaster(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), oversamplingFactor(kFactor),
      filterChoice(kFilterOrder), oversampledLength(this->blockSize * oversamplingFactor),
      oversampler(this->blockSize, oversamplingFactor, filterChoice), work(static_cast<std::size_t>(this->blockSize), 0.0f),
      inputCopy(static_cast<std::size_t>(this->blockSize), 0.0f),
      oversampled(static_cast<std::size_t>(oversampledLength), 0.0f),
      inputBuffer(static_cast<std::size_t>(this->blockSize), 0.0f),
      level(drive_controls::blockRate(this->blockSize, sampleRate)), levelTaper("t10"),
      inputCoupling(1600.0f, sampleRate, 0.0f), outputCoupling(30.0f, sampleRate, 0.0f),
      biasSmoother(10.0f, drive_controls::blockRate(this->blockSize, sampleRate)),
      transferCurve(tables::kRangemasterTransferCurve.rows, tables::kRangemasterTransferCurve.scale,
                    tables::kRangemasterTransferCurve.lo, tables::kRangemasterTransferCurve.hi) {}

// A NaN is taken as 0: the hold to 0..1 lets it through, and it would stay in the level smoother for
// good.
void Rangemaster::setOut(float value, bool immediate) {
    const float g = levelTaper.calc(drive_controls::cleanKnob(value));
    level.setTarget(g, immediate);
}

void Rangemaster::process(const float* src, float* dst) {
    if (blockSize > 0) {
        processBlock(src, dst, blockSize);
    }
}

void Rangemaster::process(const float* first, const float* last, float* out) {
    drive_controls::inPieces(first, last, out, blockSize,
                             [this](const float* in, float* o, int count) { processBlock(in, o, count); });
}

void Rangemaster::processBlock(const float* in, float* out, int count) {
    const float g = level.process();
    float* w = work.data();
    // The block's own copy of its input, which the bias measures (the output may be the input).
    float* copy = inputCopy.data();
    std::copy(in, in + count, copy);
    double sumOfSquares = 0.0;
    for (int i = 0; i < count; ++i) {
        sumOfSquares += static_cast<double>(copy[i]) * copy[i];
    }
    inputCoupling.processHighPass(in, in + count, w);

    const float rms = static_cast<float>(std::sqrt(sumOfSquares / static_cast<double>(count)));
    const float bias = biasSmoother.process(rangemasterBiasTarget(rms));
    for (int i = 0; i < count; ++i) {
        w[i] += bias;
    }

    const int length = count * oversamplingFactor;
    float* up = oversampled.data();
    oversampler.getUpsampler().upsample(w, up, count, oversamplingFactor);
    oversampler.filterAround(up, length, [&](float* chunk, int samples) { shapeBlock(transferCurve, chunk, samples); });
    oversampler.getDownsampler().downsample(up, w, count, oversamplingFactor);

    outputCoupling.processHighPass(w, w + count, w);
    for (int i = 0; i < count; ++i) {
        out[i] = -w[i] * g;
    }
}
