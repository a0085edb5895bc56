#include "amp/Ochrel/Ochrel.h"

#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/UpDownSamplerEngines.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

using ampstage::validBlock;

constexpr int kFactor = ochrel::kFactor;
constexpr const char* kTag = "Ochrel";
constexpr const char* kPreampTag = "OchrelPreamp";
constexpr std::array<float, 12> kThresholdTaper{0.0f,   -12.0f, -15.0f, -18.0f, -21.0f, -24.0f,
                                                -27.0f, -30.0f, -33.0f, -36.0f, -40.0f, -43.0f};

int flagOf(bool b) {
    return b ? 1 : 0;
}

void logKnob(const char* tag, const char* format, float value, bool flag) {
    vlx::VelmarLogger::log(tag, format, static_cast<double>(value), flagOf(flag));
}

} // namespace

OchrelPreamp::OchrelPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), gainFilter_(kFactor * blockSize_, kFactor * sampleRate),
      auralEnhancer_(kFactor * blockSize_, kFactor * sampleRate), coupling_(blockSize_, sampleRate),
      tonestack_(blockSize_, sampleRate), gainTaper_("t30"), midFreqTaper_("t30r"), sampler_(blockSize_, kFactor, 6),
      oversampledDcBlocker_(5.0f, kFactor * sampleRate, 0.0f), dcBlocker_(5.0f, sampleRate, 0.0f),
      triode1_(ochrel::triode1(blockSize_, sampleRate)), triode2_(ochrel::triode2(blockSize_, sampleRate)),
      oversampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {}

void OchrelPreamp::setGain(float value, bool jump) {
    logKnob(kPreampTag, "setGain(%2.2f, %d)", value, jump);
    gainFilter_.setControl(gainTaper_.calc(value), jump);
}

void OchrelPreamp::setAuralEnhancer(float value, bool jump) {
    logKnob(kPreampTag, "setAuralEnhancer(%2.2f, %d)", value, jump);
    auralEnhancer_.setControl(value, jump);
}

void OchrelPreamp::setBass(float value, bool jump) {
    logKnob(kPreampTag, "setBass(%2.2f, %d)", value, jump);
    tonestack_.setBass(value, jump);
}

void OchrelPreamp::setMid(float value, bool jump) {
    logKnob(kPreampTag, "setMid(%2.2f, %d)", value, jump);
    tonestack_.setMid(value, jump);
}

void OchrelPreamp::setTreble(float value, bool jump) {
    logKnob(kPreampTag, "setTreble(%2.2f, %d)", value, jump);
    tonestack_.setTreble(value, jump);
}

void OchrelPreamp::setMidFreq(float value, bool jump) {
    logKnob(kPreampTag, "setMidFreq(%2.2f, %d)", value, jump);
    tonestack_.setMidFreq(midFreqTaper_.calc(value), jump);
}

void OchrelPreamp::setTransparency(bool on, bool jump) {
    vlx::VelmarLogger::log(kPreampTag, "setTransparency(%d, %d)", flagOf(on), flagOf(jump));
    tonestack_.setTransparency(on, jump);
}

void OchrelPreamp::setTurbo(bool on, bool jump) {
    vlx::VelmarLogger::log(kPreampTag, "setTurbo(%d, %d)", flagOf(on), flagOf(jump));
    tonestack_.setTurbo(on, jump);
}

void OchrelPreamp::process(float* x) {
    const int n = blockSize_;
    const int m = kFactor * n;
    float* u = oversampled_.data();
    ampstage::scale(x, n, 0.1476211f);
    sampler_.getUpsampler().upsample(x, u, n, kFactor);
    // The two networks step once a block; then every stage treats its samples one after another,
    // chunk by chunk between the resampling filters.
    gainFilter_.stepControl();
    auralEnhancer_.stepControl();
    // The inter-stage cascade runs in the lanes of the resampling cascades' pass.
    // The up filter over the whole block, the stages and the middle cascade, then the down filter
    // give the same bits at 5.8 % more instructions a block (the preamp's 429,500 against 406,000
    // at 512 samples, callgrind), so the shared pass stays.
    sampler_.filterAroundMiddle(
        interStage_, u, m, [this](float* c, int count) { triode1_.process(c, c + count, c); },
        [this](float* c, int count) {
            float* const end = c + count;
            oversampledDcBlocker_.processHighPass(c, end, c);
            gainFilter_.process(c, c, count);
            auralEnhancer_.process(c, c, count);
            triode2_.process(c, end, c);
        });
    sampler_.getDownsampler().downsample(u, x, n, kFactor);
    dcBlocker_.processHighPass(x, x + n, x);
    coupling_.process(x, x);
    tonestack_.process(x, x);
}

