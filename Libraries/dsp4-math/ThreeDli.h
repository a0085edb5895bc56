#pragma once

#include "dsp4-math/ToneStackTable.h"

// Three-knob amp tone stack: the three 0..1 controls pick, by trilinear interpolation in a
// 5 × 5 × 5 table, the gains of the low, mid and high bands (linear) and the lower and upper
// crossovers (Hz) of a two-one-pole band splitter. The table (625 floats) is not owned and
// must outlive this object.
//
// Control setters re-interpolate at once (no allocation, no log); the band gains then glide
// towards the new targets with a 10 Hz one-pole in processSmoothed, or jump with snapGains.
class ThreeDli {
public:
    ThreeDli(const float* table, int blockSize, float sampleRate);

    // Clamped to [0, 1].
    void setControl1(float value);
    void setControl2(float value);
    void setControl3(float value);
    float getControl1() const { return control1_; }
    float getControl2() const { return control2_; }
    float getControl3() const { return control3_; }

    // Current gains = targets.
    void snapGains();

    float process(float x) { return splitter_.process(x, g1_, g2_, g3_); }
    float processSmoothed(float x) {
        g1_ = g1_ + (t1_ - g1_) * k_;
        g2_ = g2_ + (t2_ - g2_) * k_;
        g3_ = g3_ + (t3_ - g3_) * k_;
        return splitter_.process(x, g1_, g2_, g3_);
    }
    // The per-sample step over a block: each sample of [first, last) through processSmoothed in
    // turn, into out (which may be first). processSmoothed is the step that moves the gains towards
    // their targets; process is the step without smoothing. The block runs the moving step: a
    // setter without snapGains only moves the targets, so a block of the unsmoothed step would hold
    // the old gains for good and a gliding knob change would never be heard.
    void processBlock(const float* first, const float* last, float* out) {
        for (; first != last; ++first, ++out) {
            *out = processSmoothed(*first);
        }
    }

    // True when processSmoothed's gain steps would leave the three gains as they are (their own
    // arithmetic): until a control moves, processSmoothed(x) is process(x). False for a NaN gain.
    bool gainsSettled() const {
        return g1_ + (t1_ - g1_) * k_ == g1_ && g2_ + (t2_ - g2_) * k_ == g2_ && g3_ + (t3_ - g3_) * k_ == g3_;
    }

    void reset() { splitter_.reset(); }

private:
    void interpolate();

    const float* table_;
    float sampleRate_;
    float control1_ = 0.5f;
    float control2_ = 0.5f;
    float control3_ = 0.5f;
    float g1_ = 0.0f;
    float g2_ = 0.0f;
    float g3_ = 0.0f;
    float t1_ = 0.0f;
    float t2_ = 0.0f;
    float t3_ = 0.0f;
    float k_; // gain smoothing, a 10 Hz one-pole
    ThreeBandSplitter splitter_;
};
