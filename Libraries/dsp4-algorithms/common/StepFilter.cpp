#include "common/StepFilter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr float kStepLengthGlideSec = 0.01f;
constexpr float kDepthFadeSec = 0.1f;
constexpr float kInitialStepSec = 0.25f;
constexpr float kInitialSmoothness = 0.1f;
constexpr float kInitialQ = 0.7f;
// The largest step length in samples: it, and twice it (the longest glitch), stay inside an int.
constexpr float kMaxStepSamples = 1073741760.0f; // 2^30 - 64, the largest float whose double fits an int
constexpr std::array<float, StepFilter::kMaxSteps> kInitialStepHz{1000.0f, 500.0f,  4000.0f, 1530.0f,
                                                                  300.0f,  5000.0f, 2000.0f, 200.0f};

float orZero(float value) {
    return std::isnan(value) ? 0.0f : value;
}

// The knob controls are held to their travel 0..1 before their tapers: the logarithmic "r" tapers
// give no number below a small negative position (a NaN depth or chance would reach the step cutoffs
// and the voice's filter states for good), and past 1 the tapers run on beyond the ends that the
// cutoff, pan and chance laws are written for (a depth past 1 would push the low-pass steps below
// their own frequencies and a pan spread past the two sides; far past 1 the high-pass depth's "t20"
// overflows to infinity, and infinity times a step at the 10 Hz rest is no number, which would
// reach the voice's filter states for good).
float knob01(float value) {
    return std::clamp(orZero(value), 0.0f, 1.0f);
}

} // namespace

StepFilter::StepFilter(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), stepLength_(TimeConstantSec{kStepLengthGlideSec}, sampleRate),
      voice_(sampleRate), depthFade_(TimeConstantSec{kDepthFadeSec}, sampleRate), baseHz_(kInitialStepHz),
      tapers_{StandardTaper("t20"), StandardTaper("t10"), StandardTaper("t40r"), StandardTaper("t10r"),
              StandardTaper("t10r"), StandardTaper("t20"), StandardTaper("t30r")},
      mixTaper_("t35", 0.5f),
      dryGain_(sampleRate), wetGain_(sampleRate), maxCutoffHz_(stepFilterOpenCutoffHz(sampleRate)) {
    steps_.fill(Step{1000.0f, kInitialQ});
    stepLength_.setTarget(static_cast<float>(static_cast<int>(sampleRate * kInitialStepSec)));
    voice_.setFilterType(filterType_);
    setDepth(1.0f);
    setStereo(0.5f);
    setStepSmoothness(kInitialSmoothness);
    setNumSteps(4);
    setDepth(1.0f);
    setRandomizeOrder(0.0f);
    setMix(1.0f);
    for (int i = 0; i < activeSteps_; ++i) {
        steps_[static_cast<std::size_t>(i)].q = kInitialQ;
    }
}

std::uint32_t StepFilter::nextWord() {
    std::uint32_t x = randomState_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState_ = x;
    return x;
}

double StepFilter::draw() {
    return uniform(nextWord());
}

// int(seconds x fs) as it comes (a NaN is 0: converting a NaN to int is undefined). A step's limit is
// the glided length times its speed factor, at most 2, converted to int, so a count whose double
// leaves the int range would make that conversion undefined: the count is held at +-(2^30 - 64),
// the widest span of floats whose doubles an int still holds (2^30 - 64 is the float just under 2^30).
void StepFilter::setStepTime(float seconds, bool immediate) {
    const float samples = std::clamp(orZero(seconds) * sampleRate_, -kMaxStepSamples, kMaxStepSamples);
    stepLength_.setTarget(static_cast<float>(static_cast<int>(samples)), immediate);
}

void StepFilter::setDepth(float knob) {
    depthKnob_ = knob01(knob);
    stereoScale_ = tapers_[kStereoTaper].calc(depthKnob_);
    if (filterType_ == 0) {
        depth_ = tapers_[kLowPassDepthTaper].calc(depthKnob_);
    } else if (filterType_ == 2) {
        depth_ = tapers_[kHighPassDepthTaper].calc(depthKnob_);
    } else {
        depth_ = tapers_[kBandPassDepthTaper].calc(depthKnob_);
        depthFade_.setTarget(depth_);
    }
    updatePanRange();
    updateCutoffs();
}