OchrelCompressor::OchrelCompressor(int blockSize, float sampleRate)
    : compressor_(blockSize, sampleRate), blockSize_(validBlock(blockSize)),
      thresholdTaper_(ampstage::taperOf(kThresholdTaper)) {
    compressor_.setAttackTime(0.001f);
    compressor_.setReleaseTime(0.1f);
    compressor_.setMakeupGainDb(0.0f, 0);
    compressor_.setRatio(10.0f);
    compressor_.setThresholdDB(thresholdTaper_.calc(0.5f), 0);
}

void OchrelCompressor::setCompression(float value) {
    compressor_.setThresholdDB(thresholdTaper_.calc(ampstage::clampTo(value, 0.0f, 1.0f)), 0);
}

void OchrelCompressor::process(float* block) {
    for (int i = 0; i < blockSize_; ++i) {
        block[i] = compressor_.process(block[i]);
    }
}

void OchrelCompressor::processRange(const float* first, const float* last, float* out) {
    for (; first != last; ++first, ++out) {
        *out = compressor_.process(*first);
    }
}

Ochrel::Ochrel(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), compressor_(blockSize_, sampleRate), preamp_(blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate), outputHighPass_(0.0f, 50.0f, 0.707f, sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void Ochrel::setGain(float value, bool immediate) {
    logKnob(kTag, "setGain(%2.2f, %d)", value, immediate);
    preamp_.setGain(value, immediate);
}

void Ochrel::setBass(float value, bool immediate) {
    logKnob(kTag, "setBass(%2.2f, %d)", value, immediate);
    preamp_.setBass(value, immediate);
}

void Ochrel::setMid(float value, bool immediate) {
    logKnob(kTag, "setMid(%2.2f, %d)", value, immediate);
    preamp_.setMid(value, immediate);
}

void Ochrel::setMidfreq(float value, bool immediate) {
    logKnob(kTag, "setMidfreq(%2.2f, %d)", value, immediate);
    preamp_.setMidFreq(value, immediate);
}

void Ochrel::setTreb(float value, bool immediate) {
    logKnob(kTag, "setTreb(%2.2f, %d)", value, immediate);
    preamp_.setTreble(value, immediate);
}

void Ochrel::setAuralEnhancer(float value, bool immediate) {
    logKnob(kTag, "setAuralEnhancer(%2.2f, %d)", value, immediate);
    preamp_.setAuralEnhancer(value, immediate);
}

void Ochrel::setTransparency(bool on, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setTransparency(%d, %d)", flagOf(on), flagOf(immediate));
    preamp_.setTransparency(on, immediate);
}

void Ochrel::setTurbo(bool on, bool immediate) {
    vlx::VelmarLogger::log(kTag, "setTurbo(%d, %d)", flagOf(on), flagOf(immediate));
    preamp_.setTurbo(on, immediate);
}

void Ochrel::setCompression(float value, bool /*immediate*/) {
    vlx::VelmarLogger::log(kTag, "setCompression(%2.2f)", static_cast<double>(value));
    compressor_.setCompression(value);
}

void Ochrel::setMasterVolume(float value, bool immediate) {
    logKnob(kTag, "setMasterVolume(%2.2f, %d)", value, immediate);
    powerAmp_.setMasterVolume(ampstage::clampTo(value, 0.0f, 1.0f), immediate);
}

void Ochrel::devSetBias(float value, bool immediate) {
    logKnob(kTag, "devSetBias(%2.2f, %d)", value, immediate);
    powerAmp_.setBias(value);
}

void Ochrel::processInPlace(float* block) {
    const int n = blockSize_;
    preamp_.process(block);
    compressor_.process(block);
    outputHighPass_.process(block, block + n, block);
    ampstage::scale(block, n, 0.3f);
    powerAmp_.process(block);
    ampstage::scale(block, n, 35.3f);
}

void Ochrel::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = 0.5f * (inL[i] + inR[i]);
    }
    processInPlace(w);
    for (int i = 0; i < n; ++i) {
        outL[i] = -w[i];
        outR[i] = -w[i];
    }
}
