/*
 * Turns a stereo block into one mono signal, runs it through two nonlinear stages at three times
 * the sample rate with a tone section between them, and hands the result to an output chain that
 * writes both channels. The core owns one work buffer, and the preamp and tone section rework it
 * in place, so the order of calls in its process function is the signal path. The preamp is split
 * into two calls because the tone section sits between its stages, and both calls reuse the same
 * oversampled scratch buffer. Setters give the stages new targets, which the gain smoother and
 * tone networks then follow sample by sample.
 */
#include "amp/SuperDorrick/SuperDorrickVintage.h"

#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "amp/common/ToneControls.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/SuperDorrickTables.h"

namespace {

using ampstage::validBlock;

// Both nonlinear stages, the size of their shared scratch buffer and the coupling filter's rate
// follow from this one factor.
constexpr int kFactor = 3;
constexpr float kGainFloor = 0.01f;           // -40 dB
constexpr float kMasterFloor = 0.031622775f;  // 10^(-30/20)
constexpr float kMasterSpan = 3.3646297f;     // 10^(10.62/20) - 10^(-30/20), up to +10.62 dB
constexpr float kInvertedTrim = -0.97162795f; // -10^(-0.25/20), inverted
constexpr float kDeepGain = 1.1220185f;       // 10^(1/20), +1 dB

int flagOf(bool b) {
    return b ? 1 : 0;
}

} // namespace

// The coupling filter is built for the tripled rate because it runs before the first stage is
// downsampled, while the DC blocker is built for the base rate because it runs after the second
// stage is. Moving either across a rate change would shift its corner by a factor of three.
SuperDorrickVintagePreAmp::SuperDorrickVintagePreAmp(int blockSize, float sampleRate, const char* logTag)
    : blockSize_(validBlock(blockSize)), logTag_(logTag), coupling_(23.0f, kFactor * sampleRate, 0.0f),
      dcBlocker_(10.0f, sampleRate, 0.0f),
      triode_(tables::kSuperDorrickStageARows, tables::kSuperDorrickStageABreakpoints, 1.0f, -5.0f, 5.0f),
      spline_(kFactor * blockSize_, 10.0f, -1.31981f, 2.121613f, tables::kSuperDorrickVintageSplineRows,
              tables::kSuperDorrickVintageSplineBreakpoints, 1.0f),
      gain_(sampleRate), gainTaper_("t30"), sampler_(blockSize_, kFactor, 6),
      bright_(blockSize_, sampleRate, 5.22f, 1000.0f, 2.0f), stage_(static_cast<std::size_t>(blockSize_), 0.0f),
      oversampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {}

void SuperDorrickVintagePreAmp::setGain(float knob, bool immediate) {
    vlx::VelmarLogger::log(logTag_, "setGain(%2.2f, %d)", static_cast<double>(knob), flagOf(immediate));
    // The taper is mapped onto 0.01 to 1, so a taper value of 0 still passes signal at -40 dB, 0.5
    // gives 0.01 + 0.99 * 0.5 = 0.505, and 1 gives unity.
    const float gain = kGainFloor + (1.0f - kGainFloor) * gainTaper_.calc(knob);
    // A NaN knob, or one whose taper overflows, would stay in the gain smoother for good.
    if (std::isfinite(gain)) {
        gain_.setTarget(gain, immediate);
    }
}

void SuperDorrickVintagePreAmp::setBright(bool on, bool immediate) {
    vlx::VelmarLogger::log(logTag_, "setBright(%d, %d)", flagOf(on), flagOf(immediate));
    if (immediate) {
        bright_.setEnabledImmediate(on);
    } else {
        bright_.setEnabled(on);
    }
}

