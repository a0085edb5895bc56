#include "amp/SuperDorrick/SuperDorrick.h"

#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/SuperDorrickTables.h"

namespace {

using ampstage::clampTo;
using ampstage::validBlock;

constexpr int kFactor = 3;
constexpr const char* kTag = "RUVO_SuperDorrick";
constexpr float kCleanLevel = 0.047315124f;   // 10^(-26.5/20)
constexpr float kDrivenLevel = 0.0024423057f; // 10^(-52.244/20)
constexpr float kMidFreqLowHz = 220.0f;
constexpr float kMidFreqHighHz = 3330.0f;

float amplitudeFor(float dB) {
    return std::pow(10.0f, dB / 40.0f);
}

// A knob whose band amplitude 10^(dB/40) is no finite number (a knob beyond about 50, where the
// band's dB pass 1540) would leave the amplitude's glide infinite for good, and the band redesigned
// on every sample: such a knob is ignored, as a non-finite one is.
bool finiteAmplitude(float dB) {
    return std::isfinite(amplitudeFor(dB));
}

const char* textOf(bool on) {
    return on ? "true" : "false";
}

} // namespace

SuperDorrickPreamp::SuperDorrickPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), oversampledRate_(kFactor * sampleRate),
      drivenShelf_(18.0f, 100.0f, 2.3f, sampleRate), drivenLowPass_(0.0f, 3000.0f, 0.9f, sampleRate),
      couplingA_(23.0f, oversampledRate_, 0.0f), couplingB_(10.0f, oversampledRate_, 0.0f),
      cleanHighPass_(20.0f, oversampledRate_, 0.0f), couplingC_(20.0f, oversampledRate_, 0.0f),
      lowPass3k_(3000.0f, oversampledRate_), gainNetwork_(tables::kSuperDorrickGainTable, blockSize_, oversampledRate_),
      blend_(sampleRate),
      stageA_(tables::kSuperDorrickStageARows, tables::kSuperDorrickStageABreakpoints, 1.0f, -5.0f, 5.0f),
      stageB_(tables::kSuperDorrickStageBRows, tables::kSuperDorrickStageBBreakpoints, 1.0f, -60.0f, 60.0f),
      stageC_(tables::kSuperDorrickStageCRows, tables::kSuperDorrickStageCBreakpoints, 1.0f, -5.0f, 5.0f),
      lowPass10k_(10000.0f, oversampledRate_), oversampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      driven_(static_cast<std::size_t>(blockSize_), 0.0f), clean_(static_cast<std::size_t>(blockSize_), 0.0f) {
    gainNetwork_.calc(0.5f, oversampledRate_);
    gainNetwork_.snapGains();
}

void SuperDorrickPreamp::setGain(float knob, bool immediate) {
    // The network clamps a knob outside 0..1, NaN included (read as 0), and logs it.
    gainNetwork_.calc(knob, oversampledRate_);
    if (immediate) {
        gainNetwork_.snapGains();
    }
}

void SuperDorrickPreamp::setBlend(float knob, bool immediate) {
    blend_.setTarget(clampTo(knob, 0.0f, 1.0f), immediate);
}

void SuperDorrickPreamp::process(float* block) {
    const int n = blockSize_;
    const int m = kFactor * n;
    float* u = oversampled_.data();
    float* clean = clean_.data();
    float* driven = driven_.data();
    Upsampler().upsample(block, u, n, kFactor);
    antiImaging_.process(u, u + m, u);
    for (int i = 0; i < m; ++i) {
        u[i] = stageA_.calc(u[i]);
    }
    afterStageA_.process(u, u + m, u);
    couplingA_.processHighPass(u, u + m, u);
    lowPass10k_.processBlock(u, u + m, u);
    Downsampler().downsample(u, clean, n, kFactor);
    gainNetwork_.processBlock(u, u + m, u);
    for (int i = 0; i < m; ++i) {
        u[i] = stageB_.calc(u[i]);
    }
    couplingB_.processHighPass(u, u + m, u);
    lowPass3k_.processBlock(u, u + m, u);
    for (int i = 0; i < m; ++i) {
        u[i] = stageC_.calc(u[i]);
    }
    antiAliasing_.process(u, u + m, u);
    couplingC_.processHighPass(u, u + m, u);
    for (int i = 0; i < n; ++i) {
        driven[i] = u[kFactor * i] * kDrivenLevel;
        clean[i] *= kCleanLevel;
    }
    // The clean path's high-pass keeps the oversampled rate's coefficient: about 6.7 Hz here.
    cleanHighPass_.processHighPass(clean, clean + n, clean);
    drivenShelf_.process(driven, driven + n, driven);
    drivenLowPass_.process(driven, driven + n, driven);
    for (int i = 0; i < n; ++i) {
        const float t = blend_.process();
        block[i] = 0.5f * ((0.828157f * (1.0f - t) + 0.085923f) * clean[i] + t * driven[i]);
    }
}

