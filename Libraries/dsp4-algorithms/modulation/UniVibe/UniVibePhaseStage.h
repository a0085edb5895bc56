#pragma once

#include <cstdint>

// One first-order phase-shift stage of the four-stage vibrato: the bilinear transform (corner
// pre-warped) of H(s) = (hg s + w (hg beta + lg alpha)) / (s + w), w = 2 pi fc, with
// alpha = 1e-7 / (weight + 1e-7) and beta = weight / (weight + 1e-7): the gain is hg above the
// corner and hg beta + lg alpha at DC, so opposite signs shift the phase by up to 180 degrees.
// The corner moves every sample; the two history values persist across corner changes. One
// owner thread; nothing here allocates, locks or logs.
class UniVibePhaseStage {
public:
    UniVibePhaseStage(int blockSize, float sampleRate, float stageWeight, float lowGain, float highGain);

    void setFrequency(float hz);
    float processSample(float x) {
        const float y = (x * b0 + b1 * previousInput - a1 * previousOutput) / a0;
        previousInput = x;
        previousOutput = y;
        return y;
    }
    void processBlock(const float* input, float* output);

private:
    std::int32_t blockSize;
    [[maybe_unused]] float sampleRate; // kept with the design values; halfPeriod is what runs
    float halfPeriod;
    float fixedWeight = 1e-7f;
    [[maybe_unused]] float stageWeight;
    float alpha;
    float beta;
    float lowGain;
    float highGain;
    float b0 = 0.0f;
    float b1 = 0.0f;
    float a0 = 1.0f;
    float a1 = 0.0f;
    float previousInput = 0.0f;
    float previousOutput = 0.0f;
};