void SuperDorrickVintagePreAmp::processFirstStage(float* block) {
    const int n = blockSize_;
    const int m = kFactor * n;
    float* u = oversampled_.data();
    Upsampler().upsample(block, u, n, kFactor);
    antiImaging_.process(u, u + m, u);
    for (int i = 0; i < m; ++i) {
        u[i] = triode_.calc(u[i]);
    }
    // The triode curve creates harmonics above what the base rate can hold. They have to be
    // filtered out before the downsampling below, or they would fold back into the audible band.
    antiAliasing_.process(u, u + m, u);
    coupling_.processHighPass(u, u + m, u);
    Downsampler().downsample(u, block, n, kFactor);
}

void SuperDorrickVintagePreAmp::processSecondStage(float* block) {
    const int n = blockSize_;
    const int m = kFactor * n;
    float* s = stage_.data();
    float* u = oversampled_.data();
    for (int i = 0; i < n; ++i) {
        // The gain comes ahead of the spline stage, so the knob sets how hard that stage is driven
        // and not just the loudness. The smoother advances once per base-rate sample, which keeps
        // the glide time independent of the oversampling.
        s[i] = block[i] * gain_.process();
    }
    bright_.process(s);
    sampler_.getUpsampler().upsample(s, u, n, kFactor);
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 13 % more instructions a block (the second stage's 160,000 against 141,900 at 512 samples,
    // callgrind), so the shared pass stays.
    sampler_.filterAround(u, m, [this](float* chunk, int samples) { spline_.process(chunk, samples); });
    sampler_.getDownsampler().downsample(u, s, n, kFactor);
    // This is the only write to the caller's block: the high-pass also carries the result back
    // from the scratch buffer.
    dcBlocker_.processHighPass(s, s + n, block);
}

void SuperDorrickVintagePreAmp::reset() {
    coupling_.reset();
    dcBlocker_.reset();
    antiImaging_.reset();
    antiAliasing_.reset();
    sampler_.getUpFilter()->reset();
    sampler_.getDownFilter()->reset();
    // The gain jumps to its target, so the knob setting survives the reset and no half-finished
    // glide resumes.
    gain_.setImmediate(gain_.getTarget());
    bright_.reset();
}

// The deep flag chooses the table, the peak filter's settings and the output gain once, at
// construction. Changing the voicing later means switching between two instances, not altering
// one.
SuperDorrickVintageTonestackStack::SuperDorrickVintageTonestackStack(int blockSize, float sampleRate, bool deep)
    : blockSize_(validBlock(blockSize)), outputGain_(deep ? kDeepGain : 1.0f),
      tone_(deep ? tables::kSuperDorrickVintageDeepTable.data() : tables::kSuperDorrickVintageNotDeepTable.data(),
            blockSize_, sampleRate),
      peak_(1.0f, deep ? 60.0f : 50.0f, deep ? 0.7f : 1.0f, sampleRate) {
    tone_.setControl1(0.5f);
    tone_.setControl2(0.5f);
    tone_.setControl3(0.5f);
    // Without the snap, the first block would glide towards the centred controls instead of
    // starting on them.
    tone_.snapGains();
}

float* SuperDorrickVintageTonestackStack::process(float* block) {
    peak_.process(block, block + blockSize_, block);
    for (int i = 0; i < blockSize_; ++i) {
        block[i] = tone_.processSmoothed(block[i]) * outputGain_;
    }
    return block;
}

void SuperDorrickVintageTonestackStack::reset() {
    peak_.reset();
    tone_.reset();
    tone_.snapGains();
}

// The switch is given the addresses of two members of this object, so both stacks must stay where
// they are for as long as it uses them.
SuperDorrickVintageTonestack::SuperDorrickVintageTonestack(int blockSize, float sampleRate)
    : deep_(blockSize, sampleRate, true), notDeep_(blockSize, sampleRate, false),
      deepSwitch_(&deep_, &notDeep_, blockSize, sampleRate) {}

// Each tone knob goes to both stacks, whichever is selected, so that a change of the deep switch
// finds the other one already at the current settings.
void SuperDorrickVintageTonestack::setBass(float knob) {
    deep_.tone().setControl1(unitPosition(knob));
    notDeep_.tone().setControl1(unitPosition(knob));
}

void SuperDorrickVintageTonestack::setMid(float knob) {
    deep_.tone().setControl2(unitPosition(knob));
    notDeep_.tone().setControl2(unitPosition(knob));
}

void SuperDorrickVintageTonestack::setTreb(float knob) {
    deep_.tone().setControl3(unitPosition(knob));
    notDeep_.tone().setControl3(unitPosition(knob));
}

void SuperDorrickVintageTonestack::reset() {
    deep_.reset();
    notDeep_.reset();
    deepSwitch_.reset();
}

SuperDorrickVintageCore::SuperDorrickVintageCore(int blockSize, float sampleRate, float inputScale, const char* tag,
                                                 const char* preampTag, float finalGain,
                                                 const SuperDorrickPowerSupply& supply)
    : tag_(tag), blockSize_(validBlock(blockSize)), inputScale_(inputScale), preamp_(blockSize_, sampleRate, preampTag),
      tonestack_(blockSize_, sampleRate), chain_(blockSize_, sampleRate, finalGain, supply), masterTaper_("t30"),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {
    vlx::VelmarLogger::log(tag_, "sysFloatToVolts = %f", static_cast<double>(inputScale));
}

void SuperDorrickVintageCore::setMid(float value, bool /*immediate*/) {
    vlx::VelmarLogger::log(tag_, "Mid set, %f", static_cast<double>(value));
    tonestack_.setMid(value);
}

void SuperDorrickVintageCore::setTreb(float value, bool /*immediate*/) {
    vlx::VelmarLogger::log(tag_, "Treb set, %f", static_cast<double>(value));
    tonestack_.setTreb(value);
}

void SuperDorrickVintageCore::setMasterVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(tag_, "setMasterVolume(%2.2f, %d)", static_cast<double>(value), flagOf(immediate));
    // The travel is linear in amplitude, not in decibels: a taper value of 0 gives -30 dB, 0.5
    // gives 0.0316 + 1.6823 = 1.714 or about +4.7 dB, and 1 gives 3.396 or +10.62 dB.
    const float gain = kMasterFloor + kMasterSpan * masterTaper_.calc(value);
    // A NaN knob, or one whose taper overflows, would stay in the master smoother for good.
    if (std::isfinite(gain)) {
        chain_.setMasterGain(gain, immediate);
    }
}