// A step's effective cutoff from its frequency v under the current depth: the low-pass opens from v
// towards fs / 2.2 as the depth falls, the high-pass drops from v towards its 10 Hz rest, and the
// band-pass sounds v as it is (its depth blends dry and filtered instead).
float StepFilter::effectiveCutoff(float v) const {
    float hz = v;
    if (filterType_ == 0) {
        hz = v + (1.0f - depth_) * (maxCutoffHz_ - v);
    } else if (filterType_ == 2) {
        hz = minCutoffHz_ + depth_ * (v - minCutoffHz_);
    }
    // Only what the voice's filter cannot run is held: a negative cutoff (from a negative
    // frequency, or one the high-pass law takes below 0) turns its integrators into a growing
    // pair and is held at 0, where the filter keeps its state; at half the rate or above its
    // prewarped gain tan(pi f / fs) turns negative or infinite and runs it away too, so the top is
    // held at the largest float under half the rate, where that gain is still a finite positive
    // number (about 1.3e7). Between fs / 2.2, the low-pass law's open end, and there a step
    // frequency set that high is used as given. A cutoff from 0 up to the 10 Hz of the high-pass
    // law is a filter like any other and is used as given (the 10 Hz is that law's rest value, not
    // a limit of the steps).
    return std::clamp(hz, 0.0f, std::nextafter(0.5f * sampleRate_, 0.0f));
}

// The depth setting works out all eight steps again. In band-pass the first four take their own
// frequencies and the last four take the fourth step's: the depth's band-pass rule. A type other
// than low-pass (0) and high-pass (2) takes the band-pass rule whole, as it takes the band-pass
// taper and cutoff law, so no type gets the band-pass cutoffs without the copy. A step's own
// frequency setter works out that step alone from its own frequency, so in band-pass a step from
// the fifth on sounds its own frequency after it is set and the fourth's after the next depth or
// filter-type setting. The copy is kept on purpose: the sequencer's overall description gives every
// band-pass step its own frequency, but the depth setter's own, more specific rule names the copy
// (steps 5 to 8 follow step 4), and the specific rule holds.
void StepFilter::updateCutoffs() {
    const bool bandPassRule = filterType_ != 0 && filterType_ != 2;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const float v = (bandPassRule && i >= 4) ? baseHz_[3] : baseHz_[i];
        steps_[i].cutoffHz = effectiveCutoff(v);
    }
}

void StepFilter::updatePanRange() {
    const float spread = stereo_ * stereoScale_;
    panMin_ = (1.0f - spread) * 0.5f;
    panMax_ = 0.5f * spread + 0.5f;
}

void StepFilter::setFilterType(int type) {
    filterType_ = type;
    voice_.setFilterType(type);
    setDepth(depthKnob_);
}

void StepFilter::setMix(float knob) {
    float dry = 0.0f;
    float wet = 0.0f;
    mixTaper_.calc(knob01(knob), dry, wet);
    dryGain_.setTarget(dry);
    wetGain_.setTarget(wet);
}

void StepFilter::setNumSteps(int count) {
    activeSteps_ = std::max(1, std::min(count, maxSteps_));
}

void StepFilter::setRandomizeOrder(float knob) {
    const float x = knob01(knob);
    randomizeOrder_ = x * x;
}

// The Q is taken as it comes; one at or below 0, or one that is no finite number, has no filter
// and is refused (the steps keep theirs).
void StepFilter::setResonance(float q) {
    if (!(q > 0.0f) || !std::isfinite(q)) {
        return;
    }
    for (int i = 0; i < activeSteps_; ++i) {
        steps_[static_cast<std::size_t>(i)].q = q;
    }
}

void StepFilter::setRestartSequence(bool restart) {
    if (restart) {
        currentStep_ = 0;
        restart_ = true;
    }
}

void StepFilter::setSpeedGlitch(float knob) {
    const float t = tapers_[kGlitchTaper].calc(knob01(knob));
    speedGlitch_ = t * t;
}

