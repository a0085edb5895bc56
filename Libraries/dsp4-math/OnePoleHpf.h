#pragma once

// One-pole high-pass: y = ((1 + a)/2)·(x - x[n-1]) + a·y[n-1], pole a = exp(-2π·fc/fs),
// unity gain at Nyquist and a zero at DC. Processing allocates, locks and logs nothing.
class OnePoleHpf {
public:
    OnePoleHpf(float cutoffHz, float sampleRate, int blockSize);

    float process(float x) {
        const float g = (1.0f + a_) / 2.0f;
        const float y = g * x - g * x1_ + a_ * y1_;
        x1_ = x;
        y1_ = y;
        return y;
    }

    // blockSize samples; out may equal in.
    void processBlock(const float* in, float* out);
    // The same blockSize samples from in; the end of the caller's range is not read (the block
    // size counts).
    void processRange(const float* in, const float* /*end*/, float* out) { processBlock(in, out); }

    // State kept.
    void setFreq(float cutoffHz);
    void reset();
    // The pole a, exp(-2π·fc/fs).
    float pole() const { return a_; }

private:
    float twoPiOverFs_;
    int blockSize_;
    float a_;
    float x1_ = 0.0f;
    float y1_ = 0.0f;
};
