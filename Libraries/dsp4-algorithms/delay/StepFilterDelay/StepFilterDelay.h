#pragma once

#include <vector>

#include "common/StepFilter.h"
#include "delay/Stereo/BoilerPlateStereo.h"
#include "delay/common/Levels.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"

// A stereo delay whose repeats pass through the step filter: the input feeds a fully wet
// BoilerPlateStereo, its output runs sample by sample through a fully wet StepFilter, and the
// result is mixed with the dry input ("t35" mix law, both full at 0.5; the gains step once a
// block). The filter colours what is heard only: the delay's feedback is not filtered.
//
// The left delay time sets both delay channels; the right one is the step time. Ten patterns
// preset the eight step cutoffs (any other value sets 1000 Hz on every step). Built with both
// delays at 0.5 s, the step time 0.25 s, four low-pass steps at depth 1, mix 0.5 and pattern 0.
// One owner thread; the constructor allocates, process allocates, locks and logs nothing.
class StepFilterDelay {
public:
    StepFilterDelay(int blockSize, float sampleRate);

    // blockSize samples per buffer; an output may be its side's input.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setDelayTimeLeft(float seconds, bool immediate);
    void setDelayTimeRight(float seconds, bool immediate) { filter_.setStepTime(seconds, immediate); }
    void setDelayTimeSeamless(float seconds, float /*right*/) { delay_.setDelayTimeSeamless(seconds, seconds); }
    // A knob, held to its travel 0..1 before it reaches the delay as the delays' knobs are (a NaN
    // is 0): the delay itself would take -1..1, and a negative feedback turns every other repeat over.
    void setFeedback(float feedback) { delay_.setFeedback(delaylevel::knob(feedback), false); }
    void setMix(float knob);
    void setFilterType(int type) { filter_.setFilterType(type); }
    void setDepth(float knob) { filter_.setDepth(knob); }
    void setNumSteps(int count) { filter_.setNumSteps(count); }
    void setResonance(float q) { filter_.setResonance(q); }
    void setStepSmoothness(float knob) { filter_.setStepSmoothness(knob); }
    void setStereo(float knob) { filter_.setStereo(knob); }
    void setPattern(int pattern);

    const StepFilter& stepFilter() const { return filter_; }
    const BoilerPlateStereo& delay() const { return delay_; }
    float getDryTarget() const { return dryGain_.getTarget(); }
    float getWetTarget() const { return wetGain_.getTarget(); }
    // The block-rate dry and wet gains themselves.
    const SmoothedValue& getDryGain() const { return dryGain_; }
    const SmoothedValue& getWetGain() const { return wetGain_; }
    float getSampleRate() const { return sampleRate_; }

private:
    int blockSize_;
    float sampleRate_;
    BoilerPlateStereo delay_;
    StepFilter filter_;
    MNTaper mixTaper_;
    SmoothedValue dryGain_;
    SmoothedValue wetGain_;
    std::vector<float> inL_;
    std::vector<float> inR_;
    std::vector<float> delayedL_;
    std::vector<float> delayedR_;
    std::vector<float> filteredL_;
    std::vector<float> filteredR_;
};
