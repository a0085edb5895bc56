#include "modulation/Torvane/TorvaneStages.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "tables/TorvaneDriveTables.h"

namespace {

constexpr int kOversampling = 3;

PiecewiseCubic curveOf(const tables::TorvaneDriveCurve& table) {
    return PiecewiseCubic(table.rows, table.breakpoints.data(), 1.0f, table.limit);
}

} // namespace

namespace torvane_drive {

// The drive step of both types over each one's own members; D::combine joins the branches.
struct Steps {
    template <class D> static float sample(D& d, float x) {
        float v = 0.0f;
        for (int pass = 0; pass < kOversampling; ++pass) {
            d.upsampled_ = d.upsampler_.process(x);
            d.positive_ = d.stage3_.evaluate(d.stage1_.evaluate(d.upsampled_));
            d.negative_ = d.stage4_.evaluate(d.stage2_.evaluate(d.upsampled_));
            d.branchResult_ = D::combine(d.positive_, d.negative_);
            v = d.decimator_.process(d.branchResult_);
        }
        return v - d.dcBlock_.process(v);
    }

    // The sample form's passes over up to 512 inputs at a time (a block of the usual size in one
    // go), in a scratch on the stack: each input held for its three passes, the upsampling filter,
    // the curves and the decimation filter over the oversampled stretch (UpDownSampler's
    // filterAround: each cascade sees its samples in order, so every output is the sample form's
    // bit for bit), then the third pass's v of each input through the lag. The work values end as
    // the sample form leaves them.
    template <class D> static void block(D& d, const float* first, float* out, int count) {
        constexpr int kInputs = 512;
        alignas(16) float work[kInputs * kOversampling];
        for (int start = 0; start < count; start += kInputs) {
            const int inputs = count - start < kInputs ? count - start : kInputs;
            const int samples = inputs * kOversampling;
            Upsampler().upsample(first + start, work, inputs, kOversampling);
            // The up filter over the whole block, the stage, then the down filter give the same
            // bits at 8.8 % more instructions a block in both drives (224,100 against 206,000 at
            // 512 samples, callgrind), so the shared pass stays.
            UpDownSampler::filterAround(d.upsampler_, d.decimator_, work, samples,
                                        [&d](float* chunk, int n) { curves(d, chunk, n); });
            for (int i = 0; i < inputs; ++i) {
                const float v = work[i * kOversampling + kOversampling - 1];
                out[start + i] = v - d.dcBlock_.process(v);
            }
        }
    }

    // The stages' curves over an oversampled chunk in place, four a vector (each stage's value: a
    // NaN input read as 0, the curve's end-row form, which for these curves is the limited one),
    // then the branches combined.
    template <class D> static void curves(D& d, float* chunk, int n) {
        constexpr int kStretch = 64;
        alignas(16) float positive[kStretch];
        alignas(16) float negative[kStretch];
        for (int start = 0; start < n; start += kStretch) {
            const int length = n - start < kStretch ? n - start : kStretch;
            float* const u = chunk + start;
            d.stage1_.curve().calcBlockWithEndsNaNAsZero(u, positive, length);
            d.stage3_.curve().calcBlockWithEndsNaNAsZero(positive, positive, length);
            d.stage2_.curve().calcBlockWithEndsNaNAsZero(u, negative, length);
            d.stage4_.curve().calcBlockWithEndsNaNAsZero(negative, negative, length);
            d.upsampled_ = u[length - 1];
            d.positive_ = positive[length - 1];
            d.negative_ = negative[length - 1];
            for (int k = 0; k < length; ++k) {
                u[k] = D::combine(positive[k], negative[k]);
            }
            d.branchResult_ = u[length - 1];
        }
    }
};

} // namespace torvane_drive

