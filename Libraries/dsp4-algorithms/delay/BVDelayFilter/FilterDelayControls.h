#pragma once

#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// The controls the two filter delays share: each setter holds its value to its range (logging the
// owner's message for that end, a NaN being the low end) and moves its smoother, which glides
// over 0.02 s, stepped once per sample, or jumps with `immediate`.
class FilterDelayControls {
public:
    // The owner's source path and its messages for the low and the high end of each setting.
    struct Messages {
        const char* source;
        const char* delayBelow;
        const char* delayAbove;
        const char* feedbackBelow;
        const char* feedbackAbove;
        const char* mixBelow;
        const char* mixAbove;
        const char* speedBelow;
        const char* speedAbove;
        const char* depthBelow;
        const char* depthAbove;
        const char* resonanceBelow;
        const char* resonanceAbove;
        const char* filterMixBelow;
        const char* filterMixAbove;
        const char* plainBelow;
        const char* plainAbove;
        const char* filteredBelow;
        const char* filteredAbove;
    };

    // One sample's control values.
    struct Step {
        float wet, dry, filtered, plain, speedHz, depth, damping, delaySamples, feedback;
    };

    static constexpr float kMinDelaySec = 0.001f;
    static constexpr float kMaxDelaySec = 2.0f;

    FilterDelayControls(float sampleRate, const Messages& messages);

    void setDelayTime(float seconds, bool immediate);
    void setFeedback(float value, bool immediate);
    // Dry gain 1 up to mix 0.5, the wet gain 1 from 0.5 on, each falling along "t35" beyond.
    void setMixLevel(float mix, bool immediate);
    // 0.1693 Hz to 10 Hz along "t10".
    void setSweepSpeed(float value, bool immediate);
    void setSweepDepth(float value, bool immediate);
    // Q from 0.5 to 3.
    void setResonance(float value, bool immediate);
    // An equal-power blend: 0 the plain echo alone, 1 the filtered one alone.
    void setFilterMix(float value, bool immediate);

    Step step();

    float getDelayTargetSec() const { return delay.getTarget(); }
    float getSweepSpeedTargetHz() const { return speed.getTarget(); }
    float getDampingTarget() const { return damping.getTarget(); }
    float getFilteredTarget() const { return filtered.getTarget(); }
    float getPlainTarget() const { return plain.getTarget(); }
    float getDryTarget() const { return dry.getTarget(); }
    float getWetTarget() const { return wet.getTarget(); }

private:
    float sampleRate;
    Messages messages;
    SmoothedValue delay;
    SmoothedValue wet;
    SmoothedValue dry;
    SmoothedValue feedback;
    SmoothedValue depth;
    SmoothedValue speed;
    SmoothedValue damping;
    SmoothedValue filtered;
    SmoothedValue plain;
    StandardTaper speedTaper;
    MNTaper mixTaper;
};
