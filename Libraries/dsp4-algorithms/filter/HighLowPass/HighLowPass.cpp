#include "filter/HighLowPass/HighLowPass.h"

#include <cmath>

#include "common/ControlValues.h"

namespace {

using filtercontrols::blockRateSmoother;
using filtercontrols::finiteOrZero;

constexpr float kSmoothingSec = 0.01f;

} // namespace

HighLowPass::HighLowPass(std::int32_t blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      hpfCutoffSmoother(blockRateSmoother(500.0f, kSmoothingSec, blockSize, sampleRate)),
      lpfCutoffSmoother(blockRateSmoother(5000.0f, kSmoothingSec, blockSize, sampleRate)),
      highPassLeft(blockSize, sampleRate), highPassRight(blockSize, sampleRate), lowPassLeft(blockSize, sampleRate),
      lowPassRight(blockSize, sampleRate) {}

// A NaN cutoff is taken as 0 Hz (the chains then hold their 20 Hz floor): kept as a target it would
// stay in the smoother for good, and the cutoff would never follow a later setting. An infinite one
// is refused and the cutoff kept, for the same reason: the smoother would not come back from it.
void HighLowPass::setHpfFc(float hz, bool immediate) {
    if (std::isinf(hz)) {
        return;
    }
    hpfCutoffSmoother.setTarget(finiteOrZero(hz), immediate);
}

// A NaN or an infinity as for the high-pass cutoff.
void HighLowPass::setLpfFc(float hz, bool immediate) {
    if (std::isinf(hz)) {
        return;
    }
    lpfCutoffSmoother.setTarget(finiteOrZero(hz), immediate);
}

void HighLowPass::setHpfOrder(std::int32_t order) {
    highPassLeft.setOrder(order, false);
    highPassRight.setOrder(order, false);
}

void HighLowPass::setLpfOrder(std::int32_t order) {
    lowPassLeft.setOrder(order, false);
    lowPassRight.setOrder(order, false);
}

void HighLowPass::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    const float hpfHz = hpfCutoffSmoother.process();
    const float lpfHz = lpfCutoffSmoother.process();
    // Each stage is handed the Q 0.707 beside its cutoff; the mono chains run at 0.707 regardless.
    highPassLeft.applyCutoff(hpfHz, 0.707f);
    highPassRight.applyCutoff(hpfHz, 0.707f);
    lowPassLeft.applyCutoff(lpfHz, 0.707f);
    lowPassRight.applyCutoff(lpfHz, 0.707f);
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
