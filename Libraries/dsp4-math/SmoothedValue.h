#pragma once

#include "dsp4-math/OnePoleLpf.h"

// A time constant in seconds. The smoothers take one of these where a plain float would mean a
// cutoff in Hz, so SmoothedValue(TimeConstantSec{0.0032f}, fs) and SmoothedValue(49.7f, fs)
// cannot be confused.
struct TimeConstantSec {
    float seconds;
};

// Parameter smoother: moves a control value toward its target through a one-pole low-pass,
// one step per process() call (per sample, or per block where the owner built it at the block
// rate). setTarget is the normal path for control changes; setImmediate snaps on preset load
// or reset. Constructors use exact coefficients, run-time cutoff changes the fast ones.
class SmoothedValue {
public:
    // 49.73592 Hz: a time constant of 3.2 ms.
    static constexpr float kDefaultCutoffHz = 49.73592f;

    explicit SmoothedValue(float sampleRate) : SmoothedValue(0.0f, kDefaultCutoffHz, sampleRate) {}
    SmoothedValue(float cutoffHz, float sampleRate) : SmoothedValue(0.0f, cutoffHz, sampleRate) {}
    SmoothedValue(float initial, float cutoffHz, float sampleRate)
        : target_(initial), current_(initial), filter_(cutoffHz, sampleRate) {
        filter_.setState(initial);
    }
    SmoothedValue(TimeConstantSec timeConstant, float sampleRate) : SmoothedValue(0.0f, timeConstant, sampleRate) {}
    SmoothedValue(float initial, TimeConstantSec timeConstant, float sampleRate)
        : SmoothedValue(initial, onepole::cutoffForTimeConstant(timeConstant.seconds), sampleRate) {}

    float process() {
        current_ = filter_.process(target_);
        return current_;
    }

    // True when process() would return the current value and leave it there: until a setter is
    // called every process() returns that same value, so a block may take it once and use it
    // for every sample.
    bool isSettled() const { return filter_.holdsAt(target_); }

    void setTarget(float v) { target_ = v; }
    // A control change: immediate (a preset load) snaps, otherwise the value glides.
    void setTarget(float v, bool immediate) {
        if (immediate) {
            setImmediate(v);
        } else {
            setTarget(v);
        }
    }
    float getTarget() const { return target_; }

    // The next process() returns v: its step a * v + b * v rounds twice, so for most values (0.7 at
    // the default cutoff among them) that is v exactly, for some one float step beside it.
    void setImmediate(float v) {
        target_ = v;
        filter_.setState(v);
    }

    void setCurrent(float v) { filter_.setState(v); }
    float getCurrent() const { return filter_.getState(); }
    // The smoother's one-pole weight on the target per step.
    float getInputWeight() const { return filter_.getInputWeight(); }

    void setCutoffHz(float hz) { filter_.setFreqFast(hz); }
    void setTimeConstant(float sec) { setCutoffHz(onepole::cutoffForTimeConstant(sec)); }

private:
    float target_;
    float current_; // last output
    OnePoleLpf filter_;
};

// Four identical one-pole stages in cascade: a smoother whose step response starts with zero
// slope, for controls where the corner of a plain one-pole would be audible.
class SmoothedValue4 {
public:
    static constexpr float kDefaultCutoffHz = 50.0f;

    explicit SmoothedValue4(float sampleRate) : SmoothedValue4(0.0f, kDefaultCutoffHz, sampleRate) {}
    SmoothedValue4(float cutoffHz, float sampleRate) : SmoothedValue4(0.0f, cutoffHz, sampleRate) {}
    SmoothedValue4(float initial, float cutoffHz, float sampleRate)
        : target_(initial), current_(initial), stages_{{cutoffHz, sampleRate},
                                                       {cutoffHz, sampleRate},
                                                       {cutoffHz, sampleRate},
                                                       {cutoffHz, sampleRate}} {
        setState(initial);
    }

    float process() {
        float v = target_;
        for (auto& stage : stages_) {
            v = stage.process(v);
        }
        current_ = v;
        return v;
    }

    void setTarget(float v) { target_ = v; }
    // A control change: immediate snaps every stage, otherwise the value glides.
    void setTarget(float v, bool immediate) {
        if (immediate) {
            setImmediate(v);
        } else {
            setTarget(v);
        }
    }
    float getTarget() const { return target_; }
    float getFirstStageState() const { return stages_[0].getState(); }
    // Each stage's weight of its input, alike in all four.
    float getInputWeight() const { return stages_[0].getInputWeight(); }
    // The last value process returned.
    float getCurrent() const { return current_; }

    void setCutoffFast(float hz) {
        for (auto& stage : stages_) {
            stage.setFreqFast(hz);
        }
    }

    void setState(float v) {
        for (auto& stage : stages_) {
            stage.setState(v);
        }
    }

    void setImmediate(float v) {
        setTarget(v);
        setState(v);
    }

private:
    float target_;
    float current_; // last output
    OnePoleLpf stages_[4];
};
