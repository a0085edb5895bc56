#pragma once

#include "dsp4-math/OnePoleMath.h"

// One-pole lag s += (x - s)·c. Its block form subtracts the lag from the input, a DC blocker;
// the algorithms build it with a cutoff of a few Hz (10 Hz is typical).
class OnePoleLag {
public:
    OnePoleLag() { initDefault(); }
    OnePoleLag(float cutoffHz, float sampleRate, float initialState)
        : sampleRate_(sampleRate), c_(1.0f - onepole::pole(cutoffHz, sampleRate)), state_(initialState) {}

    // 44.1 kHz, no movement (c = 0), state 0.
    void initDefault() {
        sampleRate_ = 44100.0f;
        c_ = 0.0f;
        state_ = 0.0f;
    }

    void setFreq(float cutoffHz) { c_ = 1.0f - onepole::pole(cutoffHz, sampleRate_); }
    void setFreqFast(float cutoffHz) { c_ = 1.0f - onepole::poleFast(cutoffHz, sampleRate_); }

    void reset() { state_ = 0.0f; }
    void setState(float v) { state_ = v; }
    float state() const { return state_; }
    float coefficient() const { return c_; }
    // One step; returns the lag (the input's content below the cutoff).
    float process(float x) {
        state_ += (x - state_) * c_;
        return state_;
    }

    // out = x - lag(x) over [first, last); out may equal first; the state carries over.
    void processHighPass(const float* first, const float* last, float* out) {
        float s = state_;
        const float c = c_;
        while (last - first >= 4) {
            for (int i = 0; i < 4; ++i) {
                const float x = first[i];
                s = s + (x - s) * c;
                out[i] = x - s;
            }
            first += 4;
            out += 4;
        }
        while (first != last) {
            const float x = *first++;
            s = s + (x - s) * c;
            *out++ = x - s;
        }
        state_ = s;
    }

    // processHighPass's step on local copies of the coefficient and the lag, for owners that run a
    // few stages per pass sample by sample (the independent feedback paths then overlap): the same
    // arithmetic in the same order, so a pass gives bit for bit the block form's output. store()
    // hands the lag back after the pass; the filter must not run in between.
    class HighPassStep {
    public:
        explicit HighPassStep(const OnePoleLag& lag) : c_(lag.c_), s_(lag.state_) {}
        float operator()(float x) {
            s_ = s_ + (x - s_) * c_;
            return x - s_;
        }
        void store(OnePoleLag& lag) const { lag.state_ = s_; }

    private:
        float c_;
        float s_;
    };

private:
    float sampleRate_;
    float c_;
    float state_;
};
