#include "modulation/UniVibe/UniVibePhaseStage.h"

#include <cmath>

UniVibePhaseStage::UniVibePhaseStage(int blockSize, float sampleRate, float stageWeight, float lowGain, float highGain)
    : blockSize(blockSize), sampleRate(sampleRate), halfPeriod(1.0f / (2.0f * sampleRate)), stageWeight(stageWeight),
      alpha(fixedWeight / (stageWeight + fixedWeight)),
      beta(stageWeight / (stageWeight + fixedWeight)), lowGain(lowGain), highGain(highGain) {
    setFrequency(1000.0f);
}

void UniVibePhaseStage::setFrequency(float hz) {
    const float t = std::tan(hz * 6.2831855f * halfPeriod);
    a0 = t + 1.0f;
    a1 = t - 1.0f;
    b0 = (t * beta + 1.0f) * highGain + t * alpha * lowGain;
    b1 = (t * beta - 1.0f) * highGain + t * alpha * lowGain;
}

void UniVibePhaseStage::processBlock(const float* input, float* output) {
    for (int i = 0; i < blockSize; ++i) {
        output[i] = processSample(input[i]);
    }
}
