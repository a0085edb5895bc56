#pragma once

#include <cmath>

#include "dsp4-math/OnePoleMath.h"

// One-pole low-pass y = a·x + b·y. After every coefficient update a + b = 1 (one weight is
// derived from the other), so the DC gain is exactly the one the weights give.
//
// Embedded by value in smoothers, envelope detectors and algorithms; one owner thread; nothing
// here allocates, locks or logs.
class OnePoleLpf {
public:
    OnePoleLpf(float cutoffHz, float sampleRate) : sampleRate_(sampleRate) { setFreq(cutoffHz); }

    // Cutoff 1/(2π·timeSec): 0.01 s gives 15.915494 Hz.
    static OnePoleLpf initFromTimeConstant(float timeSec, float sampleRate) {
        return OnePoleLpf(onepole::cutoffForTimeConstant(timeSec), sampleRate);
    }

    // Exact coefficients; the state is kept.
    void setFreq(float cutoffHz) { setFeedback(onepole::pole(cutoffHz, sampleRate_)); }

    // fastPow2 coefficients, for cutoffs that follow a control at run time; the state is kept.
    void setFreqFast(float cutoffHz) { setFeedback(onepole::poleFast(cutoffHz, sampleRate_)); }

    // Sets the feedback weight directly. A pole at or beyond 1 would never settle: it is held at
    // 0.999; a negative pole is taken as 0 (no smoothing).
    void setPole(float p) {
        if (p >= 1.0f) {
            b_ = 0.999f;
            a_ = 1.0f - 0.999f;
        } else {
            b_ = p > 0.0f ? p : 0.0f;
            a_ = 1.0f - b_;
        }
    }

    float process(float x) {
        state_ = a_ * x + b_ * state_;
        return state_;
    }

    // [first, last) into out (out may equal first); the state carries over between blocks. The
    // amp stages run this as the filter's block process: processBlock, beside the one-sample process.
    void processBlock(const float* first, const float* last, float* out) {
        float y = state_;
        const float a = a_;
        const float b = b_;
        while (last - first >= 4) {
            y = a * first[0] + b * y;
            out[0] = y;
            y = a * first[1] + b * y;
            out[1] = y;
            y = a * first[2] + b * y;
            out[2] = y;
            y = a * first[3] + b * y;
            out[3] = y;
            first += 4;
            out += 4;
        }
        while (first != last) {
            y = a * *first++ + b * y;
            *out++ = y;
        }
        state_ = y;
    }

    // One step on |x|: the envelope of the input.
    float processRectified(float x) {
        state_ = a_ * std::fabs(x) + b_ * state_;
        return state_;
    }

    void processRectifiedBlock(const float* in, float* out, int count) {
        for (int i = 0; i < count; ++i) {
            out[i] = processRectified(in[i]);
        }
    }

    // True when process(x) would leave the state as it is (the step's own arithmetic): every
    // further step on x then returns the same value. False for a NaN state.
    bool holdsAt(float x) const { return a_ * x + b_ * state_ == state_; }

    void reset() { state_ = 0.0f; }
    float getState() const { return state_; }
    void setState(float v) { state_ = v; }

    float getInputWeight() const { return a_; }
    float getFeedbackWeight() const { return b_; }

private:
    void setFeedback(float e) {
        a_ = 1.0f - e;
        b_ = 1.0f - a_;
    }

    float sampleRate_;
    float a_ = 0.0f;
    float b_ = 0.0f;
    float state_ = 0.0f;
};
