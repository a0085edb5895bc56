#pragma once

// tan(x) without a library call: x is moved by an odd multiple of π into [-π, π) (which leaves
// the tangent unchanged), then the parabolic sine is divided by a matching cosine approximation.
float fastTan(float x);

// First-order all-pass y = c·x + x[n-1] - c·y[n-1] with c = -(1 - t)/(1 + t), t = tan(π·f/fs):
// unit magnitude, -90° of phase at f. Phasers chain these.
class FirstOrderAllpass {
public:
    FirstOrderAllpass(float sampleRate, float freqHz) : sampleRate_(sampleRate) { setFreq(freqHz); }

    float process(float x) {
        const float y = c_ * x + x1_ - c_ * y1_;
        x1_ = x;
        y1_ = y;
        return y;
    }

    void reset() {
        x1_ = 0.0f;
        y1_ = 0.0f;
    }

    void setFreq(float freqHz);
    void setCoefficient(float c) { c_ = c; }
    float getCoefficient() const { return c_; }

private:
    float sampleRate_;
    float c_ = 0.0f;
    float x1_ = 0.0f;
    float y1_ = 0.0f;
};
