#include "filter/NotchFilter/NotchFilter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlValues.h"

namespace {

using filtercontrols::blockRateSmoother;
using filtercontrols::finiteOrZero;

constexpr float kSmoothingSec = 0.01f;
constexpr float kMaxCentreFraction = 0.49f;
// The ranges of the cut and centre controls.
constexpr float kDeepestCutDb = -24.0f;
constexpr float kLowestCentreHz = 20.0f;
constexpr float kHighestCentreHz = 20000.0f;

} // namespace

NotchFilter::NotchFilter(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      cutSmoother(blockRateSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      fcSmoother(blockRateSmoother(1000.0f, kSmoothingSec, blockSize, sampleRate)),
      qSmoother(blockRateSmoother(0.707f, kSmoothingSec, blockSize, sampleRate)),
      leftBell(0.0f, 1000.0f, 0.707f, sampleRate), rightBell(0.0f, 1000.0f, 0.707f, sampleRate) {}

// An infinite cut or centre is refused and the setting kept: its smoother would not come back
// from it (its next step is inf - inf). Other values are held to the controls' ranges: a cut far
// below them takes the bell's gain to 0, whose design is not a number, and the states stay NaN.
void NotchFilter::setCutDB(float db, bool immediate) {
    if (std::isinf(db)) {
        return;
    }
    cutSmoother.setTarget(std::clamp(finiteOrZero(db), kDeepestCutDb, 0.0f), immediate);
}

void NotchFilter::setFc(float hz, bool immediate) {
    if (std::isinf(hz)) {
        return;
    }
    fcSmoother.setTarget(std::clamp(finiteOrZero(hz), kLowestCentreHz, kHighestCentreHz), immediate);
}

void NotchFilter::setQ(float q, bool immediate) {
    qSmoother.setTarget(finiteOrZero(q), immediate);
}

void NotchFilter::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    currentCutDb = cutSmoother.process();
    currentFc = std::clamp(fcSmoother.process(), 0.0f, kMaxCentreFraction * sampleRate);
    const float q = qSmoother.process();
    // The bell itself would take a Q at or below 0 as 1 too, but with a log record.
    currentQ = q > 0.0f ? q : 1.0f;
    leftBell.setAllParameters(currentCutDb, currentFc, currentQ);
    rightBell.setAllParameters(currentCutDb, currentFc, currentQ);
    if (blockSize <= 0) {
        return;
    }
    const std::size_t n = static_cast<std::size_t>(blockSize);
    leftBell.process(inLeft, inLeft + n, outLeft);
    rightBell.process(inRight, inRight + n, outRight);
}
