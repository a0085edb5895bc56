/*
 * Turns a block of stereo input into a mono amp signal by passing one buffer through a chain of
 * stages that each overwrite it. The outer class scales the level, then hands the block to its
 * preamp, tonestack and power amp, while its setters mostly forward to the stage that owns the
 * control. Inside the preamp, linear filtering comes first and the nonlinear curve last, at a
 * raised sample rate. Smoothed controls advance as blocks are processed, so every block must have
 * the length given at construction.
 */
#include "amp/GK800RBKV/GK800RBKV.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"
#include "tables/GK800RBTables.h"

namespace {

constexpr const char* kPreampTag = "GK800RBKVPreamp";
// An input level of 6.7741 gives an input gain of 1, and 13.5482 gives 2.
constexpr float kLevelForUnitGain = 6.7741f;
constexpr float kOutputGain = 15.142857f;
constexpr float kToneGain = 0.944f;
constexpr double kInputPad = 0.707;

void scale(float* block, int count, float gain) {
    for (int i = 0; i < count; ++i) {
        block[i] *= gain;
    }
}

} // namespace

GK800RBKVMidContourPushbuttonFilter::Filter::Filter(int blockSize, float sampleRate)
    : blockSize_(blockSize), low_(2.5f, 50.0f, 0.277f, sampleRate), mid_(-11.0f, 600.0f, 0.6f, sampleRate),
      high_(3.0f, 6400.0f, 0.399f, sampleRate) {}

// Each filter reads what the one before it wrote to the same buffer, so their gains in dB add at
// every frequency.
void GK800RBKVMidContourPushbuttonFilter::Filter::process(float* block) {
    low_.process(block, block + blockSize_, block);
    mid_.process(block, block + blockSize_, block);
    high_.process(block, block + blockSize_, block);
}

// The base class is built before filter_, so it receives the address of an object that does not
// exist yet. Its constructor may keep that pointer but must not call through it.
GK800RBKVMidContourPushbuttonFilter::GK800RBKVMidContourPushbuttonFilter(int blockSize, float sampleRate)
    : PushbuttonFilter(&filter_, blockSize, sampleRate), filter_(blockSize, sampleRate) {}

// The two smoothers step once per block, so they are given the block rate: 48000 Hz with 64
// samples is 750 steps a second. The max keeps that division defined for a block size of 0. boost_
// starts at 0, so the curve is fed silence until setBoost supplies a target.
GK800RBKVPreamp::GK800RBKVPreamp(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), loCut_(blockSize, sampleRate, 55.0f, 0.25f),
      midContour_(blockSize, sampleRate),
      hiBoost_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      boostTaper_("t10"),
      boost_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      sampler_(blockSize, kOversampling, 6), dcBlocker_(5.0f, sampleRate, 0.0f),
      toneA_(tables::kGK800RBKVToneTableA, blockSize, sampleRate),
      toneB_(tables::kGK800RBKVToneTableB, blockSize, sampleRate), spline_(kOversampling * blockSize),
      copy_(static_cast<std::size_t>(blockSize), 0.0f),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {}

void GK800RBKVPreamp::process(float* block) {
    const int n = blockSize_;
    // Call this exactly once per block; a second call would make the glide run twice as fast.
    const float boost = boost_.process();
    for (int i = 0; i < n; ++i) {
        block[i] = static_cast<float>(static_cast<double>(block[i]) * kInputPad);
    }
    loCut_.process(block);
    midContour_.process(block);
    const float hiBoost = hiBoost_.process();
    // The copy must be taken before toneB_ overwrites the block, since both tones need the same
    // input. Both run on every block, even when only one is heard, so their filter states stay
    // current for the next cross-fade.
    std::copy(block, block + n, copy_.begin());
    toneB_.processBlock(block, block + n, block);
    toneA_.processBlock(copy_.data(), copy_.data() + n, copy_.data());
    for (int i = 0; i < n; ++i) {
        // With hiBoost at 0.25 this is a quarter of table A's output plus three quarters of table
        // B's, times 0.944.
        block[i] = (hiBoost * copy_[i] + (1.0f - hiBoost) * block[i]) * kToneGain;
    }
    float* over = oversampled_.data();
    const int overCount = kOversampling * n;
    sampler_.getUpsampler().upsample(block, over, n, kOversampling);
    sampler_.getUpFilter()->process(over, over + overCount, over);
    // The boost comes ahead of the curve, so it changes the amount of distortion and not just the
    // loudness.
    scale(over, overCount, boost);
    spline_.process(over);
    // Harmonics the curve creates above the base rate's range must be filtered out before samples
    // are dropped, or they would fold back as aliasing.
    sampler_.getDownFilter()->process(over, over + overCount, over);
    sampler_.getDownsampler().downsample(over, block, n, kOversampling);
    scale(block, n, kToneGain);
    dcBlocker_.processHighPass(block, block + n, block);
}

