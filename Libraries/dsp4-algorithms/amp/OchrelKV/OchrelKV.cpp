/*
 * Drives two tube stages and two adjustable weightings at the oversampled rate, in place in one
 * work buffer, then finishes the block at the base rate. The setters log the call and hand the
 * value to the weighting or switch that owns it, so no control state is kept here. Samples pass up
 * through the sampler's filter, through the first tube stage to the second, and back down into the
 * caller's block.
 */
#include "amp/OchrelKV/OchrelKV.h"

#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "amp/common/ToneControls.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/OchrelTables.h"

namespace {

using ampstage::validBlock;

constexpr int kFactor = ochrel::kFactor;
constexpr const char* kTag = "OchrelKVPreamp";

int flagOf(bool b) {
    return b ? 1 : 0;
}

// With jump the switch takes its new state at once, without it the change fades.
void setSwitch(PushbuttonFilter& button, bool on, bool jump) {
    if (jump) {
        button.setEnabledImmediate(on);
    } else {
        button.setEnabled(on);
    }
}

} // namespace

OchrelKVPreamp::OchrelKVPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), oversampledRate_(kFactor * sampleRate),
      transparency_(blockSize_, sampleRate, 6.0f, 1200.0f, 2.0f), turbo_(blockSize_, sampleRate, 6.0f, 200.0f, 2.0f),
      sampler_(blockSize_, kFactor, 6), oversampledDcBlocker_(5.0f, oversampledRate_, 0.0f),
      dcBlocker_(5.0f, sampleRate, 0.0f), gain_(tables::kOchrelKVGainTable, kFactor * blockSize_, oversampledRate_),
      auralEnhancer_(tables::kOchrelKVAuralEnhancerTable, kFactor * blockSize_, oversampledRate_),
      triode1_(ochrel::triode1(blockSize_, sampleRate)), triode2_(ochrel::triode2(blockSize_, sampleRate)),
      oversampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    // calc() sets the weights for 0.5 and snapGains() lands them, so the first block does not
    // begin with a glide.
    for (OneDli* w : {&gain_, &auralEnhancer_}) {
        w->calc(0.5f, oversampledRate_);
        w->snapGains();
    }
}

void OchrelKVPreamp::setGain(float value, bool jump) {
    vlx::VelmarLogger::log(kTag, "setGain(%2.2f, %d)", static_cast<double>(value), flagOf(jump));
    // The weighting runs inside the oversampled section, so it needs that rate and not the base
    // one.
    setOneDliControl(gain_, value, oversampledRate_, jump);
}

void OchrelKVPreamp::setAuralEnhancer(float value, bool jump) {
    vlx::VelmarLogger::log(kTag, "setAuralEnhancer(%2.2f, %d)", static_cast<double>(value), flagOf(jump));
    setOneDliControl(auralEnhancer_, value, oversampledRate_, jump);
}

void OchrelKVPreamp::setTransparency(bool on, bool jump) {
    vlx::VelmarLogger::log(kTag, "setTransparency(%d, %d)", flagOf(on), flagOf(jump));
    setSwitch(transparency_, on, jump);
}

void OchrelKVPreamp::setTurbo(bool on, bool jump) {
    vlx::VelmarLogger::log(kTag, "setTurbo(%d, %d)", flagOf(on), flagOf(jump));
    setSwitch(turbo_, on, jump);
}

void OchrelKVPreamp::process(float* x) {
    const int n = blockSize_;
    // All oversampled stages work on m samples, which is exactly the size of the buffer: a block
    // of 64 at three times the rate gives 192.
    const int m = kFactor * n;
    float* u = oversampled_.data();
    sampler_.getUpsampler().upsample(x, u, n, kFactor);
    sampler_.getUpFilter()->process(u, u + m, u);
    triode1_.process(u, u + m, u);
    interStage_.process(u, u + m, u);
    oversampledDcBlocker_.processHighPass(u, u + m, u);
    auralEnhancer_.processBlock(u, u + m, u);
    gain_.processBlock(u, u + m, u);
    triode2_.process(u, u + m, u);
    // The low-pass has to come before the decimation, or content above the base rate's half would
    // fold back into the band.
    sampler_.getDownFilter()->process(u, u + m, u);
    sampler_.getDownsampler().downsample(u, x, n, kFactor);
    dcBlocker_.processHighPass(x, x + n, x);
    ampstage::scale(x, n, 0.5f);
    transparency_.process(x);
    turbo_.process(x);
}

void OchrelKVPreamp::reset() {
    transparency_.reset();
    turbo_.reset();
    sampler_.getUpFilter()->reset();
    sampler_.getDownFilter()->reset();
    oversampledDcBlocker_.reset();
    dcBlocker_.reset();
    for (OneDli* w : {&gain_, &auralEnhancer_}) {
        // Clears the memory and lands the weights, while the knob settings stay as they are.
        w->reset();
        w->snapGains();
    }
}

OchrelKV::OchrelKV(int blockSize, float sampleRate, float level) : chain_(blockSize, sampleRate, level, kOutputGain) {}
