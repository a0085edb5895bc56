#include "amp/BVDorrickTV/BVDorrickTV.h"

#include "amp/common/StageHelpers.h"

#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"
#include "tables/BVDorrickTVTables.h"
#include "tables/EndpointList.h"
#include "tables/TubeCurves.h"

namespace {

using ampstage::blockRate;
using ampstage::scale;
using ampstage::taperOf;
using ampstage::validBlock;

constexpr const char* kTag = "BVDorrickTVPreamp";
constexpr int kOversampling = BVDorrickTVPreamp::kOversampling;

TubeStageBiasShift triode(float gridRange, float bias, float inputGain, float curveScale, float offset,
                          float sampleRate, int blockSize) {
    const PowerAmpStage record(couplingPoleFor(5.0f, kOversampling * sampleRate), gridRange, bias, 0.7f, 253.22f,
                               38.75f, inputGain, false, sampleRate, static_cast<float>(blockSize), 4.0f, bias, bias);
    return TubeStageBiasShift(
        record, PiecewiseCubic(tables::kPreampTriodeCurveRows, tables::kPreampTriodeCurveBreakpoints, curveScale, 1.0f),
        offset, kOversampling * blockSize);
}

} // namespace

BVDorrickTVMidEq::BVDorrickTVMidEq(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), peak1GainTaper_(taperOf(tables::kBVDorrickTVMidGainTaper)),
      peak1FreqTaper_(taperOf(tables::kBVDorrickTVMidFreqTaper)), peak1QTaper_(taperOf(tables::kBVDorrickTVMidQTaper)),
      peak2GainTaper_(taperOf(tables::kBVDorrickTVLowMidGainTaper)),
      peak2FreqTaper_(taperOf(tables::kBVDorrickTVLowMidFreqTaper)), lowShelf_(-20.0f, 27.0f, 4.3f, sampleRate),
      lowPeak_(3.4f, 70.0f, 0.33f, sampleRate), peak1_(-0.94f, 1100.0f, 0.5f, sampleRate),
      peak2_(0.1f, 300.0f, 0.7f, sampleRate), highShelf_(-7.0f, 4700.0f, 1.8f, sampleRate),
      mid_(0.5f, TimeConstantSec{0.0032f}, blockRate(sampleRate, blockSize)) {}

void BVDorrickTVMidEq::setMid(float position, bool immediate) {
    const float p = position > 0.000001f ? (position < 1.0f ? position : 1.0f) : 0.000001f;
    mid_.setTarget(p, immediate);
}

void BVDorrickTVMidEq::process(float* source, float* destination) {
    const float m = mid_.process();
    peak1_.setGain(peak1GainTaper_.calc(m));
    peak1_.setFreq(peak1FreqTaper_.calc(m));
    peak1_.setQ(peak1QTaper_.calc(m));
    peak2_.setGain(peak2GainTaper_.calc(m));
    peak2_.setFreq(peak2FreqTaper_.calc(m));
    float* end = source + blockSize_;
    lowShelf_.process(source, end, source);
    lowPeak_.process(source, end, source);
    peak1_.process(source, end, source);
    peak2_.process(source, end, source);
    highShelf_.process(source, end, destination);
}

void BVDorrickTVMidEq::reset() {
    lowShelf_.reset();
    lowPeak_.reset();
    peak1_.reset();
    peak2_.reset();
    highShelf_.reset();
    mid_.setImmediate(mid_.getTarget());
}

BVDorrickTVPreamp::BVDorrickTVPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), over_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      base_(static_cast<std::size_t>(blockSize_), 0.0f), toneNetwork_(blockSize_, sampleRate),
      midEq_(blockSize_, sampleRate), dcBlocker_(5.0f, sampleRate, 0.0f),
      stage1_(triode(8.0f, -2.04794f, 0.5283723f, 0.9988494f, 0.0856952f, sampleRate, blockSize_)),
      stage2_(triode(8.1f, -2.09931f, 4.1796021f, 0.94406086f, 0.09060798f, sampleRate, blockSize_)), bassTaper_("t15"),
      trebleTaper_(taperOf(tables::kBVDorrickTVTrebleTaper)), gainTaper_(taperOf(tables::kBVDorrickTVGainTaper)) {}

