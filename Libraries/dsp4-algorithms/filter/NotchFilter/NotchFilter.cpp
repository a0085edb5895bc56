#include "filter/NotchFilter/NotchFilter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/ControlValues.h"

namespace {

using filtercontrols::blockRateSmoother;
using filtercontrols::finiteOrZero;

constexpr float kSmoothingSec = 0.01f;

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

// A cut, boost included, is taken as it comes (a NaN as 0 dB) wherever the bell can design it: the
// bell's amplitude A = 10^(dB/40) gives its centre gain A^2 and its damping 1/(Q A). A boost whose
// centre gain overflows (above about 770.6 dB, +infinity too) or a cut whose amplitude is 0 (below
// about -1806 dB, -infinity too) gives no design at any Q, so every sample out would be no number;
// such a cut is refused and the last one kept, which also keeps the smoother within reach of any
// later setting. Between those ends a cut deep enough for the block's Q to overflow the damping is
// met where the block is designed (see process). The centre is held only where the bell's design
// breaks, when the block is designed: at half the rate and past it tan(pi f / fs) wraps round to a
// negative integrator gain and the states grow without bound, so such a centre is designed at the
// largest float under half the rate, the law's own limit, whose gain is still positive; below 0 Hz
// the poles cross into the right half-plane and the states grow as well (at -100 Hz they overflow
// within a second), so such a centre is designed at 0 Hz, where the bell passes the signal. Every
// centre between is designed as given; an infinite centre is refused, as its smoother would not
// come back from it (its next step is inf - inf).
void NotchFilter::setCutDB(float db, bool immediate) {
    const float taken = finiteOrZero(db);
    if (!filtercontrols::isDesignableSvGainDb(taken)) {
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
    // A block whose design is no number (a cut deep enough that its damping 1/(Q A) overflows at the
    // block's Q: below about -1535 dB at Q 0.707, -1501 dB at Q 0.1; or a positive Q so small that
    // 1/Q does) would make every sample out no number while it lasts: the bells keep their last
    // design for it, and design again as soon as the block's settings give a number. The states
    // are untouched either way. From -1400 to +700 dB at a Q of 0.001 or more every design is a
    // number (the damping stays under 1e38), so only the blocks outside that are checked.
    if (cutDb >= -1400.0f && cutDb <= 700.0f && designQ >= 0.001f) {
        leftBell.setAllParameters(cutDb, fc, designQ);
        rightBell.setAllParameters(cutDb, fc, designQ);
    } else {
        const SVBell lastLeft = leftBell;
        const SVBell lastRight = rightBell;
        leftBell.setAllParameters(cutDb, fc, designQ);
        rightBell.setAllParameters(cutDb, fc, designQ);
        if (!filtercontrols::isFiniteSvDesign(leftBell)) {
            leftBell = lastLeft;
            rightBell = lastRight;
        }
    }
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
