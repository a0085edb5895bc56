#pragma once

#include "dsp4-math/LinearRamp.h"

// One rotor's speed: a ramp position between slow (0) and fast (1) and a brake ramp that always
// holds the same position. Per sample: braking, speed = position x the construction fast speed,
// the brake ramp stepping down; with the pedal, position x pedal range + pedal base; otherwise
// position x (fast - slow) + slow. The brake and the pedal-mode fast speed keep the
// construction fast speed whatever the fast target becomes.
class RotorSpeed {
public:
    RotorSpeed(float slowHz, float fastHz, float riseSec, float fallSec, float brakeFallSec, float sampleRate)
        : slow_(slowHz), fast_(fastHz), range_(fastHz - slowHz), base_(slowHz), brakeSpeed_(fastHz), pedalFast_(fastHz),
          pedalRange_(fastHz - slowHz), pedalBase_(slowHz), current_(slowHz),
          ramp_(riseSec, fallSec, sampleRate, 0.0f, 1.0f, 0.0f),
          brakeRamp_(0.01f, brakeFallSec, sampleRate, 0.0f, 1.0f, 0.0f) {}

    void setSlow(float hz) {
        slow_ = hz;
        rebase();
    }
    void setFast(float hz) {
        fast_ = hz;
        rebase();
    }
    void setTimes(float riseSec, float fallSec, float brakeFallSec) {
        ramp_.setRiseTime(riseSec);
        ramp_.setFallTime(fallSec);
        brakeRamp_.setFallTime(brakeFallSec);
    }
    // The ramp at slow (false) or fast (true) at once.
    void jump(bool fast) { ramp_.setValue(fast ? 1.0f : 0.0f); }
    // The pedal's slow end; off, the pedal mode starts from the slow speed again.
    void setPedalBase(float hz) {
        pedalBase_ = hz;
        pedalRange_ = pedalFast_ - hz;
    }
    void pedalOff() { setPedalBase(slow_); }

    float step(bool fast, bool brake, bool pedal) {
        float c;
        if (brake) {
            c = brakeRamp_.step(false);
            current_ = c * brakeSpeed_;
        } else {
            c = ramp_.step(fast);
            current_ = pedal ? c * pedalRange_ + pedalBase_ : c * range_ + base_;
        }
        ramp_.setValue(c);
        brakeRamp_.setValue(c);
        return current_;
    }

    float current() const { return current_; }
    float base() const { return base_; }
    float range() const { return range_; }

private:
    void rebase() {
        base_ = slow_;
        range_ = fast_ - slow_;
    }

    float slow_;
    float fast_;
    float range_;
    float base_;
    float brakeSpeed_;
    float pedalFast_;
    float pedalRange_;
    float pedalBase_;
    float current_;
    LinearRamp ramp_;
    LinearRamp brakeRamp_;
};