// Through the voice's own setSmoothing (not setSmoothingTime, nor the control's setSmoothTime: the
// voice's interface names its setter).
void StepFilter::setStepSmoothness(float knob) {
    voice_.setSmoothing(tapers_[kSmoothnessTaper].calc(knob01(knob)) * 0.149f + 0.001f);
}

void StepFilter::setStereo(float knob) {
    stereo_ = knob01(knob);
    updatePanRange();
}

// A NaN frequency counts as 0, and an infinite one is held at the largest finite float: either
// would otherwise reach the cutoff hold as no number (infinity times the law's zero weight at depth
// 1 or 0 is NaN) and leave the voice's filter states not a number for good.
void StepFilter::setStepFc(int step, float hz) {
    if (step < 0 || step >= maxSteps_) {
        return;
    }
    const float largest = std::numeric_limits<float>::max();
    const auto i = static_cast<std::size_t>(step);
    baseHz_[i] = std::clamp(orZero(hz), -largest, largest);
    steps_[i].cutoffHz = effectiveCutoff(baseHz_[i]);
}

void StepFilter::startStep(int limit) {
    // The level and pan take the exact draws, in [0, 1), and are rounded to float once: a draw
    // rounded to float first would be 1 for the words within 128 of 2^32 and would round each
    // setting twice more on the way.
    const double u1 = draw();
    const double u2 = draw();
    const Step& step = steps_[static_cast<std::size_t>(currentStep_)];
    // The cutoff and level go to the voice's own setCutoff and setLevel (not a setFreq for the
    // cutoff or a setGain for the level); the voice's own interface names its setters, so its
    // names are kept.
    voice_.setCutoff(step.cutoffHz);
    voice_.setQ(step.q);
    voice_.setLevel(static_cast<float>(levelMin_ + (levelMax_ - levelMin_) * u1));
    voice_.setPan(static_cast<float>(panMin_ + (panMax_ - panMin_) * u2));

    const double u3 = draw();
    lengthMultiplier_ = 1.0f;
    if (speedGlitch_ > u3 && !restart_) {
        lengthMultiplier_ = glitchFactor(draw());
        if (static_cast<float>(limit) * lengthMultiplier_ < 0.02f) {
            lengthMultiplier_ = 1.0f;
        }
    }

    previousStep_ = currentStep_;
    currentStep_ = currentStep_ + 1 >= activeSteps_ ? 0 : currentStep_ + 1;
    stepCounter_ = 0;

    const double u5 = draw();
    if (randomizeOrder_ > u5 && !restart_) {
        const int k = static_cast<int>(nextWord() % static_cast<std::uint32_t>(activeSteps_));
        if (k == previousStep_) {
            currentStep_ = currentStep_ + 1 >= activeSteps_ ? 0 : currentStep_ + 1;
        } else {
            currentStep_ = k;
        }
    }
    restart_ = false;
}

float StepFilter::processSample(float inL, float inR, float& outL, float& outR) {
    const float length = stepLength_.process();
    const int n = stepCounter_;
    ++stepCounter_;
    // The count is compared before it moves on, so a step lasts limit + 1 samples, limit the glided
    // length truncated. The one-pole glide (0.01 s, in float) stalls a fraction of a sample below a
    // whole target: for the construction's 0.25 s at 44100 Hz (target 11025) it rests at 11024.924,
    // limit is 11024 and a settled step lasts 11025 samples; only a length that reaches 11025
    // exactly (as one set at once does) gives 11026. The sequencer reads the glided length as every
    // smoothed control reads its smoother, the shared one-pole's step a·x + b·s, and truncates it:
    // lifting the length onto its target here would make this smoother step apart from every other.
    const int limit = static_cast<int>(length * lengthMultiplier_);
    if (n >= limit || restart_) {
        startStep(limit);
    }
    float yL = 0.0f;
    float yR = 0.0f;
    voice_.processSample(inL, inR, &yL, &yR);
    const float g = depthFade_.process();
    if (filterType_ == 1) {
        yL = (yL - inL) * g + inL;
        yR = (yR - inR) * g + inR;
    }
    const float d = dryGain_.process();
    const float w = wetGain_.process();
    outL = w * yL + d * inL;
    outR = w * yR + d * inR;
    return outR;
}
