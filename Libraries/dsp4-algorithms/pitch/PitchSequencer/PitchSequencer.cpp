#include "pitch/PitchSequencer/PitchSequencer.h"

#include <algorithm>
#include <cmath>

#include "common/ControlValues.h"

namespace {

// The longest step in samples either way: each sample truncates the smoothed length times the
// length factor to an int.
constexpr float kLongestStepSamples = 1073741824.0f; // 2^30

std::size_t frames(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 0));
}

// 2^(semitones / 12), formed in double and rounded once: in float the quotient's rounding carries
// some intervals a float step off the nearest ratio (-11 semitones, for one).
float stepRatioOf(float semitones) {
    return static_cast<float>(std::exp2(static_cast<double>(semitones) / 12.0));
}

} // namespace

PitchSequencer::PitchSequencer(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), sampleRateInt_(static_cast<int>(sampleRate)), stepLength_(1.0f, TimeConstantSec{0.01f}, sampleRate),
      voice_(blockSize, sampleRate), inputL_(frames(blockSize)), inputR_(frames(blockSize)),
      outputL_(frames(blockSize)), outputR_(frames(blockSize)), glideTaper_("t10"), glitchTaper_("t40r"),
      mixLaw_("t35", 0.5f),
      // The dry and wet gains step once a block, at fs/N; a block size of 0 is taken as 1 so
      // that the rate stays finite.
      dry_(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      wet_(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))) {
    voice_.setBankAll(0.05f);
    stepLength_.setTarget(std::trunc(delayTime_ * sampleRate_));
    applyGlide();
    const float speed = glitchTaper_.calc(0.75f);
    const float pitch = glitchTaper_.calc(0.5f);
    speedGlitch_ = speed * speed;
    pitchGlitch_ = pitch * pitch;
    setMix(0.5f, false);
    voice_.setDetectMode(2);
    voice_.setSectionMode(0);
    const float semitones[kMaxSteps] = {5.0f, -7.0f, 4.0f, 7.0f, 5.0f, 12.0f, -5.0f, 7.0f};
    for (int i = 0; i < kMaxSteps; ++i) {
        stepRatio_[static_cast<std::size_t>(i)] = stepRatioOf(semitones[i]);
    }
}

void PitchSequencer::process(float left, float right, float& wetL, float& wetR) {
    const int limit = static_cast<int>(stepLength_.process() * lengthFactor_);
    const int c = sampleCounter_;
    ++sampleCounter_;
    if (c >= limit || restart_) {
        stepBoundary(limit);
    }
    voice_.process((left + right) * 0.5f, wetL, wetR);
}

void PitchSequencer::stepBoundary(int limit) {
    // A step's ratio is finite (its setter refuses one that is not); the octave glitch's doubling
    // can still carry one above 1.7e38 past the largest float, which would leave the voice's glide
    // infinite for good: that step then plays at its own ratio.
    const float stepRatio = stepRatio_[static_cast<std::size_t>(currentStep_)];
    const float ratio = stepRatio * octaveFactor_;
    voice_.setRatio(std::isfinite(ratio) ? ratio : stepRatio);
    // The pan takes the exact draw, in [0, 1), and is rounded to float once: a draw rounded to
    // float first would be 1 for the words within 128 of 2^32 (a pan past the range's top) and
    // would round the pan twice more on the way.
    voice_.setPan(static_cast<float>(panMin_ + (panMax_ - panMin_) * nextUniform()));
    if (speedGlitch_ > nextUniform() && !restart_) {
        // The second draw happens in any case; a step whose shortened limit would fall below 0.001
        // samples (a limit of 0, or a negative one from a negative step time) keeps its whole length.
        // The step-length rule belongs to the sequencer, so its bound holds; through the unit it is
        // the same choice as keeping the whole length only at a limit of 0: the unit's tempo object
        // keeps the step time at 0.001 s or more and the smoothed length starts at 1 sample, so its
        // limits are never negative. Only a direct caller passing a negative time meets the difference.
        const float shortened = nextUniform() < 0.5f ? 0.25f : 0.5f;
        lengthFactor_ = static_cast<float>(limit) * shortened < 0.001f ? 1.0f : shortened;
    } else {
        lengthFactor_ = 1.0f;
    }
    if (pitchGlitch_ > nextUniform() && !restart_) {
        octaveFactor_ = nextUniform() < 0.5f ? 0.5f : 2.0f;
    } else {
        octaveFactor_ = 1.0f;
    }
    previousStep_ = currentStep_;
    currentStep_ = currentStep_ + 1 >= numSteps_ ? 0 : currentStep_ + 1;
    sampleCounter_ = 0;
    if (randomize_ > nextUniform() && !restart_) {
        const int r = static_cast<int>(nextRandom() % static_cast<std::uint32_t>(numSteps_));
        if (r == previousStep_) {
            currentStep_ = currentStep_ + 1 >= numSteps_ ? 0 : currentStep_ + 1;
        } else {
            currentStep_ = r;
        }
    }
    restart_ = false;
}

