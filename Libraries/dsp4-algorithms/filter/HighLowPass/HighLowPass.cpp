#include "filter/HighLowPass/HighLowPass.h"

#include <cmath>

namespace {

constexpr float kSmoothingSec = 0.01f;

float finiteOrZero(float v) {
    return std::isnan(v) ? 0.0f : v;
}

void setSmoothed(SmoothedValue& smoother, float value, bool immediate) {
    if (immediate) {
        smoother.setImmediate(value);
    } else {
        smoother.setTarget(value);
    }
}

} // namespace

HighLowPass::HighLowPass(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      hpfCutoffSmoother(500.0f, TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(blockSize)),
      lpfCutoffSmoother(5000.0f, TimeConstantSec{kSmoothingSec}, sampleRate / static_cast<float>(blockSize)),
      highPassLeft(blockSize, sampleRate), highPassRight(blockSize, sampleRate), lowPassLeft(blockSize, sampleRate),
      lowPassRight(blockSize, sampleRate) {}

void HighLowPass::setHpfFc(float hz, bool immediate) {
    setSmoothed(hpfCutoffSmoother, finiteOrZero(hz), immediate);
}

void HighLowPass::setLpfFc(float hz, bool immediate) {
    setSmoothed(lpfCutoffSmoother, finiteOrZero(hz), immediate);
}

void HighLowPass::setHpfOrder(int order) {
    highPassLeft.setOrder(order, false);
    highPassRight.setOrder(order, false);
}

void HighLowPass::setLpfOrder(int order) {
    lowPassLeft.setOrder(order, false);
    lowPassRight.setOrder(order, false);
}

void HighLowPass::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    const float hpfHz = hpfCutoffSmoother.process();
    const float lpfHz = lpfCutoffSmoother.process();
    highPassLeft.applyCutoff(hpfHz);
    highPassRight.applyCutoff(hpfHz);
    lowPassLeft.applyCutoff(lpfHz);
    lowPassRight.applyCutoff(lpfHz);
    for (int i = 0; i < blockSize; ++i) {
        float left = inLeft[i];
        float right = inRight[i];
        if (!hpfBypass) {
            left = highPassLeft.processSample(left);
            right = highPassRight.processSample(right);
        }
        if (!lpfBypass) {
            left = lowPassLeft.processSample(left);
            right = lowPassRight.processSample(right);
        }
        outLeft[i] = left;
        outRight[i] = right;
    }
}
