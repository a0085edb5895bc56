#include "amp/DrovinV2KV/DrovinV2KV.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

using ampstage::validBlock;

constexpr const char* kTag = "DrovinV2KVPreamp";
constexpr float kGainFloor = 0.031622775f; // 10^-1.5, -30 dB
constexpr float kBlendFloor = 0.001f;
constexpr float kShaperDrive = 3.9810717f;
constexpr float kShaperOutput = 0.031622775f; // 10^-1.5

// Highest power first: the numerator, then the denominator, of the shaper's rational function in |x|.
constexpr float kShaperTable[6] = {-1.716268f, 11.407509f, 0.0f, -2.3409138f, 11.953259f, 0.0443075f};

int flagOf(bool b) {
    return b ? 1 : 0;
}

void setSwitch(PushbuttonFilter& button, bool on, bool immediate) {
    if (immediate) {
        button.setEnabledImmediate(on);
    } else {
        button.setEnabled(on);
    }
}

} // namespace

DrovinV2KVPunchPushbuttonFilter::Filter::Filter(int blockSize, float sampleRate)
    : blockSize_(blockSize), peak_(12.0f, 178.0f, 1.56f, sampleRate), highPass_(234.0f, sampleRate, 0.0f) {}

void DrovinV2KVPunchPushbuttonFilter::Filter::process(float* block) {
    peak_.process(block, block + blockSize_, block);
    highPass_.processHighPass(block, block + blockSize_, block);
}

DrovinV2KVPunchPushbuttonFilter::DrovinV2KVPunchPushbuttonFilter(int blockSize, float sampleRate)
    : PushbuttonFilter(&filter_, blockSize, sampleRate), filter_(blockSize, sampleRate) {}

DrovinV2KVPreamp::DrovinV2KVPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), punch_(blockSize_, sampleRate),
      scoop_(blockSize_, sampleRate, -17.0f, 700.0f, 0.95f), gainTaper_("t30"),
      gain_(ampstage::blockRate(sampleRate, blockSize_)), blend_(ampstage::blockRate(sampleRate, blockSize_)),
      inputHighPass_(30.0f, sampleRate, 0.0f), postHighPass_(5.0f, sampleRate, 0.0f),
      outputHighPass_(45.0f, 0.707f, sampleRate), lowPass_(0.0f, 2500.0f, 0.707f, sampleRate),
      voicing_(-4.229885f, -15.066466f, 0.8999231f, 168.0f, 1816.0f, sampleRate), sampler_(blockSize_, kFactor, 6),
      shaper_(2, kShaperTable), clean_(static_cast<std::size_t>(blockSize_), 0.0f),
      upsampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      shaped_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {}

void DrovinV2KVPreamp::setGain(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setGain(%2.2f, %d)", static_cast<double>(knob), flagOf(immediate));
    const float gain = kGainFloor + (1.0f - kGainFloor) * gainTaper_.calc(knob);
    // A NaN knob, or one whose taper overflows, would stay in the gain smoother for good.
    if (std::isfinite(gain)) {
        gain_.setTarget(gain, immediate);
    }
}

void DrovinV2KVPreamp::setBlend(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setBlend(%2.2f, %d)", static_cast<double>(knob), flagOf(immediate));
    // A non-finite knob would stay in the blend smoother for good.
    if (std::isfinite(knob)) {
        blend_.setTarget(kBlendFloor + (1.0f - kBlendFloor) * knob, immediate);
    }
}

void DrovinV2KVPreamp::setPunch(bool on, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setPunch(%d, %d)", flagOf(on), flagOf(immediate));
    setSwitch(punch_, on, immediate);
}

void DrovinV2KVPreamp::setScoop(bool on, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setScoop(%d, %d)", flagOf(on), flagOf(immediate));
    setSwitch(scoop_, on, immediate);
}

void DrovinV2KVPreamp::process(float* x) {
    const int n = blockSize_;
    const int m = kFactor * n;
    float* u = upsampled_.data();
    float* s = shaped_.data();
    std::copy(x, x + n, clean_.begin());
    const float g = gain_.process();
    const float b = blend_.process();
    inputHighPass_.processHighPass(x, x + n, x);
    ampstage::scale(x, n, g);
    sampler_.getUpsampler().upsample(x, u, n, kFactor);
    sampler_.getUpFilter()->process(u, u + m, u);
    for (int i = 0; i < m; ++i) {
        const float v = ampstage::clampTo(u[i] * kShaperDrive, -1.0f, 1.0f);
        s[i] = (u[i] + shaper_.process(v) * kShaperOutput) * 0.5f;
    }
    sampler_.getDownFilter()->process(s, s + m, s);
    sampler_.getDownsampler().downsample(s, x, n, kFactor);
    postHighPass_.processHighPass(x, x + n, x);
    lowPass_.process(x, x + n, x);
    for (int j = 0; j < n; ++j) {
        const float delayed = ring_[static_cast<std::size_t>(ringIndex_)];
        ring_[static_cast<std::size_t>(ringIndex_)] = clean_[static_cast<std::size_t>(j)];
        ringIndex_ = ringIndex_ + 1 < kCleanDelay ? ringIndex_ + 1 : 0;
        x[j] = delayed * (1.0f - b) + b * x[j];
    }
    voicing_.processBlock(x, n);
    // A blend far outside 0..1 (beyond about 1e37) can carry the cross-fade past the largest float,
    // and the voicing then holds an infinity or a NaN, which every later sample shows. It starts
    // again from rest and the block is silence, so that no later stage takes a NaN and the preamp
    // plays once the blend is back; a finite block is left as it is.
    if (n > 0 && !std::isfinite(x[n - 1])) {
        voicing_.reset();
        std::fill(x, x + n, 0.0f);
    }
    punch_.process(x);
    scoop_.process(x);
    outputHighPass_.processHighPass(x, x + n, x);
}

void DrovinV2KVPreamp::reset() {
    punch_.reset();
    scoop_.reset();
    gain_.setImmediate(gain_.getTarget());
    blend_.setImmediate(blend_.getTarget());
    inputHighPass_.reset();
    postHighPass_.reset();
    outputHighPass_.reset();
    lowPass_.reset();
    voicing_.reset();
    sampler_.getUpFilter()->reset();
    sampler_.getDownFilter()->reset();
    ring_.fill(0.0f);
    ringIndex_ = 0;
}

DrovinV2KV::DrovinV2KV(int blockSize, float sampleRate, float level)
    : chain_(blockSize, sampleRate, level, kOutputGain) {}
