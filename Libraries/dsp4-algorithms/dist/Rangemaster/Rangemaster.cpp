#include "dist/Rangemaster/Rangemaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/kernels/SplineTermsInOrder.h"
#include "tables/fitted/RangemasterCurves.h"

namespace {

constexpr int kFactor = 5;
constexpr int kFilterOrder = 10;
constexpr float kBiasSlope = 0.7847033f;
constexpr float kBiasOffset = 0.04591033f;
// 0.071795166, the limit the unit's block runs with; it reads as 0.0717952 to seven digits, while the
// nearest float to 0.0717952 itself lies five floats above, so the block's float is kept.
constexpr float kBiasLimit = 0.071795166f;

using Curve = CubicSpline<127, float>;

// The transfer curve as the unit's block runs it: each sample's segment as CubicSpline picks it, then
// (c0 f^3 + c1 f^2 + c2 f + c3) times the output scale, summed left to right.
splinetermsinorder::Spline transferSpline() {
    const auto& table = tables::kRangemasterTransferCurve;
    return {table.rows, Curve::kInteriorSegments, table.lo, table.hi, table.scale};
}

} // namespace

// A NaN RMS (a NaN in the block's input) gives 0: the limits let it through, and it would stay in
// the bias smoother for good.
float rangemasterBiasTarget(float rms) {
    const float d = kBiasSlope * rms - kBiasOffset;
    return d > 0.0f ? std::min(d, kBiasLimit) : 0.0f;
}

// A negative block size is taken as 0 (no samples): it would otherwise size the buffers.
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

// A NaN is taken as 0: the hold to 0..1 lets it through, the "t10" taper gives NaN for it, and that
// would stay in the level smoother for good.
void Rangemaster::setOut(float value, bool immediate) {
    const float g = levelTaper.calc(drive_controls::cleanKnob(value));
    level.setTarget(g, immediate);
}

void Rangemaster::process(const float* in, float* out) {
    const int count = blockSize;
    if (count <= 0) {
        return;
    }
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
    const splinetermsinorder::Spline spline = transferSpline();
    oversampler.getUpFilter()->process(up, up + length, up);
    splinetermsinorder::run(spline, up, length);
    oversampler.getDownFilter()->process(up, up + length, up);
    oversampler.getDownsampler().downsample(up, w, count, oversamplingFactor);

    outputCoupling.processHighPass(w, w + count, w);
    for (int i = 0; i < count; ++i) {
        out[i] = -w[i] * g;
    }
}
