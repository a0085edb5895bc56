#include "modulation/Torvane/RotorModel.h"

#include <algorithm>
#include <cmath>

#include "common/SmoothedSetting.h"
#include "modulation/Torvane/TorvaneShared.h"

namespace {

constexpr float kLfoOffsetMs = 3.2f;

} // namespace

// The filter oscillators step once a block, at fs / blockSize. A block size below 1 is taken as 1
// there (and as 0 samples a block), so that a rotor built with none gets a finite oscillator rate
// rather than a division by zero; the host's blocks are 512 samples, where this changes nothing.
TorvaneRotor::TorvaneRotor(float sampleRate, int blockSize)
    : delayMod0_(0.25f, 0.0f, sampleRate, 2.5f, kLfoOffsetMs), delayMod1_(0.25f, 90.0f, sampleRate, 2.5f, kLfoOffsetMs),
      filterMod0_(0.25f, 0.0f, sampleRate / static_cast<float>(std::max(blockSize, 1)), 3500.0f, 4200.0f),
      filterMod1_(0.25f, 90.0f, sampleRate / static_cast<float>(std::max(blockSize, 1)), 3500.0f, 4200.0f),
      levelMod0_(0.25f, 0.0f, sampleRate, 0.14f, 0.85397f), levelMod1_(0.25f, 90.0f, sampleRate, 0.14f, 0.85397f),
      line_(std::vector<float>{50.0f, 50.0f}, std::vector<float>{1.0f, 1.0f}, 51.0f, 0.0f, sampleRate),
      sampleRate_(sampleRate), tapFilter0_(4200.0f, sampleRate), tapFilter1_(4200.0f, sampleRate),
      rate_(0.25f, 0.5f, sampleRate), depth_(3.75f, 5.0f * static_cast<float>(blockSize), sampleRate),
      feedback_(0.49f, 5.0f * static_cast<float>(blockSize), sampleRate),
      phase_(0.0f, 5.0f * static_cast<float>(blockSize), sampleRate),
      mix_(1.0f, 5.0f * static_cast<float>(blockSize), sampleRate), mixTaper_("t30"),
      blockSize_(std::max(blockSize, 0)) {
    mix_.setImmediate(mixTaper_.calc(1.0f));
    delayMod0_.setOffset(oscillatorOffsetMs_);
    delayMod1_.setOffset(oscillatorOffsetMs_);
}

void TorvaneRotor::setDepth(float depth, int mode) {
    depth_.setTarget(1.5f * depth, mode == 1);
}
void TorvaneRotor::setFdbkLvl(float feedback, int mode) {
    feedback_.setTarget(-0.7f * feedback, mode == 1);
}
void TorvaneRotor::setLRPhase(float phase, int mode) {
    phase_.setTarget(90.0f * phase, mode == 1);
}
void TorvaneRotor::setWetLvl(float wet, int mode) {
    mix_.setTarget(mixTaper_.calc(wet), mode == 1);
}
void TorvaneRotor::setRate(float hz, int mode) {
    rateHz_ = hz;
    rate_.setTarget(hz, mode == 1);
}

// A period of 0 (or one so short, or a NaN) gives no finite rate: it would leave the rate smoother
// and every oscillator no number for good, so it is ignored. Any other period is taken as it comes,
// a negative one as a negative rate, as setRate takes it.
void TorvaneRotor::setPeriodMs(float periodMs) {
    const float hz = 1000.0f / periodMs;
    if (!std::isfinite(hz)) {
        return;
    }
    rateHz_ = hz;
    rate_.setTarget(rateHz_);
}

TorvaneRotor::BlockControls TorvaneRotor::beginBlock() {
    const float depth = depth_.process();
    const float fb = feedback_.process();
    const float phase = phase_.process();
    const float mix = mix_.process();
    delayMod0_.setAmplitude(depth);
    delayMod1_.setAmplitude(depth);
    delayMod1_.setPhase(phase);
    filterMod1_.setPhase(phase);
    tapFilter0_.setFreqFast(filterMod0_.process());
    tapFilter1_.setFreqFast(filterMod1_.process());
    return {fb, mix};
}

void TorvaneRotor::moveTaps() {
    delay0Ms_ = delayMod0_.process();
    delay1Ms_ = delayMod1_.process();
    line_.setTapDelay(delay0Ms_, 0, sampleRate_);
    line_.setTapDelay(delay1Ms_, 1, sampleRate_);
}

void TorvaneRotor::stepLine(float left, float right, float feedback, float& tapA, float& tapB) {
    const float x = (previous0_ + previous1_) * 0.5f * feedback + (left + right) * 0.5f * inputGain_;
    line_.processSample(x);
    tapA = tapFilter0_.process(line_.getTapOutput(0));
    tapB = tapFilter1_.process(line_.getTapOutput(1));
}

void TorvaneRotor::process(const float* inL, const float* inR, float* outL, float* outR) {
    const BlockControls controls = beginBlock();
    for (int i = 0; i < blockSize_; ++i) {
        const float r = rate_.process();
        for (LfoSine* lfo : {&delayMod0_, &delayMod1_, &filterMod0_, &filterMod1_}) {
            lfo->setFreq(r);
        }
        rotarySpeed_ = std::numeric_limits<float>::quiet_NaN();
        moveTaps();
        const float left = inL[i];
        const float right = inR[i];
        stepLine(left, right, controls.feedback, previous0_, previous1_);
        outL[i] = (1.0f - controls.mix) * left + controls.mix * previous0_;
        outR[i] = (1.0f - controls.mix) * right + controls.mix * previous1_;
    }
}

void TorvaneRotor::processRotary(const float* inL, const float* inR, float* outL, float* outR, const float* speedHz) {
    const BlockControls controls = beginBlock();
    for (int i = 0; i < blockSize_; ++i) {
        const float s = speedHz[i];
        if (s > torvane::kStoppedHz) {
            // The tuning is a function of the speed alone: a repeated speed would set it as it is.
            // Retuning the six oscillators every sample instead costs 13 % more instructions per
            // block of the two-rotor cabinet (1,165,625 against 1,034,825 for 512 samples at fast
            // speed) and 32 % more in the rotor itself.
            if (s != rotarySpeed_) {
                for (LfoSine* lfo : {&delayMod0_, &delayMod1_, &filterMod0_, &filterMod1_, &levelMod0_, &levelMod1_}) {
                    lfo->setFreq(s);
                }
                rotarySpeed_ = s;
            }
            moveTaps();
        }
        const float left = inL[i];
        const float right = inR[i];
        float w0 = 0.0f;
        float w1 = 0.0f;
        stepLine(left, right, controls.feedback, w0, w1);
        previous0_ = levelMod0_.process() * w0;
        previous1_ = levelMod1_.process() * w1;
        outL[i] = left * (1.0f - controls.mix) + previous0_ * controls.mix;
        outR[i] = right * (1.0f - controls.mix) + previous1_ * controls.mix;
    }
}
