#include "filter/NotchFilter/NotchFilter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlValues.h"

namespace {

using filtercontrols::blockRateSmoother;
using filtercontrols::finiteOrZero;

constexpr float kSmoothingSec = 0.01f;
// The largest cut or boost taken (see setCutDB).
constexpr float kLargestCutDb = 600.0f;

// The centre a block is designed at: as given below half the rate (the bell's design is stable up to
// the float just under it), the largest float under half the rate at or past it, and 0 below 0.
float designedCentre(float hz, float sampleRate) {
    return std::clamp(hz, 0.0f, std::nextafter(0.5f * sampleRate, 0.0f));
}

} // namespace

NotchFilter::NotchFilter(std::int32_t blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      cutSmoother(blockRateSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      fcSmoother(blockRateSmoother(1000.0f, kSmoothingSec, blockSize, sampleRate)),
      qSmoother(blockRateSmoother(0.707f, kSmoothingSec, blockSize, sampleRate)),
      leftBell(0.0f, 1000.0f, 0.707f, sampleRate), rightBell(0.0f, 1000.0f, 0.707f, sampleRate) {}

// An infinite cut or centre is refused and the setting kept: its smoother would not come back
// from it (its next step is inf - inf). A cut, boost included, and a centre are otherwise taken as
// they come (a NaN cut as 0 dB). The boost multiplies the signal by 10^(dB/20) at the centre, and
// the bell's design squares 10^(dB/40), which overflows past about 770 dB (below about -1500 dB
// the damping 1/(Q 10^(dB/40)) does); either would leave the states no number for good. So a cut
// or boost past +-600 dB, a centre gain of 1e30 that leaves the signal a factor of 3e8, is
// refused and the last one kept. The centre is held only where the bell's design breaks, when the
// block is designed: at half the rate and past it tan(pi f / fs) wraps round to a negative
// integrator gain and the states grow without bound, so such a centre is designed at the largest
// float under half the rate, the law's own limit, whose gain is still positive; below 0 Hz the poles
// cross into the right half-plane and the states grow as well (at -100 Hz they overflow within a
// second), so such a centre is designed at 0 Hz, where the bell passes the signal. Every centre
// between is designed as given.
void NotchFilter::setCutDB(float db, bool immediate) {
    const float taken = finiteOrZero(db);
    if (!(std::fabs(taken) <= kLargestCutDb)) {
        return;
    }
    cutSmoother.setTarget(taken, immediate);
}

// A NaN setting counts as 0 (here and in setQ): taken as it comes it would stay in the smoother,
// and in the bells' design, for good.
void NotchFilter::setFc(float hz, bool immediate) {
    if (std::isinf(hz)) {
        return;
    }
    fcSmoother.setTarget(finiteOrZero(hz), immediate);
}

// An infinite Q is refused and the setting kept, as an infinite cut or centre is: its smoother would
// not come back from it on a later gliding setting, and an infinite Q takes the cut out of the bells.
void NotchFilter::setQ(float q, bool immediate) {
    if (std::isinf(q)) {
        return;
    }
    qSmoother.setTarget(finiteOrZero(q), immediate);
}

float NotchFilter::getCurrentFc() const {
    return designedCentre(fcSmoother.getCurrent(), sampleRate);
}

// The bells take a Q at or below 0 as 1, with their log record; the reading shows that 1.
float NotchFilter::getCurrentQ() const {
    const float q = qSmoother.getCurrent();
    return q > 0.0f ? q : 1.0f;
}

void NotchFilter::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    const float cutDb = cutSmoother.process();
    const float fc = designedCentre(fcSmoother.process(), sampleRate);
    const float q = qSmoother.process();
    // A Q at or below 0 goes to the bells as it is (they run it as 1 and log it). A Q that is no
    // number (a smoother left at -inf by a hostile setting) reaches them as 1: they would keep it
    // and turn their states NaN for good.
    const float designQ = std::isnan(q) ? 1.0f : q;
    leftBell.setAllParameters(cutDb, fc, designQ);
    rightBell.setAllParameters(cutDb, fc, designQ);
    // No samples to run; a negative block size would otherwise run far past the buffers.
    if (blockSize <= 0) {
        return;
    }
    const std::size_t n = static_cast<std::size_t>(blockSize);
    // A channel's block through its own bell, then the other's: the two bells share no state, so
    // this gives the samples of stepping both bells sample by sample, bit for bit.
    leftBell.process(inLeft, inLeft + n, outLeft);
    rightBell.process(inRight, inRight + n, outRight);
}