void SuperDorrickVintageCore::setDeep(bool on, bool /*immediate*/) {
    vlx::VelmarLogger::log(tag_, "Deep set, %s", on ? "true" : "false");
    tonestack_.setDeep(on);
}

void SuperDorrickVintageCore::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        // The inputs are averaged, so 0.4 and 0.2 become 0.3 before the input scale. They are not
        // read after this loop, which lets the output arrays be the input arrays.
        w[i] = (inL[i] + inR[i]) * 0.5f * inputScale_;
    }
    preamp_.processFirstStage(w);
    tonestack_.process(w);
    // The trim must stay ahead of the second stage: that stage is nonlinear, so the level and sign
    // it receives shape its distortion.
    ampstage::scale(w, n, kInvertedTrim);
    preamp_.processSecondStage(w);
    chain_.process(w, outL, outR);
}

void SuperDorrickVintageCore::reset() {
    preamp_.reset();
    tonestack_.reset();
    chain_.reset();
}

// Only the log tags, final gain and power supply are chosen here; the processing is all in the
// core.
SuperDorrickVintage::SuperDorrickVintage(int blockSize, float sampleRate, float inputScale)
    : SuperDorrickVintageCore(blockSize, sampleRate, inputScale, "RUVO_SuperDorrickVintage",
                              "SuperDorrickVintagePreAmp", kFinalGain, SuperDorrickPowerSupply(sampleRate)) {}
