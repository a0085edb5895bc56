#include "amp/Wrennet57/Wrennet57.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/TubeStageRows.h"
#include "tables/PowerAmpCouplingConstants.h"
#include "tables/Wrennet57Tables.h"
#include "tables/fitted/Wrennet57StagesCurves.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::wrennet57 {
constexpr float kStage1CouplingHz = 20.0f;
} // namespace tables::wrennet57

namespace {

constexpr float kLevelForUnitGain = 4.2426f;
constexpr float kPreEqTrim = 0.2818383f; // 10^-0.55
constexpr float kOutputGain = 2.8229f;

using tubestagerows::fitted;
using tubestagerows::record;
using tubestagerows::resting;

} // namespace

Wrennet57Preamp::Wrennet57Preamp(int blockSize, float sampleRate)
    : blockSize_(blockSize), rate5_(kOversampling * sampleRate), inputHighPass_(154.0f, sampleRate, 0.0f),
      interstage84_(84.0f, rate5_, 0.0f), interstage20_(20.0f, rate5_, 0.0f), outputHighPass_(20.0f, sampleRate, 0.0f),
      gainNetwork_(tables::kWrennet57GainTable, blockSize, rate5_),
      stage1_(resting<TubeStage>(record(20.0f, kOversampling, 5.0f, -1.4315f, 0.7f, 1.773567f, false, sampleRate,
                                        blockSize, -1.4315f, -1.4315f),
                                 fitted(tables::kWrennet57PreampStage1Curve), kOversampling * blockSize)),
      stage2_(resting<TubeStage>(record(20.0f, kOversampling, 8.0f, -1.38013f, 3.0f, 4.0988622f, false, sampleRate,
                                        blockSize, -1.38013f, -1.38013f),
                                 fitted(tables::kWrennet57PreampStage2Curve), kOversampling * blockSize)),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {
    gainNetwork_.calc(0.5f, rate5_);
    gainNetwork_.snapGains();
}

void Wrennet57Preamp::process(float* block) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* x = oversampled_.data();
    inputHighPass_.processHighPass(block, block + n, block);
    Upsampler().upsample(block, x, n, kOversampling);
    // Every stage between the first and the last cascade treats its samples one after another:
    // chunk by chunk, the first cascade of each chunk beside the last of the chunk before.
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 5.9 % more instructions a block (509,100 against 480,500 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(antiAlias_[2], antiAlias_[1], x, count, [this](float* c, int samples) {
        float* const end = c + samples;
        stage1_.process(c, end, c);
        antiAlias_[0].process(c, end, c);
        interstage20_.processHighPass(c, end, c);
        interstage84_.processHighPass(c, end, c);
        gainNetwork_.processBlock(c, end, c);
        stage2_.process(c, end, c);
    });
    Downsampler().downsample(x, block, n, kOversampling);
    outputHighPass_.processHighPass(block, block + n, block);
}

void Wrennet57Preamp::setGain(float value, bool immediate) {
    gainNetwork_.calc(value, rate5_);
    if (immediate) {
        gainNetwork_.snapGains();
    }
}

void Wrennet57Preamp::reset() {
    for (OnePoleLag* lag : {&inputHighPass_, &interstage84_, &interstage20_, &outputHighPass_}) {
        lag->reset();
    }
    for (auto& filter : antiAlias_) {
        filter.reset();
    }
    gainNetwork_.reset();
    gainNetwork_.snapGains();
    stage1_.reset();
    stage2_.reset();
}

Wrennet57PowerAmp::Wrennet57PowerAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize), outputHighPass_(20.0f, sampleRate, 0.0f),
      stage_(resting<TubeStageBiasShift>(
          record(tables::wrennet57::kStage1CouplingHz, kOversampling, 50.0f, -9.43835f, 25.0f, 5.7445898f, true, sampleRate, blockSize, -25.0f, -2.0f),
          fitted(tables::kWrennet57PowerStageCurve), kOversampling * blockSize)),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {}

void Wrennet57PowerAmp::process(float* block) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* x = oversampled_.data();
    Upsampler().upsample(block, x, n, kOversampling);
    // The grid shift steps once a block from its first filtered sample; then chunk by chunk.
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 18 % more instructions a block (211,400 against 179,000 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(antiAlias_[0], antiAlias_[1], x, count, [this, x](float* c, int samples) {
        if (c == x) {
            stage_.stepShift(c[0]);
        }
        stage_.processPart(c, c + samples, c);
    });
    Downsampler().downsample(x, block, n, kOversampling);
    outputHighPass_.processHighPass(block, block + n, block);
}

void Wrennet57PowerAmp::setBias(float knob) {
    tubestagerows::setBiasKnob(stage_.params(), knob);
}

void Wrennet57PowerAmp::reset() {
    outputHighPass_.reset();
    stage_.reset();
    for (auto& filter : antiAlias_) {
        filter.reset();
    }
}

Wrennet57::Wrennet57(int blockSize, float sampleRate, float level)
    : blockSize_(std::max(blockSize, 0)), inputLevel_(level / kLevelForUnitGain), preamp_(blockSize_, sampleRate),
      powerSupply_(sampleRate), powerAmp_(blockSize_, sampleRate),
      outputEq_(BqHpf(-0.01f, 30.0f, 0.7f, sampleRate), BqHighShelf(0.01f, 3690.0f, 0.71f, sampleRate),
                BqPeak(4.18f, 92.0f, 0.72f, sampleRate), BqPeak(-0.01f, 2150.0f, 0.19f, sampleRate), blockSize_),
      tone_(ampblocks::toneBlock(tables::kWrennet57Tone), blockSize_, sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), gains_(static_cast<std::size_t>(blockSize_), 1.0f) {
    tone_.snapGains();
}

void Wrennet57::setGain(float value, bool immediate) {
    preamp_.setGain(value, immediate);
}

void Wrennet57::setBass(float value, bool immediate) {
    tone_.setControl1(value, immediate);
}

void Wrennet57::setMid(float value, bool immediate) {
    tone_.setControl2(value, immediate);
}

void Wrennet57::setTreb(float value, bool immediate) {
    tone_.setControl3(value, immediate);
}

void Wrennet57::setBias(float value, bool /*immediate*/) {
    powerAmp_.setBias(value);
}

void Wrennet57::setSag(int index, bool /*immediate*/) {
    powerSupply_.setSag(index);
}

void Wrennet57::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = inputLevel_ * (0.5f * inL[i] + 0.5f * inR[i]);
    }
    preamp_.process(w);
    powerAmp_.process(w);
    powerSupply_.processBlock(w, w + n, gains_.data());
    powerSupply_.applyBlock(gains_.data(), w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] *= kPreEqTrim;
    }
    outputEq_.process(w, w + n, w);
    tone_.processBlock(w, w + n, w); // its gains step once per block
    for (int i = 0; i < n; ++i) {
        const float y = w[i] * kOutputGain;
        outL[i] = y;
        outR[i] = y;
    }
}

// The preamp's lags, filters and gain network, the supply's envelope, the power amp's high-pass,
// filters and tube coupling, the output EQ and the tone block, snapped. The power tube keeps its
// bias shift (envelope and shift): a stage's shift is cleared only by building the stage anew, so the
// reset clears no more.
void Wrennet57::reset() {
    preamp_.reset();
    powerSupply_.reset();
    powerAmp_.reset();
    outputEq_.reset();
    tone_.reset();
    tone_.snapGains();
}