void BVDorrickTVPreamp::oversampledStage(TubeStageBiasShift& stage, UpDownSampler::UpSampleFilter46& up,
                                         UpDownSampler::UpSampleFilter46& down, const float* in, float* out) {
    float* o = over_.data();
    float* oEnd = o + over_.size();
    Upsampler().upsample(in, o, blockSize_, kOversampling);
    up.process(o, oEnd, o);
    stage.process(o, oEnd, o);
    down.process(o, oEnd, o);
    Downsampler().downsample(o, out, blockSize_, kOversampling);
}

void BVDorrickTVPreamp::process(float* block) {
    const int n = blockSize_;
    float* b = base_.data();
    scale(block, n, 3.5481339f); // 10^0.55
    oversampledStage(stage1_, upFilter1_, downFilter1_, block, b);
    toneNetwork_.process(b, b);
    midEq_.process(b, b);
    scale(b, n, 2.5118864f); // 10^0.4
    oversampledStage(stage2_, upFilter2_, downFilter2_, b, b);
    dcBlocker_.processHighPass(b, b + n, block);
}

void BVDorrickTVPreamp::reset() {
    dcBlocker_.reset();
    upFilter1_.reset();
    upFilter2_.reset();
    downFilter1_.reset();
    downFilter2_.reset();
    toneNetwork_.reset();
    midEq_.reset();
}

void BVDorrickTVPreamp::setGain(float position, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setGain(%2.2f, %d)", static_cast<double>(position), immediate ? 1 : 0);
    toneNetwork_.setVolume(gainTaper_.calc(position), immediate);
}

void BVDorrickTVPreamp::setBass(float position, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setBass(%2.2f, %d)", static_cast<double>(position), immediate ? 1 : 0);
    // The taper grows without bound past its ends; the knob reaches it held within 0..1.
    const float p = position > 0.0f ? (position < 1.0f ? position : 1.0f) : 0.0f;
    toneNetwork_.setBass(bassTaper_.calc(p), immediate);
}

void BVDorrickTVPreamp::setMid(float position, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setMid(%2.2f, %d)", static_cast<double>(position), immediate ? 1 : 0);
    toneNetwork_.setMid(position, immediate);
    midEq_.setMid(position, immediate);
}

void BVDorrickTVPreamp::setTreble(float position, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setTreble(%2.2f, %d)", static_cast<double>(position), immediate ? 1 : 0);
    toneNetwork_.setTreble(trebleTaper_.calc(position), immediate);
}

void BVDorrickTVPreamp::setBright(bool on, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setBright(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    toneNetwork_.setBright(on, immediate);
}

void BVDorrickTVPreamp::setDeep(bool on, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setDeep(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    toneNetwork_.setDeep(on, immediate);
}

BVDorrickTV::BVDorrickTV(int blockSize, float sampleRate, float level)
    : level_(level / 6.7741f), preamp_(blockSize, sampleRate), powerAmp_(blockSize, sampleRate),
      sampleRate_(sampleRate), blockSize_(validBlock(blockSize)), work_(static_cast<std::size_t>(blockSize_), 0.0f) {
    // The power amp starts with its master at 0.9111111 (one "setMasterVolume" record of its own at
    // construction); the amp's defaults follow, each as an init, the master at 0.5 among them.
    powerAmp_.setMasterVolume(0.9111111f, true);
    preamp_.setGain(0.5f, true);
    preamp_.setBass(0.5f, true);
    preamp_.setMid(0.5f, true);
    preamp_.setTreble(0.5f, true);
    powerAmp_.setMasterVolume(0.5f, true);
    preamp_.setDeep(false, true);
    preamp_.setBright(false, true);
}

void BVDorrickTV::processMono(float* block) {
    // The input gain 10^((20 log10(level) - 0.8) / 20), that is the level times 10^-0.04
    // (0.91201084): 0.1346320 for the units' level 1. One product a block, the same bits as the
    // input gain worked out once at construction.
    scale(block, blockSize_, level_ * 0.91201084f);
    preamp_.process(block);
    scale(block, blockSize_, 0.044668359f); // 10^-1.35
    powerAmp_.process(block);
    scale(block, blockSize_, 19.27f);
}

void BVDorrickTV::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* w = work_.data();
    for (int i = 0; i < blockSize_; ++i) {
        w[i] = (inL[i] + inR[i]) * 0.5f;
    }
    processMono(w);
    for (int i = 0; i < blockSize_; ++i) {
        outL[i] = -w[i];
        outR[i] = -w[i];
    }
}

void BVDorrickTV::reset() {
    preamp_.reset();
    powerAmp_.reset();
}