std::uint32_t PitchSequencer::nextRandom() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return random_;
}

void PitchSequencer::applyGlide() {
    const float a = glideTaper_.calc(glide_);
    voice_.setGlide(ratioGlideSecFor(a));
    voice_.setPanTime(panGlideSecFor(a));
}

// The time as it comes. A time that is no finite number has no step length and is ignored; the
// length in samples is held within +-2^30, so that its truncation to an int each sample has a value.
void PitchSequencer::setSyncTime(float seconds, bool immediate) {
    if (!std::isfinite(seconds)) {
        return;
    }
    delayTime_ = seconds;
    stepLength_.setTarget(std::clamp(std::trunc(delayTime_ * sampleRate_), -kLongestStepSamples, kLongestStepSamples),
                          immediate);
    applyGlide();
}

// The glide is taken as it comes: the ratio's time is held at 0.001 s at least and the pan's stays
// above 0.0099 s whatever the taper gives below 0. One whose taper has no finite value is refused.
void PitchSequencer::setGlide(float value) {
    if (!std::isfinite(glideTaper_.calc(value))) {
        return;
    }
    glide_ = value;
    applyGlide();
}

void PitchSequencer::setNumSteps(int value) {
    numSteps_ = value < 2 ? 1 : std::min(value, maxSteps_);
}

// Any interval with a finite ratio is taken as it comes (+24 plays two octaves up); a NaN, or one
// whose ratio is not a finite number, is ignored and the step keeps its interval.
void PitchSequencer::setStepPitch(int step, float semitones) {
    const float ratio = stepRatioOf(semitones);
    if (!std::isfinite(ratio)) {
        return;
    }
    stepRatio_[static_cast<std::size_t>(step)] = ratio;
}

// The glitch knobs are taken as they come along their taper (a probability past 1 glitches every
// step); one the taper has no finite value for is refused.
void PitchSequencer::setSpeedGlitch(float value) {
    const float p = glitchTaper_.calc(value);
    if (std::isfinite(p * p)) {
        speedGlitch_ = p * p;
    }
}

void PitchSequencer::setPitchGlitch(float value) {
    const float p = glitchTaper_.calc(value);
    if (std::isfinite(p * p)) {
        pitchGlitch_ = p * p;
    }
}

// The value as it comes, a NaN as 0.
void PitchSequencer::setRandomizeOrder(float value) {
    const float v = filtercontrols::finiteOrZero(value);
    randomize_ = v * v;
}

// The spread as it comes (beyond 1 the pan range reaches past both sides), a NaN as 0; an
// infinity, which would make the pan range not a number, is ignored.
void PitchSequencer::setStereo(float value) {
    if (std::isinf(value)) {
        return;
    }
    stereo_ = filtercontrols::finiteOrZero(value);
    panMax_ = 0.5f + 0.5f * stereo_;
    panMin_ = 0.5f * (1.0f - stereo_);
}

void PitchSequencer::setRestartSequence(bool value) {
    if (value) {
        currentStep_ = 0;
        restart_ = true;
    }
}

// The mix goes into its law as it comes (past 0..1 the far side's gain goes on along the taper, a
// finite gain); a NaN is taken as 0.
void PitchSequencer::setMix(float value, bool immediate) {
    float dry = 1.0f;
    float wet = 1.0f;
    mixLaw_.calc(std::isnan(value) ? 0.0f : value, dry, wet);
    dry_.setTarget(dry, immediate);
    wet_.setTarget(wet, immediate);
}

// Both go to the voice's shifter as they come; its freeze rules say what any other value does.
void PitchSequencer::setFreeze(int value) {
    voice_.setSectionMode(value);
}

void PitchSequencer::setFreezeMode(int value) {
    voice_.setDetectMode(value);
}
