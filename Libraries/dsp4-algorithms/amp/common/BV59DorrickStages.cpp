#include "amp/common/BV59DorrickStages.h"
#include "common/WidenedSpline.h"

#include <algorithm>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/BiQuadSeries.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/UpDownSamplerEngines.h"
#include "tables/fitted/BV59DorrickCurves.h"

namespace {

using ampstage::validBlock;

// The input triodes' rest values, taken off each curve value before the scaling: the triodes' own
// figures, not the fitted curves' values at 0 (the 5 Hz high-passes remove what is left).
constexpr double kBrightRest = 0.006945765111595392;
constexpr double kNormalRest = -0.00040209840867255764;

// The normal triode's and the driver's curves' input ranges in double, as their double splines hold
// them (widened_spline::splineOf says why the tables' float ranges will not do).
constexpr double kNormalCurveLo = -3.691434523307441;
constexpr double kNormalCurveHi = 4.455643269547892;
constexpr double kDriverCurve1Lo = -7.9995559432948244;
constexpr double kDriverCurve1Hi = 8.000444056705176;
constexpr double kDriverCurve2Lo = -8.0001332305;
constexpr double kDriverCurve2Hi = 0.98667345536;

// A NaN sample read as 0, as the curves' scalar calls read it, before their span forms.
void flushNaNs(float* span, int count) {
    for (int i = 0; i < count; ++i) {
        span[i] = span[i] == span[i] ? span[i] : 0.0f;
    }
}

std::size_t sizeOf(int n) {
    return static_cast<std::size_t>(n);
}

// A NaN read as 0 first, the curve's span form over the chunk, then after(c) on each curve value c
// (each channel's own scaling and rounding of the scalar form).
template <int Size, typename After> void curveThen(const CubicSpline<Size, double>& curve, float* chunk, int count, After after) {
    flushNaNs(chunk, count);
    double_curve::spanWide(curve, chunk, count);
    for (int i = 0; i < count; ++i) {
        chunk[i] = after(chunk[i]);
    }
}

} // namespace

BV59DorrickTriodeChannel::BV59DorrickTriodeChannel(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), base_(sizeOf(blockSize_), 0.0f), oversampled_(sizeOf(3 * blockSize_), 0.0f),
      highPass_(5.0f, sampleRate, blockSize_) {}

void BV59DorrickTriodeChannel::finish(float* out) {
    float* b = base_.data();
    Downsampler().downsample(oversampled_.data(), b, blockSize_, 3);
    highPass_.processBlock(b, out);
}

BV59DorrickBrightStage::BV59DorrickBrightStage(int blockSize, float sampleRate)
    : BV59DorrickTriodeChannel(blockSize, sampleRate), lowShelf_(-1.0f, 130.0f, 1.1f, sampleRate),
      highShelf_(-0.5f, 4000.0f, 1.1f, sampleRate), curve_(widened_spline::splineOf<64, tables::kBV59DorrickBrightTriodeCurve>()),
      restingOutput_(kBrightRest) {}

void BV59DorrickBrightStage::process(const float* in, float* out) {
    voice(in);
    resampleAround(out, [this](float* chunk, int count) { shape(chunk, count); });
}

void BV59DorrickBrightStage::voice(const float* in) {
    const int n = blockSize_;
    float* b = base_.data();
    std::copy(in, in + n, b);
    // The two shelves in one skewed pass (bit for bit the passes in turn).
    BiQuadSection<float>* const shelves[2] = {&lowShelf_, &highShelf_};
    processBiQuadSeries(shelves, b, n);
    Upsampler().upsample(b, oversampled_.data(), n, 3);
}

void BV59DorrickBrightStage::shape(float* chunk, int count) {
    // The difference in double, rounded to float, then scaled in float.
    curveThen(curve_, chunk, count, [rest = restingOutput_](float c) {
        return static_cast<float>(static_cast<double>(c) - rest) * 0.8574783f;
    });
}

BV59DorrickNormalStage::BV59DorrickNormalStage(int blockSize, float sampleRate)
    : BV59DorrickTriodeChannel(blockSize, sampleRate), lowShelf_(-1.85f, 500.0f, 1.4f, sampleRate),
      shelf1200_(-2.2f, 1200.0f, 0.7f, sampleRate), shelf6000_(-2.85f, 6000.0f, 0.7f, sampleRate),
      bell_(-1.0f, 4800.0f, 0.75f, sampleRate), curve_(widened_spline::splineOf<59, tables::kBV59DorrickNormalTriodeCurve>(kNormalCurveLo, kNormalCurveHi)),
      restingOutput_(kNormalRest) {}

