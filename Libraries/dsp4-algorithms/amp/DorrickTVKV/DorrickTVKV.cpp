#include "amp/DorrickTVKV/DorrickTVKV.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "amp/common/TubeStageRows.h"
#include "tables/DorrickTables.h"
#include "tables/fitted/DorrickStagesCurves.h"

namespace {

constexpr float kLevelForUnitGain = 6.7741f;
constexpr float kInputTrim = 0.91201084f;     // 10^-0.04
constexpr float kStageTrim = 0.94406088f;     // 10^-0.025
constexpr float kBetweenStages = 0.50118723f; // 10^-0.3
constexpr float kOutputGain = 2.75325f;
constexpr float kMasterVolume = 0.9111111f;
constexpr float kChargeCornerHz = 253.22f;
constexpr float kDischargeCornerHz = 38.75f;

using tubestagerows::fitted;
using tubestagerows::record;
using tubestagerows::resting;

void scale(float* block, int count, float gain) {
    for (int i = 0; i < count; ++i) {
        block[i] *= gain;
    }
}

// x = weight * filtered + (1 - weight) * x, the filter run on a copy.
template <typename Filter> void blendIn(Filter& filter, float weight, float* x, float* copy, int count) {
    filter.process(x, x + count, copy);
    for (int i = 0; i < count; ++i) {
        x[i] = weight * copy[i] + (1.0f - weight) * x[i];
    }
}

} // namespace

DorrickTVKVPreamp::DorrickTVKVPreamp(int blockSize, float sampleRate)
    : blockSize_(blockSize), rate3_(kOversampling * sampleRate), dcBlock3_(5.0f, kOversampling * sampleRate, 0.0f),
      dcBlock1_(5.0f, sampleRate, 0.0f), gainNetwork_(tables::kDorrickTVKVGainTable, blockSize, rate3_),
      deep_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      bright_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      deepShelf_(6.0f, 200.0f, 2.0f, kOversampling * sampleRate),
      brightShelf_(6.0f, 1200.0f, 2.0f, kOversampling * sampleRate),
      stage1_(
          resting<TubeStageBiasShift>(record(5.0f, kOversampling, 8.0f, -2.04794f, 0.7f, 0.5283723f, true, sampleRate,
                                             blockSize, -2.04794f, -2.04794f, kChargeCornerHz, kDischargeCornerHz),
                                      fitted(tables::kDorrickTVKVPreampStage1Curve), kOversampling * blockSize)),
      stage2_(
          resting<TubeStageBiasShift>(record(5.0f, kOversampling, 8.1f, -2.09931f, 0.7f, 4.179602f, true, sampleRate,
                                             blockSize, -2.09931f, -2.09931f, kChargeCornerHz, kDischargeCornerHz),
                                      fitted(tables::kDorrickTVKVPreampStage2Curve), kOversampling * blockSize)),
      a_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f),
      b_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {
    gainNetwork_.calc(0.1f, rate3_);
    gainNetwork_.snapGains();
}

void DorrickTVKVPreamp::process(float* block) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* a = a_.data();
    float* b = b_.data();
    const float bright = bright_.process();
    const float deep = deep_.process();
    scale(block, n, kStageTrim);
    Upsampler().upsample(block, a, n, kOversampling);
    antiAlias_[0].process(a, a + count, a);
    stage1_.process(a, a + count, a);
    antiAlias_[1].process(a, a + count, a);
    scale(a, count, kStageTrim);
    dcBlock3_.processHighPass(a, a + count, a);
    scale(a, count, kBetweenStages);
    blendIn(brightShelf_, bright, a, b, count);
    blendIn(deepShelf_, deep, a, b, count);
    gainNetwork_.processBlock(a, a + count, a);
    stage2_.process(a, a + count, a);
    antiAlias_[2].process(a, a + count, a);
    scale(a, count, kStageTrim);
    Downsampler().downsample(a, block, n, kOversampling);
    dcBlock1_.processHighPass(block, block + n, block);
}

void DorrickTVKVPreamp::setGain(float value, bool immediate) {
    gainNetwork_.calc(value, rate3_);
    if (immediate) {
        gainNetwork_.snapGains();
    }
}

void DorrickTVKVPreamp::reset() {
    for (auto& filter : antiAlias_) {
        filter.reset();
    }
    dcBlock3_.reset();
    dcBlock1_.reset();
    gainNetwork_.reset();
    gainNetwork_.snapGains();
    deep_.setImmediate(deep_.getTarget());
    bright_.setImmediate(bright_.getTarget());
    deepShelf_.reset();
    brightShelf_.reset();
    stage1_.reset();
    stage2_.reset();
}

DorrickTVKV::DorrickTVKV(int blockSize, float sampleRate, float level)
    : blockSize_(std::max(blockSize, 0)), inputLevel_(level / kLevelForUnitGain), preamp_(blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate), toneStack_(tables::kDorrickTVKVToneTable.data(), blockSize_, sampleRate),
      powerSupply_(sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      taper_(std::make_unique<StandardTaper>("t50")) {
    powerAmp_.setMasterVolume(kMasterVolume, true);
}

void DorrickTVKV::setGain(float value, bool immediate) {
    preamp_.setGain(value, immediate);
}

void DorrickTVKV::setBass(float value, bool /*immediate: the tone gains glide*/) {
    toneStack_.setControl1(value);
}

void DorrickTVKV::setMid(float value, bool /*immediate*/) {
    toneStack_.setControl2(value);
}

void DorrickTVKV::setTreb(float value, bool /*immediate*/) {
    toneStack_.setControl3(value);
}

void DorrickTVKV::setBias(float value, bool /*immediate*/) {
    powerAmp_.setBias(value);
}

void DorrickTVKV::setSag(int index, bool /*immediate*/) {
    powerSupply_.setSag(index);
}

void DorrickTVKV::setBright(bool on, bool immediate) {
    preamp_.setBright(on, immediate);
}

void DorrickTVKV::setDeep(bool on, bool immediate) {
    preamp_.setDeep(on, immediate);
}

void DorrickTVKV::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = (0.5f * inL[i] + 0.5f * inR[i]) * inputLevel_ * kInputTrim;
    }
    preamp_.process(w);
    for (int i = 0; i < n; ++i) {
        w[i] = toneStack_.processSmoothed(w[i]);
    }
    powerAmp_.process(w);
    for (int i = 0; i < n; ++i) {
        const float y = w[i] * kOutputGain;
        outL[i] = y;
        outR[i] = y;
    }
}

void DorrickTVKV::reset() {
    preamp_.reset();
    powerAmp_.reset();
    toneStack_.reset();
    powerSupply_.reset();
}
