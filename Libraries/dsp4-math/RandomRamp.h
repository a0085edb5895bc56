#pragma once

#include "dsp4-math/RandomUniform.h"

// Bounded random ramp for slow random modulation: straight segments between random targets in
// [min, max], each about baseLength samples long (jittered by ±spread·(baseLength - 16)) and
// never steeper than (max - min)·slopeLimit per sample. The output always stays in [min, max].
//
// A segment whose slope had to be limited ends short of its target; the next one then starts
// where the output is, so the ramp never jumps.
class RandomRamp {
public:
    static constexpr int kMinLength = 16;
    static constexpr int kMaxLength = 100000;

    // Computes the first segment at once.
    RandomRamp(float sampleRate, int baseLength, float spread, float slopeLimit, float min, float max);

    // Once per sample.
    float process();

    // baseLength = sampleRate·sec rounded, limited to [16, 100000].
    void setSegmentTime(float sec);

    void setMin(float min);
    void setMax(float max);
    void setSpread(float spread) { spread_ = spread; }
    void setSlopeLimit(float slopeLimit) { slopeLimit_ = slopeLimit; }
    void setBaseLength(int samples) { baseLength_ = samples; }

    float getMin() const { return min_; }
    float getMax() const { return max_; }
    float getSpread() const { return spread_; }
    float getSlopeLimit() const { return slopeLimit_; }
    int getBaseLength() const { return baseLength_; }
    float getSegmentTime() const { return segmentSec_; }
    float getOutput() const { return output_; }

private:
    void startSegment();

    float sampleRate_;
    float min_;
    float max_;
    float segmentSec_ = 1.0f;
    int baseLength_;
    float spread_;
    float slopeLimit_;
    RandomUniform targets_;
    RandomUniform jitter_;
    float start_ = 0.0f;
    float target_ = 0.0f;
    float output_;
    float increment_ = 0.0f;
    int remaining_ = 0;
    bool limited_ = false;
};