void BV59DorrickNormalStage::process(const float* in, float* out) {
    voice(in);
    resampleAround(out, [this](float* chunk, int count) { shape(chunk, count); });
}

void BV59DorrickNormalStage::voice(const float* in) {
    const int n = blockSize_;
    float* b = base_.data();
    for (int i = 0; i < n; ++i) {
        b[i] = in[i] * 1.021f;
    }
    lowShelf_.process(b, b + n, b);
    // The two shelves and the bell in one skewed pass (bit for bit the passes in turn).
    SVCore* const filters[3] = {&shelf1200_, &shelf6000_, &bell_};
    processSVChain(filters, b, n);
    Upsampler().upsample(b, oversampled_.data(), n, 3);
}

void BV59DorrickNormalStage::shape(float* chunk, int count) {
    // The difference and the scaling in double, then rounded to float.
    curveThen(curve_, chunk, count, [rest = restingOutput_](float c) {
        return static_cast<float>((static_cast<double>(c) - rest) * 1.0800000429153442);
    });
}

void processBV59DorrickChannels(BV59DorrickBrightStage& bright, BV59DorrickNormalStage& normal, const float* in,
                                float* brightOut, float* normalOut) {
    bright.voice(in);
    normal.voice(in);
    // Each channel's up filter over the whole block, its shape, then its down filter give the same
    // bits at 3.8 % more instructions a block (the two channels' 221,500 against 213,400 at 512
    // samples, callgrind), so the shared pass stays.
    UpDownSampler::filterAroundTwo(
        bright.antiImaging_, bright.antiAliasing_, bright.oversampled_.data(),
        [&bright](float* chunk, int count) { bright.shape(chunk, count); }, normal.antiImaging_,
        normal.antiAliasing_, normal.oversampled_.data(),
        [&normal](float* chunk, int count) { normal.shape(chunk, count); }, 3 * bright.blockSize_);
    // Both decimated, then their high-passes in one loop, so that their feedback paths overlap.
    float* b = bright.base_.data();
    float* m = normal.base_.data();
    Downsampler().downsample(bright.oversampled_.data(), b, bright.blockSize_, 3);
    Downsampler().downsample(normal.oversampled_.data(), m, normal.blockSize_, 3);
    const int both = std::min(bright.blockSize_, normal.blockSize_);
    for (int i = 0; i < both; ++i) {
        brightOut[i] = bright.highPass_.process(b[i]);
        normalOut[i] = normal.highPass_.process(m[i]);
    }
    for (int i = both; i < bright.blockSize_; ++i) {
        brightOut[i] = bright.highPass_.process(b[i]);
    }
    for (int i = both; i < normal.blockSize_; ++i) {
        normalOut[i] = normal.highPass_.process(m[i]);
    }
}

BV59DorrickDriverStage::BV59DorrickDriverStage(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), shelf_(2.2f, 3000.0f, 0.4f, 4.0f * sampleRate),
      curve1_(widened_spline::splineOf<79, tables::kBV59DorrickDriverCurve1>(kDriverCurve1Lo, kDriverCurve1Hi)),
      curve2_(widened_spline::splineOf<50, tables::kBV59DorrickDriverCurve2>(kDriverCurve2Lo, kDriverCurve2Hi)),
      base_(sizeOf(blockSize_), 0.0f), oversampled_(sizeOf(4 * blockSize_), 0.0f),
      highPass_(10.0f, sampleRate, blockSize_) {}

void BV59DorrickDriverStage::process(const float* in, float* out) {
    const int n = blockSize_;
    const int m = 4 * n;
    float* b = base_.data();
    float* o = oversampled_.data();
    for (int i = 0; i < n; ++i) {
        b[i] = 0.566f * in[i];
    }
    Upsampler().upsample(b, o, n, 4);
    // The block: the first curve over it four samples a vector, the shelf one sample at a time on a
    // local copy of its state (its block form's arithmetic in the same order), the second curve four
    // samples a vector. A NaN reads each curve at 0, as the curves' scalar calls read it.
    antiImaging_.process(o, o + m, o);
    flushNaNs(o, m);
    double_curve::spanWide(curve1_, o, m);
    SVStep shelf(shelf_);
    for (int i = 0; i < m; ++i) {
        const float s = shelf(o[i]);
        o[i] = s == s ? s : 0.0f;
    }
    shelf.store(shelf_);
    // No resting value is taken off here: the 10 Hz high-pass removes the curve's small
    // offset at rest.
    double_curve::spanWide(curve2_, o, m);
    antiAliasing_.process(o, o + m, o);
    Downsampler().downsample(o, b, n, 4);
    highPass_.processBlock(b, out);
}
