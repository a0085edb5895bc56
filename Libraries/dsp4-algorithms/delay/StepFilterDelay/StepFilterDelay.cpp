#include "delay/StepFilterDelay/StepFilterDelay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "tables/StepFilterTables.h"

namespace {

constexpr float kInitialDelaySec = 0.5f;
constexpr float kInitialStepSec = 0.25f;
constexpr float kUnlistedPatternHz = 1000.0f;
constexpr float kDelayBrightHz = 15000.0f;

// A negative block size gives empty buffers (and a process of nothing), as it would not size them.
std::size_t length(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 0));
}

} // namespace

// The gains' block rate takes a block size below 1 as 1, so that it stays finite.
StepFilterDelay::StepFilterDelay(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), delay_(blockSize, sampleRate), filter_(blockSize, sampleRate),
      mixTaper_("t35", 0.5f), dryGain_(sampleRate / static_cast<float>(std::max(blockSize, 1))),
      wetGain_(sampleRate / static_cast<float>(std::max(blockSize, 1))), inL_(length(blockSize)),
      inR_(length(blockSize)), delayedL_(length(blockSize)), delayedR_(length(blockSize)),
      filteredL_(length(blockSize)), filteredR_(length(blockSize)) {
    delay_.setDelayTimeLeft(kInitialDelaySec, false);
    delay_.setDelayTimeRight(kInitialDelaySec, false);
    filter_.setStepTime(kInitialStepSec, false);
    filter_.setFilterType(0);
    filter_.setStereo(0.5f);
    filter_.setStepSmoothness(0.1f);
    filter_.setNumSteps(4);
    filter_.setDepth(1.0f);
    setMix(0.5f);
    setPattern(0);
    delay_.setMix(1.0f, false);
    delay_.setBright(kDelayBrightHz);
    filter_.setMix(1.0f);
}

void StepFilterDelay::setDelayTimeLeft(float seconds, bool immediate) {
    delay_.setDelayTimeLeft(seconds, immediate);
    delay_.setDelayTimeRight(seconds, immediate);
}

// The mix is a knob and is held to its travel 0..1 before the taper, as the step filter's own mix
// is: past an end the "t35" curve runs on below 0 and the far side's gain turns negative. A NaN,
// which the taper would turn into NaN gains that stay in the smoothers, is taken as 0.
void StepFilterDelay::setMix(float knob) {
    float dry = 0.0f;
    float wet = 0.0f;
    mixTaper_.calc(std::clamp(std::isnan(knob) ? 0.0f : knob, 0.0f, 1.0f), dry, wet);
    dryGain_.setTarget(dry);
    wetGain_.setTarget(wet);
}

void StepFilterDelay::setPattern(int pattern) {
    using StepSetter = void (StepFilter::*)(float);
    static constexpr StepSetter kSteps[StepFilter::kMaxSteps] = {
        &StepFilter::setStep1Fc, &StepFilter::setStep2Fc, &StepFilter::setStep3Fc, &StepFilter::setStep4Fc,
        &StepFilter::setStep5Fc, &StepFilter::setStep6Fc, &StepFilter::setStep7Fc, &StepFilter::setStep8Fc};
    const bool listed = pattern >= 0 && pattern < static_cast<int>(tables::kStepFilterDelayPatterns.size());
    for (int step = 0; step < StepFilter::kMaxSteps; ++step) {
        const float hz =
            listed ? tables::kStepFilterDelayPatterns[static_cast<std::size_t>(pattern)][static_cast<std::size_t>(step)]
                   : kUnlistedPatternHz;
        (filter_.*kSteps[step])(hz);
    }
}

void StepFilterDelay::process(const float* inL, const float* inR, float* outL, float* outR) {
    const float dry = dryGain_.process();
    const float wet = wetGain_.process();
    // The buffers' length, the block size taken as at least 0: a block size below 1 sized them
    // empty, and a copy of a negative count would run far past them.
    const int n = static_cast<int>(length(blockSize_));
    std::copy(inL, inL + n, inL_.begin());
    std::copy(inR, inR + n, inR_.begin());
    delay_.process(inL_.data(), inR_.data(), delayedL_.data(), delayedR_.data());
    for (int i = 0; i < n; ++i) {
        filter_.processSample(delayedL_[i], delayedR_[i], filteredL_[i], filteredR_[i]);
    }
    for (int i = 0; i < n; ++i) {
        outL[i] = wet * filteredL_[i] + dry * inL_[i];
        outR[i] = dry * inR_[i] + wet * filteredR_[i];
    }
}