TorvaneDrive122::TorvaneDrive122(int blockSize, float sampleRate)
    : sampleRate_(sampleRate), stage1_({}, curveOf(tables::kTorvaneDrive122Stage1), kOversampling, blockSize),
      stage2_({}, curveOf(tables::kTorvaneDrive122Stage2), kOversampling, blockSize),
      stage3_({}, curveOf(tables::kTorvaneDrive122Stage3), kOversampling, blockSize),
      stage4_({}, curveOf(tables::kTorvaneDrive122Stage4), kOversampling, blockSize), dcBlock_(10.0f, sampleRate, 0.0f) {}

float TorvaneDrive122::process(float x) {
    return torvane_drive::Steps::sample(*this, x);
}

void TorvaneDrive122::process(const float* first, const float* last, float* out) {
    torvane_drive::Steps::block(*this, first, out, static_cast<int>(last - first));
}

TorvaneDrive147::TorvaneDrive147(int blockSize, float sampleRate)
    : sampleRate_(sampleRate), stage1_({}, curveOf(tables::kTorvaneDrive147Stage1), kOversampling, blockSize),
      stage2_({}, curveOf(tables::kTorvaneDrive147Stage2), kOversampling, blockSize),
      stage3_({}, curveOf(tables::kTorvaneDrive147Stage3), kOversampling, blockSize),
      stage4_({}, curveOf(tables::kTorvaneDrive147Stage4), kOversampling, blockSize), dcBlock_(180.0f, sampleRate, 0.0f) {}

float TorvaneDrive147::process(float x) {
    return torvane_drive::Steps::sample(*this, x);
}

void TorvaneDrive147::process(const float* first, const float* last, float* out) {
    torvane_drive::Steps::block(*this, first, out, static_cast<int>(last - first));
}

LeslieDrumCabinet::LeslieDrumCabinet(int blockSize, float sampleRate)
    : work_(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f), highPass_(71.6f, 0.707f, sampleRate),
      peak85_(4.0f, 85.0f, 2.0f, sampleRate), peak562_(-5.0f, 562.0f, 3.0f, sampleRate),
      peak200_(-8.0f, 200.0f, 2.0f, sampleRate), peak367_(-5.0f, 367.0f, 1.0f, sampleRate),
      shelfA_(-15.0f, 5000.0f, 4.0f, sampleRate), shelfB_(-15.0f, 5000.0f, 4.0f, sampleRate) {}

void LeslieDrumCabinet::process(const float* src, const float* srcEnd, float* dst) {
    // At most one block: the work buffer holds no more.
    const std::size_t n = std::min(static_cast<std::size_t>(srcEnd - src), work_.size());
    float* w = work_.data();
    highPass_.processHighPass(src, src + n, w);
    const auto inPlace = [w, n](auto& section) { section.process(w, w + n, w); };
    inPlace(peak85_);
    inPlace(peak562_);
    inPlace(peak200_);
    inPlace(peak367_);
    inPlace(shelfA_);
    shelfB_.process(w, w + n, dst);
}

CabSimLeslieHorn::CabSimLeslieHorn(float gainOffsetDb, float sampleRate)
    : gainOffsetDb_(gainOffsetDb), lowPass_(0.0f, 3000.0f, 0.707f, sampleRate),
      highPass_(0.0f, 1500.0f, 0.707f, sampleRate) {}

void CabSimLeslieHorn::process(const float* src, float* dst, int count) {
    if (count <= 0) {
        return;
    }
    lowPass_.process(src, src + count, dst);
    highPass_.processInPlace(dst, count);
    // 10^((offset + 3.5)/20), worked out for the offset: at offset 0 this is 1.49623561, the float
    // nearest 10^0.175 = 1.4962356561 (the float above, 1.49623573, lies farther from it). The 1x10
    // bass cabinet takes the same law and the same float for its 3.5 dB, so horn and bass keep one
    // gain at every offset.
    const float gain = std::pow(10.0f, (gainOffsetDb_ + 3.5f) / 20.0f);
    for (int i = 0; i < count; ++i) {
        dst[i] *= gain;
    }
}

void CabSimLeslieHorn::reset() {
    lowPass_.reset();
    highPass_.reset();
}
