/*
 * Turns the sample counter into two straight lines whose slopes, in units per sample, are worked
 * out ahead and follow each change of period or skew, so process() only picks a line and evaluates
 * it.
 */
#pragma once

#include "dsp4-math/LfoCounter.h"

// Sawtooth with a skewed peak: rises from -1 to 1 over skew·period, falls back over the rest.
// Skew 1 is a rising ramp, 0 a falling one, 0.5 a triangle.
class LfoSawtooth : public LfoCounter {
public:
    LfoSawtooth(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset, float skew = 1.0f)
        : LfoCounter(freqHz, phaseDeg, sampleRate, amplitude, offset) {
        setSkew(skew);
        LfoSawtooth::reset();
    }

    void processBlock(float* out, int count) override {
        for (int i = 0; i < count; ++i) {
            out[i] = LfoSawtooth::process();
        }
    }

    float process() override {
        const float c = advanceCounter();
        // Period 100 and skew 0.25: count 0 gives -1, 25 gives 1 and 75 is back down to -0.33.
        return scaled(c < rise_ ? c * riseSlope_ - 1.0f : 1.0f - (c - rise_) * fallSlope_);
    }

    void setFreq(float hz) override {
        setPeriodFor(hz);
        updateSlopes();
    }

    void setPhase(float degrees) override { shiftPhase(degrees); }
    void reset() override { startAt(0.0f); }

    void setSkew(float skew) {
        skew_ = skew;
        updateSlopes();
    }

private:
    void updateSlopes() {
        rise_ = period_ * skew_;
        fall_ = period_ - rise_;
        // A part of zero length gets slope 0 instead of a division by zero; process() does not
        // reach its branch, since the counter stays at or above 0 and below the period.
        riseSlope_ = rise_ != 0.0f ? 2.0f / rise_ : 0.0f;
        fallSlope_ = fall_ != 0.0f ? 2.0f / fall_ : 0.0f;
    }

    float skew_ = 1.0f;
    float rise_ = 0.0f;
    float fall_ = 0.0f;
    float riseSlope_ = 0.0f;
    float fallSlope_ = 0.0f;
};
