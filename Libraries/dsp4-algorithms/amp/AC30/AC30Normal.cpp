#include "amp/AC30/AC30Normal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-math/VectorOps.h"
#include "tables/AC30Tables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/AC30PreampCurves.h"

namespace {

constexpr float kOutputScale = 0.01698718f;

} // namespace

AC30NormalPreamp::AC30NormalPreamp(int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate),
      volumeGain_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      sampler_(blockSize_, kOversampling, 10), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      stage_(CurveStageSettings(),
             CubicSpline<256, float>(tables::kAC30PreampStage1Curve.rows, tables::kAC30PreampStage1Curve.scale,
                                     tables::kAC30PreampStage1Curve.lo, tables::kAC30PreampStage1Curve.hi),
             kOversampling, blockSize_),
      dcBlock_(5.5f, sampleRate, 0.0f), inputLpf_(12000.0f, sampleRate), lowShelf_(-2.2, 25.0, 0.707, sampleRate) {
    volumeTaper_.init(tables::endpoints(tables::kAC30NormalVolumeTaper));
    volumeGain_.setImmediate(volumeTaper_.calc(0.5f));
}

void AC30NormalPreamp::setVolume(float position, bool immediate) {
    volumeGain_.setTarget(volumeTaper_.calc(position), immediate);
}

void AC30NormalPreamp::process(const float* first, float* out) {
    const int n = blockSize_;
    const int count = kBlockOversampling * n;
    float* w = work_.data();
    float* x = oversampled_.data();
    inputLpf_.processBlock(first, first + n, w);
    scaleBlockFunction(w, w, kInputGain, n);
    sampler_.getUpsampler().upsample(w, x, n, kBlockOversampling);
    sampler_.getUpFilter()->process(x, x + count, x);
    stage_.process(x, x + count, x);
    sampler_.getDownFilter()->process(x, x + count, x);
    sampler_.getDownsampler().downsample(x, w, n, kBlockOversampling);
    dcBlock_.processHighPass(w, w + n, w);
    lowShelf_.process(w, w + n, w);
    const float g = volumeGain_.process() * kVolumeScale;
    scaleBlockFunction(out, w, g, n);
}

AC30Normal::AC30Normal(int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate), input_(static_cast<std::size_t>(blockSize_), 0.0f),
      preamp_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate) {}

// The position is held within 0.001 .. 0.999 here, before the taper: the channel's volume setter
// owns that hold. Holding to 0..1 first and to 0.001..0.999 in the preamp would give the same
// position for every value, so one hold does both. A NaN position passes the limits as it is and
// the taper places it at its first point.
void AC30Normal::setVolume(float position, bool immediate) {
    preamp_.setVolume(std::min(std::max(position, 0.001f), 0.999f), immediate);
}

void AC30Normal::process(const float* first, const float* /*last: blockSize samples*/, float* out) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    preamp_.process(first, out);
    powerAmp_.process(out);
    scaleBlockFunction(out, out, kOutputScale, n);
}
