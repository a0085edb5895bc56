#pragma once

// A value that moves between min and max in straight lines: riseSec for a full rise, fallSec
// for a full fall, one step per call in the direction the caller gives. A zero time gives an
// infinite step, which the clamp turns into a jump to the bound.
class LinearRamp {
public:
    LinearRamp(float riseSec, float fallSec, float sampleRate, float min, float max, float initial)
        : sampleRate_(sampleRate), min_(min), max_(max), value_(initial) {
        setRiseTime(riseSec);
        setFallTime(fallSec);
    }

    float step(bool up) {
        value_ = up ? value_ + riseStep_ : value_ - fallStep_;
        value_ = value_ < max_ ? value_ : max_;
        value_ = value_ > min_ ? value_ : min_;
        return value_;
    }

    void setRiseTime(float sec) { riseStep_ = (max_ - min_) / (sec * sampleRate_); }
    void setFallTime(float sec) { fallStep_ = (max_ - min_) / (sec * sampleRate_); }

    float getValue() const { return value_; }
    // The change of one step up and of one step down.
    float getRiseStep() const { return riseStep_; }
    float getFallStep() const { return fallStep_; }
    // True when a step in that direction leaves the value where it is (at the bound it moves
    // toward): every further step then returns the same value. Holds for non-negative times.
    bool isResting(bool up) const { return value_ == (up ? max_ : min_); }

    void setValue(float v) {
        v = v < max_ ? v : max_;
        value_ = v > min_ ? v : min_;
    }

private:
    float sampleRate_;
    float min_;
    float max_;
    float riseStep_ = 0.0f;
    float fallStep_ = 0.0f;
    float value_;
};
