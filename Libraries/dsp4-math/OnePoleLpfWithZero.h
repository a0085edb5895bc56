#pragma once

#include <cmath>

// One-pole low-pass with a fixed zero at z = -0.12 and unit gain at DC:
//   y = g·(x + 0.12·x[n-1]) + p·y[n-1],  g = (1 - p)/1.12.
class OnePoleLpfWithZero {
public:
    OnePoleLpfWithZero(float cutoffHz, float sampleRate, int blockSize)
        : w_(3.1415927f / (0.5f * sampleRate)), blockSize_(blockSize) {
        setFreq(cutoffHz);
    }

    float process(float x) {
        const float g = (1.0f - p_) / 1.12f;
        const float y = g * 0.12f * xPrev_ + g * x + p_ * yPrev_;
        xPrev_ = x;
        yPrev_ = y;
        return y;
    }

    // blockSize samples; dst may equal src.
    void processBlock(const float* src, float* dst) {
        for (int i = 0; i < blockSize_; ++i) {
            dst[i] = process(src[i]);
        }
    }

    void setFreq(float cutoffHz) { p_ = std::exp(-w_ * cutoffHz); }
    // The pole p, exp(-2π·cutoff/fs).
    float pole() const { return p_; }
    // The last output, y[n-1].
    float lastOutput() const { return yPrev_; }

    void reset() {
        xPrev_ = 0.0f;
        yPrev_ = 0.0f;
    }

private:
    float w_; // π/(fs/2): radians per sample per Hz
    int blockSize_;
    float p_ = 0.0f;
    float xPrev_ = 0.0f;
    float yPrev_ = 0.0f;
};