void SuperDorrickPreamp::reset() {
    for (OnePoleLag* f : {&couplingA_, &couplingB_, &cleanHighPass_, &couplingC_}) {
        f->reset();
    }
    antiImaging_.reset();
    afterStageA_.reset();
    antiAliasing_.reset();
    gainNetwork_.reset();
    gainNetwork_.snapGains();
    blend_.setImmediate(blend_.getTarget());
}

SuperDorrickTonestack::SuperDorrickTonestack(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), bass_(0.0f, 84.4f, 0.5f, sampleRate), mid_(0.0f, 1000.0f, 0.6f, sampleRate),
      treble_(0.0f, 1300.0f, 3.15f, sampleRate), bassAmplitude_(1.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      midAmplitude_(1.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      midFreq_(1000.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      trebleAmplitude_(1.0f, SmoothedValue::kDefaultCutoffHz, sampleRate), deep_(-17.5f, 670.26f, 0.85f, sampleRate),
      notDeep_(-3.8f, 630.26f, 0.36f, sampleRate), bright_(blockSize_, sampleRate, 11.5f, 3300.0f, 1.55f),
      deepBlend_(sampleRate), deepOut_(static_cast<std::size_t>(blockSize_), 0.0f),
      notDeepOut_(static_cast<std::size_t>(blockSize_), 0.0f) {
    // The tone targets start at the centre of their ranges (knobs at 0.5: amplitude 1, 0 dB of
    // treble; the middle at 1000 Hz), traced as their setters trace them.
    vlx::VelmarLogger::log(kTag, "Mid(pps) set, %f", 0.5);
    vlx::VelmarLogger::log(kTag, "MidFreq(pps) set, %f", 1000.0);
    vlx::VelmarLogger::log(kTag, "MidFreq(pps) set freq=, %f", 1000.0);
    vlx::VelmarLogger::log(kTag, "Treb(pps) set, %f", 0.5);
    vlx::VelmarLogger::log(kTag, "Treb(pps) set gain(dB)=, %f", 0.0);
    vlx::VelmarLogger::log(kTag, "Deep set, %s", textOf(false));
    vlx::VelmarLogger::log(kTag, "Bright set, %s", textOf(false));
    bright_.setEnabledImmediate(false);
}

void SuperDorrickTonestack::setBass(float knob) {
    if (std::isfinite(knob) && finiteAmplitude(-14.1f + 28.2f * knob)) {
        bassAmplitude_.setTarget(amplitudeFor(-14.1f + 28.2f * knob));
    }
}

void SuperDorrickTonestack::setMid(float knob) {
    if (std::isfinite(knob) && finiteAmplitude(-15.0f + 30.0f * knob)) {
        midAmplitude_.setTarget(amplitudeFor(-15.0f + 30.0f * knob));
    }
}

void SuperDorrickTonestack::setMidFreq(float hz) {
    // A NaN names no frequency: the middle keeps its frequency rather than being read as the lowest
    // one by the limits below.
    if (hz == hz) {
        const float clamped = clampTo(hz, kMidFreqLowHz, kMidFreqHighHz);
        vlx::VelmarLogger::log(kTag, "MidFreq(pps) set freq=, %f", static_cast<double>(clamped));
        midFreq_.setTarget(clamped);
    }
}

void SuperDorrickTonestack::setTreb(float knob) {
    if (std::isfinite(knob) && finiteAmplitude(-15.0f + 30.0f * knob)) {
        const float dB = -15.0f + 30.0f * knob;
        vlx::VelmarLogger::log(kTag, "Treb(pps) set gain(dB)=, %f", static_cast<double>(dB));
        trebleAmplitude_.setTarget(amplitudeFor(dB));
    }
}

void SuperDorrickTonestack::setBright(bool on, bool immediate) {
    vlx::VelmarLogger::log(kTag, "Bright set, %s", textOf(on));
    if (immediate) {
        bright_.setEnabledImmediate(on);
    } else {
        bright_.setEnabled(on);
    }
}

void SuperDorrickTonestack::setDeep(bool on, bool immediate) {
    vlx::VelmarLogger::log(kTag, "Deep set, %s", textOf(on));
    deepBlend_.setTarget(on ? 1.0f : 0.0f, immediate);
}

void SuperDorrickTonestack::process(float* block) {
    const int n = blockSize_;
    for (int i = 0; i < n; ++i) {
        const float v[4] = {bassAmplitude_.process(), midAmplitude_.process(), midFreq_.process(),
                            trebleAmplitude_.process()};
        if (v[0] != last_[0]) {
            bass_.setGainLinear(v[0]);
        }
        if (v[1] != last_[1]) {
            mid_.setGainLinear(v[1]);
        }
        if (v[2] != last_[2]) {
            mid_.setFreq(v[2]);
        }
        if (v[3] != last_[3]) {
            treble_.setGainLinear(v[3]);
        }
        for (int j = 0; j < 4; ++j) {
            last_[j] = v[j];
        }
        float x = block[i];
        bass_.process(&x, &x + 1, &x);
        mid_.process(&x, &x + 1, &x);
        treble_.process(&x, &x + 1, &x);
        block[i] = x;
    }
    bright_.process(block);
    deep_.process(block, block + n, deepOut_.data());
    notDeep_.process(block, block + n, notDeepOut_.data());
    for (int i = 0; i < n; ++i) {
        const float d = deepBlend_.process();
        block[i] = d * deepOut_[static_cast<std::size_t>(i)] + (1.0f - d) * notDeepOut_[static_cast<std::size_t>(i)];
    }
}

void SuperDorrickTonestack::reset() {
    bass_.reset();
    mid_.reset();
    treble_.reset();
    deep_.reset();
    notDeep_.reset();
    bright_.reset();
}

SuperDorrick::SuperDorrick(int blockSize, float sampleRate, float inputScale)
    : blockSize_(validBlock(blockSize)), inputScale_(inputScale), preamp_(blockSize_, sampleRate),
      tonestack_(blockSize_, sampleRate),
      chain_(blockSize_, sampleRate, -kFinalGain, SuperDorrickPowerSupply(sampleRate)),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {
    vlx::VelmarLogger::log(kTag, "sysFloatToVolts = %f", static_cast<double>(inputScale));
}

void SuperDorrick::setGain(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "internal gain set to , %f", static_cast<double>(value));
    preamp_.setGain(value, immediate);
}

void SuperDorrick::setMid(float value, bool /*immediate*/) {
    vlx::VelmarLogger::log(kTag, "Mid set, %f", static_cast<double>(value));
    vlx::VelmarLogger::log(kTag, "Mid(pps) set, %f", static_cast<double>(value));
    tonestack_.setMid(value);
}

void SuperDorrick::setTreb(float value, bool /*immediate*/) {
    vlx::VelmarLogger::log(kTag, "Treb set, %f", static_cast<double>(value));
    vlx::VelmarLogger::log(kTag, "Treb(pps) set, %f", static_cast<double>(value));
    tonestack_.setTreb(value);
}

void SuperDorrick::setMidFreq(float hz, bool /*immediate*/) {
    vlx::VelmarLogger::log(kTag, "Mid Freq set, %f", static_cast<double>(hz));
    vlx::VelmarLogger::log(kTag, "MidFreq(pps) set, %f", static_cast<double>(hz));
    tonestack_.setMidFreq(hz);
}

void SuperDorrick::setMasterVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "Master Volume(knob) set to %f", static_cast<double>(value));
    // A non-finite knob names no position: the master keeps its setting rather than being read as an
    // end of its range by the limits below (a NaN as the quietest, an infinity as an end).
    if (!std::isfinite(value)) {
        return;
    }
    const float dB = 48.0f * value - 21.0f;
    vlx::VelmarLogger::log(kTag, "Master Volume(dB) set to %f", static_cast<double>(dB));
    const float gain = std::pow(10.0f, clampTo(dB, -21.0f, 27.0f) / 20.0f);
    vlx::VelmarLogger::log(kTag, "Master Volume(Real) set to , %f", static_cast<double>(gain));
    chain_.setMasterGain(gain, immediate);
}

void SuperDorrick::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = (inL[i] + inR[i]) * 0.5f * inputScale_;
    }
    preamp_.process(w);
    tonestack_.process(w);
    chain_.process(w, outL, outR);
}

// The preamp's couplings, oversampling filters and gain network (snapped) and its blend landed; the
// tone stack's bass, middle, treble and deep filters cleared and the bright switch's fade ended; the
// output chain reset. It keeps the preamp's driven shelf and low-pass and its 3 kHz and 10 kHz
// low-passes, the bright shelf's state, the tone smoothers' glides and the deep fade: it clears no
// more. No unit calls it and no caller asks it for more, so it keeps what it has always cleared.
void SuperDorrick::reset() {
    preamp_.reset();
    tonestack_.reset();
    chain_.reset();
}
