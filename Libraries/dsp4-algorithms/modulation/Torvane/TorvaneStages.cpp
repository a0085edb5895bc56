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

TorvaneDrive::TorvaneDrive(const Curves& curves, int blockSize, float sampleRate)
    : sampleRate_(sampleRate), sumBranches_(curves.sumBranches),
      stage1_({}, curveOf(*curves.stages[0]), kOversampling, blockSize),
      stage2_({}, curveOf(*curves.stages[1]), kOversampling, blockSize),
      stage3_({}, curveOf(*curves.stages[2]), kOversampling, blockSize),
      stage4_({}, curveOf(*curves.stages[3]), kOversampling, blockSize),
      dcBlock_(curves.lagHz, sampleRate, 0.0f),
      work_(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0) * kOversampling, 0.0f) {}

float TorvaneDrive::process(float x) {
    float v = 0.0f;
    for (int pass = 0; pass < kOversampling; ++pass) {
        upsampled_ = upsampler_.process(x);
        v = decimator_.process(shape(upsampled_));
    }
    return v - dcBlock_.process(v);
}

float TorvaneDrive::shape(float u) {
    positive_ = stage3_.evaluate(stage1_.evaluate(u));
    negative_ = stage4_.evaluate(stage2_.evaluate(u));
    branchResult_ = sumBranches_ ? positive_ + negative_ : positive_ - negative_;
    return branchResult_;
}

// The sample form's passes over the block: each input held for its three passes, the upsampling
// filter, the curves and the decimation filter over the oversampled block (UpDownSampler's
// filterAround: each cascade sees its samples in order, so the bits are the sample form's), then
// the third pass's v of each input through the lag.
void TorvaneDrive::process(const float* first, float* out, int count) {
    const std::size_t samples = static_cast<std::size_t>(count > 0 ? count : 0) * kOversampling;
    if (samples > work_.size()) {
        for (int i = 0; i < count; ++i) {
            out[i] = process(first[i]);
        }
        return;
    }
    float* const work = work_.data();
    Upsampler().upsample(first, work, count, kOversampling);
    UpDownSampler::filterAround(upsampler_, decimator_, work, static_cast<int>(samples), [this](float* chunk, int n) {
        // The stages' curves over a stretch, four a vector (the curve stages' value: a NaN input
        // read as 0, the curve's end-row form), then the branches summed or subtracted.
        constexpr int kStretch = 64;
        alignas(16) float positive[kStretch];
        alignas(16) float negative[kStretch];
        for (int start = 0; start < n; start += kStretch) {
            const int length = n - start < kStretch ? n - start : kStretch;
            float* const u = chunk + start;
            stage1_.curve().calcBlockWithEndsNaNAsZero(u, positive, length);
            stage3_.curve().calcBlockWithEndsNaNAsZero(positive, positive, length);
            stage2_.curve().calcBlockWithEndsNaNAsZero(u, negative, length);
            stage4_.curve().calcBlockWithEndsNaNAsZero(negative, negative, length);
            upsampled_ = u[length - 1];
            positive_ = positive[length - 1];
            negative_ = negative[length - 1];
            if (sumBranches_) {
                for (int k = 0; k < length; ++k) {
                    u[k] = positive[k] + negative[k];
                }
            } else {
                for (int k = 0; k < length; ++k) {
                    u[k] = positive[k] - negative[k];
                }
            }
            branchResult_ = u[length - 1];
        }
    });
    for (int i = 0; i < count; ++i) {
        const float v = work[i * kOversampling + kOversampling - 1];
        out[i] = v - dcBlock_.process(v);
    }
}

TorvaneDrive122::TorvaneDrive122(int blockSize, float sampleRate)
    : TorvaneDrive({{&tables::kTorvaneDrive122Stage1, &tables::kTorvaneDrive122Stage2, &tables::kTorvaneDrive122Stage3,
                     &tables::kTorvaneDrive122Stage4},
                    false,
                    10.0f},
                   blockSize, sampleRate) {}

TorvaneDrive147::TorvaneDrive147(int blockSize, float sampleRate)
    : TorvaneDrive({{&tables::kTorvaneDrive147Stage1, &tables::kTorvaneDrive147Stage2, &tables::kTorvaneDrive147Stage3,
                     &tables::kTorvaneDrive147Stage4},
                    true,
                    180.0f},
                   blockSize, sampleRate) {}

LeslieDrumCabinet::LeslieDrumCabinet(int blockSize, float sampleRate)
    : work_(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0), 0.0f), highPass_(71.6f, 0.707f, sampleRate),
      peak85_(4.0f, 85.0f, 2.0f, sampleRate), peak562_(-5.0f, 562.0f, 3.0f, sampleRate),
      peak200_(-8.0f, 200.0f, 2.0f, sampleRate), peak367_(-5.0f, 367.0f, 1.0f, sampleRate),
      shelfA_(-15.0f, 5000.0f, 4.0f, sampleRate), shelfB_(-15.0f, 5000.0f, 4.0f, sampleRate) {}

void LeslieDrumCabinet::process(const float* src, const float* srcEnd, float* dst) {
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
    const float gain = std::pow(10.0f, (gainOffsetDb_ + 3.5f) / 20.0f);
    for (int i = 0; i < count; ++i) {
        dst[i] *= gain;
    }
}

void CabSimLeslieHorn::reset() {
    lowPass_.reset();
    highPass_.reset();
}