void GK800RBKVPreamp::setGain(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setGain(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    // calc holds the control within 0..1 and takes NaN as 0.
    toneA_.calc(value, sampleRate_);
    if (immediate) {
        toneA_.snapGains();
    }
    // Both tables follow the gain whichever one is heard, so switching the hi boost finds the
    // other already at the right setting.
    toneB_.calc(value, sampleRate_);
    if (immediate) {
        toneB_.snapGains();
    }
}

void GK800RBKVPreamp::setBoost(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setBoost(%2.2f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    // The knob reaches the taper as it comes, beyond 0..1 too. A target that is not a finite number
    // is ignored and the boost keeps its setting: a NaN knob gives a NaN, and the exponential taper
    // overflows to infinity past a knob of about 20; either would stay in the boost smoother for good.
    const float target = 0.2f + 0.8f * boostTaper_.calc(value);
    // A taper output of 0 gives 0.2, 0.5 gives 0.6 and 1 gives 1, so the lowest setting still
    // passes signal.
    if (!std::isfinite(target)) {
        return;
    }
    boost_.setTarget(target, immediate);
}

void GK800RBKVPreamp::setHiBoost(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setHiBoost(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    const float target = on ? 1.0f : 0.0f;
    hiBoost_.setTarget(target, immediate);
}

void GK800RBKVPreamp::setLoCut(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setLoCut(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    immediate ? loCut_.setEnabledImmediate(on) : loCut_.setEnabled(on);
}

void GK800RBKVPreamp::setMidContour(bool on, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "setMidContour(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    immediate ? midContour_.setEnabledImmediate(on) : midContour_.setEnabled(on);
}

void GK800RBKVPreamp::reset() {
    loCut_.reset();
    midContour_.reset();
    // Jumping to the targets ends any glide but keeps the switch and knob settings.
    hiBoost_.setImmediate(hiBoost_.getTarget());
    boost_.setImmediate(boost_.getTarget());
    sampler_.getUpFilter()->reset();
    sampler_.getDownFilter()->reset();
    dcBlocker_.reset();
    toneA_.reset();
    toneB_.reset();
}

// blockSize_ is declared first, so the stages and work_ are all sized from the clamped value.
GK800RBKV::GK800RBKV(int blockSize, float sampleRate, float level)
    : blockSize_(std::max(blockSize, 0)), inputGain_(level / kLevelForUnitGain), preamp_(blockSize_, sampleRate),
      tonestack_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void GK800RBKV::setGain(float value, bool immediate) {
    preamp_.setGain(value, immediate);
}

void GK800RBKV::setBass(float value, bool /*immediate: the tonestack always glides*/) {
    tonestack_.setBass(value);
}

void GK800RBKV::setMid(float value, bool /*immediate*/) {
    tonestack_.setMid(value);
}

void GK800RBKV::setMidfreq(float hz, bool /*immediate*/) {
    tonestack_.setMidFreq(hz);
}

void GK800RBKV::setTreb(float value, bool /*immediate*/) {
    tonestack_.setTreble(value);
}

void GK800RBKV::setBias(float value, bool /*immediate*/) {
    powerAmp_.setBias(value);
}

void GK800RBKV::setBoost(float value, bool immediate) {
    preamp_.setBoost(value, immediate);
}

void GK800RBKV::setHiBoost(float value, bool immediate) {
    // NaN compares unequal to 0 and so switches the boost on, while negative zero counts as off.
    preamp_.setHiBoost(value != 0.0f, immediate);
}

void GK800RBKV::setLoCut(bool on, bool immediate) {
    preamp_.setLoCut(on, immediate);
}

void GK800RBKV::setMidContour(bool on, bool immediate) {
    preamp_.setMidContour(on, immediate);
}

void GK800RBKV::processInPlace(float* block) {
    if (blockSize_ < 1) {
        return;
    }
    scale(block, blockSize_, inputGain_);
    preamp_.process(block);
    tonestack_.process(block);
    powerAmp_.process(block);
    scale(block, blockSize_, kOutputGain);
}

void GK800RBKV::process(const float* inL, const float* inR, float* outL, float* outR) {
    if (blockSize_ < 1) {
        return;
    }
    // Inputs of 0.6 and 0.2 give 0.4, and a signal on one side only arrives at half level. Both
    // inputs are read in full before any output is written, so the output buffers may be the input
    // buffers.
    for (int i = 0; i < blockSize_; ++i) {
        work_[i] = (inL[i] + inR[i]) * 0.5f;
    }
    processInPlace(work_.data());
    std::copy(work_.begin(), work_.end(), outL);
    std::copy(work_.begin(), work_.end(), outR);
}

void GK800RBKV::reset() {
    preamp_.reset();
    tonestack_.reset();
    powerAmp_.reset();
}
